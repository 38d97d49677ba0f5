# The Debian package: cpack -G DEB in a build folder (scripts/package.sh builds one with
# Debian's compiler flags). Its version is the project's, its dependencies come from the
# binaries through dpkg-shlibdeps; only the plugins Qt loads at run time, which no binary
# links, are named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME digestor)
set(CPACK_PACKAGE_VENDOR Quarnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quarnel <digestor@quarnel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compute and verify checksums of files and folders")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/dist/description.txt)
set(CPACK_PACKAGE_INSTALL_DIRECTORY digestor)
# Debian's programs live in /usr, whatever prefix a plain install of this build uses.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # digestor_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://digestor.quarnel.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs a platform plugin (X11 among them) and the SVG icon engine, plugins
# that Qt loads by name; the engine opens libcrypto by name for SHA3 and BLAKE2.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, libssl3")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

include(CPack)
