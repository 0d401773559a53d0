#!/usr/bin/env bash
# Installs the build into a fresh prefix (with a blank in its name) and runs the installed
# exporter as a new user would: a home of its own, no XDG variables. The exporter must
# find the installed templates, take the user's folders as defaults and export the
# sample album; the desktop entry and the album file type must pass the desktop's tools.
# The staged program folder must keep its own folders as defaults.
set -euo pipefail
build=$1
app_id=$2
staged_sample="$build/Pictavo/Album/Sample.abm"
work=$(mktemp -d)
pid=
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
prefix="$work/pre fix"
home="$work/home"
mkdir -p "$home" "$work/run"
chmod 700 "$work/run"

fail() { echo "FAIL: $*" >&2; exit 1; }
# A clean environment: HOME only, as a fresh login of a new user.
as_user() { env -i HOME="$home" XDG_RUNTIME_DIR="$work/run" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }
# The settings the program wrote, value by value, as Qt reads them back.
setting() {
    local conf="$home/.config/Marovin Software/Pictavo.conf"
    [[ -f "$conf" ]] || fail "no settings file at $conf"
    sed -n "s|^Marovin%20Software\\\\Pictavo\\\\$1=||p" "$conf"
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }

for file in bin/pictavo bin/pictavo-export lib/pictavo/Templet/act_classic_blue.so share/pictavo/Marovin.sui \
    share/pictavo/Help.html share/applications/$app_id.desktop share/mime/packages/pictavo.xml \
    share/icons/hicolor/scalable/apps/$app_id.svg share/metainfo/$app_id.metainfo.xml \
    share/man/man1/pictavo.1.gz share/man/man1/pictavo-export.1.gz share/bash-completion/completions/pictavo \
    share/bash-completion/completions/pictavo-export share/pictavo/Sample.abm share/pictavo/Sample/01-harbour.jpg \
    share/pictavo/screenshots/main-window.png share/pictavo/screenshots/export-wizard.png; do
    [[ -f "$prefix/$file" ]] || fail "not installed: $file"
done

# Every plug-in staged beside the programs or in Templet/ is installed in the library folder.
for staged in "$build"/Pictavo/*.so "$build"/Pictavo/Templet/*.so; do
    [[ -e "$staged" ]] || continue
    [[ -f "$prefix/lib/pictavo/${staged#"$build"/Pictavo/}" ]] || fail "plug-in not installed: $staged"
done

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop entry refused"
grep -qxF "Exec=\"$prefix/bin/pictavo\" %F" "$prefix/share/applications/$app_id.desktop" ||
    fail "Exec line: $(grep ^Exec= "$prefix/share/applications/$app_id.desktop")"
# update-mime-database ran at install time and understood the album type.
[[ -f "$prefix/share/mime/application/x-pictavo-album.xml" ]] || fail "album file type not in the MIME database"
grep -q "x-pictavo-album" "$prefix/share/mime/globs2" || fail "no glob for album files"
grep -q "x-pictavo-album" "$prefix/share/applications/mimeinfo.cache" || fail "entry not registered for albums"

# Installed for one user, the prefix's share folder is the user's data folder (as
# ~/.local/share is): the desktop then takes an album file for an album and opens it with
# the program.
with_data_home() { as_user XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS=/usr/share "$@"; }
[[ "$(with_data_home gio info -a standard::content-type "$staged_sample")" == *"content-type: application/x-pictavo-album"* ]] ||
    fail "album file not recognised"
# The whole answer is read first: grep -q stops reading at its match, and with pipefail a
# gio still writing would then fail the check by its broken pipe.
handler=$(with_data_home gio mime application/x-pictavo-album)
grep -q "^Default application.*$app_id.desktop$" <<<"$handler" ||
    fail "album files do not open with the program: $handler"

templates=$(as_user "$prefix/bin/pictavo-export" --list-templates) || fail "listing templates"
[[ "$templates" == "Classic Blue"* ]] || fail "templates: $templates"

[[ "$(setting Default%20Templet%20Path)" == "$prefix/lib/pictavo/Templet/" ]] ||
    fail "template default: $(setting Default%20Templet%20Path)"
for pair in "Album:$home/Pictures/Pictavo/" "Output:$home/Videos/Pictavo/" "Temp:$home/.cache/pictavo/Temp/" \
    "Function:$home/.local/share/pictavo/Function/"; do
    name=${pair%%:*} want=${pair#*:}
    got=$(setting "Default%20$name%20Path")
    [[ "$got" == "$want" ]] || fail "$name default: '$got', wanted '$want'"
    [[ -d "$want" ]] || fail "$name folder not made: $want"
done

# The sample album installed with the program names its photos where they were installed.
sample="$prefix/share/pictavo/Sample.abm"
grep -qF "File=$prefix/share/pictavo/Sample/01-harbour.jpg" "$sample" || fail "installed sample album: $(grep -m1 File= "$sample")"
movie="$home/Videos/Pictavo/Sample.mpg"
as_user "$prefix/bin/pictavo-export" --type vcd --tv pal "$sample" "$movie" >"$work/export.log" 2>&1 ||
    { cat "$work/export.log"; fail "export"; }
[[ "$(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height -of csv=p=0 "$movie")" \
    == "mpeg1video,352,288" ]] || fail "exported movie is not a PAL Video CD stream"

# The desktop program reads its skin from the data folder: with the skin moved away, it
# says where it looked.
mv "$prefix/share/pictavo/Marovin.sui" "$work/skin"
# Started without the shell function, so that $! is the program itself.
env -i HOME="$home" XDG_RUNTIME_DIR="$work/run" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    "$prefix/bin/pictavo" >/dev/null 2>"$work/pictavo.err" &
pid=$!
for _ in $(seq 150); do
    grep -q "skin file" "$work/pictavo.err" && break
    sleep 0.2
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
grep -qF "The skin file $prefix/share/pictavo/Marovin.sui could not be read" "$work/pictavo.err" ||
    fail "skin looked for elsewhere: $(cat "$work/pictavo.err")"

# The staged program folder keeps its own folders, for the same new user.
rm -rf "$home/.config"
as_user "$build/Pictavo/pictavo-export" --list-templates >/dev/null || fail "staged listing"
staged=$(cd "$build/Pictavo" && pwd -P)
[[ "$(setting Default%20Album%20Path)" == "$staged/Album/" ]] ||
    fail "staged album default: $(setting Default%20Album%20Path)"
echo "installed into $prefix: templates found, user folders used, sample album exported"
