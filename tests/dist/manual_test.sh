#!/usr/bin/env bash
# The manuals render without a warning from groff or man, and the exporter's manual has
# an entry for every option and every export type that the program itself prints.
set -euo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

for page in pictavo.1 pictavo-export.1; do
    file="$build/dist/man/$page"
    [[ -f "$file.gz" ]] || fail "$page was not compressed for installing"
    warnings=$(groff -ww -z -man "$file" 2>&1)
    [[ -z "$warnings" ]] || fail "groff on $page: $warnings"
    warnings=$(MANWIDTH=80 man --warnings -l "$file.gz" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || fail "man on $page: $warnings"
    # Every section a reader looks for.
    text=$(MANWIDTH=80 man -l "$file" 2>/dev/null)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES ENVIRONMENT; do
        grep -qx "$section" <<<"$text" || fail "$page has no $section section"
    done
done

manual="$build/dist/man/pictavo-export.1"
help=$("$build/Pictavo/pictavo-export" --help)
options=$(sed -nE 's/^ +(-[a-zA-Z], )?(--[a-z0-9-]+).*/\2/p' <<<"$help")
[[ $(wc -l <<<"$options") -ge 5 ]] || fail "no options read from --help: $help"
for option in $options; do
    # An entry is a paragraph tag naming the option: .B/.BI/.BR \-\-name at a line's start.
    grep -qE "^\.(B|BI|BR) .*${option//-/\\\\-}\b" "$manual" || fail "the manual has no entry for $option"
done
types=$(tr -s ' \n' '  ' <<<"$help" | sed -E 's/.*The export type: ([^(]*) \(default.*/\1/')
[[ "$types" == *dvd* ]] || fail "no export types read from --help"
for type in ${types//,/ }; do
    grep -qE "^\.(B|BR) .*\b${type//-/\\\\-}\b" "$manual" || fail "the manual does not describe --type $type"
done

# The exit codes the manual documents are the ones the program gives for bad usage.
status=0
"$build/Pictavo/pictavo-export" --no-such-option >/dev/null 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "bad usage exits with $status"
grep -q '^\.B 130$' "$manual" || fail "exit status 130 is not documented"
echo "manuals render cleanly; $(wc -w <<<"$options") options and $(wc -w <<<"${types//,/ }") types documented"
