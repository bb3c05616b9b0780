#!/bin/sh
# The generator's block is private to random/: no source elsewhere (the generator's own tests
# apart) names its record's state or read position, nor the state's size constants. Loops take
# their draws through random/'s functions (blockDraws, drawsPerBlock, the visiting refill).
# Usage: block_stays_private.sh SOURCE_DIR
cd "$1" || exit 2
found=$(grep -rnE --include='*.h' --include='*.cpp' --include='*.inc' \
  --exclude-dir=random --exclude-dir='build*' --exclude-dir=.git \
  '\bkState(Words|Blocks)\b|(\.|->)(state|index)([^A-Za-z0-9_(]|$)' .)
if [ -n "$found" ]; then
  echo "The generator's block, named outside random/:"
  echo "$found"
  exit 1
fi
