# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE_DIR=<checkout> -P NamesCheck.cmake: fails when a name that a table of doc/names.md
# gives in backticks occurs nowhere in the C++ sources under src/, neither as an identifier nor inside
# a string literal (an objectName, a command's name), naming each such name. Comments do not count.

# A name is a run of ASCII letters, digits and underscores and of bytes of UTF-8 characters (the
# Chinese names); every other ASCII character ends it.
string(ASCII 128 first_high)
string(ASCII 255 last_high)
set(name_char "A-Za-z0-9_${first_high}-${last_high}")

file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
if(NOT sources)
  message(FATAL_ERROR "no sources found below ${SOURCE_DIR}/src")
endif()
set(words "")
foreach(source IN LISTS sources)
  file(READ ${source} text)
  # Line comments (not the "//" of "file://" in a literal) and one-line block comments.
  string(REGEX REPLACE "([^:])//[^\n]*" "\\1" text "${text}")
  string(REGEX REPLACE "/\\*[^*]*\\*/" " " text "${text}")
  string(REGEX REPLACE "[^${name_char}]+" ";" text "${text}")
  list(APPEND words ${text})
endforeach()
list(REMOVE_DUPLICATES words)

file(STRINGS ${SOURCE_DIR}/doc/names.md rows REGEX "^\\|")
set(listed 0)
set(missing "")
foreach(row IN LISTS rows)
  string(REGEX MATCHALL "`[^`]+`" quoted "${row}")
  foreach(name IN LISTS quoted)
    string(REGEX REPLACE "^`(.*)`$" "\\1" name "${name}")
    math(EXPR listed "${listed} + 1")
    list(FIND words "${name}" at)
    if(at EQUAL -1)
      list(APPEND missing "${name}")
    endif()
  endforeach()
endforeach()
if(listed EQUAL 0)
  message(FATAL_ERROR "doc/names.md has no names in its tables")
endif()
if(missing)
  list(REMOVE_DUPLICATES missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "doc/names.md names what the sources under src/ do not have:\n  ${missing}")
endif()
message(STATUS "${listed} names of doc/names.md are in the sources")
