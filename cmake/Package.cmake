# The Debian packages: cpack -G DEB in a build folder (scripts/package.sh builds them with
# Debian's compiler flags). Two packages from one build, one per install component:
#   digestor-cli  (component cli):    the command line, its man page and completion, and the
#                                     translation catalogues in share/digestor/Languages;
#   digestor      (component window): the window with its desktop integration, help files,
#                                     manual and man page.
# Their version is the project's with a Debian revision, their dependencies come from each
# package's own binaries through dpkg-shlibdeps; only what is opened at run time, which no
# binary links (Qt's plugins, libcrypto), is named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME digestor)
set(CPACK_PACKAGE_VENDOR Quarnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quarnel <digestor@quarnel.example>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY digestor)
# Debian's programs live in /usr, whatever prefix a plain install of this build uses.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# Up to 4.1.0.0 one package "digestor" held both programs. The split packages carry the
# Debian revision 1, so that they are newer than that package of the same program version.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The first version of "digestor" without the command line's files (Debian policy 7.6.1:
# Replaces and Breaks on the version before it, with ~ so that backports count as well).
set(DIGESTOR_DEB_SPLIT_VERSION 4.1.0.0-1~)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
if(DIGESTOR_BUILD_GUI)
  list(APPEND CPACK_COMPONENTS_ALL window)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # <package>_<version>-<revision>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://digestor.quarnel.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

# The description's first line is the package's summary, the rest its long text.
file(READ ${PROJECT_SOURCE_DIR}/dist/description.txt DIGESTOR_DESCRIPTION)
file(READ ${PROJECT_SOURCE_DIR}/dist/description-cli.txt DIGESTOR_CLI_DESCRIPTION)

# --- digestor-cli ----------------------------------------------------------------------
set(CPACK_DEBIAN_CLI_PACKAGE_NAME digestor-cli)
set(CPACK_DEBIAN_CLI_DESCRIPTION "${DIGESTOR_CLI_DESCRIPTION}")
# The engine opens libcrypto by name for SHA3 and BLAKE2, libxxhash for the XXH types and
# libb2 for BLAKE2b-256.
set(CPACK_DEBIAN_CLI_PACKAGE_DEPENDS "libssl3, libxxhash0, libb2-1")
# Its files were in "digestor" before the split: it takes them over on an upgrade, and
# an older "digestor" that still holds them cannot stay installed beside it.
set(CPACK_DEBIAN_CLI_PACKAGE_REPLACES "digestor (<< ${DIGESTOR_DEB_SPLIT_VERSION})")
set(CPACK_DEBIAN_CLI_PACKAGE_BREAKS "digestor (<< ${DIGESTOR_DEB_SPLIT_VERSION})")

# --- digestor --------------------------------------------------------------------------
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME digestor)
set(CPACK_DEBIAN_WINDOW_DESCRIPTION "${DIGESTOR_DESCRIPTION}")
# The window runs no digestor-cli, but it reads the translation catalogues that digestor-cli
# ships, of the same build; and whoever upgrades from the package that held both programs
# keeps the command line. The component dependency is "digestor-cli (= <this version>)".
set(CPACK_COMPONENT_WINDOW_DEPENDS cli)
# The window needs a platform plugin (X11 among them) and the SVG icon engine, plugins
# that Qt loads by name; the engine opens libcrypto, libxxhash and libb2 by name.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, libssl3, libxxhash0, libb2-1")
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

include(CPack)

# Whether the build links digestor-cli with Qt: the closure of its link libraries holds a
# Qt6:: target. scripts/test-package.sh reads the answer from package-facts.txt of the build
# folder: a digestor-cli that links Qt although its build names none is a fault there.
function(digestor_links_qt Target Result)
  set(Seen)
  set(Queue ${Target})
  set(Found OFF)
  while(Queue)
    list(POP_FRONT Queue Item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" Item "${Item}")
    if(Item IN_LIST Seen)
      continue()
    endif()
    list(APPEND Seen ${Item})
    if(Item MATCHES "^Qt6?::" OR Item MATCHES "(^|/)libQt6")
      set(Found ON)
      break()
    endif()
    if(TARGET ${Item})
      get_target_property(Type ${Item} TYPE)
      set(Properties INTERFACE_LINK_LIBRARIES)
      if(NOT Type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND Properties LINK_LIBRARIES)
      endif()
      foreach(Property IN LISTS Properties)
        get_target_property(Libraries ${Item} ${Property})
        if(Libraries)
          list(APPEND Queue ${Libraries})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${Result} ${Found} PARENT_SCOPE)
endfunction()
function(digestor_write_package_facts)
  digestor_links_qt(digestor-cli CliLinksQt)
  file(WRITE ${CMAKE_BINARY_DIR}/package-facts.txt "cli_links_qt=${CliLinksQt}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL digestor_write_package_facts)
