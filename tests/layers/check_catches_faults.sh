#!/bin/sh
# The check on a small project with one back edge and one pair of headers that include each
# other: it must fail, naming exactly those two.
set -u
here=$(dirname "$0")
output=$(python3 "$here/check_includes.py" --root "$here/fixture" \
  --table "$here/fixture/link_table.txt" --edges "$here/fixture/allowed_edges.txt")
status=$?
expected='low/low.h: includes "high/high.h" of high, which allowed_edges.txt keeps from low
high/ring_a.h and high/ring_b.h include each other'
if [ "$status" -ne 1 ] || [ "$output" != "$expected" ]; then
  printf 'status %s, output:\n%s\nexpected status 1, output:\n%s\n' "$status" "$output" "$expected"
  exit 1
fi
