# Installs BUILD_DIR under ROOT/usr and checks that the files are where the desktop looks for them and
# that the desktop entry, the AppStream metainfo and the file types pass the freedesktop tools.
# Usage: cmake -DBUILD_DIR=... -DROOT=... -P check_install.cmake
set(app org.example.brontium)
set(usr ${ROOT}/usr)
set(share ${usr}/share)

function(run_checked)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0 OR out MATCHES "(error|warning):")
        message(FATAL_ERROR "${ARGN} failed (${status}):\n${out}")
    endif()
endfunction()

function(require_tool name package)
    find_program(${name}_PATH ${name})
    if(NOT ${name}_PATH)
        message(FATAL_ERROR "${name} is missing: scripts/ensure-deps.sh installs ${package}")
    endif()
endfunction()
require_tool(desktop-file-validate desktop-file-utils)
require_tool(appstreamcli appstream)
require_tool(update-mime-database shared-mime-info)

file(REMOVE_RECURSE ${ROOT})
run_checked(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${usr})

foreach(file
        bin/brontium
        bin/brontium-cli
        share/applications/${app}.desktop
        share/metainfo/${app}.metainfo.xml
        share/mime/packages/${app}.xml
        share/icons/hicolor/16x16/apps/${app}.png
        share/icons/hicolor/48x48/apps/${app}.png
        share/icons/hicolor/256x256/apps/${app}.png
        share/icons/hicolor/scalable/apps/${app}.svg
        share/man/man1/brontium.1.gz
        share/man/man1/brontium-cli.1.gz
        share/doc/brontium/README.md
        share/doc/brontium/docs/screenshot.png
        share/doc/brontium/examples/lamp_chaser.hex
        share/doc/brontium/examples/lamp_chaser.s)
    if(NOT EXISTS ${usr}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

run_checked(desktop-file-validate ${share}/applications/${app}.desktop)
run_checked(appstreamcli validate-tree --no-net ${ROOT})

# The entry's icon is the installed one, and every file type it opens is defined by the MIME package.
file(READ ${share}/applications/${app}.desktop entry)
if(NOT entry MATCHES "\nIcon=${app}\n")
    message(FATAL_ERROR "the desktop entry does not name the icon ${app}")
endif()
run_checked(update-mime-database ${share}/mime)
file(READ ${share}/mime/globs2 globs)
string(REGEX MATCH "\nMimeType=([^\n]*)" types "${entry}")
foreach(type ${CMAKE_MATCH_1})
    if(type AND NOT globs MATCHES ":${type}:")
        message(FATAL_ERROR "the desktop entry opens ${type}, which the MIME package does not define")
    endif()
endforeach()
foreach(glob "application/x-brontium-hex:\\*\\.hex" "text/x-brontium-asm:\\*\\.s" "text/x-brontium-asm:\\*\\.asm"
             "application/x-brontium-state:\\*\\.brstate")
    if(NOT globs MATCHES "${glob}\n")
        message(FATAL_ERROR "no file type for ${glob}")
    endif()
endforeach()
