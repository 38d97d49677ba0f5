# Installs the build into a fresh prefix and checks the layout the program relies on:
# its companions in its own folder, the exact storage template, the desktop file and the
# icons; and, in the build folder, the help files beside the program but no Storage.ini.
# cmake -DBUILD_DIR=... -DPREFIX=... -DPROGRAM_DIR=... -P check_install.cmake

function(fail)
  message(FATAL_ERROR ${ARGN})
endfunction()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE Result OUTPUT_QUIET)
if(NOT Result EQUAL 0)
  fail("cmake --install failed: ${Result}")
endif()

foreach(Path bin/digestor bin/History.txt bin/Copyrights.txt bin/Storage.ini share/applications/digestor.desktop
        share/icons/hicolor/scalable/apps/digestor.svg share/icons/hicolor/256x256/apps/digestor.png)
  if(NOT EXISTS ${PREFIX}/${Path})
    fail("not installed: ${Path}")
  endif()
endforeach()
if(NOT IS_DIRECTORY ${PREFIX}/bin/Languages)
  fail("no Languages folder beside the program")
endif()

file(READ ${PREFIX}/bin/Storage.ini StorageText)
if(NOT StorageText STREQUAL "#USERPROFILE#.config/#APPVENDOR#/#APPNAME#")
  fail("Storage.ini holds '${StorageText}'")
endif()

file(STRINGS ${PREFIX}/share/applications/digestor.desktop Desktop)
foreach(Line "[Desktop Entry]" "Type=Application" "Name=Digestor" "Icon=digestor")
  list(FIND Desktop "${Line}" At)
  if(At LESS 0)
    fail("desktop file lacks '${Line}'")
  endif()
endforeach()
set(Exec "")
set(Mime "")
foreach(Line IN LISTS Desktop)
  if(Line MATCHES "^Exec=(.*)$")
    set(Exec "${CMAKE_MATCH_1}")
  elseif(Line MATCHES "^MimeType=(.*)$")
    set(Mime "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT Exec MATCHES "(^|/)digestor\"? %F$")
  fail("desktop file starts '${Exec}'")
endif()
if(NOT Mime MATCHES "(^|;)application/octet-stream;")
  fail("desktop file is not offered for every file: '${Mime}'")
endif()

foreach(Name History.txt Copyrights.txt)
  if(NOT EXISTS ${PROGRAM_DIR}/${Name})
    fail("${Name} is not beside the built program in ${PROGRAM_DIR}")
  endif()
endforeach()
if(EXISTS ${PROGRAM_DIR}/Storage.ini)
  fail("the build folder has a Storage.ini; a copy run from there must keep its settings beside itself")
endif()
file(REMOVE_RECURSE ${PREFIX})
