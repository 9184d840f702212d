#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need; does nothing
# when all of them are present. Run as root on Debian 12.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  clang libclang-rt-14-dev lld
  libgtest-dev libbenchmark-dev
  zlib1g-dev libdeflate-dev
  libsdl2-dev libxss-dev
  libpixman-1-dev
  libexpat1-dev
  libpugixml-dev
  xvfb xauth
  libpng-dev libjpeg62-turbo-dev libgif-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libvorbisidec-dev libvorbis-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
