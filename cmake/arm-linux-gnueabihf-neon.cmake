# 32-bit ARM Linux, hard float, built for processors with NEON (the Cortex-A
# cores of most boards): the NEON scan inline, with no choice at start, and
# the compiler free to use NEON anywhere. Runs under qemu-arm.
include(${CMAKE_CURRENT_LIST_DIR}/arm-linux-gnueabihf.cmake)
set(CMAKE_C_FLAGS_INIT -mfpu=neon)
set(CMAKE_CXX_FLAGS_INIT -mfpu=neon)
# Nothing is chosen, and without NEON it cannot run.
set(tavolozza_scan_processors "")
set(tavolozza_scan_expected "")
unset(TAVOLOZZA_DEB_ARCH)  # released as a .tar.gz only: the .deb for armhf is the plain build
