#!/usr/bin/env bash
# check-package.sh SOURCE_DIR BUILD_DIR
# Each piece of the install tree checked by the tool made for it: the desktop entry by
# desktop-file-validate, the AppStream metadata by appstreamcli, the manual pages by man's own
# warnings, and the Debian package that cpack builds by lintian. Warnings are shown; errors fail.
set -euo pipefail
source_dir=$1 build=$2
packaging=$source_dir/tools/packaging

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

desktop=$packaging/orbalon.desktop
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Exec=orbalon %f' "$desktop" || fail "the desktop entry does not open a folder"
grep -qx 'MimeType=inode/directory;' "$desktop" || fail "the desktop entry does not take folders"
echo "desktop-file-validate: clean"

metainfo=$packaging/org.orbalon.Orbalon.metainfo.xml
report=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli: $report"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
  fail "the metainfo does not name the licence"
echo "appstreamcli: $(tail -n 1 <<<"$report")"

for page in orbalon.1 orbalon-player.1; do
  report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$packaging/$page" 2>&1 >/dev/null)
  [ -z "$report" ] || fail "man $page: $report"
done
echo "man --warnings: clean"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$work"/orbalon_*.deb)
dpkg-deb -f "$deb" Maintainer | grep -q '<.*@.*>' || fail "no maintainer address"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/orbalon/copyright |
  grep -qx 'License: GPL-3.0-or-later' || fail "the copyright file does not name the licence"
# Lintian reports tags one per line: E: errors, W: warnings, I: and P: remarks. It exits 1 when
# an error is found, and otherwise when it could not check the package.
status=0
lintian --fail-on error --pedantic --display-info "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -E '^(E|W|I|P): ' "$work/lintian.log" || true
[ "$status" -eq 0 ] || { cat "$work/lintian.log"; fail "lintian found errors (status $status)"; }
echo "lintian: no errors, $(grep -c '^W: ' "$work/lintian.log" || true) warnings"
