# Sourced by the tests under Wine: a scratch Wine prefix of the test's own, removed at exit, where
# the face the window asks for on Windows is WenQuanYi Micro Hei, as a Windows without Chinese
# fonts is told by its own font substitutes.
export WINEDEBUG=-all
WINEPREFIX=$(mktemp -d)
export WINEPREFIX
wine_prefix_cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap wine_prefix_cleanup EXIT
wine wineboot --init >/dev/null 2>&1
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
  /v 'Microsoft YaHei' /t REG_SZ /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1
wineserver -w
