#!/usr/bin/env bash
# Builds the libraries the Windows programs are built on (libcurl over Schannel, TagLib, gettext's
# libintl, Qt's Core, Gui, Widgets and Test with the windows platform plugin, GoogleTest) from
# Debian's sources with MinGW-w64, and prints the folder they are installed in. Debian ships no
# Windows build of any of them.
# Usage: scripts/windows-libraries.sh [--jobs N]
# The folder is named after the sources' versions, the compiler's and the recipe's, and is built
# once: a later run with the same of each prints it at once; one cut short goes on where it stopped. SORVANE_WINDOWS_CACHE moves the
# cache (default: ${XDG_CACHE_HOME:-~/.cache}/sorvane-windows).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
[[ "${1:-}" == "--jobs" ]] && jobs=$2
toolchain=$root/cmake/windows/mingw-toolchain.cmake
triplet=x86_64-w64-mingw32
cache=${SORVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sorvane-windows}
sources=(curl taglib gettext qt6-base)
# Qt's tools run on this machine while Qt is built for Windows, and must be of the same version.
host_qt=qt6-base-dev

log() { echo "$*" >&2; }
# The version of source package $1 that apt would fetch: that of a binary package built from it.
source_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}
binary_source_version() {
  # "Source: name (version)" when the binary's version differs from its source's.
  apt-cache show --no-all-versions "$1" | awk -v pkg="$1" '
    /^Source:/ { if ($3 != "") { gsub(/[()]/, "", $3); source_version = $3 } }
    /^Version:/ { version = $2 }
    END { print (source_version != "" ? source_version : version) }'
}
declare -A binary_of=([curl]=libcurl4-openssl-dev [taglib]=libtag1-dev [gettext]=gettext [qt6-base]=$host_qt)
declare -A version
# Raised whenever what is built, or how, changes here or in the toolchain file.
recipe=2
key_text="recipe=$recipe mingw-w64-g++=$(${triplet}-g++-posix -dumpfullversion)"
for name in "${sources[@]}"; do
  version[$name]=$(binary_source_version "${binary_of[$name]}")
  [[ -n "${version[$name]}" ]] || { log "No version of ${binary_of[$name]} is known to apt"; exit 1; }
  key_text+=" $name=${version[$name]}"
done
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
key_text+=" googletest=$gtest_version"
key=$(sha256sum <<<"$key_text" | cut -c1-16)
home=$cache/$key
prefix=$home/prefix
if [[ -f "$home/complete" ]]; then
  echo "$prefix"
  exit 0
fi

log "Building the Windows libraries into $prefix ($key_text)"
mkdir -p "$home/work" "$prefix"
echo "$key_text" >"$home/versions"
work=$home/work
source_dir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -1; }
fetched=1
for name in "${sources[@]}"; do
  [[ -n $(source_dir "$name") ]] || fetched=0
done
if ((fetched == 0)); then

sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
# A source line for each binary line of the machine's own apt configuration, for as long as the
# sources are fetched.
source_list=/etc/apt/sources.list.d/sorvane-windows-sources
remove_source_list() {
  if [[ -e $source_list.sources || -e $source_list.list ]]; then
    "${sudo_cmd[@]}" rm -f "$source_list.sources" "$source_list.list"
    "${sudo_cmd[@]}" apt-get update -qq || true
  fi
}
trap remove_source_list EXIT
shopt -s nullglob
deb822=(/etc/apt/sources.list.d/*.sources)
one_line=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list)
shopt -u nullglob
deb822=("${deb822[@]/$source_list.sources/}")
{
  # Each paragraph whose Types name deb, again with Types deb-src.
  for file in "${deb822[@]}"; do
    [[ -n $file ]] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
      {
        if ($0 !~ /(^|\n)Types:[^\n]*[[:space:]]deb([[:space:]]|$)/) next
        if ($0 ~ /(^|\n)Enabled:[[:space:]]*no/) next
        gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print
      }' "$file"
  done
} | "${sudo_cmd[@]}" tee "$source_list.sources" >/dev/null
{
  for file in "${one_line[@]}"; do
    [[ -e $file && $file != "$source_list.list" ]] || continue
    sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$file"
  done
} | "${sudo_cmd[@]}" tee "$source_list.list" >/dev/null
"${sudo_cmd[@]}" apt-get update -qq
for name in "${sources[@]}"; do
  available=$(source_version "$name")
  [[ "$available" == "${version[$name]}" ]] ||
    log "Note: $name's source is at $available, its binary at ${version[$name]}: building ${version[$name]}"
  (cd "$work" && apt-get source -qq --only-source "$name=${version[$name]}" >&2)
done
remove_source_list
trap - EXIT
fi

cross_cmake=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DSORVANE_WINDOWS_PREFIX="$prefix"
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix")
build_with_cmake() {
  local source=$1 build=$2
  shift 2
  cmake -S "$source" -B "$build" "${cross_cmake[@]}" "$@" >&2
  cmake --build "$build" --parallel "$jobs" >&2
  cmake --install "$build" >&2
}

# The libraries are built side by side: Qt takes the longest and needs none of the others.
build_curl() {
  build_with_cmake "$(source_dir curl)" "$work/curl-build" -DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF \
    -DBUILD_TESTING=OFF -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF \
    -DUSE_LIBIDN2=OFF -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF \
    -DCURL_DISABLE_LDAP=ON -DENABLE_UNICODE=ON -DENABLE_MANUAL=OFF
}
build_taglib() {
  # Debian's TagLib uses the system's utfcpp instead of its own copy: the headers alone, which are
  # the same for every system.
  mkdir -p "$work/utfcpp/include"
  cp -r /usr/include/utf8cpp/. "$work/utfcpp/include/"
  build_with_cmake "$(source_dir taglib)" "$work/taglib-build" -DBUILD_SHARED_LIBS=ON \
    -DBUILD_BINDINGS=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DWITH_ZLIB=OFF \
    -DCMAKE_CXX_FLAGS="-I$work/utfcpp/include"
}
build_libintl() {
  local source build=$work/gettext-build
  # Debian's patches leave the generated build files older than their inputs; the release's own
  # are used as they are, without autotools. Thread-safe, with Windows' own locks: sorvane-cli
  # translates on several threads, and a catalogue loaded by one is read by the others.
  local no_autotools=(ACLOCAL=true AUTOCONF=true AUTOMAKE=true AUTOHEADER=true)
  source=$(source_dir gettext)
  mkdir -p "$build"
  (cd "$build" && "$source/gettext-runtime/configure" --host=$triplet --prefix="$prefix" \
    CC=${triplet}-gcc-posix CXX=${triplet}-g++-posix \
    LDFLAGS=-static-libgcc --enable-shared --disable-static --disable-libasprintf --disable-java \
    --disable-csharp --without-libiconv-prefix --enable-threads=windows >&2 &&
    make -C intl -j"$jobs" "${no_autotools[@]}" >&2 && make -C intl install "${no_autotools[@]}" >&2)
}
build_qt() {
  # Core, Gui, Widgets and Test, the windows platform plugin (which needs OpenGL), and nothing else.
  # Debian's source leaves out wintab.h, which tablet events need.
  build_with_cmake "$(source_dir qt6-base)" "$work/qt-build" -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(gcc -dumpmachine)/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_opengl=ON -DFEATURE_vulkan=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_xml=OFF -DFEATURE_testlib=ON -DFEATURE_gui=ON -DFEATURE_widgets=ON \
    -DFEATURE_accessibility=ON -DFEATURE_openssl=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
}
build_googletest() {
  build_with_cmake /usr/src/googletest "$work/googletest-build" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON
}
# The header-only libraries are the same on every system: Debian's, with their CMake packages.
copy_header_libraries() {
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann /usr/include/CLI "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix/share/cmake/"
}

declare -A pids
for step in build_qt build_curl build_taglib build_libintl build_googletest copy_header_libraries; do
  [[ -f "$work/$step.done" ]] && continue
  { "$step" && touch "$work/$step.done"; } >"$work/$step.log" 2>&1 &
  pids[$step]=$!
done
failed=0
for step in "${!pids[@]}"; do
  if ! wait "${pids[$step]}"; then
    log "$step failed; its last lines ($work/$step.log):"
    tail -30 "$work/$step.log" >&2
    failed=1
  fi
done
((failed == 0)) || exit 1
rm -rf "$work"
touch "$home/complete"
echo "$prefix"
