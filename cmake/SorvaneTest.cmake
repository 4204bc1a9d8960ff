find_package(GTest REQUIRED)
include(GoogleTest)

# sorvane_add_test(name SOURCES a.cpp b.cpp LIBS lib...) registers one GoogleTest executable with CTest.
function(sorvane_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  sorvane_configure_target(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # Table cases are listed by the names CaseName gives them, not by their printed values. The cases
  # are listed when CTest starts, not after each link, so that no build step waits on a test program.
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
