# shellcheck shell=bash
# What the call checks share, sourced after preamble.sh: a program's code, and a call as the
# disassemblers write it.
#   disassemble OBJDUMP PROGRAM   the program's code, demangled, into $listing
# A call, as GNU objdump (call, tab or spaces, the address) and LLVM's (callq, tab, 0x and the
# address) write it for x86, and arm64's branch with link: bl to an address, blr to a register.
call='(call[lq]?|bl)[[:space:]]+'
address='(0x)?[0-9a-f]+'
indirect_call='(call[lq]?[[:space:]]+\*|blr[[:space:]]+[xw][0-9])'
listing=$work/listing

disassemble() {
  "$1" -d -C --no-show-raw-insn "$2" >"$listing"
}
