#!/usr/bin/env bash
# Installs what is missing, builds the viewer and starts it on this display. The first
# time it also makes a sample database, build/sample.db, to open with File > Open.
source "$(dirname "$0")/common.sh"
install_packages
configure "$repo/build"
cmake --build "$repo/build" -j "$jobs"
sample="$repo/build/sample.db"
if [ ! -e "$sample" ]; then
    "$repo/build/tools/make_sample_database" "$sample"
    echo "Made a sample database to open with File > Open: $sample"
fi
exec "$repo/build/app/quorbelix" "$@"
