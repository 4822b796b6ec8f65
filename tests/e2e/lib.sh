# Shared by the end-to-end scripts.

# Copies the program's output FROM to TO with every millisecond figure replaced by "#", the one
# part of the output that differs between runs.
mask_figures() {
  env LC_ALL=C sed -E 's/= -?[0-9]+\.[0-9]{6} ms/= # ms/g' "$1" >"$2"
}
