# The Windows programs kwsel64.exe and kwsel32.exe, cross-built with mingw-w64 and tested under
# wine. A user without root and without the packages gets a line saying what to install and the
# builds are skipped; under CI (CI=true) every build is required.
windows_packages() {
  case $1 in
    mingw-x64) echo "g++-mingw-w64-x86-64-posix wine wine64" ;;
    mingw-x86) echo "g++-mingw-w64-i686-posix wine wine32:i386" ;;
  esac
}

if [ "$(id -u)" -eq 0 ]; then
  # wine32 comes from the i386 side of the archive.
  require_architecture i386
  # shellcheck disable=SC2046
  require_packages cmake ninja-build googletest clang-format \
    $(windows_packages mingw-x64) $(windows_packages mingw-x86)
fi

for windows_preset in mingw-x64 mingw-x86; do
  # shellcheck disable=SC2046
  windows_missing=$(missing_packages cmake ninja-build googletest clang-format \
    $(windows_packages "$windows_preset") | tr '\n' ' ' | sed 's/ $//')
  if [ -n "${windows_missing// /}" ]; then
    windows_hint="sudo apt-get install $windows_missing"
    if [[ $windows_missing == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
      windows_hint="sudo dpkg --add-architecture i386 && sudo apt-get update && $windows_hint"
    fi
    if [ "${CI:-}" = "true" ]; then
      echo "Windows build $windows_preset is required under CI; install: $windows_hint" >&2
      return 1
    fi
    echo "=== skipping Windows build $windows_preset: install its packages with: $windows_hint"
    continue
  fi
  run_preset "$windows_preset"
done
