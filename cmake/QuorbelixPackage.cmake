# The Debian package (cpack -G DEB in the build folder; tools/make-deb.sh makes it from
# a Release build under /usr). It holds what `cmake --install` installs; its Depends
# come from dpkg-shlibdeps on the program, not from a hand-written list, and its
# version is the project's one version number.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorbelix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the quorbelix developers")
set(CPACK_PACKAGE_CONTACT ${QUORBELIX_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "read-only viewer for SQLite 3 database files")
set(CPACK_PACKAGE_DESCRIPTION
    "quorbelix is a small, fast desktop viewer for SQLite 3 files. It lists a\n"
    "database's tables in a tree, opens a table as a tab that reads only the rows\n"
    "on screen, so a table of any size opens at once, and sorts the whole table by\n"
    "a click on a column header. It only reads: no editing, no SQL prompt, no\n"
    "export, no settings.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The one file that is not a library: the program draws its text in "Sans", which
# DejaVu Sans serves best.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
include(CPack)
