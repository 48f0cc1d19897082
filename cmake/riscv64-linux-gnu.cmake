# 64-bit RISC-V Linux, with Debian's g++-riscv64-linux-gnu; runs under qemu-riscv64.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(tavolozza_triplet riscv64-linux-gnu)
set(tavolozza_compiler_package g++-riscv64-linux-gnu)  # Debian's package of its compilers
set(tavolozza_emulator qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
