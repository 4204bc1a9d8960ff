# Sanitizers and fuzzing, applied by sorvane_configure_target to every target of ours.
#
# SORVANE_SANITIZE: AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer. Any report
# ends the program with a non-zero status, so a test that meets one fails.
# SORVANE_FUZZ: the libFuzzer targets in fuzz/ and the libraries they exercise, nothing else; needs
# clang. The libraries get the fuzzer's coverage instrumentation, the targets its main().
option(SORVANE_SANITIZE "Build every target with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SORVANE_FUZZ "Build only the fuzz targets and the libraries they need (clang, libFuzzer)" OFF)

set(SORVANE_SANITIZE_FLAGS)
if(SORVANE_SANITIZE OR SORVANE_FUZZ)
  list(APPEND SORVANE_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
endif()
if(SORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SORVANE_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++): libFuzzer comes with it")
  endif()
  list(APPEND SORVANE_SANITIZE_FLAGS -fsanitize=fuzzer-no-link)
endif()
