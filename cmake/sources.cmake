# The listing's sources, for the library the program and the tests link and
# for the fuzz target's instrumented copy of it.
set(tavolozza_sources src/palette.cpp src/system.cpp src/scan/choose.cpp src/scan/cpu.cpp
  src/scan/avx2.cpp)
