#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the asset generators need, when any
# is missing. Works as root or as a user with sudo.
set -euo pipefail
packages=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools
    qt6-multimedia-dev libqt6opengl6-dev libgl-dev libxcb1-dev zlib1g-dev libsqlite3-dev sqlite3 libgtest-dev libgmock-dev
    libbenchmark-dev fonts-dejavu-core fonts-wqy-microhei xvfb xauth python3)
# Optional: what the screenshot scripts drive and take pictures with (--screenshots).
screenshot_packages=(xdotool imagemagick x11-xserver-utils)
[ "${1:-}" = "--screenshots" ] && packages+=("${screenshot_packages[@]}")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
