# Test script: each committed copy must equal the file the build generated for it.
# PAIRS: "output|committed" entries; SOURCE_DIR: the source root.
set(stale "")
foreach(pair ${PAIRS})
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 output)
    list(GET parts 1 committed)
    if(NOT EXISTS "${output}")
        message(SEND_ERROR "${output} was not generated: build first")
        continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${output}" "${SOURCE_DIR}/${committed}"
                    RESULT_VARIABLE different)
    if(different)
        list(APPEND stale "${committed}")
    endif()
endforeach()
if(stale)
    list(JOIN stale ", " names)
    message(FATAL_ERROR "Differs from what the build makes: ${names}\n"
                        "Edit the sources, not the generated copies; refresh them with: make refresh")
endif()
