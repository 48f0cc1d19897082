# 32-bit ARM Linux, hard float, built for processors with NEON (the Cortex-A
# cores of most boards): the NEON scan, where the plain armhf build has the
# byte loop. Runs under qemu-arm.
include(${CMAKE_CURRENT_LIST_DIR}/arm-linux-gnueabihf.cmake)
set(CMAKE_C_FLAGS_INIT -mfpu=neon)
set(CMAKE_CXX_FLAGS_INIT -mfpu=neon)
unset(TAVOLOZZA_DEB_ARCH)  # released as a .tar.gz only: the .deb for armhf is the plain build
