# 32-bit ARM Linux, hard float, with Debian's g++-arm-linux-gnueabihf; runs
# under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(tavolozza_triplet arm-linux-gnueabihf)
set(tavolozza_compiler_package g++-arm-linux-gnueabihf)  # Debian's package of its compilers
set(tavolozza_emulator qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
