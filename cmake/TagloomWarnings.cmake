# Warnings are on for our own targets; with CI set in the environment at configure time they
# are errors. Third-party headers come in through imported targets, which are SYSTEM.
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "")
  set(TAGLOOM_WARNINGS_AS_ERRORS ON)
else()
  set(TAGLOOM_WARNINGS_AS_ERRORS OFF)
endif()
message(STATUS "Tagloom: warnings as errors: ${TAGLOOM_WARNINGS_AS_ERRORS}")

function(tagloom_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<BOOL:${TAGLOOM_WARNINGS_AS_ERRORS}>:-Werror>)
endfunction()
