# One library per layer folder. Sources are picked up from the folder itself,
# so adding a file to a layer needs no edit here.
#
#   mirtea_library(NAME FOLDER [PUBLIC dep...] [PRIVATE dep...]
#                  [ISOLATE file... WITH dep...])
#
# PUBLIC: what the folder's headers include; PRIVATE: what only its sources
# do, so that a layer above does not see it. ISOLATE compiles the named
# files of the folder apart, with the WITH dependencies that the folder's
# other files must not see (gdi draws text with Qt in one file).
function(mirtea_library name folder)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;ISOLATE;WITH" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(TRANSFORM ARG_ISOLATE PREPEND ${PROJECT_SOURCE_DIR}/${folder}/)
    foreach(source ${ARG_ISOLATE})
        if(NOT source IN_LIST sources)
            message(FATAL_ERROR "${name}: ${source} is not a source of ${folder}")
        endif()
        list(REMOVE_ITEM sources ${source})
    endforeach()

    add_library(${name} STATIC ${sources})
    # Every include path starts at the top of the tree: "win16/kernel/text.h".
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})

    if(ARG_ISOLATE)
        add_library(${name}_isolated OBJECT ${ARG_ISOLATE})
        target_include_directories(${name}_isolated PRIVATE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name}_isolated PRIVATE ${ARG_PUBLIC} ${ARG_PRIVATE} ${ARG_WITH})
        # The objects join the library; WITH reaches its users as link
        # dependencies only, never as include paths.
        target_link_libraries(${name} PRIVATE ${name}_isolated)
    endif()
endfunction()

# What every test file reads, precompiled.
set(mirtea_test_common_headers <gtest/gtest.h> <algorithm> <filesystem> <functional> <string>
    <vector>)

# Qt's headers the programs with Qt widgets or pictures read, and the Qt
# modules whose definitions they are read under.
set(mirtea_test_qt_headers <QApplication> <QImage> <QTest> <QWidget>)
set(mirtea_test_qt_modules Qt6::Gui Qt6::Widgets Qt6::Test)

# The precompiled headers the test programs share, GoogleTest's alone and
# with Qt's: object libraries of one empty file, compiled as the programs'
# own files are.
function(mirtea_test_headers)
    foreach(kind IN ITEMS headers qt_headers)
        set(source ${PROJECT_BINARY_DIR}/mirtea_test_${kind}.cpp)
        file(WRITE ${source} "")
        add_library(mirtea_test_${kind} OBJECT ${source})
        target_link_libraries(mirtea_test_${kind} PRIVATE GTest::gtest)
        target_compile_options(mirtea_test_${kind} PRIVATE -fPIC)
    endforeach()
    target_precompile_headers(mirtea_test_headers PRIVATE ${mirtea_test_common_headers})
    target_link_libraries(mirtea_test_qt_headers PRIVATE ${mirtea_test_qt_modules})
    target_precompile_headers(mirtea_test_qt_headers PRIVATE ${mirtea_test_common_headers}
                              ${mirtea_test_qt_headers})
endfunction()

# Each test program runs whole, in SHARDS processes (GoogleTest's own
# sharding), as CTest tests NAME or NAME.0, NAME.1, ...: Qt and fontconfig
# start once a process, which under the sanitizers costs more than many a
# test. With MIRTEA_TEST_CASES on, each case is a CTest test of its own
# instead, to pick one with ctest -R.
option(MIRTEA_TEST_CASES "Make each GoogleTest case a CTest test of its own process" OFF)

# mirtea_test_program(TEST PROGRAM [SHARDS n] [COST seconds])
# COST is roughly how long one shard runs under the sanitizers: CTest starts
# the costly ones first, so that no long one is left to run alone at the end.
function(mirtea_test_program test program)
    cmake_parse_arguments(ARG "" "SHARDS;COST" "" ${ARGN})
    if(NOT ARG_SHARDS)
        set(ARG_SHARDS 1)
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last})
        set(shard_test ${test})
        set(shard_environment)
        if(ARG_SHARDS GREATER 1)
            set(shard_test ${test}.${shard})
            list(APPEND shard_environment GTEST_TOTAL_SHARDS=${ARG_SHARDS}
                 GTEST_SHARD_INDEX=${shard})
        endif()
        add_test(NAME ${shard_test} COMMAND ${program})
        # A hang shows as the last "[ RUN      ]" line of the output that
        # --output-on-failure prints; the time allows for a slow machine
        # running the sanitizers.
        set_tests_properties(${shard_test} PROPERTIES TIMEOUT 900)
        if(ARG_COST)
            set_tests_properties(${shard_test} PROPERTIES COST ${ARG_COST})
        endif()
        if(shard_environment)
            set_tests_properties(${shard_test} PROPERTIES ENVIRONMENT "${shard_environment}")
        endif()
    endforeach()
endfunction()

# One test executable per source folder, built from tests/<folder>/*.cpp.
#   mirtea_tests(NAME FOLDER [QT] [DEPS dep...] [SHARDS n] [COST seconds])
# QT: its files read Qt's headers. SHARDS splits a long program so that
# CTest's parallel jobs share it.
function(mirtea_tests name folder)
    cmake_parse_arguments(ARG "QT" "SHARDS;COST" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} mirtea_test_support GTest::gtest
                          GTest::gtest_main)
    # GCC 12 at -O3 reports std::string's operator+ on a literal (the
    # "k" + std::to_string(i) that tests build names with) as an overlapping
    # memcpy, a known false positive; the program's own code keeps the check.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
    # Reading GoogleTest's headers (and Qt's, for the QT programs) costs more
    # than compiling many a test file: they are read once, into one of two
    # headers the programs share. All are compiled -fPIC, as Qt wants, and
    # the QT programs under the same Qt modules' definitions, so that one
    # header fits all.
    target_compile_options(${name} PRIVATE -fPIC)
    if(ARG_QT AND TARGET mirtea_test_qt_headers)
        target_link_libraries(${name} PRIVATE ${mirtea_test_qt_modules})
        target_precompile_headers(${name} REUSE_FROM mirtea_test_qt_headers)
    elseif(TARGET mirtea_test_headers)
        target_precompile_headers(${name} REUSE_FROM mirtea_test_headers)
    endif()
    # GCC 12 loses the diagnostic pragmas of a precompiled header, so the
    # warnings libstdc++ turns off around its own string copies are turned
    # off here as it does.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds
                           -Wno-stringop-overflow -Wno-stringop-overread>)
    if(MIRTEA_TEST_CASES)
        # A test that hangs fails in minutes rather than holding the run.
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 240)
    else()
        mirtea_test_program(${name} ${name} SHARDS ${ARG_SHARDS} COST ${ARG_COST})
    endif()
endfunction()
