# The viewer's own layers (data, toolkit, views, frame, app) use the Win32 API alone,
# so every one of their sources must also compile against the real Windows headers.
# When a mingw-w64 cross compiler is installed, target win32_api_check (part of the
# build) compiles each of them with it, syntax only: a name the real Win32 lacks, a
# header it does not have, or an include order it does not allow fails the build.
find_program(QUORBELIX_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)
if(NOT QUORBELIX_MINGW_CXX)
    message(STATUS "No mingw-w64 C++ compiler: the check against the Windows headers is left out")
    return()
endif()

# Only sqlite3.h of the host's include folder: the rest of it is the host's C library.
set(win32_check_includes ${CMAKE_BINARY_DIR}/win32-api-check/include)
file(MAKE_DIRECTORY ${win32_check_includes})
file(CREATE_LINK ${SQLite3_INCLUDE_DIRS}/sqlite3.h ${win32_check_includes}/sqlite3.h SYMBOLIC COPY_ON_ERROR)

file(GLOB win32_check_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/data/*.cpp ${PROJECT_SOURCE_DIR}/toolkit/*.cpp ${PROJECT_SOURCE_DIR}/views/*.cpp
    ${PROJECT_SOURCE_DIR}/frame/*.cpp ${PROJECT_SOURCE_DIR}/app/*.cpp
    ${PROJECT_SOURCE_DIR}/res/windows_module_resources.cpp)
set(win32_check_stamps "")
foreach(source ${win32_check_sources})
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
    string(REPLACE "/" "_" stamp_name ${name})
    set(stamp ${CMAKE_BINARY_DIR}/win32-api-check/${stamp_name}.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${QUORBELIX_MINGW_CXX} -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror
                -DUNICODE -D_UNICODE -I${PROJECT_SOURCE_DIR}
                -isystem ${win32_check_includes} -MD -MF ${stamp}.d -MT ${stamp} ${source}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${source}
        DEPFILE ${stamp}.d
        COMMENT "Checking ${name} against the Windows headers"
        VERBATIM)
    list(APPEND win32_check_stamps ${stamp})
endforeach()
add_custom_target(win32_api_check ALL DEPENDS ${win32_check_stamps})
