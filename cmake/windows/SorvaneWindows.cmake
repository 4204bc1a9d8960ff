# The Windows build (scripts/windows.sh): what of the project it builds, and how it is packaged.
#
# The targets built for Windows, and the test programs registered with CTest to run under Wine.
# Every other target is configured but left out of the build until its code builds for Windows
# too: a target joins by its name here. Next, once the internet layer builds (sorvane_net): the
# libraries above it (sorvane_attempts, sorvane_extract, sorvane_pages, sorvane_app) and the window,
# sorvane, which brings in windows-window-test; with the saving (sorvane_download, sorvane_tags)
# and the command line (sorvane_cli_lib, sorvane-cli), windows-installer-test; the test toolkit
# on the internet layer (sorvane_test_transport, sorvane_test_short_limits) and the suites:
# attempts-test, extract-test, net-test, download-test, cli-test, the window's and the pages'
# tests of tests/app.
set(SORVANE_WINDOWS_TARGETS
  sorvane_text
  sorvane_installed
  sorvane_messages
  sorvane_appname
  sorvane_settings
  sorvane_ui
  sorvane_ui_main
  sorvane-catalogues
  sorvane_id3_layout
  sorvane-tags
  sorvane_test_support
  sorvane_test_support_qt
  text-test
  toolkit-child
  toolkit-test
  ui-layer-test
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
  if(ARG_NAME AND NOT ARG_NAME IN_LIST SORVANE_WINDOWS_TARGETS)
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
