#!/usr/bin/env bash
# Checks the layering of src/ and exits non-zero with one line per breach:
#   1. includes point downwards only: a subsystem includes its own headers and
#      those of the subsystems below it (the link order of CMakeLists.txt);
#      <sub>/ui/ may also include the windows (*/ui/) of those subsystems;
#      app/ may include anything;
#   2. no Qt outside */ui/ and app/;
#   3. no SQL outside store/: no SQLite or PostgreSQL header and no SQL
#      statement in a string literal.
#   scripts/check-layering.sh [SOURCE_ROOT]    (default: the repository's src/)
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"
cd "$root" || { echo "check-layering: no folder $root"; exit 2; }

# What each core subsystem may include (itself first), bottom to top.
declare -A allowed=(
  [common]="common"
  [formats]="formats common"
  [store]="store formats common"
  [transfer]="transfer common"
  [shell]="shell store formats common"
  [rates]="rates shell store formats common transfer"
  [orders]="orders rates shell store formats common transfer"
  [pricelist]="pricelist orders rates shell store formats common transfer"
  [vehicles]="vehicles orders rates shell store formats common transfer"
  [service]="service vehicles orders rates shell store formats common transfer"
  [pastimes]="pastimes common"
)

failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}

while IFS= read -r -d '' file; do
  rel="${file#./}"
  sub="${rel%%/*}"
  [ "$sub" = "app" ] && continue
  if [ -z "${allowed[$sub]+x}" ]; then
    fail "$rel: src/$sub/ is no known subsystem; add it to scripts/check-layering.sh with what it may include"
    continue
  fi
  in_ui=0
  case "$rel" in */ui/*) in_ui=1 ;; esac
  while IFS= read -r line; do
    lineno="${line%%:*}"
    target="${line#*:}"
    target="${target#*\"}"
    target="${target%%\"*}"
    tsub="${target%%/*}"
    [ "$target" = "$tsub" ] && continue  # a header beside the file, no folder
    [ -z "${allowed[$tsub]+x}" ] && [ "$tsub" != "app" ] && continue  # not one of ours
    ok=0
    for a in ${allowed[$sub]}; do [ "$a" = "$tsub" ] && ok=1; done
    if [ $ok = 0 ]; then
      fail "$rel:$lineno: includes $target, but src/$sub/ may only include from: ${allowed[$sub]} (dependencies point downwards: app -> service -> vehicles -> orders; app -> pricelist -> orders -> rates -> shell -> store -> formats -> common; transfer uses only common)"
    elif [[ "$target" == */ui/* && $in_ui = 0 ]]; then
      fail "$rel:$lineno: includes the window header $target; a core file of src/$sub/ uses no window (move the code to src/$sub/ui/ or pass what it needs in)"
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")

  if [ $in_ui = 0 ]; then
    while IFS= read -r line; do
      fail "$rel:${line%%:*}: includes a Qt header (${line#*:}); only */ui/ and app/ use Qt"
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*)>' "$file")
  fi

  if [ "$sub" != "store" ]; then
    while IFS= read -r line; do
      fail "$rel:${line%%:*}: includes a database client header (${line#*:}); all SQL lives in src/store/"
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(sqlite3\.h|libpq-fe\.h|postgresql/[^>]*)>' "$file")
    while IFS= read -r line; do
      fail "$rel:${line%%:*}: an SQL statement in a string (${line#*:}); all SQL lives in src/store/: add an operation there"
    done < <(grep -niE '"[^"]*\b(select\b[^"]*\bfrom|insert[[:space:]]+into|delete[[:space:]]+from|update[[:space:]]+[a-z_]+[[:space:]]+set|create[[:space:]]+(table|index|unique|trigger|view)|drop[[:space:]]+(table|index|trigger|view)|alter[[:space:]]+table|pragma[[:space:]]+[a-z_]+)\b' "$file" |
             sed -E 's/^([0-9]+):[[:space:]]*/\1:/')
  fi
done < <(find . \( -name '*.h' -o -name '*.cpp' -o -name '*.cxx' \) -print0 | sort -z)

if [ $failures -gt 0 ]; then
  echo "check-layering: $failures breach(es) of the layering rules (README.md, Layout)"
  exit 1
fi
echo "check-layering: src/ keeps its layering"
