#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need, skipping those already present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev clang-format clang-tidy
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev nlohmann-json3-dev libpugixml-dev
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev
  libfreetype-dev libcairo2-dev libpng-dev fonts-roboto-unhinted fonts-comic-neue fonts-dosis
  fonts-dejavu-core fonts-noto-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 libegl1 libgles2
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
