#!/usr/bin/env bash
# The emulator CTest runs each Windows test program through: wine, with a launcher of the Linux
# stand-in beside it on loopback (standin-launcher.py), since a program under Wine cannot start a
# Linux one itself. Its port reaches the program as SORVANE_STANDIN_LAUNCHER, which RunningStandin
# and ProxyProcess ask; the launcher and every stand-in and proxy it started end with the program. The DLLs the program loads
# (Qt's, libcurl's) are found in LIBRARY_FOLDER, a Linux path, which Wine's drive Z: holds.
# Usage: wine-with-standin.sh STANDIN_PROGRAM LIBRARY_FOLDER PROGRAM.exe [ARGUMENT...]
set -uo pipefail
standin=$1
libraries=$2
shift 2
coproc launcher { exec python3 "$(dirname "${BASH_SOURCE[0]}")/standin-launcher.py" "$standin"; }
launcher_pid=$launcher_PID
trap 'kill "$launcher_pid" 2>/dev/null; wait "$launcher_pid" 2>/dev/null' EXIT
read -r port <&"${launcher[0]}" || { echo "the stand-in launcher did not start" >&2; exit 1; }
SORVANE_STANDIN_LAUNCHER=$port WINEPATH="Z:${libraries//\//\\}" wine "$@"
