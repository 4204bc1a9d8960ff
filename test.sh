#!/usr/bin/env bash
# Builds everything and runs every test through CTest; then the whole suite again, built with
# AddressSanitizer and UndefinedBehaviorSanitizer, with every fuzz target briefly; then the Windows
# build's suites under Wine. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
# Warnings fail the build here and in CI, where the compiler is known; a user's newer compiler may
# warn where this one does not.
werror=-DSORVANE_WARNINGS_AS_ERRORS=ON
# Line tables only: failures, sanitizer reports and debuggers still name the file and line, and
# the compiler spends about a seventh less time than with full debug information.
lines=-DCMAKE_CXX_FLAGS_DEBUG=-g1
# Unity builds: all of a target's files compiled together as one, so that the headers and templates
# they share (GoogleTest's, the standard library's, Qt's) are read and instantiated once a target,
# not once a file.
unity=-DCMAKE_UNITY_BUILD=ON
whole=-DCMAKE_UNITY_BUILD_BATCH_SIZE=0

scripts/setup.sh build Debug "$werror" "$lines" "$unity" "$whole" -DSORVANE_DEVELOPER_TOOLS=ON
# Most tests wait on sockets and child processes rather than compute: twice as many as there are
# cores keep the cores busy.
ctest --test-dir build --output-on-failure --parallel "$((jobs * 2))"

# The whole suite again, and every fuzz target briefly, in one build with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, whose libFuzzer the fuzz targets need): one build instead of two.
# Any sanitizer report fails its test: ASan and UBSan stop the program at the first one, and
# LeakSanitizer ends it non-zero when leaks are left at exit. -O1 keeps the build and the run quick.
# Each fuzz target runs for 10 seconds on a scratch copy of its corpus (scripts/fuzz.sh runs them
# longer). The end-to-end cases' second run, under zh_CN.UTF-8, checks the messages' language, which
# the first stage did: here they run once.
scripts/setup.sh build-asan Debug "$werror" "$lines" "$unity" "$whole" -DCMAKE_CXX_COMPILER=clang++ \
  -DSORVANE_SANITIZE=ON -DSORVANE_FUZZ=ON -DSORVANE_FUZZ_SECONDS=10 -DSORVANE_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS=-O1
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --parallel "$((jobs * 2))" --exclude-regex '^zh_CN\.UTF-8/'

# The Windows programs, cross-built with MinGW-w64 on libraries that scripts/windows.sh builds once
# from Debian's sources into a cache outside the tree, and their suites run under Wine, in a Wine
# prefix of the build's own, against build/'s stand-in on loopback; the window on an X display of
# its own, and the installer in a scratch prefix (tests/windows/).
scripts/windows.sh build-windows "$werror" "$unity" "$whole" -DSORVANE_LINUX_BUILD="$PWD/build"
export WINEPREFIX=$PWD/build-windows/wine-prefix WINEDEBUG=-all
# Made once before the tests start, rather than by the first of many Wine programs at once.
wine wineboot --init >/dev/null 2>&1
wineserver -w
# One Wine server for the whole run: a program started while the last one's server is ending fails
# without a word. Wine's own background programs (services, devices) start now, with none of a
# test's output to hold open for as long as the server lives.
wineserver -p >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit >/dev/null 2>&1
ctest --test-dir build-windows --output-on-failure --parallel "$((jobs * 2))"
