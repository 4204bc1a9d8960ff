#!/usr/bin/env bash
# The Windows installer as a user runs it, silently, in a scratch Wine prefix: it installs into
# Program Files, as a user's does, with exactly the files it should, sorvane-cli.exe runs from
# there, and the uninstaller leaves neither a file nor its entry among the installed programs.
# Usage: installer-test.sh CPACK BUILD_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cpack=$1 build=$2 version=$3
source "$here/wine-prefix.sh"
(cd "$build" && "$cpack" -G NSIS >/dev/null)
installer=$build/sorvane-$version-win64.exe
[[ -f $installer ]] || { echo "FAIL: cpack wrote no $installer" >&2; exit 1; }

# What a Wine program leaves in the prefix on its own comes and goes: the scratch prefix's files
# but the temporary folders, before the installer and after the uninstaller.
files_in_prefix() {
  (cd "$WINEPREFIX/drive_c" && find . -path '*/Temp' -prune -o -print | LC_ALL=C sort)
}
before=$(files_in_prefix)
# Into the default place, as a user installs it.
wine "$installer" /S
wineserver -w
folder="$WINEPREFIX/drive_c/Program Files/Sorvane"
[[ -d $folder ]] || { echo "FAIL: the installer made no $folder" >&2; exit 1; }
# Exactly the programs, the tags module, the DLLs they load (none of the compiler's, none of Qt's
# tests or tools), the catalogues, qt.conf, the documents and the uninstaller.
expected='./Uninstall.exe
./bin/Qt6Core.dll
./bin/Qt6Gui.dll
./bin/Qt6Widgets.dll
./bin/imageformats/qico.dll
./bin/libcurl.dll
./bin/libintl-8.dll
./bin/libtag.dll
./bin/platforms/qwindows.dll
./bin/qt.conf
./bin/sorvane-cli.exe
./bin/sorvane.exe
./bin/styles/qwindowsvistastyle.dll
./libexec/sorvane/sorvane-tags.dll
./share/doc/sorvane/changelog.gz
./share/doc/sorvane/copyright
./share/locale/zh_CN/LC_MESSAGES/sorvane.mo
./share/qt6/translations/qtbase_zh_CN.qm'
installed=$(cd "$folder" && find . -type f | LC_ALL=C sort)
if [[ $installed != "$expected" ]]; then
  echo "FAIL: the installer put other files than it should (< should, > put):" >&2
  diff <(echo "$expected") <(echo "$installed") >&2
  exit 1
fi
[[ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Sorvane/Sorvane.lnk" ]] ||
  { echo "FAIL: the installer put no Sorvane in the start menu" >&2; exit 1; }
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
# NSIS's uninstaller runs from a copy of itself in %TEMP%, which it cannot remove while it runs:
# that may be left there, as on Windows; nothing else may.
left=$(diff <(echo "$before") <(files_in_prefix) || true)
if [[ -e $folder || -n $left ]]; then
  echo "FAIL: the uninstaller left (> left, < removed):" >&2
  echo "$left" >&2
  exit 1
fi
if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sorvane' >/dev/null 2>&1; then
  echo "FAIL: the uninstaller left its entry among the installed programs" >&2
  exit 1
fi
echo "Installed, ran $version_line, uninstalled"
