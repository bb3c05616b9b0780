#!/usr/bin/env bash
# The README's first command: installs what building the program needs and the machine lacks
# (with apt-get, on Debian), builds it in build/, and starts it with the arguments given (none:
# the dialogue).
set -euo pipefail
cd "$(dirname "$0")"

# nlohmann/json writes the JSON report, toml++ reads a rules file and Boost.Math gives the
# distributions that test a player's log against the odds: all header-only.
needed=(cmake make g++ nlohmann-json3-dev libtomlplusplus-dev libboost-math-dev)
missing=()
for package in "${needed[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]})) && command -v apt-get >/dev/null; then
  echo "Installing what the build needs: ${missing[*]}" >&2
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update >&2
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" >&2
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build >&2
cmake --build build -j "$jobs" --target enhance-sim >&2
exec build/simulator/enhance-sim "$@"
