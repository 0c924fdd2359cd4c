#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Installs only
# what is missing and says nothing when everything is there. Printing and
# PDF come with qt6-base-dev (Qt Print Support); the report's fixed-pitch
# font is DejaVu Sans Mono. scripts/screenshots.sh renders the report's PDF
# pages with pdftoppm where poppler-utils is installed (not needed here).
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-serialport-dev
  fonts-dejavu-core
  libssl-dev
  # The fuzz targets: Debian's clang with its sanitizer and libFuzzer runtimes.
  clang libclang-rt-14-dev
  # lld: the linker of every build (the tests link in a third of ld's time).
  lld
  # The translations: xgettext, msgmerge and msgfmt make the catalogs.
  gettext
  # The format check of ./test.sh.
  clang-format
  # The window program on a real X server, driven by keys, photographed.
  xvfb xauth xdotool imagemagick
  # The install tree's checks and the Debian package.
  desktop-file-utils appstream groff-base dpkg-dev file lintian
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >&2
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
