# The guards of the project's own tools, each tripped by a case of its own
# (the tests labelled tools): the case makes in WORK, emptied first, what
# the guard is there to stop, runs the tool on it, and passes where the tool
# fails, saying why.
#   cmake -DCASE=failing-recipe|rpm-check-off -DWORK=<folder> -DRECIPES=<tests/recipes.cmake>
#         [-DPYTHON3=<python3>] -P tests/tools.cmake
#   cmake -DCASE=deb-needs-another-library -DWORK=<folder> -DCONFIG=<CPackConfig.cmake>
#         -DPROGRAM=<a program that needs the C++ runtime> -P tests/tools.cmake
#   cmake -DCASE=source-package -DWORK=<folder> -DCONFIG=<CPackSourceConfig.cmake> -P tests/tools.cmake
cmake_minimum_required(VERSION 3.22...4.3)

# Runs the command in ARGN, which must fail, its output saying `says` (a
# regular expression, matched with each run of white space made one space).
function(expect_failure says)
  string(REPLACE ";" " " shown "${ARGN}")
  message("$ ${shown}")
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  message("${out}")
  string(REGEX REPLACE "[ \t\n]+" " " flat "${out}")
  if(rc EQUAL 0)
    message(FATAL_ERROR "it succeeded, where it must fail")
  endif()
  if(NOT flat MATCHES "${says}")
    message(FATAL_ERROR "it failed (${rc}), but without saying \"${says}\"")
  endif()
endfunction()

# A tarball of sources as the recipes read them, WORK/tavolozza-0.0.0.tar.gz:
# the version and the licence, and the files given as name and contents.
function(fake_tarball)
  set(top ${WORK}/tavolozza-0.0.0)
  file(WRITE ${top}/cmake/version.cmake [[
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "version=0.0.0")
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "changelog_date=2026-01-01")
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "maintainer=someone <someone@tavolozza.invalid>")
]])
  file(WRITE ${top}/LICENSE "Copyright (c) 2026 someone\n\nPermission is granted.\n")
  while(ARGN)
    list(POP_FRONT ARGN name contents)
    file(WRITE ${top}/${name} "${contents}")
  endwhile()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf tavolozza-0.0.0.tar.gz tavolozza-0.0.0
    WORKING_DIRECTORY ${WORK} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(CASE STREQUAL "failing-recipe")
  # A recipe fails where it finds the fault it looks for, saying which:
  # the in-source build's, on sources whose configure rewrites the
  # packager's debian/changelog.
  fake_tarball(CMakeLists.txt [[
cmake_minimum_required(VERSION 3.22)
project(rewrites NONE)
file(WRITE ${CMAKE_SOURCE_DIR}/debian/changelog "rewritten\n")
]])
  expect_failure("debian/changelog: rewritten .*the in-source build changed debian/"
    ${CMAKE_COMMAND} -DRECIPE=in_source_build_under_a_tracer -DTARBALL=${WORK}/tavolozza-0.0.0.tar.gz
    -DWORK=${WORK}/recipe -P ${RECIPES})
elseif(CASE STREQUAL "rpm-check-off")
  # The rpm recipe fails where rpmbuild builds the package but its %check
  # runs no test: here a recipe whose check is off unless asked for, as
  # %bcond_with check makes it.
  fake_tarball(tavolozza.spec [[
%bcond_with check
%global debug_package %{nil}
Name:           tavolozza
Version:        0.0.0
Release:        1
Summary:        A package whose tests do not run
License:        MIT
Source0:        %{name}-%{version}.tar.gz

%description
A package whose tests do not run.

%prep
%autosetup

%build

%install

%if %{with check}
%check
echo "100% tests passed, 0 tests failed out of 1"
%endif

%files
%license LICENSE
]])
  set(python3 "")
  if(PYTHON3)
    set(python3 -DPYTHON3=${PYTHON3})
  endif()
  expect_failure("rpmbuild's %check ran no tests"
    ${CMAKE_COMMAND} -DRECIPE=rpmbuild -DTARBALL=${WORK}/tavolozza-0.0.0.tar.gz -DWORK=${WORK}/recipe ${python3}
    -P ${RECIPES})
elseif(CASE STREQUAL "deb-needs-another-library")
  # A .deb depends on the C library alone, so cpack must stop for a program
  # that needs another library: the tree's, as its facts name it, put in
  # the place of one that does.
  file(WRITE ${WORK}/tavolozza-facts.txt "program=${PROGRAM}\n")
  expect_failure("needs ([^ ]+, )*libstdc\\+\\+\\.so\\.[0-9]+(, [^ ]+)*, which the package's Depends \\(the C library alone\\) does not name"
    ${CMAKE_CPACK_COMMAND} -G DEB --config ${CONFIG} -D CPACK_TAVOLOZZA_TREE=${WORK} -B ${WORK}/packages)
  file(GLOB debs ${WORK}/packages/*.deb)
  if(debs)
    message(FATAL_ERROR "cpack stopped, but made ${debs}")
  endif()
elseif(CASE STREQUAL "source-package")
  # cpack's own source package would pack the checkout as it stands, .git
  # and build trees included: it stops, naming the release's source
  # tarball, and packs nothing.
  expect_failure("The source tarball is not cpack's: scripts/release makes it"
    ${CMAKE_CPACK_COMMAND} --config ${CONFIG} -B ${WORK}/packages)
  file(GLOB_RECURSE packed ${WORK}/packages/*)
  if(packed)
    list(GET packed 0 first)
    message(FATAL_ERROR "cpack stopped, but packed ${first} and more")
  endif()
else()
  message(FATAL_ERROR "no case \"${CASE}\"")
endif()
