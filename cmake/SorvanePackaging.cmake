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
else()
  set(CPACK_GENERATOR TGZ)
endif()

include(CPack)
