# Shared by play.sh and test.sh: installs what is missing on a Debian 12 machine (as root) and configures
# a build folder.
set -euo pipefail

LV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
LV_PACKAGES=(build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libepoxy-dev libfreetype-dev fonts-ipafont-gothic liblua5.1-0-dev
  libpng-dev zlib1g-dev libogg-dev libvorbis-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 libegl1 libgles2)

lv_install_packages() {
  local missing=()
  for p in "${LV_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# lv_build DIR [cmake args...]
lv_build() {
  local dir=$1
  shift
  cmake -S "$LV_ROOT" -B "$dir" -G Ninja "$@"
  cmake --build "$dir"
}
