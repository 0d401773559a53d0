#!/usr/bin/env bash
# The software-centre data and the desktop entry pass the desktop's own validators, name
# each other by the one desktop id, and the screenshots they describe are shipped with
# the sizes the data gives.
set -euo pipefail
source_dir=$1
build=$2
app_id=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
metainfo="$build/src/ui/$app_id.metainfo.xml"
[[ -f "$metainfo" ]] || fail "no $metainfo"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli refuses the software-centre data"
desktop-file-validate "$build/Pictavo/$app_id.desktop" || fail "desktop entry refused"
grep -qx "<id>$app_id</id>" <(sed 's/^ *//' "$metainfo") || fail "metainfo id"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" || fail "launchable"
grep -qx "Icon=.*/$app_id.svg" "$build/Pictavo/$app_id.desktop" || fail "icon not named by the id"
for key in Keywords StartupWMClass; do
    grep -q "^$key=" "$build/Pictavo/$app_id.desktop" || fail "desktop entry has no $key"
done
shots=0
while read -r width height name; do
    png="$source_dir/src/ui/desktop/screenshots/$name"
    [[ -f "$png" ]] || fail "screenshot $name is not shipped"
    [[ "$(file -b "$png")" == "PNG image data, $width x $height,"* ]] ||
        fail "$name is $(file -b "$png"), the data says $width x $height"
    shots=$((shots + 1))
done < <(sed -nE 's|.*<image type="source" width="([0-9]+)" height="([0-9]+)">.*/([^/]+)</image>.*|\1 \2 \3|p' "$metainfo")
[[ $shots -eq 2 ]] || fail "$shots screenshots described, wanted 2"
echo "software-centre data valid, $shots screenshots shipped"
