# The program folder and the desktop integration.
#
# The program looks for its companions in its own folder (the executable's folder):
# History.txt and Copyrights.txt (Help menu), the Languages folder and the optional
# Storage.ini, which names the settings folder. An installed copy gets a Storage.ini that
# sends the settings to the user's configuration folder; a copy run from its build folder
# has none, so it keeps its settings beside itself.

set(DIGESTOR_RESOURCES ${CMAKE_CURRENT_SOURCE_DIR}/resources)
set(DIGESTOR_PROGRAM_FILES ${DIGESTOR_RESOURCES}/History.txt ${DIGESTOR_RESOURCES}/Copyrights.txt)
# The same folder as install(TARGETS digestor ...) in src/app.
set(DIGESTOR_PROGRAM_DESTINATION bin)

# Exactly the template, without a final line break.
set(DIGESTOR_STORAGE_INI ${CMAKE_CURRENT_BINARY_DIR}/install/Storage.ini)
file(WRITE ${DIGESTOR_STORAGE_INI} "#USERPROFILE#.config/#APPVENDOR#/#APPNAME#")

# The desktop file names the program as found on the PATH; for a prefix outside the usual
# ones it names the installed program by its full path instead.
file(READ ${DIGESTOR_RESOURCES}/digestor.desktop DIGESTOR_DESKTOP)
if(NOT CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
  set(DIGESTOR_EXEC "${CMAKE_INSTALL_PREFIX}/${DIGESTOR_PROGRAM_DESTINATION}/digestor")
  if(DIGESTOR_EXEC MATCHES " ")
    set(DIGESTOR_EXEC "\"${DIGESTOR_EXEC}\"")
  endif()
  string(REPLACE "\nExec=digestor " "\nExec=${DIGESTOR_EXEC} " DIGESTOR_DESKTOP "${DIGESTOR_DESKTOP}")
endif()
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/install/digestor.desktop CONTENT "${DIGESTOR_DESKTOP}")

install(FILES ${DIGESTOR_PROGRAM_FILES} ${DIGESTOR_STORAGE_INI} DESTINATION ${DIGESTOR_PROGRAM_DESTINATION})
# The Languages folder, empty until translations are added.
install(DIRECTORY DESTINATION ${DIGESTOR_PROGRAM_DESTINATION}/Languages)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/install/digestor.desktop DESTINATION share/applications)
install(FILES ${DIGESTOR_RESOURCES}/icons/digestor.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${DIGESTOR_RESOURCES}/digestor-256.png DESTINATION share/icons/hicolor/256x256/apps
  RENAME digestor.png)

# History.txt and Copyrights.txt beside the built program too, so the Help menu finds them
# in the build folder. The program's target is defined elsewhere (src/app), so this is
# wired up once every folder has been read.
set_property(GLOBAL PROPERTY DIGESTOR_PROGRAM_FILES ${DIGESTOR_PROGRAM_FILES})
function(digestor_copy_program_files)
  if(NOT TARGET digestor)
    return()
  endif()
  get_property(DIGESTOR_PROGRAM_FILES GLOBAL PROPERTY DIGESTOR_PROGRAM_FILES)
  add_custom_target(digestor_program_files
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${DIGESTOR_PROGRAM_FILES} $<TARGET_FILE_DIR:digestor>
    # The manual too, where the Help command looks first (doc/manual beside the program).
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/doc/manual $<TARGET_FILE_DIR:digestor>/doc/manual
    COMMENT "Copying History.txt, Copyrights.txt and the manual beside the program"
    VERBATIM)
  add_dependencies(digestor digestor_program_files)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL digestor_copy_program_files)
