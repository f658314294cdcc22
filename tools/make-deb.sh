#!/usr/bin/env bash
# Makes the Debian package from a Release build under /usr, in build-deb/:
#   tools/make-deb.sh      -> build-deb/quorbelix_<version>_amd64.deb (its path is printed last)
# Only the program and the installed documents are built, not the tests.
source "$(dirname "$0")/common.sh"
install_packages

folder="$repo/build-deb"
# Debian's own hardening flags, as a Debian build of the package would use them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS CFLAGS LDFLAGS
configure "$folder" -DCMAKE_BUILD_TYPE=Release -DQUORBELIX_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build "$folder" -j "$jobs" --target quorbelix quorbelix_documents
rm -f "$folder"/quorbelix_*.deb
(cd "$folder" && cpack -G DEB >cpack.log) || { cat "$folder/cpack.log"; exit 1; }
ls "$folder"/quorbelix_*.deb
