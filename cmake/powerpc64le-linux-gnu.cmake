# 64-bit little-endian POWER Linux, with Debian's g++-powerpc64le-linux-gnu;
# runs under qemu-ppc64le.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(tavolozza_triplet powerpc64le-linux-gnu)
set(tavolozza_compiler_package g++-powerpc64le-linux-gnu)  # Debian's package of its compilers
set(tavolozza_emulator qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
