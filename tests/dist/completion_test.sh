#!/usr/bin/env bash
# The bash completion of both programs, asked as bash asks it while a user presses Tab:
# options and export types come from the real exporter, album files from a folder.
set -euo pipefail
source_dir=$1
build=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/albums/Trip" "$work/bin"
touch "$work/albums/Holiday.abm" "$work/albums/OLD.ABM" "$work/albums/notes.txt" "$work/albums/Holiday.mpg"
ln -s "$build/Pictavo/pictavo-export" "$work/bin/pictavo-export"
export PATH="$work/bin:$PATH"
source "$source_dir/dist/bash-completion/pictavo-export"
source "$source_dir/dist/bash-completion/pictavo"
cd "$work/albums"

# complete <function> <words...>: the last word is the one being completed.
complete_line() {
    local function=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMPREPLY=()
    "$function"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

# function | words | wanted
cases=(
    "_pictavo_export|pictavo-export --ty|--type"
    "_pictavo_export|pictavo-export --list-|--list-burners --list-templates"
    "_pictavo_export|pictavo-export --type |dvd mp4 mp4-1080 mp4-720 mpeg-dvd mpeg-svcd mpeg-vcd mpeg1-800x600 mpeg2-800x600 svcd vcd"
    "_pictavo_export|pictavo-export --type mpeg|mpeg-dvd mpeg-svcd mpeg-vcd mpeg1-800x600 mpeg2-800x600"
    "_pictavo_export|pictavo-export --tv |ntsc pal"
    "_pictavo_export|pictavo-export --aspect |16:9 4:3"
    "_pictavo_export|pictavo-export --aspect 16 : |9"
    "_pictavo_export|pictavo-export --template |Classic\\ Blue"
    "_pictavo_export|pictavo-export --type vcd |Holiday.abm OLD.ABM Trip"
    "_pictavo_export|pictavo-export --info H|Holiday.abm"
    "_pictavo_export|pictavo-export --type dvd Holiday.abm Holiday.|Holiday.abm Holiday.mpg"
    "_pictavo_export|pictavo-export --disc-image no|notes.txt"
    "_pictavo|pictavo |Holiday.abm OLD.ABM Trip"
    "_pictavo|pictavo O|OLD.ABM"
)
for row in "${cases[@]}"; do
    IFS='|' read -r function words wanted <<<"$row"
    read -ra list <<<"$words"
    [[ "$words" == *" " ]] && list+=("")
    got=$(complete_line "$function" "${list[@]}")
    [[ "$got" == "$wanted" ]] || fail "'$words<Tab>' gives '$got', wanted '$wanted'"
done
echo "${#cases[@]} completions as wanted"
