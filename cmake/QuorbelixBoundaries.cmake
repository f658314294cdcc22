# Run at every build (target include_boundaries): fails when a file includes
# across a boundary the layers must keep. Dependencies flow downwards only:
# - data/ knows SQLite and nothing of windows: no platform header;
# - platform/ includes nothing of the viewer above it (data, res, toolkit, views, frame, app);
# - only platform/host/gtk includes GTK or GDK.
set(violations "")

function(check_includes folder pattern rule)
    file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(file ${files})
        file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line ${lines})
            if(line MATCHES "${pattern}")
                file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
                list(APPEND violations "${shown}: ${line}  (${rule})")
            endif()
        endforeach()
    endforeach()
    set(violations "${violations}" PARENT_SCOPE)
endfunction()

check_includes(data "(windows|commctrl|commdlg|win_[a-z_]+)\\.h|platform/|<cairo|<pango|<gtk|<gdk"
               "data/ includes no platform header")
check_includes(platform "[\"<](data|res|toolkit|views|frame|app)/"
               "platform/ includes nothing above it")
foreach(folder platform/include platform/base platform/resources platform/gdi platform/core platform/menus
               platform/controls platform/dialogs platform/host/headless platform/host/entry)
    check_includes(${folder} "<(gtk|gdk)/" "only platform/host/gtk includes GTK")
endforeach()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Include boundaries crossed:\n  ${text}")
endif()
