#!/usr/bin/env bash
# Builds the Debian package from the release preset, as `cmake --workflow --preset package` does,
# and checks it: its control fields and dependencies, that it installs only under /usr, and, once
# unpacked, the installed tree and a short offscreen start of its application.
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

finish
