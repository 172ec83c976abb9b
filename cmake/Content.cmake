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

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Builds samples/NAME with its build.py. The art takes seconds and the documents none, so they are separate steps.
function(quintor_sample name)
    set(source ${CMAKE_SOURCE_DIR}/samples/${name})
    set(target ${CMAKE_BINARY_DIR}/samples/${name})
    set(work ${CMAKE_BINARY_DIR}/sample-sources/${name})
    set(bundles ${target}/Android/AssetBundles)
    file(GLOB art CONFIGURE_DEPENDS ${source}/art/*.py)
    file(GLOB_RECURSE documents CONFIGURE_DEPENDS ${source}/*.xml ${source}/*.html ${source}/*.txt ${source}/*.json)
    add_custom_command(OUTPUT ${work}/Lab/index.json
        COMMAND Python3::Interpreter ${source}/build.py art ${target} ${work}
        DEPENDS ${source}/build.py ${art}
        COMMENT "Drawing the sample ${name}")
    add_custom_command(OUTPUT ${bundles}/Assets.manifest
        COMMAND quintor-pack ${work} ${bundles}
        DEPENDS quintor-pack ${work}/Lab/index.json
        COMMENT "Packing the sample ${name}")
    add_custom_command(OUTPUT ${target}/Settings.xml
        COMMAND Python3::Interpreter ${source}/build.py documents ${target}
        DEPENDS ${source}/build.py ${documents}
        COMMENT "Joining the documents of the sample ${name}")
    add_custom_target(sample-${name} DEPENDS ${bundles}/Assets.manifest ${target}/Settings.xml)
    add_dependencies(samples sample-${name})
endfunction()

quintor_sample(titration)
