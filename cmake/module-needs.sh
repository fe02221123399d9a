#!/bin/sh
# module-needs.sh MODULE OUTPUT
# Writes a linker script naming (EXTERN) the symbols MODULE takes from the program that loads
# it: those it leaves undefined and none of its own shared libraries define. Linked into the
# program, the script keeps the archive members that define them, which the program exports;
# the module holds no copy of its own.
set -eu
module=$1
out=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
nm -D --undefined-only "$module" | awk '$1 == "U" { sub(/@.*/, "", $2); print $2 }' | sort -u >"$tmp/undefined"
ldd "$module" | awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// { print $1 }' | while read -r lib; do
  nm -D --defined-only "$lib"
done | awk '{ sub(/@.*/, "", $3); print $3 }' | sort -u >"$tmp/shared"
{
  echo "/* The symbols $(basename "$module") takes from the program that loads it. */"
  comm -23 "$tmp/undefined" "$tmp/shared" | sed 's/.*/EXTERN(&)/'
} >"$tmp/needs"
cmp -s "$tmp/needs" "$out" 2>/dev/null || cp "$tmp/needs" "$out"
