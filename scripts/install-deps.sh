#!/usr/bin/env bash
# Installs the Debian 12 packages that building and running Zhidu need; with --package also those
# that build its Debian package, with --tests those and the test suite's. Packages already present
# are left alone; apt-get runs only when one is missing.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-webengine-dev fonts-noto-cjk qt6-translations-l10n libgl-dev
          libtesseract-dev tesseract-ocr-chi-sim libxcb1-dev libxcb-keysyms1-dev qt6-wayland
          libquazip1-qt6-dev libpoppler-qt6-dev poppler-data)
# cpack's DEB generator finds the programs with file and their dependencies with dpkg-shlibdeps.
package_tools=(dpkg-dev file)
if [[ "${1:-}" == "--package" ]]; then
    packages+=("${package_tools[@]}")
fi
if [[ "${1:-}" == "--tests" ]]; then
    packages+=(xdotool libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-format xvfb xauth x11-utils imagemagick time
               "${package_tools[@]}" desktop-file-utils appstream
               at-spi2-core python3-pyatspi dbus-daemon dbus-bin locales qt6-base-private-dev
               fcitx5 fcitx5-pinyin fcitx5-frontend-qt6 python3-dbusmock)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
