# The listing's sources, for the library that the program, the tests and the
# fuzz target link. The scans for an instruction set that the rest is not
# built for (scan/units.hpp) say so in their own units, which every target
# compiles, empty where they do not apply; so do the processor probes.
set(tavolozza_sources src/palette.cpp src/system.cpp src/scan/choose.cpp src/scan/cpuid.cpp
  src/scan/hwcap.cpp src/scan/sse2.cpp src/scan/avx2.cpp src/scan/neon.cpp)
