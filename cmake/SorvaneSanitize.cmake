# Sanitizers and fuzzing, applied by sorvane_configure_target to every target of ours.
#
# SORVANE_SANITIZE: AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer. Any report
# ends the program with a non-zero status, so a test that meets one fails.
# SORVANE_FUZZ: the libFuzzer targets in fuzz/, beside the suites (with SORVANE_TESTS, so that one
# sanitizer build serves both) or alone (the libraries they exercise and nothing else); needs clang.
# The libraries get the fuzzer's coverage instrumentation, the fuzz targets its main(); the test
# programs go without it, which would make them take half as long again to compile.
option(SORVANE_SANITIZE "Build every target with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SORVANE_FUZZ "Build the fuzz targets too, with the sanitizers (clang, libFuzzer)" OFF)

set(SORVANE_SANITIZE_FLAGS)
set(SORVANE_FUZZ_COVERAGE_FLAGS)
if(SORVANE_SANITIZE OR SORVANE_FUZZ)
  list(APPEND SORVANE_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
endif()
if(SORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SORVANE_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++): libFuzzer comes with it")
  endif()
  set(SORVANE_FUZZ_COVERAGE_FLAGS -fsanitize=fuzzer-no-link)
endif()
