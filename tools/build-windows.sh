#!/usr/bin/env bash
# Builds the program for 64-bit Windows, in build-windows/:
#   tools/build-windows.sh   -> build-windows/quorbelix.exe and the data tests
#   tools/test-windows.sh    runs them under Wine: the data tests and the program on an Xvfb
# Installs what it needs (Debian's mingw-w64 and Wine), makes SQLite's amalgamation from
# Debian's own source package of the installed library's version (fetched with apt from
# the system's Debian archive), builds the resource writer natively, and cross-builds
# with cmake/windows-toolchain.cmake.
source "$(dirname "$0")/common.sh"
install_packages
windows_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 wine tcl dpkg-dev)
missing=()
for package in "${windows_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=120 "${missing[@]}"
fi

folder="$repo/build-windows"
mkdir -p "$folder"
# The test discovery runs the test programs under Wine: in a prefix of the build's own.
export WINEPREFIX=$folder/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# SQLite: the source package of the very version the Linux build links, through apt with
# a source list of its own that names the system's Debian archive (the system's own
# lists and settings stay as they are), patched as Debian patches it.
sqlite_version=$(dpkg-query -W -f='${Version}' libsqlite3-0)
sqlite=$folder/sqlite
if [ "$(cat "$sqlite/version" 2>/dev/null)" != "$sqlite_version" ]; then
    rm -rf "$sqlite"
    mkdir -p "$sqlite/apt/lists/partial" "$sqlite/apt/cache/archives/partial" "$sqlite/apt/sources" "$sqlite/download"
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    cat >"$sqlite/apt/sources/debian-source.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$sqlite/apt/sources"
        -o "Dir::State::Lists=$sqlite/apt/lists" -o "Dir::Cache=$sqlite/apt/cache" -o APT::Sandbox::User=root)
    apt-get "${apt_options[@]}" update -q >"$sqlite/apt.log" 2>&1 || { cat "$sqlite/apt.log"; exit 1; }
    (cd "$sqlite/download" && apt-get "${apt_options[@]}" source --download-only "sqlite3=$sqlite_version") \
        >>"$sqlite/apt.log" 2>&1 || { cat "$sqlite/apt.log"; exit 1; }
    dpkg-source -x "$sqlite"/download/sqlite3_*.dsc "$sqlite/source" >>"$sqlite/apt.log" 2>&1 ||
        { cat "$sqlite/apt.log"; exit 1; }
    mkdir -p "$sqlite/amalgamation"
    (cd "$sqlite/amalgamation" && ../source/configure --disable-tcl && make -j "$jobs" sqlite3.c) \
        >"$sqlite/amalgamation.log" 2>&1 || { tail -n 30 "$sqlite/amalgamation.log"; exit 1; }
    echo "$sqlite_version" >"$sqlite/version"
fi
# The compile options Debian builds its library with: the -DSQLITE_ flags of its rules.
sqlite_options=$(sed -n '/^export CFLAGS +=/,/^[^\t ].*[^\\]$/p' "$sqlite/source/debian/rules" |
    grep -o -- '-DSQLITE_[A-Z0-9_]*\(=[^ \\]*\)\?' | tr '\n' ' ')
case $sqlite_options in *-DSQLITE_THREADSAFE=1*) ;; *) echo "no SQLITE_THREADSAFE=1 in Debian's rules"; exit 1 ;; esac

# The resources: written by a native tool from res/'s tables, compiled by windres.
configure "$folder/native" -DCMAKE_BUILD_TYPE=Release -DQUORBELIX_BENCH=OFF -DQUORBELIX_GTK=OFF
cmake --build "$folder/native" -j "$jobs" --target write_windows_resources make_sample_database
mkdir -p "$folder/resources"
"$folder/native/tools/write_windows_resources" "$folder/resources/program.res" amd64
x86_64-w64-mingw32-windres -J rc -O coff "$folder/resources/program.rc" -o "$folder/resources/program.o"

configure "$folder/target" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/windows-toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DQUORBELIX_SQLITE_SOURCE="$sqlite/amalgamation" -DQUORBELIX_SQLITE_OPTIONS="$sqlite_options" \
    -DQUORBELIX_RESOURCE_OBJECT="$folder/resources/program.o"
cmake --build "$folder/target" -j "$jobs"
cp "$folder/target/app/quorbelix.exe" "$folder/quorbelix.exe"
x86_64-w64-mingw32-strip "$folder/quorbelix.exe"
echo "$folder/quorbelix.exe ($(stat -c %s "$folder/quorbelix.exe") bytes)"
