# The Windows build (tools/build-windows.sh, with cmake/windows-toolchain.cmake): the
# viewer's own layers (data, toolkit, views, frame, app) over the real Win32 of
# mingw-w64 with nothing of platform/, SQLite from the amalgamation the script makes of
# Debian's source package, the resources linked from the object windres makes of the
# resource writer's script, and the platform-free tests, run under Wine.
set(QUORBELIX_SQLITE_SOURCE "" CACHE PATH "The folder holding sqlite3.c and sqlite3.h")
set(QUORBELIX_SQLITE_OPTIONS "" CACHE STRING "SQLite's compile options, those of the Linux library")
set(QUORBELIX_RESOURCE_OBJECT "" CACHE FILEPATH "The program's resources as a COFF object")
set(QUORBELIX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source, built for the target")
foreach(setting QUORBELIX_SQLITE_SOURCE QUORBELIX_RESOURCE_OBJECT)
    if(NOT ${setting})
        message(FATAL_ERROR "The Windows build needs ${setting}: run tools/build-windows.sh")
    endif()
endforeach()

include(GNUInstallDirs)
# One executable that needs no DLL beyond Windows' own.
add_link_options(-static -static-libgcc -static-libstdc++)

add_library(quorbelix_sqlite STATIC ${QUORBELIX_SQLITE_SOURCE}/sqlite3.c)
target_include_directories(quorbelix_sqlite SYSTEM PUBLIC ${QUORBELIX_SQLITE_SOURCE})
separate_arguments(sqlite_options UNIX_COMMAND "${QUORBELIX_SQLITE_OPTIONS}")
# SQLite's own code is not held to this project's warnings.
target_compile_options(quorbelix_sqlite PRIVATE -w ${sqlite_options})
add_library(SQLite::SQLite3 ALIAS quorbelix_sqlite)

add_library(quorbelix_platform INTERFACE)
target_compile_definitions(quorbelix_platform INTERFACE UNICODE _UNICODE)
target_link_libraries(quorbelix_platform INTERFACE comctl32 comdlg32 ole32 gdi32 user32 kernel32)
add_library(quorbelix_platform_entry INTERFACE)
target_link_options(quorbelix_platform_entry INTERFACE -municode -mwindows)

add_library(quorbelix_res STATIC res/windows_module_resources.cpp)
target_include_directories(quorbelix_res PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quorbelix_res PUBLIC quorbelix_platform ${QUORBELIX_RESOURCE_OBJECT})

add_subdirectory(data)
add_subdirectory(toolkit)
add_subdirectory(views)
add_subdirectory(frame)
add_subdirectory(app)

enable_testing()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${QUORBELIX_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL)
include(QuorbelixTesting)
add_subdirectory(tests/data)
