find_package(GTest REQUIRED)
include(GoogleTest)

# sorvane_add_test(name SOURCES a.cpp b.cpp LIBS lib... [ALSO_UNDER_LOCALE locale]) registers one
# GoogleTest executable with CTest. ALSO_UNDER_LOCALE registers its cases once more, named
# "LOCALE/CASE", with SORVANE_TEST_LOCALE naming the locale the programs they run should speak.
function(sorvane_add_test name)
  cmake_parse_arguments(ARG "" "ALSO_UNDER_LOCALE" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  sorvane_configure_target(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # Under Wine, only the programs whose code builds for Windows run (cmake/windows/SorvaneWindows.cmake).
  if(WIN32 AND NOT name IN_LIST SORVANE_WINDOWS_TARGETS)
    return()
  endif()
  # Table cases are listed by the names CaseName gives them, not by their printed values. The cases
  # are listed when CTest starts, not after each link, so that no build step waits on a test program.
  set(discovery NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  gtest_discover_tests(${name} ${discovery} PROPERTIES TIMEOUT 300)
  if(ARG_ALSO_UNDER_LOCALE)
    gtest_discover_tests(${name} ${discovery} TEST_PREFIX ${ARG_ALSO_UNDER_LOCALE}/
      PROPERTIES TIMEOUT 300 ENVIRONMENT SORVANE_TEST_LOCALE=${ARG_ALSO_UNDER_LOCALE})
  endif()
endfunction()
