# Fails when a source of LAYER includes a project header from a folder outside ALLOWED.
# Project headers are named "<top>/<folder>/..." (trellis/ui/..., platform/net/...); the public
# headers under include/ are always allowed.
cmake_minimum_required(VERSION 3.25)
set(project_tops trellis platform lumora account_agent gesture_agent)
list(JOIN project_tops "|" tops)
set(violations "")
foreach(source IN LISTS SOURCES)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"(${tops})/[^/\"]+/")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"((${tops})/[^/\"]+)/" _ "${line}")
    set(folder ${CMAKE_MATCH_1})
    if(NOT folder IN_LIST ALLOWED)
      string(APPEND violations "\n  ${source}: ${folder} is not a layer of ${LAYER}")
    endif()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "Include against the layering:${violations}\n"
    "Allowed for ${LAYER}: ${ALLOWED}")
endif()
