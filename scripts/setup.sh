#!/usr/bin/env bash
# Installs the Debian packages the build needs, if any are missing.
# As root it runs apt-get itself, otherwise through sudo; when neither works it names the
# packages to install and stops.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libsqlite3-dev libbullet-dev nlohmann-json3-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libopenal-dev
    libsdl2-dev libimgui-dev libepoxy-dev libstb-dev fonts-dejavu-core
    xvfb xauth libgl1-mesa-dri
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    run=(sudo)
else
    echo "error: these packages are missing and cannot be installed without root:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -q || true
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
