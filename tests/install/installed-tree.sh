#!/usr/bin/env bash
# Installs the build tree into a temporary DESTDIR under /usr, as a package would, and uses it as
# a user would: the helper reads a fixture log from another working directory, through a stand-in
# put where the installed power-log command lies, and the application starts offscreen through
# the bin/ link. Then installs it under another prefix.
#   installed-tree.sh <build folder> <fixture log> <application id>
set -uo pipefail
build=$1 fixtureLog=$2 id=$3
source "$(dirname "$0")/checks.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# install_into <root> <prefix>
install_into() {
    if ! DESTDIR=$1 cmake --install "$build" --prefix "$2" >"$scratch/install.log" 2>&1; then
        cat "$scratch/install.log" >&2
        fail "cmake --install --prefix $2 failed"
        finish
    fi
}

root=$scratch/root
install_into "$root" /usr
check_tree "$root" "$build/Dormiscope.app" "$id"

helpers=$root/usr/lib/dormiscope/Dormiscope.app/Contents/Helpers
printf '#!/bin/sh\nexec cat "%s"\n' "$fixtureLog" >"$helpers/dormiscope-power-log"
mkdir "$scratch/elsewhere"
status=0
(cd "$scratch/elsewhere" && "$helpers/dormiscope-read" >"$scratch/report.json" \
    2>"$scratch/helper.err") || status=$?
[ "$status" -eq 0 ] || fail "the installed helper ended with status $status: $(cat "$scratch/helper.err")"
[[ "$(head -c 11 "$scratch/report.json")" == '{"report":{' ]] ||
    fail "the installed helper printed no report: $(head -c 200 "$scratch/report.json")"

check_starts "$root/usr/bin/dormiscope" "$scratch/start"

# Under another prefix the desktop entry and the manual pages name the programs there.
install_into "$scratch/opt" /opt/dormiscope
check_exec "$scratch/opt/opt/dormiscope/share/applications/$id.desktop" /opt/dormiscope
check_manuals "$scratch/opt" /opt/dormiscope

finish
