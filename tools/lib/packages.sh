# Installs missing Debian packages when running as root; otherwise names them and fails.
# Packages of another architecture are named as dpkg has them (wine32:i386); require_architecture
# enables that architecture first. Sourced by the test scripts.

apt_updated=0

missing_packages() {
  local pkg
  for pkg in "$@"; do
    if [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" != "install ok installed" ]; then
      echo "$pkg"
    fi
  done
}

require_packages() {
  local missing
  missing=$(missing_packages "$@" | tr '\n' ' ')
  [ -n "${missing// /}" ] || return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: $missing" >&2
    echo "install them with: sudo apt-get install $missing" >&2
    return 1
  fi
  echo "=== installing $missing"
  if [ "$apt_updated" -eq 0 ]; then
    apt-get update -qq
    apt_updated=1
  fi
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
}

# Enables a foreign dpkg architecture (as root), so its packages can be installed; the package
# lists are read again before the next install.
require_architecture() {
  local arch=$1
  [ "$(dpkg --print-architecture)" != "$arch" ] || return 0
  ! dpkg --print-foreign-architectures | grep -qx "$arch" || return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "the $arch architecture is not enabled" >&2
    echo "enable it with: sudo dpkg --add-architecture $arch && sudo apt-get update" >&2
    return 1
  fi
  echo "=== enabling the $arch architecture"
  dpkg --add-architecture "$arch"
  apt_updated=0
}
