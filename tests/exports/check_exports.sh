#!/usr/bin/env bash
# check_exports.sh LIBRARY VERSION_SCRIPT HEADER...
# The exported symbols of a deliverable are exactly its designed C surface: every symbol the
# library exports is declared with TRELLIS_EXPORT in one of its public headers and listed in the
# global part of its linker version script, and every declared or listed name is exported.
set -euo pipefail
library="$1"; map="$2"; shift 2

exported="$(nm -D --defined-only "$library" | awk 'NF == 3 { print $3 }' | sed 's/@.*//' | sort -u)"
# Names between "global:" and "local:" of the version script, one "name;" each.
listed="$(sed -n '/global:/,/local:/p' "$map" | grep -v -e 'global:' -e 'local:' |
  tr -d ' \t;' | grep -v '^$' | sort -u)"
# The declared name is the identifier before the first "(" or "[" or ";" of an exported
# declaration (declarations may continue on further lines after that).
declared="$(cat "$@" | grep -E '^\s*TRELLIS_EXPORT\s' |
  sed -E 's/^([^([;]*[^A-Za-z0-9_([;])?([A-Za-z_][A-Za-z0-9_]*)\s*[([;].*/\2/' | sort -u)"

status=0
report() { # report TITLE LEFT RIGHT: names in LEFT that RIGHT lacks
  local missing; missing="$(comm -23 <(echo "$2") <(echo "$3"))"
  if [ -n "$missing" ]; then
    echo "$(basename "$library"): $1:"; sed 's/^/  /' <<<"$missing"; status=1
  fi
}
report "exported but declared in no public header" "$exported" "$declared"
report "exported but not in $(basename "$map")" "$exported" "$listed"
report "declared in a public header but not exported" "$declared" "$exported"
report "listed in $(basename "$map") but not exported" "$listed" "$exported"
[ "$status" -eq 0 ] && echo "$(basename "$library"): $(wc -l <<<"$exported") symbols, all declared and listed"
exit "$status"
