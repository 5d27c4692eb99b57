# A seam test of Tavelin's release build, run by scripts/test-session twice: on a desktop without
# compositing, and again with a compositing manager running. The test may keep screen pictures
# beside the end-to-end report.
#   tavelin_seam_tests(<target> <test name> SOURCES <files...> LINKS <libraries...>)
function(tavelin_seam_tests target test)
  cmake_parse_arguments(SEAM "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${target} ${SEAM_SOURCES})
  tavelin_test_defaults(${target})
  target_link_libraries(${target} PRIVATE ${SEAM_LINKS})
  target_compile_definitions(${target} PRIVATE TAVELIN_EXECUTABLE="$<TARGET_FILE:tavelin>"
    TAVELIN_SCREEN_PICTURES="${TAVELIN_SCREEN_PICTURES}")
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  add_dependencies(${target} tavelin)

  set(session ${PROJECT_SOURCE_DIR}/scripts/test-session --x11)
  add_test(NAME ${test} COMMAND ${session} $<TARGET_FILE:${target}>)
  add_test(NAME ${test}.Composited COMMAND ${session} --compositor $<TARGET_FILE:${target}>)
  set_tests_properties(${test} ${test}.Composited PROPERTIES LABELS seams TIMEOUT 300)
endfunction()
