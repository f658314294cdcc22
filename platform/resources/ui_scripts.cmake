# The compilers of the user-interface resource tables (menus, accelerators, dialogs,
# toolbar layouts, version blocks, manifests), part of quorbelix_platform_resources.
# Included from this folder's CMakeLists.txt.
target_sources(quorbelix_platform_resources PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/resource_script_ui.cpp
    ${CMAKE_CURRENT_LIST_DIR}/resource_script_ui_dialog.cpp)
