#!/usr/bin/env bash
# The Windows installer as a user runs it, silently, in a scratch Wine prefix: it installs into
# Program Files, sorvane-cli.exe runs from there, and the uninstaller leaves neither a file nor
# its entry among the installed programs.
# Usage: installer-test.sh CPACK BUILD_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cpack=$1 build=$2 version=$3
source "$here/wine-prefix.sh"
(cd "$build" && "$cpack" -G NSIS >/dev/null)
installer=$build/sorvane-$version-win64.exe
[[ -f $installer ]] || { echo "FAIL: cpack wrote no $installer" >&2; exit 1; }

folder=$WINEPREFIX/drive_c/Sorvane
wine "$installer" /S '/D=C:\Sorvane'
wineserver -w
for file in bin/sorvane.exe bin/sorvane-cli.exe bin/platforms/qwindows.dll bin/libcurl.dll; do
  [[ -f $folder/$file ]] || { echo "FAIL: the installer put no $file in $folder" >&2; exit 1; }
done
# Nothing beyond what the programs load (the tags module among it): no DLL of the compiler's, none
# of Qt's tests or tools.
unexpected=$(cd "$folder" && find . -iname '*.dll' | grep -viE \
  '^\./(bin/(qt6(core|gui|widgets)|libcurl|libtag|libintl-8|platforms/qwindows|imageformats/qico|styles/qwindowsvistastyle)|libexec/sorvane/sorvane-tags)\.dll$' || true)
[[ -z $unexpected ]] || { echo "FAIL: the installer carries DLLs no program loads: $unexpected" >&2; exit 1; }
version_line=$(wine "$folder/bin/sorvane-cli.exe" --version | tr -d '\r')
[[ $version_line == *"$version"* ]] ||
  { echo "FAIL: the installed sorvane-cli.exe --version printed \"$version_line\"" >&2; exit 1; }

wine "$folder/Uninstall.exe" /S
wineserver -w
# The uninstaller copies itself away and finishes in the background: give it a moment.
for _ in $(seq 100); do
  [[ -e $folder ]] || break
  sleep 0.1
done
if [[ -e $folder ]]; then
  echo "FAIL: the uninstaller left:" >&2
  find "$folder" >&2
  exit 1
fi
if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sorvane' >/dev/null 2>&1; then
  echo "FAIL: the uninstaller left its entry among the installed programs" >&2
  exit 1
fi
echo "Installed, ran $version_line, uninstalled"
