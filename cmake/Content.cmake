# Whatever the programs read at run time: the player's resources and the samples.
add_custom_target(samples ALL)

# Runs `quintor-pack source target` whenever a file under `source` changes. `product` is the bundle, or the manifest.
function(quintor_pack name source target product)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${source}/*)
    add_custom_command(OUTPUT ${product}
        COMMAND quintor-pack ${source} ${target}
        DEPENDS quintor-pack ${files}
        COMMENT "Packing ${name}")
    add_custom_target(${name} ALL DEPENDS ${product})
endfunction()

set(resource_bundle ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/resources.kelvo3d)
quintor_pack(resources ${CMAKE_SOURCE_DIR}/resources ${resource_bundle} ${resource_bundle})
