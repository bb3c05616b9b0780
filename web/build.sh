#!/usr/bin/env bash
# Builds the web page into one folder ready for any static host:
#   bash web/build.sh [BUILD_DIR]     (default: build-web in the top folder; the page lands in
#                                      BUILD_DIR/site)
# Needs Emscripten (Debian's emscripten package), a native C++ compiler for the texts' converter,
# Node with acorn for Emscripten's optimizer (Debian's node-acorn) and rsvg-convert for the PNG
# icons (Debian's librsvg2-bin).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-web}")
cd "$root"
jobs=$(( $(nproc 2>/dev/null || echo 2) < 2 ? 1 : 2 ))

# Emscripten's optimizer looks for acorn through NODE_PATH; Debian keeps it with its other
# Node modules.
if [[ -z ${NODE_PATH:-} ]] && command -v dpkg >/dev/null; then
  acorn=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn/package.json$' || true)
  [[ -n $acorn ]] && export NODE_PATH=$(dirname "$(dirname "$acorn")")
fi

# The texts are converted at build time by a tool that must run here: built natively first.
cmake -S . -B "$build/host" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/host" --target make_cp932_texts -j "$jobs"

emcmake cmake -S . -B "$build/wasm" -DCMAKE_BUILD_TYPE=Release -DENHANCE_WERROR=ON \
  -DENHANCE_WEB_SITE="$build/site" -DENHANCE_HOST_TEXTS_CONVERTER="$build/host/simulator/texts/make_cp932_texts" >/dev/null
cmake --build "$build/wasm" --target enhance_web_site -j "$jobs"
echo "The page is in $build/site"
