# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads flavour, whose
# libstdc++ has std::thread). SORVANE_WINDOWS_PREFIX names the folder scripts/windows.sh builds the
# libraries into; the programs and the libraries are found there and nowhere on the build machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

if(NOT SORVANE_WINDOWS_PREFIX AND DEFINED ENV{SORVANE_WINDOWS_PREFIX})
  set(SORVANE_WINDOWS_PREFIX $ENV{SORVANE_WINDOWS_PREFIX})
endif()
# try_compile projects read the toolchain again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SORVANE_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet} ${SORVANE_WINDOWS_PREFIX})
set(CMAKE_PREFIX_PATH ${SORVANE_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the prefix's .pc files only, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} ${SORVANE_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The compiler's own runtime (libgcc, libstdc++, winpthreads) is linked into each program and
# library, so that the installer carries no DLL of the compiler's.
set(runtime "-static-libgcc -static-libstdc++ -Wl,-Bstatic,--whole-archive -lwinpthread -Wl,--no-whole-archive,-Bdynamic")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${runtime}")

# The tests run the programs under Wine; the `wine` wrapper finds Wine's 64-bit loader.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# FindCURL, not libcurl's own CMake package, which gives no CURL_INCLUDE_DIRS.
set(CURL_NO_CURL_CMAKE ON)
