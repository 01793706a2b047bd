#!/usr/bin/env bash
# Fails when a text of the application's sources has no finished translation in one of the .ts
# files: lupdate brings a copy of each up to date, and every entry it leaves unfinished (a new
# text, or one never translated) is named.
# Usage: translations-complete.sh <lupdate> <list file of include paths and sources> <ts folder>
set -euo pipefail
lupdate=$1
sources=$2
folder=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

status=0
for ts in "$folder"/*.ts; do
    copy="$scratch/$(basename "$ts")"
    cp "$ts" "$copy"
    "$lupdate" -silent -locations none -no-obsolete "@$sources" -ts "$copy"
    unfinished=$(awk '/<source>/ { source = $0 } /type="unfinished"/ { print source }' "$copy" |
                 sed -e 's/^ *<source>//' -e 's/<\/source>$//')
    if [[ -n $unfinished ]]; then
        echo "$(basename "$ts") lacks the translations of:"
        echo "$unfinished" | sed 's/^/    /'
        status=1
    fi
done
exit "$status"
