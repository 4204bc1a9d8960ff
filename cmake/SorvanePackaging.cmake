# The package: `cpack -G DEB` in a build folder writes sorvane_VERSION_ARCH.deb on Debian and its
# derivatives; elsewhere `cpack` writes a .tar.gz of the installed files.
set(CPACK_PACKAGE_NAME sorvane)
set(CPACK_PACKAGE_VENDOR "The Sorvane developers")
set(CPACK_PACKAGE_CONTACT "The Sorvane developers <${SORVANE_CONTACT_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a music album page into song links for a download manager")
set(CPACK_PACKAGE_DESCRIPTION "Sorvane fetches the album page of a music service, finds every song on it,
fetches each song's download page and cuts out the song's name and its direct
MP3 link. It writes a numbered list that a download manager watching the
clipboard picks up.

The package holds the window (sorvane, in Simplified Chinese), the same job
for a terminal (sorvane-cli, with link lists, aria2 input files and JSON),
and sorvane-standin, a local stand-in for the music service, which is gone.")
set(CPACK_STRIP_FILES ON)
# Directories as Debian wants them whatever the umask of the user who builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  # Library packages come from the binaries, through dpkg-shlibdeps (package dpkg-dev).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The window asks for WenQuanYi Micro Hei by name; fontconfig finds emoji in song names.
  # libcurl is opened on the first transfer, not linked, so dpkg-shlibdeps cannot see it.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libcurl4, qt6-translations-l10n")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji, qt6-wayland")
elseif(WIN32)
  include(cmake/windows/SorvaneInstaller.cmake)
else()
  set(CPACK_GENERATOR TGZ)
endif()

include(CPack)

# The package's documentation: the copyright and licence statement, and the changelog, compressed
# as Debian installs it. The changelog's newest entry must name this version, so that a new version
# cannot ship without saying what changed.
set(package_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
file(STRINGS cmake/debian/changelog.in changelog_head LIMIT_COUNT 1)
string(REGEX MATCH "^${CPACK_PACKAGE_NAME} \\(([^)]*)\\)" changelog_entry "${changelog_head}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "cmake/debian/changelog.in starts with \"${changelog_head}\", "
    "not an entry for version ${PROJECT_VERSION}")
endif()
set(package_debian_dir ${CMAKE_BINARY_DIR}/debian)
configure_file(cmake/debian/copyright.in ${package_debian_dir}/copyright @ONLY)
configure_file(cmake/debian/changelog.in ${package_debian_dir}/changelog @ONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(OUTPUT ${package_debian_dir}/changelog.gz
  COMMAND ${GZIP_EXECUTABLE} -9nkf ${package_debian_dir}/changelog
  DEPENDS ${package_debian_dir}/changelog
  COMMENT "Compressing the package's changelog"
  VERBATIM)
add_custom_target(sorvane-package-changelog ALL DEPENDS ${package_debian_dir}/changelog.gz)
install(FILES ${package_debian_dir}/copyright ${package_debian_dir}/changelog.gz
  DESTINATION ${package_doc_dir})
