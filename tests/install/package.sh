#!/usr/bin/env bash
# Builds the Debian package from the release preset, as `cmake --workflow --preset package` does,
# and checks it: its control fields and dependencies, that it installs only under /usr, and, once
# unpacked, the installed tree, its changelog and a short offscreen start of its application.
# Where lintian is installed, it checks the package as well: each error it finds fails the test, and
# so does each program it finds built without the hardening of Debian's packages (which it tells
# only as information), as hardening-check does where it is installed.
#   package.sh <source folder> <application id> <version>
set -uo pipefail
source=$1 id=$2 version=$3
source "$(dirname "$0")/checks.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! (cd "$source" && cmake --workflow --preset package) >"$scratch/package.log" 2>&1; then
    cat "$scratch/package.log" >&2
    fail "cmake --workflow --preset package failed"
    finish
fi
build=$source/build/release
deb=$build/dormiscope_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
    fail "no package $deb"
    finish
fi

info=$(dpkg-deb --info "$deb") || fail "dpkg-deb --info failed"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = dormiscope ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version), not $version"
[[ "$(field Maintainer)" =~ ^.+\ \<.+@.+\>$ ]] || fail "maintainer $(field Maintainer)"
[[ "$info" == *" Description: "?*$'\n'"  "?* ]] || fail "no summary and description: $info"
depends=$(field Depends)
# The package names alone, one a line.
dependencies=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for pattern in libqt6core6 libqt6widgets6 libqt6dbus6 libqt6svg6 qt6-qpa-plugins 'libicu[0-9]+' 'libplist[-0-9a-z.]*' \
    'libsystemd[0-9]+'; do
    grep -qxE "$pattern" <<<"$dependencies" || fail "no dependency on $pattern: $depends"
done

contents=$(dpkg-deb --contents "$deb") || fail "dpkg-deb --contents failed"
outside=$(awk '{ print $6 }' <<<"$contents" | grep -v -e '^\./$' -e '^\./usr/')
[ -z "$outside" ] || fail "files outside /usr: $outside"

root=$scratch/root
dpkg-deb --extract "$deb" "$root" || fail "dpkg-deb --extract failed"
check_tree "$root" "$build/Dormiscope.app" "$id"
# Every library a program loads comes from a package it depends on.
multiarch=$(dpkg-architecture --query DEB_HOST_MULTIARCH)
for program in "$root"/usr/lib/dormiscope/Dormiscope.app/Contents/{MacOS,Helpers}/*; do
    for library in $(readelf --dynamic "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        package=$(dpkg --search "*/$multiarch/$library" 2>/dev/null | sed -n '1s/:.*//p')
        if [ -z "$package" ]; then
            fail "no package holds $library, which ${program##*/} loads"
        elif ! grep -qxF "$package" <<<"$dependencies"; then
            fail "${program##*/} loads $library from $package, which is no dependency: $depends"
        fi
    done
done
check_starts "$root/usr/bin/dormiscope" "$scratch/start"

# The changelog's newest entry is this version, released on the day the metadata gives.
changelog=$root/usr/share/doc/dormiscope/changelog.gz
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
if [ -f "$changelog" ] && [ -f "$metainfo" ]; then
    gzip -dc "$changelog" >"$scratch/changelog"
    logged=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version) ||
        fail "dpkg-parsechangelog cannot read the changelog"
    [ "$logged" = "$version" ] || fail "the changelog's newest entry is for $logged, not $version"
    day=$(date -u -d "$(dpkg-parsechangelog -l "$scratch/changelog" -S Date)" +%F)
    released=$(sed -n "s/.*<release version=\"$version\" date=\"\([^\"]*\)\".*/\1/p" "$metainfo")
    [ "$day" = "$released" ] ||
        fail "the changelog dates $version $day, the metadata ${released:-not at all}"
fi

if command -v lintian >/dev/null; then
    status=0
    verdict=$(lintian --fail-on error --display-info --tag-display-limit 0 "$deb" 2>&1) || status=$?
    unhardened=$(grep -E '^[A-Z]: [^ ]+: hardening-' <<<"$verdict")
    [ -z "$unhardened" ] || fail "lintian finds programs built without hardening: $unhardened"
    if [ "$status" -ne 0 ]; then
        fail "lintian finds errors: $verdict"
    else
        # Its remarks short of errors, for the log.
        remarks=$(grep -v -e 'running with root privileges' -e ': hardening-' <<<"$verdict")
        [ -z "$remarks" ] || printf 'lintian:\n%s\n' "$remarks"
    fi
else
    echo "lintian is not installed: the package is not checked with it"
fi
if command -v hardening-check >/dev/null; then
    for program in "$root"/usr/lib/dormiscope/Dormiscope.app/Contents/{MacOS,Helpers}/*; do
        verdict=$(hardening-check --quiet "$program" 2>&1) ||
            fail "hardening-check finds ${program##*/} built without hardening: $verdict"
    done
fi

finish
