# The Windows build (scripts/windows.sh): what of the project it builds, and how it is packaged.
#
# The targets built for Windows, and the test programs registered with CTest to run under Wine.
# Every other target is configured but left out of the build: net-curl-loaded-late-test reads which
# libraries a process has loaded through link.h, which only Linux has; the benchmarks, the fuzz
# targets, the stand-in and the tools that draw the pictures are the Linux build's.
set(SORVANE_WINDOWS_TARGETS
  sorvane_text
  sorvane_installed
  sorvane_messages
  sorvane_appname
  sorvane_settings
  sorvane_ui
  sorvane_ui_main
  sorvane-catalogues
  sorvane-package-changelog
  sorvane_id3_layout
  sorvane-tags
  sorvane_net
  sorvane_attempts
  sorvane_extract
  sorvane_pages
  sorvane_app
  sorvane
  sorvane_download
  sorvane_tags
  sorvane_cli_lib
  sorvane-cli
  sorvane-cli-short-limits
  sorvane_standin
  sorvane_test_support
  sorvane_test_support_qt
  sorvane_test_transport
  sorvane_test_short_limits
  sorvane_cli_test_support
  sorvane_app_test_window
  text-test
  messages-test
  toolkit-child
  toolkit-test
  ui-layer-test
  attempts-test
  extract-test
  net-test
  net-error-text-test
  net-stop-test
  net-receiver-sinks-test
  net-stream-test
  download-test
  download-stop-test
  cli-test
  cli-through-standin-test
  cli-verbose-test
  app-icon-placement-test
  app-main-window-test
  app-info-pages-test
  app-download-page-test
  app-accessibility-test
  windows-window-test
  windows-installer-test
)

# The stand-in is the Linux build's (./test.sh builds build/ first), run on loopback beside the
# Windows programs under Wine; the Linux window there is what the Windows one is compared with.
set(SORVANE_LINUX_BUILD ${PROJECT_SOURCE_DIR}/build
  CACHE PATH "The Linux build whose stand-in and window the tests under Wine use")
add_executable(sorvane-standin IMPORTED)
set_target_properties(sorvane-standin PROPERTIES IMPORTED_LOCATION ${SORVANE_LINUX_BUILD}/standin/sorvane-standin)

# A test program under Wine cannot start the Linux stand-in: each runs with a launcher of it
# beside Wine, which RunningStandin asks for one (tests/windows/wine-with-standin.sh), and the
# prefix's DLLs on its path.
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${PROJECT_SOURCE_DIR}/tests/windows/wine-with-standin.sh
  ${SORVANE_LINUX_BUILD}/standin/sorvane-standin ${SORVANE_WINDOWS_PREFIX}/bin)

# The prefix's Qt is built without zstd: resources compiled by AUTORCC must not use it.
set(CMAKE_AUTORCC_OPTIONS --no-zstd)

# Every test added by name that is not in the list is disabled: those check what only Linux has
# (an X display the program itself opens, AT-SPI, the catalogues' tools) or run programs not built
# yet.
function(add_test)
  _add_test(${ARGV})
  cmake_parse_arguments(ARG "" "NAME" "" ${ARGV})
  if(ARG_NAME AND (NOT ARG_NAME IN_LIST SORVANE_WINDOWS_TARGETS))
    set_tests_properties(${ARG_NAME} PROPERTIES DISABLED ON)
  endif()
endfunction()

# Leaves out of the default build every target below folder $1 that is not in the list.
function(sorvane_windows_leave_out folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    if(NOT target IN_LIST SORVANE_WINDOWS_TARGETS)
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS folders)
    sorvane_windows_leave_out(${subfolder})
  endforeach()
endfunction()
