# Language level, warnings and sanitizers, applied per target rather than globally.
set(SORVANE_WARNINGS -Wall -Wextra -Wpedantic)
# GCC 12 reports -Wrestrict falsely inside std::string's operator+ at -O2 (GCC bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND SORVANE_WARNINGS -Wno-restrict)
endif()
# Under the sanitizers' instrumentation GCC reports -Wmaybe-uninitialized falsely inside std::regex's
# std::function members.
# MinGW-w64's GCC 12 reports it falsely too, in the destruction of static tables of cases that hold
# std::string (CannedReply), where no pragma reaches; the Linux build checks the same code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND (SORVANE_SANITIZE OR WIN32))
  list(APPEND SORVANE_WARNINGS -Wno-maybe-uninitialized)
endif()

# lld links the many test programs several times faster than GNU ld; it is used when installed.
find_program(SORVANE_LLD ld.lld)
mark_as_advanced(SORVANE_LLD)

function(sorvane_configure_target target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE ${SORVANE_WARNINGS})
  if(SORVANE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_options(${target} PRIVATE ${SORVANE_SANITIZE_FLAGS})
  target_link_options(${target} PRIVATE ${SORVANE_SANITIZE_FLAGS})
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    target_compile_options(${target} PRIVATE ${SORVANE_FUZZ_COVERAGE_FLAGS})
  endif()
  if(SORVANE_LLD)
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  endif()
endfunction()
