# SPDX-License-Identifier: GPL-3.0-or-later
# Project-wide compile settings applied to every target through foldrune_options.
add_library(foldrune_options INTERFACE)
target_compile_options(foldrune_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports impossible overlaps in std::string assignments at -O2 (GCC bug 105329).
  target_compile_options(foldrune_options INTERFACE -Wno-restrict)
endif()
if(FOLDRUNE_WERROR)
  target_compile_options(foldrune_options INTERFACE -Werror)
endif()
if(FOLDRUNE_SANITIZE STREQUAL "thread")
  # At -O0 the instrumented tests run many times slower; -O1 keeps the stacks readable.
  target_compile_options(foldrune_options INTERFACE -fsanitize=thread -O1 -fno-omit-frame-pointer)
  target_link_options(foldrune_options INTERFACE -fsanitize=thread)
elseif(FOLDRUNE_SANITIZE)
  target_compile_options(foldrune_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(foldrune_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(foldrune_options INTERFACE QT_NO_KEYWORDS
  FOLDRUNE_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  FOLDRUNE_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  FOLDRUNE_VERSION_REVISION=${PROJECT_VERSION_PATCH})
