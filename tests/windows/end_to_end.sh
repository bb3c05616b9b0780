#!/usr/bin/env bash
# The real enhance-sim.exe under Wine, through pipes, against the Linux build: for the same
# arguments or answers, the same bytes on standard output and standard error, the same report
# page and the same exit status.
#   tests/windows/end_to_end.sh LINUX_PROGRAM WINDOWS_PROGRAM WORK_DIR
# Wine comes from WINE (WINEPREFIX and WINEDEBUG as the caller set them).
set -uo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
work=$3
wine=${WINE:-/usr/lib/wine/wine64}
mkdir -p "$work"
cd "$work" || exit 1

failures=0
checks=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# run NAME INPUT ARGUMENTS...: both programs, in directories of their own (for --report files).
# Linux's in the C locale: in a UTF-8 one its command line would write UTF-8 to the pipe, where
# Windows's, with no locale, writes CP932.
run() {
  local name=$1 input=$2
  shift 2
  rm -rf "linux-$name" "windows-$name"
  mkdir -p "linux-$name" "windows-$name"
  (cd "linux-$name" && printf '%s' "$input" | LC_ALL=C "$linux" "$@" >out 2>err; echo $? >status)
  (cd "windows-$name" && printf '%s' "$input" | "$wine" "$windows" "$@" 2>err | cat >out
    echo "${PIPESTATUS[1]}" >status)
  checks=$((checks + 1))
  local file
  for file in out err status $(cd "linux-$name" && ls | grep -v '^\(out\|err\|status\)$'); do
    cmp -s "linux-$name/$file" "windows-$name/$file" ||
      fail "$name: $file differs (linux-$name/$file, windows-$name/$file)"
  done
}

# Seeded passes of several shapes: every form of the report, and the page.
run text-12 '' --start 0 --target 12 --attempts 1000 --sets 2000 --coke --equipment --seed 7
run json-12 '' --start 0 --target 12 --attempts 1000 --sets 20000 --coke --equipment --seed 7 \
  --format json --report r.html
run json-16 '' --start 3 --target 16 --attempts 10000 --sets 300 --coke --seed 123456 \
  --format json --report r.html
run csv-10 '' --start 5 --target 10 --attempts 50 --sets 100000 --equipment --seed 4294967295 \
  --format csv
run text-one-thread '' --start 0 --target 14 --attempts 3000 --sets 5000 --coke --equipment \
  --seed 99 --threads 1 --report r.html
run text-two-threads '' --start 0 --target 14 --attempts 3000 --sets 5000 --coke --equipment \
  --seed 99 --threads 2
run exact-15 '' --exact --start 0 --target 15 --attempts 5000 --format json --report r.html
run help '' --help
run help-en '' --help --lang en
run text-12-en-utf8 '' --start 0 --target 12 --attempts 1000 --sets 2000 --coke --seed 7 \
  --lang en --encoding utf-8 --report r.html
run version '' --version
# Dialogues through a pipe (their outcomes do not depend on the clock's seed).
run dialogue-0-3 $'0 3 3 10 1 1 0\n'
run dialogue-refusals $'abc \xef\xbc\x95 \x82\x54 -1 99 0 3 3 10 1 1 1 0\n'
run dialogue-impossible $'0 12 11 100 1 1 0\n'
run dialogue-empty ''
run dialogue-bom $'\xef\xbb\xbf0 3 3 10 0 0\n'
# Bad input and an unwritable report: the same status and the same words.
run bad-start '' --start 99 --target 3
run bad-start-en '' --lang=en --start 99 --target 3
run bad-option '' --frobnicate
run missing-sets '' --start 0 --target 3 --attempts 3
run unwritable-report '' --start 0 --target 3 --attempts 3 --sets 10 --seed 1 \
  --report no-such-directory/r.html

# The dialogue's bytes on a pipe are CP932: the banner as a converter reads it.
banner=$(head -c 80 windows-dialogue-0-3/out | iconv -f CP932 -t UTF-8 2>/dev/null | sed -n 2p)
[[ $banner == "□■□■ゼンドラ 装備強化モンテカルロシミュレータ ver. 0.10 by Nev■□■□" ]] ||
  fail "the dialogue's banner is not CP932: $banner"
[[ -s windows-json-12/r.html ]] || fail "no report page written"

# On a console (Wine makes one of a terminal) the texts go out as UTF-16, which the terminal
# shows as its UTF-8: what a player's console shows, whatever its code page.
console=$(LC_ALL=C.UTF-8 timeout 120 script -qc "'$wine' '$windows' --help" /dev/null </dev/null |
  tr -d '\r')
checks=$((checks + 1))
[[ $console == *"使い方:"* && $console == *"初期強化値(0～15の整数)"* ]] ||
  fail "the console did not show the help's Japanese: $console"

echo "Windows end to end: $checks runs compared, $failures failed"
((failures == 0))
