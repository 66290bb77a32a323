#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its resource generator and its tests need.
# Idempotent: does nothing when every package is already there.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config git ca-certificates lld
  # engine
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libcurl4-openssl-dev libtinyxml2-dev zlib1g-dev libthai-dev nlohmann-json3-dev libutfcpp-dev
  # resources: generator, fonts, sound encoder
  python3 python3-pil python3-numpy lame fonts-noto-core fonts-noto-cjk fonts-tlwg-waree-ttf
  # tests, benchmarks and fuzzing
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xauth xdotool time
  # the GL renderer's pictures: Mesa's GL through EGL without a display
  libgl1-mesa-dri libegl-mesa0 libegl1
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
