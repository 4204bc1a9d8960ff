#!/usr/bin/env bash
# Builds the Debian package from this build folder, has lintian check it (no error, no warning),
# unpacks it and runs what it installs: the stand-in with its installed catalogue, and sorvane-cli
# through it as its proxy. Every request goes to 127.0.0.1.
# Usage: deb-package-test.sh CPACK BUILD_DIR VERSION
set -euo pipefail
cpack=$1
build=$2
version=$3

work=$(mktemp -d)
# cpack installs through the build folder, which rewrites its install_manifest.txt; a user's
# `cmake --install` list must survive this test, as it is what uninstalls a source install.
manifest=$build/install_manifest.txt
[[ ! -f "$manifest" ]] || cp -p "$manifest" "$work/install_manifest.txt"
clean_up() {
  if [[ -n "${STANDIN_PID:-}" ]]; then
    kill "$STANDIN_PID" 2>/dev/null || true
    wait "$STANDIN_PID" 2>/dev/null || true
  fi
  if [[ -f "$work/install_manifest.txt" ]]; then
    cp -p "$work/install_manifest.txt" "$manifest"
  else
    rm -f "$manifest"
  fi
  rm -rf "$work"
}
trap clean_up EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack did not build the package"
fi
debs=("$work"/package/sorvane_*.deb)
[[ -f "${debs[0]}" ]] || fail "no sorvane_*.deb in $work/package"
deb=${debs[0]}
echo "built $(basename "$deb")"

# Debian's policy, as lintian checks it: the copyright file, the compressed changelog and manual
# pages, stripped binaries, permissions and owners.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian reports errors or warnings: $(grep -E '^[EW]:' "$work/lintian.log" || cat "$work/lintian.log")"
echo "lintian reports no error and no warning"

# Where the desktop, man(1) and the shells look for each file.
contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
expected=(
  ./usr/bin/sorvane ./usr/bin/sorvane-cli ./usr/bin/sorvane-standin
  ./usr/share/applications/sorvane.desktop
  ./usr/share/metainfo/io.github.sorvane.Sorvane.metainfo.xml
  ./usr/share/man/man1/sorvane.1.gz ./usr/share/man/man1/sorvane-cli.1.gz ./usr/share/man/man1/sorvane-standin.1.gz
  ./usr/share/doc/sorvane/copyright ./usr/share/doc/sorvane/changelog.gz
  ./usr/share/sorvane/catalogue.txt
  ./usr/share/locale/zh_CN/LC_MESSAGES/sorvane.mo
  ./usr/libexec/sorvane/sorvane-tags.so
)
for program in sorvane-cli sorvane-standin; do
  expected+=(
    "./usr/share/bash-completion/completions/$program"
    "./usr/share/zsh/vendor-completions/_$program"
    "./usr/share/fish/vendor_completions.d/$program.fish"
  )
done
for size in 16 24 32 48 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/sorvane.png")
done
for file in "${expected[@]}"; do
  grep -qxF -- "$file" <<<"$contents" || fail "the package lacks $file"
done

# Dependencies computed from the binaries' libraries, and the fonts the window needs.
info=$(dpkg-deb -I "$deb")
depends=$(grep '^ Depends:' <<<"$info" || true)
echo "$depends"
for package in libcurl libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libtag1v5 fonts-wqy-microhei qt6-translations-l10n; do
  grep -q -- "[ ,]$package" <<<"$depends" || fail "Depends names no $package"
done
grep -q '^ Recommends:.*fonts-noto-color-emoji' <<<"$info" || fail "Recommends names no fonts-noto-color-emoji"

root=$work/root
dpkg-deb -x "$deb" "$root"
# The metainfo's launchable names the desktop entry as installed beside it.
appstreamcli validate-tree --no-net --strict "$root/usr" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli validate-tree on the unpacked package: $(cat "$work/appstream.log")"
cli=$root/usr/bin/sorvane-cli
[[ "$("$cli" --version)" == "sorvane-cli $version" ]] || fail "sorvane-cli --version: $("$cli" --version)"
# The help is read whole first: grep -q leaves at its first match, and a help longer than one write
# would then end with SIGPIPE, which pipefail counts as a failure.
help=$(LC_ALL=C "$cli" --help)
grep -q '^usage: sorvane-cli' <<<"$help" || fail "sorvane-cli --help prints no usage"
help=$(env -u LANGUAGE LC_ALL=zh_CN.UTF-8 "$cli" --help)
grep -q '^用法：sorvane-cli' <<<"$help" || fail "sorvane-cli --help under zh_CN.UTF-8 prints no Chinese usage"
# A translation of the test's own in the unpacked catalogue: said only if the unpacked sorvane-cli
# reads the catalogue installed beside it, not the one of the build folder it was made in.
printf '%s\n' 'msgid ""' 'msgstr "Content-Type: text/plain; charset=UTF-8\n"' '' \
  "msgid \"Try 'sorvane-cli --help' for more information.\\n\"" 'msgstr "已安装的目录\n"' >"$work/unpacked.po"
