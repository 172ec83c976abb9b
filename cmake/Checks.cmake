# Tests, benchmarks and fuzzers. Each folder of tests/ and benchmarks/, two levels deep, is one
# program, and `tests-FOLDER` or `benchmarks-FOLDER` builds all programs at or below FOLDER.
include(GoogleTest)

function(quintor_check_settings target)
    target_include_directories(${target} PRIVATE tests benchmarks)
    target_compile_options(${target} PRIVATE ${TESTING_CFLAGS_OTHER})
    target_compile_definitions(${target} PRIVATE
        QUINTOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QUINTOR_BUILD_DIR="${CMAKE_BINARY_DIR}")
    if(NOT target STREQUAL precompiled-checks)
        target_precompile_headers(${target} REUSE_FROM precompiled-checks)
    endif()
endfunction()

add_library(precompiled-checks OBJECT cmake/Precompiled.cpp)
target_precompile_headers(precompiled-checks PRIVATE tests/support/Precompiled.h)
quintor_check_settings(precompiled-checks)

quintor_sources(sources tests/support)
list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
add_library(test-support STATIC ${sources})
quintor_check_settings(test-support)

# A test program hears the logs of the layers it links: none in the kit, the platform's, and the engine's as well.
set(reaches kit platform foundation)
foreach(reach IN LISTS reaches)
    add_library(test-main-${reach} OBJECT tests/support/main.cpp)
    quintor_check_settings(test-main-${reach})
    list(FIND reaches ${reach} level)
    target_compile_definitions(test-main-${reach} PRIVATE QUINTOR_TEST_LOG_REACH=${level})
endforeach()
add_library(benchmark-main OBJECT benchmarks/support/main.cpp)
quintor_check_settings(benchmark-main)

# The lower layers are checked alone. From the engine upwards a check runs the assembled program.
function(quintor_layer_for folder result)
    string(REGEX MATCH "^[^/]+" module ${folder})
    if("${LAYER_OF_${module}}" MATCHES "^layer-(kit|platform|foundation|core)$")
        set(${result} ${LAYER_OF_${module}} PARENT_SCOPE)
    else()
        set(${result} layer-app PARENT_SCOPE)
    endif()
endfunction()

# The folders whose tests still log errors that they do not declare. There the rule on logs only reports what it
# would fail, until each folder is mended and leaves this list.
set(QUINTOR_LOG_RULE_LENIENT
)

# A sanitized build runs several times slower, so its presets may allow a test longer.
set(QUINTOR_TEST_TIMEOUT 300 CACHE STRING "Seconds that one test may take")
# The sample lab played by the mouse from its start to the pink flask draws several thousand frames offscreen in a
# software driver, which on a machine busy with a test on every core takes most of the limit above; so, in its large
# window, does the first lab played by the mouse from its start to its end, and so does each bench's whole road with
# every label that the pointer or the keys bring up along it, and so does each pour saved and resumed at each frame
# around its end, by mouse and by keys. These plays alone
# may take twice as long, so that a busy machine does not fail them where a quiet one passes them; every other test
# keeps the limit above. Each entry is a test filter of the folder given before it.
set(QUINTOR_LONG_PLAYS
    samples
    "*.TheMouseAloneTitratesUntilTheFlaskTurnsPink*:*.EachLabelOnTheBenchIsReadAsItsThings*:*.EachGermanLabelOnTheBenchIsReadAsItsThings*:*.EveryClickOnTheTapThatTheCardAsksForIsTakenAtAnyGapAfterTheLast:*.TheTabletShowsWholeInFrontOfTheBench*:*.EachThingThatTheKeysChooseAtTheBenchShowsItsOwnLabelAlone*:*.WhatEachCardAtTheTitrationBenchNamesFlashesAloneWhereItSays*:*.AtTheSecondBenchTheLayersStayInViewUntilTheLearnerAsksForTheQuestion*:*TitrationPouringBoxTest.*:*.AClickInTheRoomWhileTheTabletMovesLeavesItGoingWhereItWent:*.NoCardCoversThePlotTheMetersOrItsThingInAWindowOfAnyShape*:*.NoCardCoversTheSaltMeterOrItsThingInAWindowOfAnyShape*:*.NoLabelAlongTheRoadCoversWhatTheCardAsksForNext/Titration_*:*TitrationPourEndTest.*:*.IsPlayedWholeByKeysAsEachCardSays/*"
)

