# 32-bit ARM Linux, hard float, with Debian's g++-arm-linux-gnueabihf; runs
# under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(tavolozza_triplet arm-linux-gnueabihf)
set(tavolozza_compiler_package g++-arm-linux-gnueabihf)  # Debian's package of its compilers
set(tavolozza_emulator qemu-arm)
set(TAVOLOZZA_FILE_SAYS "ELF 32-bit LSB .*ARM, EABI5")
set(TAVOLOZZA_DEB_ARCH armhf)
# The scan chosen at start, tested on processors without NEON and with it
# (tests/scans.cmake): the Cortex-R5F runs armhf programs, its HWCAP has
# no NEON and NEON instructions trap on it; the Cortex-A15 has NEON.
set(tavolozza_scan_emulator qemu-arm)
set(tavolozza_scan_processors "cortex-r5f=word;cortex-a15=neon")
set(tavolozza_scan_expected neon)  # on qemu-arm's own processor, which has NEON
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
