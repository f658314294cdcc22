# Run at every build (target include_boundaries): fails when a file includes
# across a boundary the layers must keep. Dependencies flow downwards only:
# - data/ knows SQLite and nothing of windows: no platform header, and nothing of the
#   layers above it (toolkit, views, frame, app) or of the program's resources (res);
# - platform/ includes nothing of the viewer above it (data, res, toolkit, views, frame, app);
# - inside platform/ each layer includes only the layers before it in build order
#   (base -> resources -> gdi -> core -> menus -> controls -> dialogs -> accessibility -> host), the API
#   headers in platform/include include no layer at all, and no layer includes
#   another layer's internals (a folder's *_internal.h);
# - cairo and pango are gdi's: only gdi and the hosts include them;
# - only platform/host/gtk includes GTK or GDK;
# - above the platform the viewer's layers go app -> frame -> views -> toolkit, each
#   including only those below it; they see the platform through platform/include
#   alone, and the toolkit knows nothing of tables (data) or the program (res);
# - every layer's headers are included by folder (res/resource_ids.h), res's too.
# - the core's test interface (core/test_host.h) is for the core and the headless host alone;
# - the toolkit's tests include nothing of the program or its resources, the control
#   tests nothing of the data library.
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
check_includes(data "[\"<](toolkit|views|frame|app|res)/" "data/ includes nothing above it")
check_includes(platform "[\"<](data|res|toolkit|views|frame|app)/"
               "platform/ includes nothing above it")
set(layers base resources gdi core menus controls dialogs accessibility host)
list(JOIN layers "|" anyLayer)
list(JOIN layers " -> " buildOrder)
check_includes(platform/include "[\"<](${anyLayer})/" "the API headers include no platform layer")
foreach(layer ${layers})
    list(FIND layers ${layer} position)
    list(SUBLIST layers ${position} -1 rest)
    list(POP_FRONT rest)
    if(rest)
        list(JOIN rest "|" later)
        check_includes(platform/${layer} "[\"<](${later})/"
                       "a platform layer includes only the layers before it: ${buildOrder}")
    endif()
    set(others ${layers})
    list(REMOVE_ITEM others ${layer})
    list(JOIN others "|" otherLayers)
    check_includes(platform/${layer} "[\"<](${otherLayers})/[a-z_]+_internal\\.h"
                   "no layer includes another layer's internals")
endforeach()
foreach(folder platform/include platform/base platform/resources platform/core platform/menus
               platform/controls platform/dialogs platform/accessibility)
    check_includes(${folder} "<(cairo|pango)" "cairo and pango belong to gdi and the hosts")
endforeach()

foreach(folder platform/include platform/base platform/resources platform/gdi platform/core platform/menus
               platform/controls platform/dialogs platform/accessibility platform/host/headless platform/host/entry)
    check_includes(${folder} "<(gtk|gdk)/" "only platform/host/gtk includes GTK")
endforeach()

foreach(folder platform/include platform/base platform/resources platform/gdi platform/menus platform/controls
               platform/dialogs platform/host/gtk platform/host/entry)
    check_includes(${folder} "core/test_host\\.h" "the core's test interface is the headless host's alone")
endforeach()

set(platformInternals "[\"<](base|resources|gdi|core|menus|controls|dialogs|host)/")
foreach(folder toolkit views frame app)
    check_includes(${folder} "${platformInternals}" "the viewer sees the platform through platform/include only")
endforeach()
check_includes(toolkit "[\"<](data|views|frame|app|res)/"
               "the toolkit knows nothing of tables or of the program")
foreach(folder data toolkit views frame app res tests fuzz bench tools)
    check_includes(${folder} "[\"<](resource_ids|program_resources)\\.h" "res headers are included by folder: res/...")
endforeach()
check_includes(views "[\"<](frame|app)/" "views include nothing above them")
check_includes(tests/toolkit "[\"<](data|views|frame|app|res)/" "the toolkit tests run on resources of their own")
check_includes(tests/platform/controls "[\"<]data/" "the control tests know nothing of tables")
check_includes(frame "[\"<]app/" "frame includes nothing above it")

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Include boundaries crossed:\n  ${text}")
endif()
