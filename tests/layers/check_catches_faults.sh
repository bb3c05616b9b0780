#!/bin/sh
# The check on a small project with every fault it exists for: it must fail, naming exactly those.
set -u
here=$(dirname "$0")
output=$(python3 "$here/check_includes.py" --root "$here/fixture" \
  --table "$here/fixture/link_table.txt" --edges "$here/fixture/allowed_edges.txt")
status=$?
expected='loose: a library allowed_edges.txt does not name
low links side, an edge allowed_edges.txt does not allow
page links low, an edge allowed_edges.txt does not allow
low/low.cpp: includes "side/side.h" of side, which allowed_edges.txt keeps from low
low/low.h: includes "high/high.h" of high, which allowed_edges.txt keeps from low
page/module.cpp: includes "high/high.h" of high, which page does not link
high/ring_a.h and high/ring_b.h include each other'
if [ "$status" -ne 1 ] || [ "$output" != "$expected" ]; then
  printf 'status %s, output:\n%s\nexpected status 1, output:\n%s\n' "$status" "$output" "$expected"
  exit 1
fi
