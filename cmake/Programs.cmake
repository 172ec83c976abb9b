function(quintor_program name)
    add_executable(${name} ${ARGN})
    target_precompile_headers(${name} REUSE_FROM precompiled)
endfunction()

file(GLOB player_main CONFIGURE_DEPENDS src/app/main.cpp)
if(player_main)
    quintor_program(quintor ${player_main})
    target_link_libraries(quintor PRIVATE layer-app)
endif()

# Each folder of src/tools is a program. The packer knows every component of the player, so that it refuses what
# the player would refuse.
file(GLOB tool_mains CONFIGURE_DEPENDS src/tools/*/main.cpp)
foreach(main IN LISTS tool_mains)
    cmake_path(GET main PARENT_PATH folder)
    cmake_path(GET folder FILENAME tool)
    quintor_sources(sources ${folder})
    quintor_program(quintor-${tool} ${sources})
    target_link_libraries(quintor-${tool} PRIVATE layer-app)
endforeach()
