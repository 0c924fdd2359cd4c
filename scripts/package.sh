#!/usr/bin/env bash
# Builds the Debian package: a Release build of the three programs in
# build-package, then CPack. The .deb lands in build-package/ and its name is
# printed last. Its runtime dependencies come from dpkg-shlibdeps (Qt 6,
# OpenSSL, the C++ runtime) plus the Qt platform plugins.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD=build-package
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTQ47_BUILD_TESTS=OFF -DTQ47_BUILD_BENCH=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "${launcher[@]}" >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target tq47win tq47 tr640-sim man_pages
(cd "$BUILD" && cpack -G DEB >cpack.log 2>&1) || { cat "$BUILD/cpack.log"; exit 1; }
deb=$(ls -t "$BUILD"/*.deb | head -n 1)
dpkg-deb --field "$deb"
echo "$deb"
