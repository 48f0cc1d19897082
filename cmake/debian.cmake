# Debian's papers for the .deb, made from the project's own at configure
# time: the machine-readable copyright file from LICENSE and the native
# package's changelog from CHANGELOG.md; the build compresses the changelog
# and the man page with gzip -9n, as Debian ships them. They go into
# papers/ of the build tree, a name no packaging tool owns (debian/ would be
# a packager's own in a tree configured in its sources), and each is
# written only when its text changes, so that the build remakes what is
# made from it only then. The functions that make them come first: the
# Debian recipe's test (tests/recipes.cmake) makes its debian/ with them.

# Continuation lines of a field start with a space; an empty line is " .".
function(debian_field_lines out text)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  set(${out} " ${text}" PARENT_SCOPE)
endfunction()

# The machine-readable copyright file of the package `name` from the
# licence file `licence` (the MIT licence: its "Copyright (c)" line and
# the permission below it), with `contact` for upstream's: the .deb's, and
# the one the Debian recipe's debian/ carries (tests/recipes.cmake).
function(debian_copyright out licence name contact)
  file(READ ${licence} text)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${text}")
  set(holders "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" permission "${text}")
  debian_field_lines(permission "${permission}")
  set(${out} "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${name}
Upstream-Contact: ${contact}

Files: *
Copyright: ${holders}
License: Expat
${permission}
" PARENT_SCOPE)
endfunction()

# The RFC 5322 date Debian's changelog wants, "Tue, 22 Dec 2026 00:05:00
# +0000", for minute $3 of UTC day $2 (YYYY-MM-DD), in CMake's own
# arithmetic, so that configuring needs no particular date(1).
function(debian_date out day minute)
  if(NOT day MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "CHANGELOG.md: \"${day}\" is not a YYYY-MM-DD date")
  endif()
  set(year ${CMAKE_MATCH_1})
  set(dd ${CMAKE_MATCH_3})
  # math(EXPR) takes no leading zeros.
  string(REGEX REPLACE "^0" "" month "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "^0" "" mday "${dd}")
  if(month LESS 1 OR month GREATER 12 OR mday LESS 1 OR mday GREATER 31 OR year LESS 1970)
    message(FATAL_ERROR "CHANGELOG.md: \"${day}\" is not a date since 1970")
  endif()
  # Days since 1970-01-01 in the proleptic Gregorian calendar, counting
  # years from March so that a leap day is the last of its year.
  if(month LESS_EQUAL 2)
    math(EXPR y "${year} - 1")
    math(EXPR m "${month} + 9")
  else()
    set(y ${year})
    math(EXPR m "${month} - 3")
  endif()
  math(EXPR days "${y} * 365 + ${y} / 4 - ${y} / 100 + ${y} / 400 + (153 * ${m} + 2) / 5 + ${mday} - 1 - 719468")
  math(EXPR weekday "(${days} + 4) % 7")  # 1970-01-01 was a Thursday
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  list(GET weekdays ${weekday} wday)
  math(EXPR m "${month} - 1")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET months ${m} mon)
  if(minute LESS 10)
    set(minute "0${minute}")
  endif()
  set(${out} "${wday}, ${dd} ${mon} ${year} 00:${minute}:00 +0000" PARENT_SCOPE)
endfunction()

# tests/recipes.cmake includes this file for the functions above alone.
if(CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set(papers_dir ${PROJECT_BINARY_DIR}/papers)
file(MAKE_DIRECTORY ${papers_dir})

function(write_if_changed path text)
  file(WRITE ${path}.new "${text}")
  file(COPY_FILE ${path}.new ${path} ONLY_IF_DIFFERENT)
  file(REMOVE ${path}.new)
endfunction()

debian_copyright(copyright ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_NAME} "${CPACK_PACKAGE_CONTACT}")
write_if_changed(${papers_dir}/copyright "${copyright}")

# The words of `text` as lines of at most 80 columns, as Debian's changelog
# wants them: the first begins with `first`, the others with `rest`; a word
# longer than a line stands on its own.
function(debian_wrap out first rest text)
  # The characters a CMake list reads as its own (";", "[", "]", "\") stand
  # in as control characters while the text is a list of its words.
  string(ASCII 1 semicolon)
  string(ASCII 2 open)
  string(ASCII 3 close)
  string(ASCII 4 backslash)
  string(REPLACE "\\" "${backslash}" text "${text}")
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "[" "${open}" text "${text}")
  string(REPLACE "]" "${close}" text "${text}")
  string(REGEX REPLACE "[ \t]+" ";" words "${text}")
  set(lines "")
  set(line "${first}")
  set(lead "${first}")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(line STREQUAL lead)
      string(APPEND line "${word}")
    elseif(length GREATER 80)
      string(APPEND lines "${line}\n")
      set(line "${rest}${word}")
      set(lead "${rest}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  string(APPEND lines "${line}\n")
  string(REPLACE "${semicolon}" ";" lines "${lines}")
  string(REPLACE "${open}" "[" lines "${lines}")
  string(REPLACE "${close}" "]" lines "${lines}")
  string(REPLACE "${backslash}" "\\" lines "${lines}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Each "## [version] - date" section becomes an entry, each "- " item a
# "  * " line; the "###" headings that group the items are left out. Debian
# wants every entry later than the one before it: entries of one day are
# stamped a minute apart, oldest first.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md markdown)
set(count 0)
foreach(line IN LISTS markdown)
  if(line MATCHES "^## \\[([^]]+)\\] - ([0-9-]+)$")
    math(EXPR count "${count} + 1")
    set(version_${count} "${CMAKE_MATCH_1}")
    set(date_${count} "${CMAKE_MATCH_2}")
    set(items_${count} "")
  elseif(count GREATER 0 AND line MATCHES "^- (.*)$")
    debian_wrap(lines "  * " "    " "${CMAKE_MATCH_1}")
    string(APPEND items_${count} "${lines}")
  elseif(count GREATER 0 AND line MATCHES "^  ( *(- )?)(.*)$")
    set(lead "    ${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_3}")
    string(REGEX REPLACE "." " " indent "${lead}")
    debian_wrap(lines "${lead}" "${indent}" "${text}")
    string(APPEND items_${count} "${lines}")
  endif()
endforeach()
set(changelog "")
set(previous "")
foreach(n RANGE 1 ${count})
  math(EXPR i "${count} + 1 - ${n}")  # the oldest first
  if(date_${i} STREQUAL previous)
    math(EXPR minute "${minute} + 1")
  else()
    set(minute 0)
  endif()
  set(previous "${date_${i}}")
  debian_date(stamp "${date_${i}}" ${minute})
  set(changelog "${PROJECT_NAME} (${version_${i}}) unstable; urgency=medium\n\n${items_${i}}
 -- ${CPACK_PACKAGE_CONTACT}  ${stamp}\n\n${changelog}")
endforeach()
string(REGEX REPLACE "\n\n$" "\n" changelog "${changelog}")
write_if_changed(${papers_dir}/changelog "${changelog}")

find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${papers_dir}/changelog.gz
  COMMAND ${GZIP} -9n -c ${papers_dir}/changelog > ${papers_dir}/changelog.gz
  DEPENDS ${papers_dir}/changelog VERBATIM)
add_custom_command(OUTPUT ${papers_dir}/tavolozza.1.gz
  COMMAND ${GZIP} -9n -c ${tavolozza_man_page} > ${papers_dir}/tavolozza.1.gz
  DEPENDS ${tavolozza_man_page} VERBATIM)
add_custom_target(debian_papers ALL DEPENDS ${papers_dir}/changelog.gz ${papers_dir}/tavolozza.1.gz)
