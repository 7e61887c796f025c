# Helpers that keep each folder's CMakeLists short: sources are found by pattern so that a new
# class is a new file pair and nothing else; *_test.cpp files go to the folder's test binary.

# trellis_sources(<out_var> <out_test_var> DIRS <dir>...)
# Tests named *_x11_test.cpp need a real X server and window manager; they are left out of
# <out_test_var> and returned in <out_test_var>_x11 for a binary of their own (CTest label x11).
function(trellis_sources out out_tests)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  set(all)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.c ${dir}/*.h ${dir}/*.qrc)
    list(APPEND all ${found})
  endforeach()
  set(tests ${all})
  list(FILTER tests INCLUDE REGEX "_test\\.(cpp|c)$")
  set(x11_tests ${tests})
  list(FILTER x11_tests INCLUDE REGEX "_x11_test\\.cpp$")
  list(FILTER tests EXCLUDE REGEX "_x11_test\\.cpp$")
  list(FILTER all EXCLUDE REGEX "_test\\.(cpp|c)$")
  list(FILTER all EXCLUDE REGEX "/test_support/")
  set(${out} ${all} PARENT_SCOPE)
  set(${out_tests} ${tests} PARENT_SCOPE)
  set(${out_tests}_x11 ${x11_tests} PARENT_SCOPE)
endfunction()

# Tests on the real X server share one display, pointer and keyboard: they run one at a time.
function(trellis_share_display_if_x11 test)
  get_test_property(${test} LABELS labels)
  if("x11" IN_LIST labels)
    set_tests_properties(${test} PROPERTIES RESOURCE_LOCK x11_display)
  endif()
endfunction()

# trellis_add_gtest(<target> SOURCES ... LIBS ... [LABELS ...] [ENV ...] [PRIVATE_BUS])
# One GoogleTest binary registered with CTest as a single test; the binary's own main
# (tests/support) prepares Qt's offscreen platform unless the environment names another.
# PRIVATE_BUS runs it on a session bus of its own, for tests of well-known bus names that
# other test binaries' programs (the real agent) also claim.
function(trellis_add_gtest target)
  cmake_parse_arguments(ARG "PRIVATE_BUS" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_PRIVATE_BUS)
    add_test(NAME ${target} COMMAND dbus-run-session -- $<TARGET_FILE:${target}>)
  else()
    add_test(NAME ${target} COMMAND ${target})
  endif()
  set_tests_properties(${target} PROPERTIES
    LABELS "${ARG_LABELS}"
    TIMEOUT 600
    ENVIRONMENT "TRELLIS_SOURCE_DIR=${CMAKE_SOURCE_DIR};TRELLIS_BUILD_DIR=${CMAKE_BINARY_DIR};${ARG_ENV}")
  trellis_share_display_if_x11(${target})
endfunction()

# Adds every direct subfolder of the current source folder that has a CMakeLists.txt.
macro(trellis_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_child IN LISTS _children)
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()

# Runs the TwoScreens* cases of a test binary again on a private X server with two screens
# (tests/support/with_two_screens.sh), with ENV added to the binary's environment; skipped
# where no such server can start.
function(trellis_add_two_screen_run target)
  cmake_parse_arguments(ARG "" "" "ENV" ${ARGN})
  get_test_property(${target} ENVIRONMENT environment)
  list(APPEND environment ${ARG_ENV})
  add_test(NAME ${target}_two_screens
    COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with_two_screens.sh $<TARGET_FILE:${target}>
      --gtest_filter=TwoScreens*)
  set_tests_properties(${target}_two_screens PROPERTIES LABELS x11 TIMEOUT 600
    SKIP_RETURN_CODE 77 ENVIRONMENT "${environment}")
endfunction()

# trellis_layer(<target> DIR <folder> [TYPE OBJECT|STATIC] [DEPS <layer>...] [LIBS <lib>...]
#               [TESTS <var>])
# One folder as one library of its own. It may include its own headers, the public headers and
# those of the layers in DEPS (and theirs); any other project include fails the build. LIBS are
# outside libraries. The folder's tests are appended to <var> and <var>_x11 in the caller.
# A folder without sources yet makes no target.
function(trellis_layer target)
  cmake_parse_arguments(ARG "" "DIR;TYPE;TESTS" "DEPS;LIBS" ${ARGN})
  if(NOT ARG_TYPE)
    set(ARG_TYPE OBJECT)
  endif()
  trellis_sources(src tests DIRS ${ARG_DIR})
  if(ARG_TESTS)
    set(${ARG_TESTS} ${${ARG_TESTS}} ${tests} PARENT_SCOPE)
    set(${ARG_TESTS}_x11 ${${ARG_TESTS}_x11} ${tests_x11} PARENT_SCOPE)
  endif()
  list(FILTER src EXCLUDE REGEX "\\.qrc$")
  if(NOT src)
    return()
  endif()
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
  set(allowed ${folder})
  set(deps)
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep})
      get_target_property(dep_allowed ${dep} TRELLIS_LAYER_FOLDERS)
      list(APPEND allowed ${dep_allowed})
      list(APPEND deps ${dep})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES allowed)

  add_library(${target} ${ARG_TYPE} ${src})
  target_link_libraries(${target} PUBLIC ${deps} ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES TRELLIS_LAYER_FOLDERS "${allowed}")

  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.layering)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DLAYER=${folder}" "-DALLOWED=${allowed}" "-DSOURCES=${src}"
      -P ${CMAKE_SOURCE_DIR}/cmake/check_layering.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${src} ${CMAKE_SOURCE_DIR}/cmake/check_layering.cmake
    COMMENT "Checking the includes of ${folder} against its layers"
    VERBATIM)
  add_custom_target(${target}_layering DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layering)
endfunction()
