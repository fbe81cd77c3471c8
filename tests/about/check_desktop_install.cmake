# Installs the desktop component into a scratch prefix and checks what lands there.
# Arguments: -DBUILD_DIR=<build tree> -DPREFIX=<scratch prefix> -DVALIDATE=<desktop-file-validate>
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --component desktop --prefix "${PREFIX}"
                RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

set(expected share/applications/mizuhane.desktop share/icons/hicolor/scalable/apps/mizuhane.svg)
foreach(size 16 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/mizuhane.png)
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file} (is data/ added to the build?)")
  endif()
endforeach()

execute_process(COMMAND "${VALIDATE}" "${PREFIX}/share/applications/mizuhane.desktop"
                RESULT_VARIABLE valid OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT valid EQUAL 0 OR NOT report STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${report}")
endif()

# A file manager's "Open with" passes the files, and offers the editor for plain text; the
# launcher's action starts a frame of its own beside the one that runs.
file(STRINGS "${PREFIX}/share/applications/mizuhane.desktop" entry)
foreach(line "Exec=mizuhane %F" "MimeType=text/plain;" "Actions=new-window;" "Exec=mizuhane --new-window %F")
  list(FIND entry "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "mizuhane.desktop lacks the line: ${line}")
  endif()
endforeach()

# The install step brought the desktop database up to date: "Open with" lists the editor
# for plain text at once.
set(cache "${PREFIX}/share/applications/mimeinfo.cache")
if(NOT EXISTS "${cache}")
  message(FATAL_ERROR "the install did not run update-desktop-database: no ${cache}")
endif()
file(STRINGS "${cache}" types)
list(FIND types "text/plain=mizuhane.desktop;" listed)
if(listed EQUAL -1)
  message(FATAL_ERROR "${cache} does not offer mizuhane.desktop for text/plain: ${types}")
endif()
