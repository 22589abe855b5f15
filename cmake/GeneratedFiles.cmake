# Files that the build generates and the repository also keeps, so that a reader of the repository sees
# them without building. The build writes only into the build tree; the test generated_files_current
# fails when a committed copy differs from what the build makes, and the target refresh_generated
# (`make refresh`) copies the build's versions over the committed ones.

set_property(GLOBAL PROPERTY BRONTIUM_GENERATED_PAIRS "")

# output: the file the build makes; committed: its copy, relative to the source root.
function(brontium_generated_file output committed)
    set_property(GLOBAL APPEND PROPERTY BRONTIUM_GENERATED_PAIRS "${output}|${committed}")
endfunction()

# Called once every generator is known: the refresh target and the test.
function(brontium_add_generated_checks)
    get_property(pairs GLOBAL PROPERTY BRONTIUM_GENERATED_PAIRS)
    set(commands "")
    foreach(pair ${pairs})
        string(REPLACE "|" ";" parts "${pair}")
        list(GET parts 0 output)
        list(GET parts 1 committed)
        list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy ${output} ${PROJECT_SOURCE_DIR}/${committed})
    endforeach()
    add_custom_target(refresh_generated ${commands}
        DEPENDS examples instruction_set_doc
        COMMENT "Copying the generated examples and documents into the source tree")
    add_test(NAME generated_files_current
        COMMAND ${CMAKE_COMMAND} "-DPAIRS=${pairs}" -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                -P ${PROJECT_SOURCE_DIR}/cmake/CheckGeneratedFiles.cmake)
endfunction()
