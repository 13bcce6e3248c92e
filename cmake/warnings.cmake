# Project-wide warnings; CI (or -DLOCKWELL_WERROR=ON) turns them into errors.
option(LOCKWELL_WERROR "Treat warnings as errors" OFF)
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false")
  set(LOCKWELL_WERROR ON)
endif()

add_library(lockwell_warnings INTERFACE)
target_compile_options(lockwell_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual
  -Wimplicit-fallthrough -Wformat=2
  $<$<BOOL:${LOCKWELL_WERROR}>:-Werror>)
