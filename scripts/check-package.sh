#!/usr/bin/env bash
# Checks a built orb-tarif package the way an administrator meets it: the
# package is unpacked into a scratch root (dpkg-deb -x, nothing installed on
# the machine), both programs answer --version from there with the
# package's version, the command line makes a demo folder and the desktop
# program starts on it, the menu entry, icon, AppStream metadata, manual pages,
# copyright and example units are where Debian looks for them and validate,
# and the dependencies are run-time ones only (no -dev, no compiler).
#   scripts/check-package.sh build-pkg/orb-tarif_1.14_amd64.deb
set -euo pipefail
deb=${1:?usage: check-package.sh PACKAGE.deb}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = orb-tarif ] || fail "the package is not named orb-tarif"
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
echo "orb-tarif $version depends on: $depends"
if grep -Eq -- '-dev\b|\b(g\+\+|gcc|cmake|clang)\b' <<<"$depends"; then
  fail "build-time packages among the dependencies: $depends"
fi
for need in libqt6widgets6 libsqlite3-0 libcurl4 libpq5 qt6-qpa-plugins; do
  grep -q "$need" <<<"$depends" || fail "$need missing from the dependencies"
done

dpkg-deb -x "$deb" "$root"
for f in usr/bin/orb-tarif usr/bin/orb-tarif-cli \
         usr/share/applications/pl.orb_tarif.OrbTarif.desktop \
         usr/share/metainfo/pl.orb_tarif.OrbTarif.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/orb-tarif.svg \
         usr/share/man/man1/orb-tarif.1.gz usr/share/man/man1/orb-tarif-cli.1.gz \
         usr/share/doc/orb-tarif/copyright usr/share/doc/orb-tarif/README.md \
         usr/share/doc/orb-tarif/examples/orb-tarif-transfer.service \
         usr/share/doc/orb-tarif/examples/orb-tarif-transfer.timer; do
  [ -e "$root/$f" ] || fail "$f is not in the package"
done

cli=$("$root/usr/bin/orb-tarif-cli" --version)
[ "$cli" = "orb-tarif-cli $version" ] || fail "orb-tarif-cli --version says '$cli', not $version"
gui=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/orb-tarif" --version)
[ "$gui" = "orb-tarif $version" ] || fail "orb-tarif --version says '$gui', not $version"
echo "$cli; $gui"
# The manual page is the program's own help.
zcat "$root/usr/share/man/man1/orb-tarif-cli.1.gz" | grep -q 'setup DIR --profile SOURCE.json' \
  || fail "the manual page of orb-tarif-cli lacks the command list of its --help"
# The installed command line works on a data folder of its own.
data="$root/dane"
"$root/usr/bin/orb-tarif-cli" --quiet demo "$data" \
  || fail "orb-tarif-cli demo from the package failed"
"$root/usr/bin/orb-tarif-cli" --quiet --data "$data" tables | grep -q '^CENY_XX' \
  || fail "orb-tarif-cli tables from the package lists no CENY_XX"
# The desktop program from the package opens that folder and waits in its
# event loop (offscreen: no display needed); still running after a few
# seconds is what is wanted.
set +e
(cd "$data" && QT_QPA_PLATFORM=offscreen timeout 8 "$root/usr/bin/orb-tarif" >/dev/null 2>&1)
gui_status=$?
set -e
[ "$gui_status" -eq 124 ] || fail "orb-tarif from the package ended with status $gui_status at start"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/pl.orb_tarif.OrbTarif.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/pl.orb_tarif.OrbTarif.metainfo.xml" \
    >/dev/null || fail "the AppStream metadata does not validate"
fi
echo "check-package: $deb is sound"
