# 32-bit x86 Linux, with Debian's g++-i686-linux-gnu. An x86-64 kernel runs
# its programs itself, with the 32-bit system calls and their limits, which
# an emulator would hide: so no emulator.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(tavolozza_triplet i686-linux-gnu)
set(tavolozza_compiler_package g++-i686-linux-gnu)  # Debian's package of its compilers
set(tavolozza_emulator "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
