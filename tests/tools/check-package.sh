#!/usr/bin/env bash
# check-package.sh SOURCE_DIR BUILD_DIR
# Each piece of the install tree checked by the tool made for it: the desktop entry by
# desktop-file-validate, the AppStream metadata by appstreamcli, the manual pages by man's own
# warnings, and the Debian package that cpack builds by lintian. Warnings are shown; errors fail.
# Then the package's desktop files as a desktop reads them once installed: folders still open in
# the file manager (xdg-mime), never in Orbalon.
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
# It takes a folder it is given, but claims no type: a claim on inode/directory would make it the
# program every xdg-open of a folder starts.
grep -q '^MimeType=' "$desktop" && fail "the desktop entry claims a file type: $(grep '^MimeType=' "$desktop")"
for line in 'Name=Orbalon' 'Name[ru]=Гудон!'; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
done
for key in 'GenericName' 'GenericName\[ru\]'; do
  grep -q "^$key=." "$desktop" || fail "the desktop entry has no $key"
done
echo "desktop-file-validate: clean"

metainfo=$packaging/org.orbalon.Orbalon.metainfo.xml
report=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli: $report"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
  fail "the metainfo does not name the licence"
for element in '<name>Orbalon</name>' '<name xml:lang="ru">Гудон!</name>' '<summary>' \
    '<summary xml:lang="ru">'; do
  grep -qF "$element" "$metainfo" || fail "the metainfo lacks $element"
done
screenshot=$(sed -n 's|.*<image[^>]*>https://[^/]*/\(.*\)</image>.*|\1|p' "$metainfo")
[ -n "$screenshot" ] || fail "the metainfo names no screenshot"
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

root=$work/root
dpkg-deb -x "$deb" "$root"
cmp -s "$root/usr/share/orbalon/$screenshot" "$source_dir/docs/screenshot.png" ||
  fail "the package lacks the screenshot the metainfo names, usr/share/orbalon/$screenshot"
echo "screenshot: usr/share/orbalon/$screenshot"

# The desktop's answer for folders before and after the package's applications join the data
# folders, their cache rebuilt as the package's trigger does; in a home of its own, under no
# desktop environment, so that only the installed files decide.
update-desktop-database "$root/usr/share/applications"
folder_opener() {
  env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_DATA_DIRS="$1" xdg-mime query default inode/directory
}
mkdir -p "$work/home"
before=$(folder_opener /usr/local/share:/usr/share)
after=$(folder_opener "$root/usr/share:/usr/local/share:/usr/share")
[ "$after" = "$before" ] || fail "after install folders open in \"$after\", not \"$before\""
if [ -n "$before" ]; then
  echo "xdg-mime: folders still open in $before"
else
  echo "xdg-mime: no file manager installed; folders open in no program, Orbalon neither"
fi
