# The distributions' recipes on a release's source tarball, one a test
# labelled recipe (tests/CMakeLists.txt, -DTAVOLOZZA_RECIPE_TARBALL):
#   cmake -DRECIPE=<name> -DTARBALL=<tarball> -DWORK=<folder> [-DPYTHON3=<python3>] -P tests/recipes.cmake
# RECIPE is one of the functions recipe_<name> below, each saying what its
# recipe shows. It works in WORK alone, emptied first, TMPDIR too for what
# the tests make; each command's output goes to a log there, named as the
# command is shown, whose end is printed where the command fails. A recipe
# that runs the tests fails where they ran none, and where a test skipped
# or was disabled where tests/skips.py (this tree's, beside this file, not
# the tarball's) does not let it.
# A recipe's compile and test jobs: CMAKE_BUILD_PARALLEL_LEVEL, else 2
# (ctest -j runs recipes side by side).
cmake_minimum_required(VERSION 3.22...4.3)

foreach(var RECIPE TARBALL WORK)
  if("${${var}}" STREQUAL "")
    message(FATAL_ERROR "usage: cmake -DRECIPE=<name> -DTARBALL=<tarball> -DWORK=<folder> -P tests/recipes.cmake")
  endif()
endforeach()
get_filename_component(TARBALL "${TARBALL}" ABSOLUTE)
if(NOT EXISTS "${TARBALL}")
  message(FATAL_ERROR "no tarball ${TARBALL}")
endif()
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
if(NOT PYTHON3)
  find_program(PYTHON3 python3 REQUIRED)
endif()
include(${root}/cmake/cpack-project.cmake)  # tavolozza_needed, tavolozza_beyond_libc
include(${root}/cmake/debian.cmake)  # debian_copyright, debian_date
set(jobs 2)
if("$ENV{CMAKE_BUILD_PARALLEL_LEVEL}" MATCHES "^[1-9][0-9]*$")
  set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
endif()
# A recipe's flags are its own: none leaks in from the caller's environment.
foreach(var CFLAGS CXXFLAGS CPPFLAGS LDFLAGS DEB_BUILD_OPTIONS DEB_BUILD_MAINT_OPTIONS)
  unset(ENV{${var}})
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tmp)
set(ENV{TMPDIR} ${WORK}/tmp)
cmake_host_system_information(RESULT machine QUERY OS_PLATFORM)  # uname -m

# Ends the recipe as failed, saying why.
function(fail why)
  if(rpm_link)
    file(REMOVE ${rpm_link})
  endif()
  message(FATAL_ERROR "${why}")
endfunction()
# The same, where `why` is not empty.
function(fail_if why)
  if(NOT why STREQUAL "")
    fail("${why}")
  endif()
endfunction()

# Runs the command that follows COMMAND, shown as it is run (an argument
# with white space or quotes in quotes), in DIR (default: WORK), its output
# in WORK/<LOG>.log. Where it fails, the end of the log is printed and the
# recipe fails with its first error, unless RESULT names a variable for its
# exit status.
function(run)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "LOG;DIR;RESULT" "COMMAND")
  set(shown "")
  foreach(a IN LISTS arg_COMMAND)
    if(a MATCHES "[ \t\n'\"$]")
      string(REPLACE "'" "'\\''" a "${a}")
      set(a "'${a}'")
    endif()
    string(APPEND shown " ${a}")
  endforeach()
  message("$${shown}")
  if(NOT arg_DIR)
    set(arg_DIR ${WORK})
  endif()
  set(log ${WORK}/${arg_LOG}.log)
  execute_process(COMMAND ${arg_COMMAND} WORKING_DIRECTORY ${arg_DIR} RESULT_VARIABLE rc
    OUTPUT_FILE ${log} ERROR_FILE ${log} INPUT_FILE /dev/null)
  if(arg_RESULT)
    set(${arg_RESULT} ${rc} PARENT_SCOPE)
  elseif(NOT rc EQUAL 0)
    execute_process(COMMAND tail -n 40 ${log} OUTPUT_VARIABLE end)
    message("-- the end of ${log}:\n${end}")
    file(STRINGS ${log} error REGEX "[Ee]rror(:| at )" LIMIT_COUNT 1)
    list(GET arg_COMMAND 0 command)
    get_filename_component(command "${command}" NAME)
    fail("${command} failed (${rc}): ${error}")
  endif()
