# Installs missing Debian packages when running as root; otherwise names them and fails.
# Packages of another architecture are named as dpkg has them (wine32:i386); require_architecture
# enables that architecture first. The lists are packages.txt's, beside this file (listed_packages).
# Sourced by the test scripts.

apt_updated=0
packages_file=$(dirname "${BASH_SOURCE[0]}")/packages.txt

# listed_packages NAME: the packages of packages.txt's line NAME, a word that names another line
# given as that line's packages; fails when the file has no such line.
listed_packages() {
  awk -v want="$1" '
    /^[[:space:]]*(#|$)/ { next }
    {
      name = $0; sub(/:.*/, "", name)
      list = $0; sub(/^[^:]*:/, "", list)
      lines[name] = list
    }
    END {
      if (!(want in lines)) exit 1
      n = split(lines[want], word, " ")
      out = ""
      for (i = 1; i <= n; i++) out = out " " (word[i] in lines ? lines[word[i]] : word[i])
      n = split(out, word, " ")
      for (i = 1; i <= n; i++) printf "%s%s", word[i], (i < n ? " " : "\n")
    }
  ' "$packages_file"
}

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
