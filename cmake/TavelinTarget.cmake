# Common settings for every Tavelin target.
function(tavelin_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Winvalid-pch)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  if(TAVELIN_SANITIZE)
    # GCC's undefined-behaviour sanitizer leaves out float-to-integer overflow; every finding stops
    # the run, so that a test cannot pass over one.
    set(checks -fsanitize=address,undefined,float-cast-overflow)
    # Line tables (-g1) are all the sanitizer's reports need, at a fifth less compile time than full
    # debug information. Optimised a little (-O1), the checked code runs the tests in half the time
    # for a twentieth more compile time; the tests' own code stays unoptimised.
    target_compile_options(${target} PRIVATE ${checks} -fno-sanitize-recover=undefined,float-cast-overflow
      -fno-omit-frame-pointer -g1 -O1)
    target_link_options(${target} PUBLIC ${checks})
  endif()
endfunction()

# Headers worth compiling once per library instead of once per source: the standard library and
# the Qt modules the library links. Qt's headers take most of a build's time.
set(TAVELIN_PCH_STD <algorithm> <array> <chrono> <functional> <memory> <optional> <string> <utility> <variant>
  <vector>)
set(TAVELIN_PCH_Qt6_Core <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
  <QPointF> <QPointer> <QRectF> <QString> <QStringList> <QTimer> <QUrl>)
set(TAVELIN_PCH_Qt6_Gui <QColor> <QFont> <QImage> <QPainter> <QPainterPath> <QTransform>)
set(TAVELIN_PCH_Qt6_Widgets <QKeyEvent> <QLabel> <QLineEdit> <QPushButton> <QVBoxLayout> <QWidget>)
set(TAVELIN_PCH_Qt6_DBus <QDBusConnection> <QDBusMessage> <QDBusPendingCallWatcher>)
set(TAVELIN_PCH_Qt6_Concurrent <QFuture> <QtConcurrentRun>)
set(TAVELIN_PCH_QCoro6_Core <QCoroFuture> <QCoroTask>)
set(TAVELIN_PCH_GTest_gtest <gtest/gtest.h>)
set(TAVELIN_PCH_GTest_gmock <gmock/gmock.h>)

# The precompiled header every library and tool of Tavelin shares: the standard headers and those
# of every Qt module they use, compiled once per build (a header of its own per library took a fifth
# of the build). The tests share one of their own, compiled as they are.
function(tavelin_shared_precompiled_header)
  set(headers ${TAVELIN_PCH_STD} ${TAVELIN_PCH_Qt6_Core} ${TAVELIN_PCH_Qt6_Gui} ${TAVELIN_PCH_Qt6_Widgets}
    ${TAVELIN_PCH_Qt6_DBus} ${TAVELIN_PCH_Qt6_Concurrent} ${TAVELIN_PCH_QCoro6_Core})
  set(source ${CMAKE_BINARY_DIR}/generated/tavelin_pch.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "")
  add_library(tavelin_pch STATIC ${source})
  tavelin_target_defaults(tavelin_pch)
  target_link_libraries(tavelin_pch PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::DBus Qt6::Concurrent QCoro6::Core)
  target_precompile_headers(tavelin_pch PRIVATE ${headers})
  tavelin_shared_pch_definitions(tavelin_pch)
endfunction()

# A precompiled header is used only where the same macros are defined: those the Qt modules define
# for the targets that link them are defined alike for every target that shares it.
function(tavelin_shared_pch_definitions target)
  target_compile_definitions(${target} PRIVATE QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB QT_DBUS_LIB QT_NETWORK_LIB
    QT_CONCURRENT_LIB)
endfunction()

