# 32-bit x86 Linux, with Debian's g++-i686-linux-gnu. An x86-64 kernel runs
# its programs itself, with the 32-bit system calls and their limits, which
# an emulator would hide: so no emulator.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(tavolozza_triplet i686-linux-gnu)
set(tavolozza_compiler_package g++-i686-linux-gnu)  # Debian's package of its compilers
set(tavolozza_emulator "")
set(TAVOLOZZA_FILE_SAYS "ELF 32-bit LSB .*Intel 80386")
set(TAVOLOZZA_DEB_ARCH i386)
# The scan chosen at start, tested on processors without SSE2 and with it,
# under qemu (tests/scans.cmake): the Pentium II has no SSE at all (qemu's
# Pentium III hides SSE2 from CPUID yet runs its instructions, so a stray
# one would go unseen there); the Atom N270 has SSE2.
set(tavolozza_scan_emulator qemu-i386)
set(tavolozza_scan_processors "pentium2=word;n270=sse2")
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
