# quorbelix_embed_files(<output.cpp> NAMESPACE <ns> FILES <symbol>=<path> ...)
# Writes a C++ file that holds each file's bytes as
#   extern const unsigned char <ns>::<symbol>[]; extern const std::size_t <ns>::<symbol>Size;
# The output is regenerated whenever one of the files changes.
function(quorbelix_embed_files output)
    cmake_parse_arguments(EMBED "" "NAMESPACE" "FILES" ${ARGN})
    set(paths)
    set(arguments)
    foreach(pair ${EMBED_FILES})
        string(REPLACE "=" ";" parts "${pair}")
        list(GET parts 1 path)
        list(APPEND paths ${path})
        list(APPEND arguments "${pair}")
    endforeach()
    string(REPLACE ";" "|" joined "${arguments}")
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DNAMESPACE=${EMBED_NAMESPACE} "-DFILES=${joined}"
                -P ${PROJECT_SOURCE_DIR}/cmake/QuorbelixEmbedScript.cmake
        DEPENDS ${paths} ${PROJECT_SOURCE_DIR}/cmake/QuorbelixEmbedScript.cmake
        COMMENT "Embedding ${EMBED_NAMESPACE} files"
        VERBATIM)
endfunction()