# Precompiles the standard headers and those of each listed library the target links; a library
# or tool of Tavelin (no list) reuses the one they share.
function(tavelin_precompile target)
  if(NOT TAVELIN_PCH)
    return()
  endif()
  if(NOT ARGN)
    if(NOT TARGET tavelin_pch)
      tavelin_shared_precompiled_header()
    endif()
    target_precompile_headers(${target} REUSE_FROM tavelin_pch)
    tavelin_shared_pch_definitions(${target})
    return()
  endif()
  set(headers ${TAVELIN_PCH_STD} ${TAVELIN_PCH_Qt6_Core})
  foreach(library IN LISTS ARGN)
    string(REPLACE "::" "_" group ${library})
    list(APPEND headers ${TAVELIN_PCH_${group}})
  endforeach()
  list(REMOVE_DUPLICATES headers)
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# The files of the current folder matching the patterns, and with recurse those of its sub-folders
# too, but for a sub-folder with a CMakeLists.txt of its own (built apart).
#   tavelin_area_sources(<out> <recurse: TRUE/FALSE> <patterns...>)
function(tavelin_area_sources out recurse)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE patterns)
  if(NOT recurse)
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    set(${out} ${sources} PARENT_SCOPE)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(own_list IN LISTS own_lists)
    get_filename_component(folder ${own_list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${folder}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# One static library per area of src/: every .cpp of the folder is part of it, and with RECURSE
# those of its sub-folders too (groups of one library, not layers of their own), but for a
# sub-folder with a CMakeLists.txt of its own (a module built apart) and the files named by EXCLUDE
# (relative to the folder; compiled apart, and linked through LINKS).
function(tavelin_area_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "LINKS;EXCLUDE" ${ARGN})
  tavelin_area_sources(sources ${ARG_RECURSE} *.cpp *.h)
  list(TRANSFORM ARG_EXCLUDE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  list(REMOVE_ITEM sources ${ARG_EXCLUDE})
  add_library(${name} STATIC ${sources})
  tavelin_target_defaults(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  tavelin_precompile(${name})
endfunction()

# One test executable per area of tests/: every .cpp of the folder, run through ctest; with RECURSE
# those of its sub-folders too, but for a sub-folder with a CMakeLists.txt of its own. The unit
# tests are also gathered under the target tavelin_unit_tests, all the sanitizer build needs.
function(tavelin_area_tests name)
  cmake_parse_arguments(ARG "RECURSE" "" "LINKS;LABELS;PARTS" ${ARGN})
  tavelin_area_sources(sources ${ARG_RECURSE} *.cpp)
  add_executable(${name} ${sources})
  tavelin_test_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  if(unit IN_LIST ARG_LABELS)
    add_dependencies(tavelin_unit_tests ${name})
  endif()
  tavelin_register_tests(${name} LABELS ${ARG_LABELS} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    PARTS ${ARG_PARTS})
endfunction()

# Registers a googletest executable with ctest: each test on its own by default, so that a failure
# names its test and `ctest -R Name` runs one; the whole executable as one test where each process's
# start costs most: in the sanitizer build, which reruns what the release build ran, and for the unit
# tests with TAVELIN_WHOLE_TESTS (CI), whose tests take less than Qt's start. A failure in a whole run
# shows under its test's name in the executable's output, which stays far below what ctest keeps.
# An executable whose few long tests would hold up the end of a whole run is split by PARTS, filters
# of googletest's tests: one entry for each (<target>.0 and on) and one for every other test, all
# started first, which the cores run side by side.
#   tavelin_register_tests(<target> LABELS <labels...> ENVIRONMENT <variable=value...> [PARTS <filters...>])
function(tavelin_register_tests target)
  cmake_parse_arguments(ARG "" "" "LABELS;ENVIRONMENT;PARTS" ${ARGN})
  if(TAVELIN_SANITIZE OR (TAVELIN_WHOLE_TESTS AND unit IN_LIST ARG_LABELS))
    if(NOT ARG_PARTS)
      add_test(NAME ${target} COMMAND ${target})
      set_tests_properties(${target} PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${ARG_ENVIRONMENT}" TIMEOUT 1200)
      return()
    endif()
    list(JOIN ARG_PARTS ":" taken)
    set(filters ${ARG_PARTS} "-${taken}")
    set(index 0)
    foreach(filter IN LISTS filters)
      add_test(NAME ${target}.${index} COMMAND ${target} --gtest_filter=${filter})
      set_tests_properties(${target}.${index} PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${ARG_ENVIRONMENT}"
        TIMEOUT 1200 COST 1000)
      math(EXPR index "${index} + 1")
    endforeach()
  else()
    gtest_discover_tests(${target}
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

# A seam test of Tavelin's release build, run by scripts/test-session as the desktops people have:
# once under Xvfb and openbox without compositing, once with a compositing manager running (tests
# named <test> and <test>.Composited). The test may keep screen pictures beside the end-to-end report.
#   tavelin_seam_tests(<target> <test> SOURCES <files...> LINKS <libraries...> [DEFINITIONS <defs...>])
function(tavelin_seam_tests target test)
  cmake_parse_arguments(SEAM "" "" "SOURCES;LINKS;DEFINITIONS" ${ARGN})
  add_executable(${target} ${SEAM_SOURCES})
  tavelin_test_defaults(${target})
  target_link_libraries(${target} PRIVATE ${SEAM_LINKS})
  target_compile_definitions(${target} PRIVATE TAVELIN_EXECUTABLE="$<TARGET_FILE:tavelin>"
    TAVELIN_SCREEN_PICTURES="${TAVELIN_SCREEN_PICTURES}" ${SEAM_DEFINITIONS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/seams)
  add_dependencies(${target} tavelin)

  set(session ${PROJECT_SOURCE_DIR}/scripts/test-session --x11)
  add_test(NAME ${test} COMMAND ${session} $<TARGET_FILE:${target}>)
  add_test(NAME ${test}.Composited COMMAND ${session} --compositor $<TARGET_FILE:${target}>)
  set_tests_properties(${test} ${test}.Composited PROPERTIES LABELS seams TIMEOUT 300)
endfunction()

# A test executable's settings: the shared test support and its precompiled headers, made once for
# every test executable.
function(tavelin_test_defaults target)
  tavelin_target_defaults(${target})
  tavelin_test_shared_definitions(${target})
  target_link_libraries(${target} PRIVATE tavelin_test_support GTest::gtest GTest::gmock)
  if(TAVELIN_PCH)
    target_precompile_headers(${target} REUSE_FROM tavelin_test_support)
    # Hardly a test declares a QObject of its own, so moc's file is mostly empty: loading the
    # header the tests share would cost it seconds.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  else()
    target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h)
  endif()
endfunction()

# One macro defined differently keeps a precompiled header from being shared. QtTest defines
# QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR as each test's own folders (our tests find their
# data through definitions of their own, so these are left undefined), and the GLib-based libraries
# bring -pthread (_REENTRANT) to some tests only, so every test gets it.
function(tavelin_test_shared_definitions target)
  # Test code is compiled for the compiler's speed: the code under test keeps the build's
  # optimisation, and what a test does itself takes little time. Unoptimised builds say so in a
  # macro, so the precompiled header the tests share is compiled the same way.
  target_compile_options(${target} PRIVATE -O0)
  if(TAVELIN_PCH)
    target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR -pthread)
  endif()
endfunction()
