# 64-bit ARM Linux, with Debian's g++-aarch64-linux-gnu; runs under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(tavolozza_triplet aarch64-linux-gnu)
set(tavolozza_compiler_package g++-aarch64-linux-gnu)  # Debian's package of its compilers
set(tavolozza_emulator qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
