# 32-bit ARM Linux, EABI with soft float (ARMv5TE and later), with Debian's
# g++-arm-linux-gnueabi; runs under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(tavolozza_triplet arm-linux-gnueabi)
set(tavolozza_compiler_package g++-arm-linux-gnueabi)  # Debian's package of its compilers
set(tavolozza_emulator qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
