# tavolozza_hardening: what a distribution builds its programs with, for
# every program of the tree (tavolozza_options links it).
#
# Linux (GCC, clang): a position-independent executable, loaded at a random
# address; full RELRO with BIND_NOW, so that every relocation is resolved at
# start and the tables it wrote are read-only from then on; a stack guard in
# every function that keeps an array or takes a local's address; glibc's
# checked string and memory calls where the compiler optimises (they need
# the optimiser's object sizes, and a sanitizer replaces those calls with
# its own); on x86, end-branch instructions and the control-flow protection
# note, which the kernel and the processor enforce where they can. The
# linker gives the program that note only when every object it links
# carries it, the C library's start files included (where those lack it,
# linking with -Wl,-z,cet-report=warning names them).
# Windows (mingw-w64): ASLR, NX and, for the 64-bit program, 64-bit ASLR.
#
# Each claim is checked on the built program:
#   readelf -lWd tavolozza (GNU_RELRO, FLAGS BIND_NOW, FLAGS_1 NOW PIE)
#   readelf -n tavolozza (x86 feature: IBT, SHSTK)
#   x86_64-w64-mingw32-objdump -p tavolozza.exe (DllCharacteristics)
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckCXXSourceCompiles)

add_library(tavolozza_hardening INTERFACE)
# How TAVOLOZZA_STATIC links every program of the tree, decided here alone
# (Target.IsWhatItClaims asks the compiler again, by itself, and holds the
# program to its answer, not to this).
set(tavolozza_static_link -static)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # -fPIE, not a library's -fPIC, under which none of tavolozza_core's functions is inlined.
  # A static build (TAVOLOZZA_STATIC, or a packager's -static) makes
  # its program a static PIE where the C library has the start file for one
  # (rcrt1.o): -static-pie links it so by itself, and a -pie after it on the
  # command line would turn it into a dynamic one, so a static build links
  # with no -pie. Where there is no rcrt1.o a static program stays at a
  # fixed address.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${CMAKE_CXX_COMPILER_ARG1} -print-file-name=rcrt1.o
    OUTPUT_VARIABLE static_pie_start OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(IS_ABSOLUTE "${static_pie_start}")
    set(tavolozza_static_link -static-pie)
  endif()
  include(CheckPIESupported)
  check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
  if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    target_compile_options(tavolozza_hardening INTERFACE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
    if(NOT TAVOLOZZA_STATIC AND NOT " ${CMAKE_EXE_LINKER_FLAGS} " MATCHES " -static(-pie)? ")
      target_link_options(tavolozza_hardening INTERFACE ${CMAKE_CXX_LINK_OPTIONS_PIE})
    endif()
  else()
    message(STATUS "Programs are not built as PIEs: ${pie_output}")
  endif()

  check_linker_flag(CXX "LINKER:-z,relro,-z,now" TAVOLOZZA_HAVE_RELRO_NOW)
  if(TAVOLOZZA_HAVE_RELRO_NOW)
    target_link_options(tavolozza_hardening INTERFACE "LINKER:-z,relro,-z,now")
  endif()

  check_cxx_compiler_flag(-fstack-protector-strong TAVOLOZZA_HAVE_STACK_PROTECTOR)
  if(TAVOLOZZA_HAVE_STACK_PROTECTOR)
    target_compile_options(tavolozza_hardening INTERFACE -fstack-protector-strong)
  endif()

  # Level 3 checks sizes known only at run time as well (GCC 12, clang 9;
  # a glibc older than 2.34 takes it as 2). A level already set stands: the
  # packager's (Debian's -D_FORTIFY_SOURCE=2, Fedora's -Wp,-D_FORTIFY_SOURCE=...,
  # which GCC applies after every -D and -U of ours) or the compiler's own
  # (Ubuntu's GCC defines it when optimising). Ours goes only where neither
  # defines it, so that no file warns of a redefinition. The check compiles
  # with the flags in effect, asked again at every configure since they may
  # have changed.
  if(NOT TAVOLOZZA_SANITIZE)
    if(CMAKE_BUILD_TYPE)
      string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
    else()
      set(type RELEASE)
    endif()
    set(CMAKE_REQUIRED_FLAGS "-O2 ${CMAKE_CXX_FLAGS_${type}}")
    set(CMAKE_REQUIRED_QUIET ON)
    unset(TAVOLOZZA_FORTIFY_UNSET CACHE)
    check_cxx_source_compiles([[
      #include <cstddef>
      #ifdef _FORTIFY_SOURCE
      #error _FORTIFY_SOURCE is defined
      #endif
      int main() { return 0; }
    ]] TAVOLOZZA_FORTIFY_UNSET)
    check_cxx_source_compiles([[
      #if !defined(__has_builtin) || !__has_builtin(__builtin_dynamic_object_size)
      #error no dynamic object sizes
      #endif
      int main() { return 0; }
    ]] TAVOLOZZA_HAVE_DYNAMIC_OBJECT_SIZE)
    unset(CMAKE_REQUIRED_FLAGS)
    unset(CMAKE_REQUIRED_QUIET)
    if(TAVOLOZZA_FORTIFY_UNSET)
      if(TAVOLOZZA_HAVE_DYNAMIC_OBJECT_SIZE)
        set(fortify_level 3)
      else()
        set(fortify_level 2)
      endif()
      target_compile_definitions(tavolozza_hardening INTERFACE
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=${fortify_level}>)
    endif()
  endif()

  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
    check_cxx_compiler_flag(-fcf-protection TAVOLOZZA_HAVE_CF_PROTECTION)
    if(TAVOLOZZA_HAVE_CF_PROTECTION)
      target_compile_options(tavolozza_hardening INTERFACE -fcf-protection)
    endif()
  endif()
elseif(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Static, the .exe needs no DLL beyond Windows' own: the GCC runtime,
  # libstdc++ and winpthread are linked in.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(aslr "LINKER:--dynamicbase,--nxcompat,--high-entropy-va")
  else()
    set(aslr "LINKER:--dynamicbase,--nxcompat")
  endif()
  check_linker_flag(CXX "${aslr}" TAVOLOZZA_HAVE_ASLR)
  if(TAVOLOZZA_HAVE_ASLR)
    target_link_options(tavolozza_hardening INTERFACE "${aslr}")
  endif()
endif()

if(TAVOLOZZA_STATIC)
  target_link_options(tavolozza_hardening INTERFACE ${tavolozza_static_link})
endif()
