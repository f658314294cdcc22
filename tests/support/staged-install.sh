# Sourced by the install tests: `cmake --install` of the build into a staging folder
# (DESTDIR) under a prefix, leaving the build's own install_manifest.txt as it was, so
# that a test run never spoils the list a user's real install needs to uninstall.
# Provides: staged_install <cmake> <build folder> <staging folder> <prefix> <manifest copy>
# The copy lists the installed files under the prefix (without the staging folder).

staged_install() {
    local cmake=$1 build=$2 stage=$3 prefix=$4 copy=$5
    local manifest=$build/install_manifest.txt saved=$copy.before status
    [ ! -e "$manifest" ] || cp -p "$manifest" "$saved"
    DESTDIR=$stage "$cmake" --install "$build" --prefix "$prefix" >"$copy.log" 2>&1
    status=$?
    [ ! -e "$manifest" ] || mv "$manifest" "$copy"
    [ ! -e "$saved" ] || mv "$saved" "$manifest"
    if [ "$status" -ne 0 ]; then
        cat "$copy.log"
        return "$status"
    fi
    # The manifest's last line has no line feed.
    [ ! -s "$copy" ] || [ -z "$(tail -c 1 "$copy")" ] || echo >>"$copy"
}
