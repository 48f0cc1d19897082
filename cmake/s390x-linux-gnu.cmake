# 64-bit IBM Z Linux, big-endian, with Debian's g++-s390x-linux-gnu; runs
# under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(tavolozza_triplet s390x-linux-gnu)
set(tavolozza_compiler_package g++-s390x-linux-gnu)  # Debian's package of its compilers
set(tavolozza_emulator qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
