# 32-bit ARM Linux, hard float, with Debian's g++-arm-linux-gnueabihf; runs
# under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(tavolozza_triplet arm-linux-gnueabihf)
set(tavolozza_emulator qemu-arm)
set(TAVOLOZZA_FILE_SAYS "ELF 32-bit LSB .*ARM, EABI5.*statically linked")
set(TAVOLOZZA_DEB_ARCH armhf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