msgfmt -o "$root/usr/share/locale/zh_CN/LC_MESSAGES/sorvane.mo" "$work/unpacked.po"
said=$(env -u LANGUAGE LC_ALL=zh_CN.UTF-8 "$cli" --bogus 2>&1 || true)
[[ "$said" == *"已安装的目录"* ]] || fail "the unpacked sorvane-cli did not read its installed catalogue: $said"
echo "the unpacked sorvane-cli speaks Chinese from the catalogue installed beside it"

# bash-completion finds the installed completion by the command's name, as an interactive shell
# does when the user first presses Tab after sorvane-cli.
offered=$(XDG_DATA_DIRS=$root/usr/share bash --norc --noprofile -c '
  source /usr/share/bash-completion/bash_completion
  __load_completion sorvane-cli || exit 1
  COMP_WORDS=(sorvane-cli --format "") COMP_CWORD=2
  registered=$(complete -p sorvane-cli) && function=${registered#*-F } && "${function%% *}"
  echo "${COMPREPLY[*]}"') || fail "bash-completion loads no completion of sorvane-cli from the package"
[[ "$offered" == "report links aria2 json m3u" ]] || fail "the installed bash completion offers after --format: $offered"
echo "bash-completion loads the package's completion of sorvane-cli"

# An album of the test's own in the unpacked catalogue: served only if the unpacked stand-in reads
# the catalogue installed beside it, not the one of the source tree it was built from.
cat >>"$root/usr/share/sorvane/catalogue.txt" <<'CATALOGUE'
album Bunpackedcatalog1 normal 安装的目录
song Sunpackedcatalog1 normal http://file1.top100.cn/unpacked/catalogue.mp3 安装的歌
CATALOGUE

coproc STANDIN { exec "$root/usr/bin/sorvane-standin" --port 0; }
read -r -t 10 first_line <&"${STANDIN[0]}" || true
[[ "$first_line" == "listening on http://127.0.0.1:"* ]] || fail "the unpacked stand-in did not start: $first_line"
proxy=${first_line#listening on }

through_standin() {
  env -u https_proxy -u HTTPS_PROXY -u HTTP_PROXY -u all_proxy -u ALL_PROXY -u no_proxy -u NO_PROXY \
    http_proxy="$proxy" "$@"
}
links=$(through_standin "$cli" --quiet --format links "http://www.google.cn/music/album?id=Bunpackedcatalog1") ||
  fail "sorvane-cli through the unpacked stand-in ended with status $?"
[[ "$links" == "http://file1.top100.cn/unpacked/catalogue.mp3" ]] || fail "the album's links: $links"
echo "the unpacked sorvane-cli resolved the unpacked stand-in's album"

# The tags come from the module installed beside the program, not the build folder's (the dynamic
# loader names each file it opens): a file without them would say why in "untagged".
saved=$(LD_DEBUG=files through_standin "$cli" --quiet --format json --download "$work/saved" --embed-metadata \
  "http://www.google.cn/music/album?id=Bunpackedcatalog1" 2>"$work/loaded.log") ||
  fail "sorvane-cli --embed-metadata ended with status $?"
grep -q "file=$root/usr/libexec/sorvane/sorvane-tags.so" "$work/loaded.log" ||
  fail "the unpacked sorvane-cli did not open the module installed beside it: $(grep 'sorvane-tags' "$work/loaded.log")"
[[ "$saved" != *'"untagged"'* ]] || fail "the unpacked sorvane-cli saved the song without tags: $saved"
[[ "$(head -c 3 "$work/saved/1. 安装的歌.mp3")" == "ID3" ]] || fail "the saved song starts without an ID3v2 tag"
echo "the unpacked sorvane-cli tagged the song with the module installed beside it"