endfunction()

# The tarball unpacked into WORK/<dir>: src its one folder, version the
# version its cmake/version.cmake says, changelog_date that of its entry.
macro(unpack dir)
  file(ARCHIVE_EXTRACT INPUT ${TARBALL} DESTINATION ${WORK}/${dir})
  file(GLOB top RELATIVE ${WORK}/${dir} ${WORK}/${dir}/*)
  if(NOT top MATCHES "^tavolozza-[0-9]+\\.[0-9]+\\.[0-9]+$")
    fail("${TARBALL} holds ${top}, not tavolozza-<version>/")
  endif()
  set(src ${WORK}/${dir}/${top})
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${src}/cmake/version.cmake OUTPUT_VARIABLE said
    COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "version=([^\n]*)\nchangelog_date=([^\n]*)" _ "${said}")
  set(version "${CMAKE_MATCH_1}")
  set(changelog_date "${CMAKE_MATCH_2}")
  string(REGEX MATCH "(^|\n)maintainer=([^\n]*)" _ "${said}")
  set(TAVOLOZZA_MAINTAINER "${CMAKE_MATCH_2}")
  if(NOT top STREQUAL "tavolozza-${version}")
    fail("${top}/cmake/version.cmake says version ${version}")
  endif()
endmacro()

# A packager's debian/ in the unpacked tarball: .ci/recipes/debian/, its
# control given the maintainer of the tarball's cmake/version.cmake, and its
# changelog, an entry for this version dated as its CHANGELOG.md entry, and
# its copyright, made from its LICENSE as the .deb's is; and, where the
# tarball's KEYS holds the keys that sign releases, those keys as
# debian/upstream/signing-key.asc, where uscan looks for them.
function(debian_folder)
  file(COPY ${root}/.ci/recipes/debian/ DESTINATION ${src}/debian)
  set(maintainer "${TAVOLOZZA_MAINTAINER}")
  if(maintainer STREQUAL "")
    fail("${top}/cmake/version.cmake names no maintainer")
  endif()
  configure_file(${root}/.ci/recipes/debian/control ${src}/debian/control @ONLY)
  if(EXISTS ${src}/KEYS)
    file(READ ${src}/KEYS keys)
    string(REGEX MATCHALL "-----BEGIN PGP PUBLIC KEY BLOCK-----[^-]*-----END PGP PUBLIC KEY BLOCK-----" keys "${keys}")
    if(keys)
      list(JOIN keys "\n" keys)
      file(WRITE ${src}/debian/upstream/signing-key.asc "${keys}\n")
    endif()
  endif()
  if(changelog_date STREQUAL "")
    fail("${top}/CHANGELOG.md has no entry for ${version}")
  endif()
  debian_date(stamp "${changelog_date}" 0)
  file(WRITE ${src}/debian/changelog "tavolozza (${version}-1) unstable; urgency=medium

  * Initial package of release ${version}.

 -- ${maintainer}  ${stamp}
")
  debian_copyright(copyright ${src}/LICENSE tavolozza "${maintainer}")
  file(WRITE ${src}/debian/copyright "${copyright}")
endfunction()

# Checks the tests of a run of tree `tree` that did not run against
# tests/skips.py; `results` is ctest's JUnit of the run, or the output of a
# command that ran ctest; with EXPECTED as the next argument, a run in which
# nothing skipped fails too, as does one in which no test ran at all. `out`
# is why it fails, empty where it does not.
function(skips out tree results)
  set(expect "")
  if(ARGN STREQUAL "EXPECTED")
    set(expect --expected)
  endif()
  execute_process(COMMAND ${PYTHON3} ${root}/tests/skips.py ${expect} ${tree} ${results}
    RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE why)
  string(STRIP "${said}" said)
  if(NOT said STREQUAL "")
    message("${said}")
  endif()
  if(rc EQUAL 0)
    set(why "")
  else()
    string(REGEX REPLACE "[ \t\n]+" " " why "${why}")
    string(STRIP "${why}" why)
    if(why STREQUAL "")
      set(why "tests/skips.py failed (${rc})")
    endif()
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

# Fails the recipe where the log `log` of the command that was to run the
# tests holds no ctest summary of a run of one test or more, none failed:
# `what` ran no tests (a check switched off, a tree built without them).
function(ran_tests what log)
  file(STRINGS ${log} ran REGEX "^100% tests passed, 0 tests failed out of [1-9]")
  if(NOT ran)
    fail("${what} ran no tests")
  endif()
  message("${ran}")
endfunction()

# Runs the tests of the build tree `build` (tree `tree` in tests/skips.py),
# with the command that follows COMMAND put before ctest; `out` is why they
# fail: the tests that failed, or skipped where the list does not let them.
function(tests out tree build)
  cmake_parse_arguments(PARSE_ARGV 3 arg "EXPECTED" "" "COMMAND")
  set(junit ${WORK}/${tree}.xml)
  run(LOG ${tree} RESULT rc COMMAND ${arg_COMMAND} ctest --test-dir ${build} -j${jobs} --output-on-failure
    --no-tests=error --output-junit ${junit})
  if(NOT rc EQUAL 0)
    # Each in ctest's list of them, whatever its end (Failed, Timeout,
    # SEGFAULT, ...).
    file(READ ${WORK}/${tree}.log said)
    string(FIND "${said}" "The following tests FAILED:" at)
    set(failed "")
    if(at GREATER -1)
      string(SUBSTRING "${said}" ${at} -1 said)
      string(REGEX MATCHALL "\n[ \t]*[0-9]+ - [^ \n]+" failed "${said}")
      list(TRANSFORM failed REPLACE "^\n[ \t]*[0-9]+ - " "")
      list(JOIN failed " " failed)
    endif()
    if(failed STREQUAL "")
      set(failed "ctest exit status ${rc}, see ${WORK}/${tree}.log")
    endif()
    set(${out} "tests failed: ${failed}" PARENT_SCOPE)
    return()
  endif()
  set(expected "")
  if(arg_EXPECTED)
    set(expected EXPECTED)
  endif()
  skips(why ${tree} ${junit} ${expected})
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

# Says which libraries `libraries` names, for `what`; `out` is why that is
# not the C library alone, empty where it is.
function(libc_alone out what libraries)
  list(JOIN libraries " " shown)
  message("${what} needs ${shown}")
  tavolozza_beyond_libc(others "${libraries}")
  set(why "")
  if(others)
    list(JOIN others " " others)
    set(why "${what} needs ${others}, not the C library alone")
  elseif(libraries STREQUAL "")
    set(why "${what} needs no library, not even the C library")
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()
# The same for a program, by the libraries it names as needed.
function(program_libc_alone out what program)
  execute_process(COMMAND objdump -p ${program} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  tavolozza_needed(needed "${dump}")
  libc_alone(why "${what}" "${needed}")
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

# Runs the linter `name`, the command that follows `why`: its lines that
# match `findings` are shown, and where it fails the recipe fails, saying why.
function(linter name findings why)
  run(LOG ${name} RESULT rc COMMAND ${ARGN})
  file(STRINGS ${WORK}/${name}.log said REGEX "${findings}")
  foreach(line IN LISTS said)
    message("${name}: ${line}")
  endforeach()
  if(NOT rc EQUAL 0)
    fail("${why}")
  endif()
endfunction()

# .ci/recipes/debian/ in the unpacked tarball, dpkg-buildpackage -us -uc
# -b (every test, by dh_auto_test), lintian on the .deb, which depends on
# libc6 alone.
function(recipe_debian_dh)
  unpack(dh)
  debian_folder()
  # DEB_BUILD_OPTIONS is the recipe's own: no nocheck from the caller.
  run(LOG dpkg-buildpackage DIR ${src} COMMAND env DEB_BUILD_OPTIONS=parallel=${jobs} dpkg-buildpackage -us -uc -b)
  # dh_auto_test ran ctest: every test, none failed.
  ran_tests(dh_auto_test ${WORK}/dpkg-buildpackage.log)
  skips(why Recipe.debian_dh ${WORK}/dpkg-buildpackage.log)
  fail_if("${why}")
  # Debian's flags (dpkg-buildflags, hardening=+all) warn of nothing in the
  # project's units: no "redefined" fortify level, no warning at all.
  file(STRINGS ${WORK}/dpkg-buildpackage.log said REGEX ": warning: .*redefined|\\.[ch]pp:[0-9]+:[0-9]+: warning: ")
  if(said)
    list(JOIN said "\n" said)
    fail("the build with Debian's flags warns: ${said}")
  endif()
  execute_process(COMMAND dpkg-architecture -qDEB_HOST_ARCH OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  set(deb tavolozza_${version}-1_${arch}.deb)
  if(NOT EXISTS ${WORK}/dh/${deb})
    fail("no ${deb}")
  endif()
  # Its tags, whatever their level.
  linter(lintian "^[EWIPX]: " "lintian found errors in ${deb}"
    lintian --fail-on error --display-info --info --tag-display-limit 0 ${WORK}/dh/${deb})
  execute_process(COMMAND dpkg-deb -f ${WORK}/dh/${deb} Depends OUTPUT_VARIABLE depends
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  message("Depends: ${depends}")
  if(NOT depends MATCHES "^libc6 \\(>= [0-9.]+\\)$")
    fail("the .deb depends on ${depends}, not libc6 alone")
  endif()
  program_libc_alone(why "the .deb's program" ${src}/debian/tavolozza/usr/bin/tavolozza)
  fail_if("${why}")
endfunction()

# rpmbuild -tb on the tarball, into the rpm folders `top_dir`, with the rpm
# options that follow; its output goes to WORK/<log>.log. rpm on Debian
# knows none of the packages dpkg installed, so it would find every
# BuildRequires missing: --nodeps is this host's need, not the project's; a
# Fedora machine builds the recipe without it.
function(rpm_build log top_dir)
  file(MAKE_DIRECTORY ${top_dir}/tmp)
  run(LOG ${log} RESULT rc COMMAND rpmbuild -tb --nodeps -D "_topdir ${top_dir}" -D "_tmppath ${top_dir}/tmp"
    -D "_smp_ncpus_max ${jobs}" ${ARGN} ${rpm_root}/${top}.tar.gz)
  if(NOT rc EQUAL 0)
    # Its own summary, else its last line.
    file(READ ${WORK}/${log}.log said)
    if(said MATCHES "\nRPM build errors:\n(.*)$")
      string(REGEX REPLACE "[ \t\n]+" " " why "${CMAKE_MATCH_1}")
    else()
      string(REGEX MATCH "[^\n]*\n?$" why "${said}")
    endif()
    list(JOIN ARGN " " options)
    string(STRIP "rpmbuild ${options}" command)
    fail("${command}: ${why}")
  endif()
endfunction()

# The files an rpm holds, one a line.
function(rpm_files out rpm)
  run(LOG rpm-files COMMAND rpm -qlp ${rpm})
  file(STRINGS ${WORK}/rpm-files.log files)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# rpmbuild -tb with the tarball's rpm recipe, rpmlint on the rpm and the
# recipe, the program and its man page in the rpm; again with openSUSE's
# folder of papers.
function(recipe_rpmbuild)
  unpack(sources)
  # rpmbuild takes its folders' paths apart at white space ("File /tmp/my
  # is smaller than 13 bytes"): where WORK's path has any, they are reached
  # through a link in /tmp, removed at the end.
  set(rpm_root ${WORK})
  if(WORK MATCHES "[ \t\n]")
    string(RANDOM LENGTH 8 tag)
    set(rpm_link /tmp/tavolozza-rpm.${tag})
    file(CREATE_LINK ${WORK} ${rpm_link} SYMBOLIC)
    set(rpm_root ${rpm_link})
  endif()
  # rpmbuild -tb builds the recipe's Source0 from the tarball's own
  # folder, so it gets a copy of that name.
  file(COPY_FILE ${TARBALL} ${rpm_root}/${top}.tar.gz)
  rpm_build(rpmbuild ${rpm_root}/rpm)
  # Its %check ran ctest: every test, none failed. (A recipe whose check is
  # off, %bcond_with check, builds and packages the program all the same.)
  ran_tests("rpmbuild's %check" ${WORK}/rpmbuild.log)
  skips(why Recipe.rpmbuild ${WORK}/rpmbuild.log)
  fail_if("${why}")
  file(GLOB_RECURSE rpms ${rpm_root}/rpm/RPMS/*.rpm)
  if(NOT rpms)
    fail("rpmbuild made no rpm")
  endif()
  # The recipe, wherever in the tarball rpmbuild found it.
  file(GLOB_RECURSE rpm_recipe ${src}/*.spec)
  linter(rpmlint ": [EWI]: |packages and .* specfiles checked" "rpmlint found errors"
    rpmlint -c ${root}/.ci/rpmlint.toml ${rpms} ${rpm_recipe})
  set(main tavolozza-${version}-1.${machine}.rpm)
  if(NOT EXISTS ${rpm_root}/rpm/RPMS/${machine}/${main})
    list(TRANSFORM rpms REPLACE ".*/" "")
    fail("no ${main} among ${rpms}")
  endif()
  rpm_files(files ${rpm_root}/rpm/RPMS/${machine}/${main})
  foreach(f /usr/bin/tavolozza /usr/share/man/man1/tavolozza.1.gz)
    if(NOT f IN_LIST files)
      fail("${main} holds no ${f}")
    endif()
  endforeach()
  message("${main} holds /usr/bin/tavolozza and /usr/share/man/man1/tavolozza.1.gz")
  # The program needs the C library alone, so the rpm requires no other.
  execute_process(COMMAND rpm -qRp ${rpm_root}/rpm/RPMS/${machine}/${main} OUTPUT_VARIABLE requires
    COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "(^|\n)lib[^(\n]*\\.so[.0-9]*" libraries "${requires}")
  list(TRANSFORM libraries STRIP)
  list(REMOVE_DUPLICATES libraries)
  libc_alone(why "${main}" "${libraries}")
  fail_if("${why}")
  # openSUSE's papers are in /usr/share/doc/packages, its rpm's
  # %_defaultdocdir, which rpmbuild makes the recipe's %_docdir: the
  # recipe's files are found there only where it tells the program's
  # install so. The tests have run above: this build has none.
  rpm_build(rpmbuild-opensuse ${rpm_root}/rpm-opensuse --without check -D "_defaultdocdir %{_datadir}/doc/packages")
  rpm_files(files ${rpm_root}/rpm-opensuse/RPMS/${machine}/${main})
  foreach(f README.md LICENSE)
    if(NOT "/usr/share/doc/packages/tavolozza/${f}" IN_LIST files)
      fail("with openSUSE's folder, ${main} holds no /usr/share/doc/packages/tavolozza/${f}")
    endif()
  endforeach()
  message("with openSUSE's folder, ${main} holds /usr/share/doc/packages/tavolozza/")
  if(rpm_link)
    file(REMOVE ${rpm_link})
  endif()
endfunction()

# Fedora's compiler and linker flags, warnings as errors: no "redefined"
# warning, the program needs the C library alone, and the tests pass under
# current Fedora's flags. Under the older ones only the program is built: its
# fortify level 2 traps nothing that level 3 lets pass, and every unit of
# the tests is compiled with level 3's flags. (Debian's are debian_dh's,
# which fails on any warning they give.)
function(recipe_fedora_flags)
  unpack(sources)
  # Fedora's %optflags and %build_ldflags on x86-64, less the compiler
  # configuration files of redhat-rpm-config, which this machine lacks:
  # those add -fPIE, -pie and annobin's notes, which the build has or does
  # not need. The older flags (older Fedora, RHEL 9) define fortify level 2
  # over whatever the compiler defines; current Fedora's undefine it first
  # and define level 3.
  set(common -O2 -flto=auto -ffat-lto-objects -fexceptions -g -grecord-gcc-switches -pipe -Wall
    -Werror=format-security)
  set(assertions -Wp,-D_GLIBCXX_ASSERTIONS -fstack-protector-strong)
  set(machine_flags -fasynchronous-unwind-tables -fstack-clash-protection)
  if(machine STREQUAL "x86_64")
    set(machine_flags -m64 -mtune=generic ${machine_flags} -fcf-protection)
  endif()
  set(variants fedora-fortify2 fedora-fortify3)
  set(cxxflags_fedora-fortify2 ${common} -Wp,-D_FORTIFY_SOURCE=2 ${assertions} ${machine_flags})
  set(ldflags_fedora-fortify2 -Wl,-z,relro -Wl,--as-needed -Wl,-z,now)
  set(cxxflags_fedora-fortify3 ${common} -Wp,-U_FORTIFY_SOURCE,-D_FORTIFY_SOURCE=3 ${assertions} ${machine_flags}
    -fno-omit-frame-pointer -mno-omit-leaf-frame-pointer)
  set(ldflags_fedora-fortify3 -Wl,-z,relro -Wl,--as-needed -Wl,-z,pack-relative-relocs -Wl,-z,now
    -Wl,--build-id=sha1)
  set(tested_fedora-fortify2 OFF)
  set(tested_fedora-fortify3 ON)
  set(failed "")
  foreach(v IN LISTS variants)
    # One line each, as a distribution's environment has them.
    list(JOIN cxxflags_${v} " " cxxflags)
    list(JOIN ldflags_${v} " " ldflags)
    set(build ${WORK}/${v})
    run(LOG ${v}-configure COMMAND env CXXFLAGS=${cxxflags} LDFLAGS=${ldflags} ${CMAKE_COMMAND} -S ${src} -B ${build}
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLOZZA_WERROR=ON -DBUILD_TESTING=${tested_${v}})
    run(LOG ${v}-build RESULT rc COMMAND ${CMAKE_COMMAND} --build ${build} -j${jobs})
    if(NOT rc EQUAL 0)
      file(STRINGS ${WORK}/${v}-build.log said REGEX "error|warning" LIMIT_COUNT 1)
      message("${v}: ${said}")
      list(APPEND failed "${v}: the build failed")
      continue()
    endif()
    file(STRINGS ${WORK}/${v}-build.log said REGEX "redefined" LIMIT_COUNT 1)
    if(said)
      message("${v}: ${said}")
      list(APPEND failed "${v}: a redefinition warning")
      continue()
    endif()
    if(tested_${v})
      tests(why Recipe.fedora_flags.${v} ${build})
      if(why)
        list(APPEND failed "${v}: ${why}")
      endif()
    endif()
    program_libc_alone(why "${v}'s program" ${build}/tavolozza)
    if(why)
      list(APPEND failed "${v}: ${why}")
    endif()
  endforeach()
  # The program the tests did not run lists the sample as the tested one does.
  if(NOT failed)
    foreach(v IN LISTS variants)
      execute_process(COMMAND ${WORK}/${v}/tavolozza WORKING_DIRECTORY ${src}/examples OUTPUT_VARIABLE listing_${v}
        RESULT_VARIABLE rc_${v})
    endforeach()
    if(NOT rc_fedora-fortify2 EQUAL 0 OR NOT listing_fedora-fortify2 STREQUAL listing_fedora-fortify3)
      list(APPEND failed "fedora-fortify2: its program lists the sample otherwise (${rc_fedora-fortify2})")
    endif()
  endif()
  list(JOIN failed "; " failed)
  fail_if("${failed}")
endfunction()

# Each build type's program needs the C library alone.
function(recipe_build_types_need_libc_alone)
  unpack(sources)
  set(failed "")
  foreach(type Release RelWithDebInfo MinSizeRel Debug None)
    run(LOG ${type}-configure COMMAND ${CMAKE_COMMAND} -S ${src} -B ${WORK}/${type} -DCMAKE_BUILD_TYPE=${type}
      -DBUILD_TESTING=OFF)
    run(LOG ${type}-build COMMAND ${CMAKE_COMMAND} --build ${WORK}/${type} --target tavolozza -j${jobs})
    program_libc_alone(why "${type}: the program" ${WORK}/${type}/tavolozza)
    if(why)
      list(APPEND failed "${why}")
    endif()
  endforeach()
  list(JOIN failed "; " failed)
  fail_if("${failed}")
endfunction()

# A copy of the packager's debian/, modes kept, for debian_as_before.
function(keep_debian)
  file(REMOVE_RECURSE ${WORK}/debian-before)
  execute_process(COMMAND cp -a ${src}/debian ${WORK}/debian-before COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# `path`, under the copy or under debian/, as debian/<name>, into `out`.
function(debian_name out path)
  foreach(dir ${WORK}/debian-before ${src}/debian)
    string(LENGTH "${dir}" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL dir)
      string(SUBSTRING "${path}" ${length} -1 name)
      set(${out} "debian${name}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# Each name of folder `dir` with its kind and mode, `<name> <kind> <mode>`
# a line, into `out`.
function(debian_modes out dir)
  execute_process(COMMAND find . -mindepth 1 -printf "%P %y %m\\n" WORKING_DIRECTORY ${dir}
    OUTPUT_VARIABLE modes COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "[^\n]+" modes "${modes}")
  set(${out} "${modes}" PARENT_SCOPE)
endfunction()

# Fails the recipe where the packager's debian/ is not as keep_debian copied
# it, now that `what` ran: each name added, removed, rewritten or given
# another kind, as diff -r finds them, or another mode, which diff does not
# compare.
function(debian_as_before what)
  set(before ${WORK}/debian-before)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C diff -r --brief --no-dereference ${before} ${src}/debian
    RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE trouble)
  if(rc GREATER 1)
    fail("diff -r could not compare debian/ with its copy (${rc}): ${trouble}")
  endif()
  string(REGEX MATCHALL "[^\n]+" said "${said}")
  set(changes "")
  foreach(line IN LISTS said)
    if(line MATCHES "^Only in (.*): (.*)$")
      debian_name(shown "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
      string(FIND "${CMAKE_MATCH_1}/" "${before}/" at)
      if(at EQUAL 0)
        list(APPEND changes "${shown}: removed")
      else()
        list(APPEND changes "${shown}: added")
      endif()
    elseif(line MATCHES "^(Files|Symbolic links) (.*) and (.*) differ$")
      debian_name(shown "${CMAKE_MATCH_3}")
      list(APPEND changes "${shown}: rewritten")
    elseif(line MATCHES "^File (.*) is an? (.*) while file (.*) is an? (.*)$")
      set(was "${CMAKE_MATCH_2}")
      set(is "${CMAKE_MATCH_4}")
      debian_name(shown "${CMAKE_MATCH_3}")
      list(APPEND changes "${shown}: was a ${was}, is a ${is}")
    else()
      list(APPEND changes "${line}")
    endif()
  endforeach()
  debian_modes(modes_now ${src}/debian)
  foreach(entry IN LISTS modes_now)
    string(REGEX MATCH "^(.*) (. [0-7]+)$" _ "${entry}")
    set(mode_now_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endforeach()
  # (A name of another kind now is diff's to name.)
  debian_modes(modes_before ${before})
  foreach(entry IN LISTS modes_before)
    string(REGEX MATCH "^(.*) (.) ([0-7]+)$" _ "${entry}")
    set(name "${CMAKE_MATCH_1}")
    set(kind "${CMAKE_MATCH_2}")
    set(mode "${CMAKE_MATCH_3}")
    if(mode_now_${name} MATCHES "^${kind} ([0-7]+)$" AND NOT CMAKE_MATCH_1 STREQUAL mode)
      list(APPEND changes "debian/${name}: was mode ${mode}, is ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(changes)
    list(JOIN changes "\n" changes)
    message("${changes}")
    fail("${what} changed debian/")
  endif()
  list(LENGTH modes_before names)
  message("debian/ is as it was after ${what}: ${names} names")
endfunction()

# An in-source configure and build, as a packager's tools run them, leaves
# the packager's debian/ as it was; and the tests, run there as a build
# watched by a tracer (a CI runner under strace, a debugger) runs them: no
# strace of theirs can attach, so the tests that need it must skip, saying
# so, and the rest pass. Those are the tests tests/skips.py lets skip in
# this tree, and none may skip but those.
function(recipe_in_source_build_under_a_tracer)
  unpack(in-source)
  debian_folder()
  keep_debian()
  run(LOG configure DIR ${src} COMMAND ${CMAKE_COMMAND} -S . -B .)
  run(LOG build DIR ${src} COMMAND ${CMAKE_COMMAND} --build . -j${jobs})
  debian_as_before("the in-source build")
  # strace exits with ctest's status.
  tests(why Recipe.in_source_build_under_a_tracer ${src} EXPECTED COMMAND strace -f -qq -o /dev/null)
  fail_if("${why}")
  # The tests run in the sources, as dh_auto_test runs them.
  debian_as_before("the tests in the sources")
endfunction()

# The functions program `program` defines in the namespace of the scans,
# one a line, sorted, into WORK/<name>.functions.
function(scan_functions name program)
  execute_process(COMMAND nm -C --defined-only ${program}
    COMMAND awk "$2 ~ /^[tTwW]$/ && /tavolozza::scan::/ { $1 = \"\"; $2 = \"\"; sub(/^ +/, \"\"); print }"
    COMMAND sort -u OUTPUT_FILE ${WORK}/${name}.functions COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# A unity build builds, passes the tests and inlines the scans' helpers as
# the plain build does.
function(recipe_unity_build)
  unpack(sources)
  # The tests run on a processor without AVX2 as well (qemu-x86_64 -cpu
  # Nehalem, as the ci tree has it for the plain build): a batch that read
  # a unit after the AVX2 scan's would build the rest for AVX2 too, and the
  # program would die there of an instruction the processor lacks.
  set(cpus "")
  if(machine STREQUAL "x86_64")
    set(cpus -DTAVOLOZZA_TEST_CPUS=Nehalem=sse2)
  endif()
  run(LOG unity-configure COMMAND ${CMAKE_COMMAND} -S ${src} -B ${WORK}/unity -DCMAKE_UNITY_BUILD=ON ${cpus})
  run(LOG unity-build COMMAND ${CMAKE_COMMAND} --build ${WORK}/unity -j${jobs})
  tests(why Recipe.unity_build ${WORK}/unity)
  fail_if("${why}")
  # A scan's helpers are inlined into it, each scan built for its own
  # instruction set: a unity batch must not leave any of them out of line
  # where the plain build has none.
  run(LOG plain-configure COMMAND ${CMAKE_COMMAND} -S ${src} -B ${WORK}/plain -DBUILD_TESTING=OFF)
  run(LOG plain-build COMMAND ${CMAKE_COMMAND} --build ${WORK}/plain --target tavolozza -j${jobs})
  scan_functions(plain ${WORK}/plain/tavolozza)
  scan_functions(unity ${WORK}/unity/tavolozza)
  execute_process(COMMAND comm -13 ${WORK}/plain.functions ${WORK}/unity.functions OUTPUT_VARIABLE extra
    COMMAND_ERROR_IS_FATAL ANY)
  if(NOT extra STREQUAL "")
    string(REGEX MATCHALL "[^\n]+" lines "${extra}")
    list(LENGTH lines count)
    message("out of line in the unity build only:\n${extra}")
    fail("the unity build's program has ${count} scan function(s) out of line that the plain build inlines")
  endif()
  message("the unity build's scans are inlined as the plain build's are")
endfunction()

if(NOT COMMAND recipe_${RECIPE})
  message(FATAL_ERROR "no recipe \"${RECIPE}\"")
endif()
cmake_language(CALL recipe_${RECIPE})
