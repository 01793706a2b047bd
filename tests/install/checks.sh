# Checks shared by the installed-tree test and the package test; sourced by both. Each check
# names what is wrong and counts it, so that one run shows every fault; `finish` ends the run.

shopt -s nullglob
failures=0

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    failures=$((failures + 1))
}

finish() {
    if [ "$failures" -ne 0 ]; then
        printf '%d check(s) failed\n' "$failures" >&2
        exit 1
    fi
    echo "all checks passed"
}

# check_tree <root> <built bundle> <application id>
# The tree installed under <root>/usr, as the package installs it: its bundle holds exactly what
# the build tree's bundle holds, the bin/ link leads to the application, the desktop entry, icons
# and metadata are in place and valid, and so are the manual pages, the copyright statement and
# the changelog.
check_tree() {
    local root=$1 built=$2 id=$3
    local usr=$root/usr verdict
    local bundle=$usr/lib/dormiscope/Dormiscope.app

    if ! diff <(cd "$built" && find . | sort) <(cd "$bundle" && find . | sort); then
        fail "the installed bundle differs from the built one (< built, > installed)"
    fi
    for program in "$bundle"/Contents/MacOS/* "$bundle"/Contents/Helpers/*; do
        [ -x "$program" ] || fail "not executable: ${program#"$root"}"
    done

    local link=$usr/bin/dormiscope
    if [ ! -L "$link" ]; then
        fail "no link bin/dormiscope"
    elif [ "$(readlink -f "$link")" != "$(readlink -f "$bundle/Contents/MacOS/Dormiscope")" ]; then
        fail "bin/dormiscope leads to $(readlink "$link"), not to the application"
    elif [[ "$(readlink "$link")" == /* ]]; then
        fail "bin/dormiscope is an absolute link, which breaks when the tree moves"
    fi

    local entry=$usr/share/applications/$id.desktop
    if [ ! -f "$entry" ]; then
        fail "no desktop entry share/applications/$id.desktop"
    else
        verdict=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $verdict"
        [ -z "$verdict" ] || fail "desktop-file-validate has remarks: $verdict"
        check_exec "$entry" /usr
        grep -qx "Icon=$id" "$entry" || fail "the desktop entry's icon is not $id"
    fi

    local icons=$usr/share/icons/hicolor
    for icon in "scalable/apps/$id.svg" "symbolic/apps/$id-symbolic.svg"; do
        [ -s "$icons/$icon" ] || fail "no icon share/icons/hicolor/$icon"
    done

    local metainfo=$usr/share/metainfo/$id.metainfo.xml
    if [ ! -f "$metainfo" ]; then
        fail "no metadata share/metainfo/$id.metainfo.xml"
    else
        verdict=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) ||
            fail "appstreamcli validate: $verdict"
        # The tree as a whole: the metadata's launchable names an installed desktop entry.
        verdict=$(appstreamcli validate-tree --no-net --no-color "$root" 2>&1) ||
            fail "appstreamcli validate-tree: $verdict"
    fi

    check_manuals "$root" /usr

    local copyright=$usr/share/doc/dormiscope/copyright
    if [ ! -f "$copyright" ]; then
        fail "no copyright statement share/doc/dormiscope/copyright"
    else
        head -n 1 "$copyright" |
            grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
            fail "the copyright statement is not in the machine-readable format 1.0"
        # The licence the metadata declares for itself is the one the statement gives its source.
        if [ -f "$metainfo" ]; then
            local declared stated
            declared=$(sed -n 's:.*<metadata_license>\(.*\)</metadata_license>.*:\1:p' "$metainfo")
            stated=$(awk '/^$/ { files = "" } /^Files:/ { files = $0 }
                /^License:/ && files ~ /metainfo/ { print $2 }' "$copyright")
            if [ -z "$declared" ] || [ "$declared" != "$stated" ]; then
                fail "the metadata's licence is '$declared', the copyright statement's '$stated'"
            fi
        fi
    fi
    check_gzip "$root" /usr/share/doc/dormiscope/changelog.gz
}

# check_gzip <root> <path>
# <root><path> exists and was compressed with `gzip -9n`: its header holds no file name and no
# time, so that the same sources make the same package.
check_gzip() {
    local file=$1$2
    if [ ! -f "$file" ]; then
        fail "no $2"
    elif [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' ')" != 1f8b080000000000 ]; then
        fail "$2 keeps a file name or a time in its gzip header"
    elif ! gzip -t "$file" 2>/dev/null; then
        fail "$2 is no valid gzip file"
    fi
}

# check_manuals <root> <prefix>
# The manual pages installed under <root><prefix>: compressed with `gzip -9n`, every placeholder
# filled in, each path under <prefix> that they name present in the tree, and the journal
# program's page telling where that program is.
check_manuals() {
    local root=$1 prefix=$2 page file text path placeholders
    local program=$prefix/lib/dormiscope/Dormiscope.app/Contents/Helpers/dormiscope-power-log
    for page in dormiscope dormiscope-power-log; do
        file=$prefix/share/man/man1/$page.1.gz
        check_gzip "$root" "$file"
        [ -f "$root$file" ] || continue
        # roff writes the hyphens of names and paths as "\-".
        text=$(gzip -dc "$root$file" | sed 's/\\-/-/g')
        placeholders=$(grep -oE '@[A-Za-z_]+@|\$\{[^}]*\}' <<<"$text")
        [ -z "$placeholders" ] || fail "$page.1 keeps placeholders: $placeholders"
        while read -r path; do
            [ -e "$root$path" ] || fail "$page.1 names $path, which is not installed"
        done < <(grep -oE "$prefix/[^] \"),;:]*" <<<"$text" | sed 's/[.]$//' | sort -u)
        if [ "$page" = dormiscope-power-log ] && [[ "$text" != *"$program"* ]]; then
            fail "$page.1 does not tell that the program is $program"
        fi
    done
}

# check_exec <desktop entry> <prefix>
check_exec() {
    grep -qx "Exec=$2/bin/dormiscope" "$1" ||
        fail "the desktop entry does not start $2/bin/dormiscope: $(grep '^Exec=' "$1")"
}

# check_starts <program> <scratch folder>
# Starts the application offscreen from an unrelated working directory and a fresh home, and
# expects it still running after a moment, without having stopped for want of its resources.
check_starts() {
    local program=$1 scratch=$2
    mkdir -p "$scratch/home" "$scratch/runtime"
    chmod 700 "$scratch/runtime"
    local status=0
    (cd "$scratch" && env HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" \
        XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen \
        timeout 3 "$program" >"$scratch/out" 2>"$scratch/err") || status=$?
    if grep -q "unable to find bundle" "$scratch/err"; then
        fail "the application stopped looking for its resources: $(cat "$scratch/err")"
    elif [ "$status" -ne 124 ]; then
        fail "the application ended with status $status instead of running on: $(cat "$scratch/err")"
    fi
}
