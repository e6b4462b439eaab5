#!/usr/bin/env bash
# The layering check catches each kind of breach in a small tree of its own,
# and names the file, the line and the rule.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layering.sh"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{store,common,pricelist/ui,orders,shell/ui,app}
printf '#include "store/table.h"\n#include "shell/context.h"\n' > "$tree/store/a.cpp"
printf '#include <string>\n#include <QString>\n' > "$tree/common/b.h"
printf 'const char* q = "select count(*) from ZM";\nconst char* m = "SELECT";\n' > "$tree/orders/c.cpp"
printf '#include <sqlite3.h>\n#include "orders/ui/zam_akt.h"\n' > "$tree/pricelist/d.cpp"
printf '#include "orders/ui/zam_akt.h"\n#include <QLabel>\n' > "$tree/pricelist/ui/e.cpp"
printf '#include "pricelist/ui/cen_zew.h"\n' > "$tree/shell/ui/f.cpp"
printf '#include "vehicles/x.h"\n#include <QApplication>\n' > "$tree/app/g.cpp"

out="$("$check" "$tree")"
rc=$?
echo "$out"
want=(
  "store/a.cpp:2: includes shell/context.h, but src/store/ may only include from: store formats common"
  "common/b.h:2: includes a Qt header"
  "orders/c.cpp:1: an SQL statement in a string"
  "pricelist/d.cpp:1: includes a database client header"
  "pricelist/d.cpp:2: includes the window header orders/ui/zam_akt.h"
  "shell/ui/f.cpp:1: includes pricelist/ui/cen_zew.h, but src/shell/ may only include from"
  # Six and no more: the allowed includes of the tree (store/table.h in
  # store, a window header in pricelist/ui, anything in app) pass.
  "check-layering: 6 breach(es)"
)
failed=0
[ $rc -eq 1 ] || { echo "FAIL: exit status $rc, not 1"; failed=1; }
for w in "${want[@]}"; do
  grep -qF -- "$w" <<<"$out" || { echo "FAIL: no line with: $w"; failed=1; }
done
exit $failed
