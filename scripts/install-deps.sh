#!/usr/bin/env bash
# Installs the Debian packages the editor and its tests need. Quick when all are present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-qpa-plugins qt6-translations-l10n
    libqscintilla2-qt6-dev
    fonts-liberation2
    libgtest-dev libgmock-dev
    openjdk-17-jdk openjdk-17-source openjfx
    xvfb xauth dbus-x11 x11-utils xterm imagemagick xdotool
    shellcheck desktop-file-utils poppler-utils libxml2-utils source-highlight zenity
    at-spi2-core python3-pyatspi gir1.2-atspi-2.0
    lintian fakeroot dpkg-dev file
    clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "Run as root or install sudo: ${missing[*]}" >&2; exit 1; }
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
