# Debian's papers for the .deb, made from the project's own at configure
# time: the machine-readable copyright file from LICENSE and the native
# package's changelog from CHANGELOG.md; the build compresses the changelog
# and the man page with gzip -9n, as Debian ships them.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set(debian_dir ${PROJECT_BINARY_DIR}/debian)
file(MAKE_DIRECTORY ${debian_dir})

# Continuation lines of a field start with a space; an empty line is " .".
function(debian_field_lines out text)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  set(${out} " ${text}" PARENT_SCOPE)
endfunction()

file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${licence}")
set(holders "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" permission "${licence}")
debian_field_lines(permission "${permission}")
file(WRITE ${debian_dir}/copyright "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}

Files: *
Copyright: ${holders}
License: Expat
${permission}
")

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
    string(APPEND items_${count} "  * ${CMAKE_MATCH_1}\n")
  elseif(count GREATER 0 AND line MATCHES "^  (.*)$")
    string(APPEND items_${count} "    ${CMAKE_MATCH_1}\n")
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
  execute_process(COMMAND date -u -R -d "${date_${i}} 00:${minute}"
    OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(changelog "${PROJECT_NAME} (${version_${i}}) unstable; urgency=medium\n\n${items_${i}}
 -- ${CPACK_PACKAGE_CONTACT}  ${stamp}\n\n${changelog}")
endforeach()
string(REGEX REPLACE "\n\n$" "\n" changelog "${changelog}")
file(WRITE ${debian_dir}/changelog "${changelog}")

find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${debian_dir}/changelog.gz
  COMMAND ${GZIP} -9n -c ${debian_dir}/changelog > ${debian_dir}/changelog.gz
  DEPENDS ${debian_dir}/changelog VERBATIM)
add_custom_command(OUTPUT ${debian_dir}/tavolozza.1.gz
  COMMAND ${GZIP} -9n -c ${tavolozza_man_page} > ${debian_dir}/tavolozza.1.gz
  DEPENDS ${tavolozza_man_page} VERBATIM)
add_custom_target(debian_papers ALL DEPENDS ${debian_dir}/changelog.gz ${debian_dir}/tavolozza.1.gz)
