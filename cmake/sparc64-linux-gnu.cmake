# 64-bit SPARC Linux, big-endian, with Debian's g++-sparc64-linux-gnu; runs
# under qemu-sparc64, whose processor traps on a misaligned load as the
# real one does, so its tests show the word scan's loads are aligned.
set(CMAKE_SYSTEM_PROCESSOR sparc64)
set(tavolozza_triplet sparc64-linux-gnu)
set(tavolozza_compiler_package g++-sparc64-linux-gnu)  # Debian's package of its compilers
set(tavolozza_emulator qemu-sparc64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
