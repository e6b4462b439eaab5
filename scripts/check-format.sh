#!/usr/bin/env bash
# Checks that every C++ file of the repository (src, tests, bench, fuzz) is
# laid out as .clang-format says, and exits non-zero naming each one that is
# not. The files of scripts/format-pending.txt, laid out before the check
# existed, are left out until someone formats them: then the check asks for
# the line to be removed, so the list only shrinks. The list takes no new
# names: format a new or changed file with `clang-format -i FILE`.
#   scripts/check-format.sh
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
pending_list=scripts/format-pending.txt
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)"
  exit 2
fi

declare -A pending=()
if [ -f "$pending_list" ]; then
  while IFS= read -r f; do
    [ -z "$f" ] || [ "${f:0:1}" = "#" ] || pending["$f"]=1
  done < "$pending_list"
fi

# The tracked files when this is a git checkout, else every file on disk.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
      'src/*.h' 'src/*.cpp' 'src/*.cxx' 'tests/*.h' 'tests/*.cpp' 'tests/*.cxx' \
      'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp' | sort -u)
else
  mapfile -t files < <(find src tests bench fuzz \( -name '*.h' -o -name '*.cpp' -o -name '*.cxx' \) | sort)
fi

failures=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue  # deleted in the working tree
  if clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
    if [ -n "${pending[$f]+x}" ]; then
      echo "$f: formatted now; remove its line from $pending_list"
      failures=$((failures + 1))
    fi
  elif [ -z "${pending[$f]+x}" ]; then
    echo "$f: not laid out as .clang-format says; run: clang-format -i $f"
    failures=$((failures + 1))
  fi
done
for f in "${!pending[@]}"; do
  [ -f "$f" ] || { echo "$f: listed in $pending_list but gone; remove its line"; failures=$((failures + 1)); }
done

if [ $failures -gt 0 ]; then
  echo "check-format: $failures file(s) to fix"
  exit 1
fi
echo "check-format: ${#files[@]} files as .clang-format says (${#pending[@]} still pending)"