function(quintor_check_programs kind)
    add_custom_target(${kind}s)
    quintor_sources(sources ${kind}s)
    set(folders)
    foreach(source IN LISTS sources)
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_SOURCE_DIR}/${kind}s OUTPUT_VARIABLE path)
        cmake_path(GET path PARENT_PATH folder)
        string(REGEX MATCH "^[^/]+(/[^/]+)?" folder ${folder})
        if(NOT folder MATCHES "^support")
            list(APPEND folders ${folder})
            list(APPEND sources_of_${folder} ${source})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)

    foreach(folder IN LISTS folders)
        string(REPLACE / - name ${folder})
        set(program ${kind}-${name})
        add_executable(${program} EXCLUDE_FROM_ALL ${sources_of_${folder}})
        quintor_check_settings(${program})
        quintor_layer_for(${folder} layer)
        set(main ${kind}-main)
        if(kind STREQUAL test AND layer MATCHES "^layer-(kit|platform)$")
            set(main test-main-${CMAKE_MATCH_1})
        elseif(kind STREQUAL test)
            set(main test-main-foundation)
        endif()
        target_link_libraries(${program} PRIVATE ${main} test-support ${layer} ${TESTING_LIBRARIES})
        if(NOT layer STREQUAL layer-kit)
            add_dependencies(${program} resources)
        endif()
        if(folder MATCHES "^(app|samples|launcher|accessibility|authoring|playhistory)" AND TARGET quintor)
            add_dependencies(${program} quintor samples)
        endif()
        # A check of a tool runs the tool.
        if(folder MATCHES "^tools/([^/]+)")
            add_dependencies(${program} quintor-${CMAKE_MATCH_1})
        endif()

        string(REGEX MATCH "^[^/]+" module ${folder})
        foreach(group ${kind}s ${kind}s-${module} ${kind}s-${name})
            if(NOT TARGET ${group})
                add_custom_target(${group})
            endif()
            add_dependencies(${group} ${program})
        endforeach()

        if(kind STREQUAL test)
            set(strictness strict)
            if(folder IN_LIST QUINTOR_LOG_RULE_LENIENT)
                set(strictness lenient)
            endif()
            set(properties LABELS ${folder} ENVIRONMENT QUINTOR_LOG_RULE=${strictness})
            list(FIND QUINTOR_LONG_PLAYS ${folder} long)
            if(long EQUAL -1)
                gtest_discover_tests(${program} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
                    PROPERTIES ${properties} TIMEOUT ${QUINTOR_TEST_TIMEOUT})
            else()
                math(EXPR long "${long} + 1")
                list(GET QUINTOR_LONG_PLAYS ${long} plays)
                math(EXPR longTimeout "${QUINTOR_TEST_TIMEOUT} * 2")
                gtest_discover_tests(${program} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 TEST_FILTER "-${plays}"
                    PROPERTIES ${properties} TIMEOUT ${QUINTOR_TEST_TIMEOUT})
                gtest_discover_tests(${program} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 TEST_FILTER "${plays}"
                    PROPERTIES ${properties} TIMEOUT ${longTimeout})
            endif()
        endif()
    endforeach()
endfunction()

quintor_check_programs(test)
quintor_check_programs(benchmark)

if(QUINTOR_FUZZ)
    add_custom_target(fuzzers)
    file(GLOB sources CONFIGURE_DEPENDS fuzz/*.cpp)
    foreach(source IN LISTS sources)
        cmake_path(GET source STEM name)
        add_executable(fuzz-${name} ${source})
        quintor_check_settings(fuzz-${name})
        target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(fuzz-${name} PRIVATE test-support layer-app ${TESTING_LIBRARIES})
        add_dependencies(fuzz-${name} resources)
        add_dependencies(fuzzers fuzz-${name})
    endforeach()
endif()

# The stand-in of the web API that `make run-launcher` starts, so that the launcher can be tried on one machine.
add_executable(quintor-standin EXCLUDE_FROM_ALL tests/support/standin/main.cpp)
quintor_check_settings(quintor-standin)
target_link_libraries(quintor-standin PRIVATE test-support layer-app ${TESTING_LIBRARIES})
add_dependencies(quintor-standin samples)
