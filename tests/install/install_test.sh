#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds the tiny host against the installed
# files, once with pkg-config and once with the CMake package, and runs both. Then builds the
# .deb packages, checks them with lintian and their dependencies, and builds the host against
# the packages' unpacked files.
#   install_test.sh SOURCE_DIR BUILD_DIR [C_FLAGS]
set -euo pipefail
source_dir="$1"
build_dir="$2"
# The build's own flags (a sanitizer build's host loads the sanitizer's runtime first).
read -r -a c_flags <<<"${3:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
host_src="$source_dir/tests/install/host"

# Builds and runs the host against the files under PREFIX, with pkg-config and with CMake.
build_hosts() {
  local prefix="$1" name="$2"
  local pc_dirs; pc_dirs="$(find "$prefix" -type d -name pkgconfig | paste -sd:)"
  echo "== $name: pkg-config"
  PKG_CONFIG_PATH="$pc_dirs" pkg-config --exists trellis account_agent
  # shellcheck disable=SC2046
  cc -std=c11 -Wall -Werror "${c_flags[@]}" -o "$work/$name-pc-host" "$host_src/host.c" \
    $(PKG_CONFIG_PATH="$pc_dirs" pkg-config --cflags --libs trellis account_agent)
  "$work/$name-pc-host"
  local module_dir; module_dir="$(PKG_CONFIG_PATH="$pc_dirs" pkg-config --variable=moduledir trellis)"
  test -x "$module_dir/Strokely" || { echo "no Strokely beside libTrellis.so in $module_dir"; exit 1; }
  test -f "$module_dir/strokely_script_engine.so" ||
    { echo "no script engine module beside Strokely in $module_dir"; exit 1; }
  local bundle; bundle="$(PKG_CONFIG_PATH="$pc_dirs" pkg-config --variable=datadir trellis)/TrellisResources.bundle"
  test -f "$bundle/warm.wav" || { echo "no resource bundle at $bundle"; exit 1; }

  echo "== $name: CMake package"
  cmake -S "$host_src" -B "$work/$name-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    "-DCMAKE_C_FLAGS=${c_flags[*]}" >/dev/null
  cmake --build "$work/$name-cmake" >/dev/null
  "$work/$name-cmake/host"
}

cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
build_hosts "$work/prefix" installed

echo "== packages"
(cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/debs" >/dev/null)
debs=("$work"/debs/*.deb)
for deb in "${debs[@]}"; do
  echo "-- $(basename "$deb")"
  dpkg-deb -f "$deb" Package Depends
  # lintian's exit status is non-zero when it finds an error.
  lintian --tag-display-limit 0 "$deb"
  dpkg-deb -x "$deb" "$work/root"
done
# dpkg-shlibdeps found the libraries' own dependencies.
dpkg-deb -f "$work"/debs/libtrellis_*.deb Depends | grep -q "libqt6widgets6"
dpkg-deb -f "$work"/debs/libaccount-agent_*.deb Depends | grep -q "libcurl"
build_hosts "$work/root/usr" packaged
echo "install test: ok"
