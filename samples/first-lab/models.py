"""Models the lab's room, bench, jug and beaker in Blender and exports each as glTF 2.0, as an author would.

    blender --background --factory-startup --python models.py -- Assets

Blender is z up and looks along +y from the front; the exporter makes it glTF's y up, and the player's z is Blender's y.
What the player needs beyond the meshes goes into custom properties, which the exporter writes into each node's
`extras`: "components" as one JSON text, and "tag". Sizes in the components are in the player's axes: x, height, depth.
"""

import json
import math
import os
import sys

import bpy

OUT = os.path.abspath(sys.argv[sys.argv.index("--") + 1] if "--" in sys.argv else "Assets")
BENCH_TOP = 0.9


def empty_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    # The exporter writes the vertical field of view from Blender's horizontal one and this frame's aspect.
    scene.render.resolution_x, scene.render.resolution_y = 1280, 720


def material(name, colour, alpha=1.0, roughness=0.6):
    found = bpy.data.materials.get(name)
    if found:
        return found
    made = bpy.data.materials.new(name)
    made.use_nodes = True
    shader = made.node_tree.nodes["Principled BSDF"]
    shader.inputs["Base Color"].default_value = (*colour, 1.0)
    shader.inputs["Roughness"].default_value = roughness
    if alpha < 1:
        shader.inputs["Alpha"].default_value = alpha
        made.blend_method = "BLEND"
    return made


def components(target, *entries):
    target["components"] = json.dumps(list(entries))


def box(name, size, at, colour, parent=None):
    """A box whose base stands at `at`."""
    bpy.ops.mesh.primitive_cube_add(size=1)
    made = bpy.context.object
    made.name = name
    made.scale = size
    made.location = (at[0], at[1], at[2] + size[2] / 2)
    bpy.ops.object.transform_apply(location=True, scale=True)
    made.data.materials.append(material(name + "Paint", colour))
    made.parent = parent
    return made


def cylinder(name, radius, height, colour, alpha=1.0, bottom=0.0, parent=None):
    bpy.ops.mesh.primitive_cylinder_add(radius=radius, depth=height, vertices=32, location=(0, 0, bottom + height / 2))
    made = bpy.context.object
    made.name = name
    bpy.ops.object.transform_apply(location=True)
    made.data.materials.append(material(name + "Paint" if alpha == 1 else "Glass", colour, alpha, 0.1))
    made.parent = parent
    return made


def empty(name, at=(0, 0, 0), parent=None):
    made = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(made)
    made.parent = parent
    made.location = at
    return made


def camera(name, at, tilt, field_of_view, is_enabled, parent=None):
    """Looks along Blender's +y, tilted down by `tilt` degrees. `field_of_view` is Blender's, horizontal here."""
    made = bpy.data.objects.new(name, bpy.data.cameras.new(name))
    bpy.context.scene.collection.objects.link(made)
    made.data.angle = math.radians(field_of_view)
    made.data.clip_start, made.data.clip_end = 0.05, 30
    made.parent = parent
    made.location = at
    made.rotation_euler = (math.radians(90 - tilt), 0, 0)
    components(made, {"type": "Camera", "Enabled": is_enabled})
    return made


def export(path, roots):
    bpy.ops.object.select_all(action="DESELECT")
    for root in roots:
        for item in [root, *root.children_recursive]:
            item.select_set(True)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLTF_SEPARATE", use_selection=True, export_extras=True,
                              export_cameras=True, export_lights=True, export_yup=True, export_apply=True)


def rename_nodes(path, names):
    """Blender keeps every name unique in its file: the bench's "SceneCamera" beside the room's is exported as
    "SceneCamera.001", which the player does not take for a "SceneCamera" (it warns of it). The exported file may hold
    a name twice, so the nodes get back the names they were meant to have, in the exporter's own layout."""
    with open(path) as file:
        document = json.load(file)
    for node in document["nodes"]:
        node["name"] = names.get(node["name"], node["name"])
    with open(path, "w") as file:
        file.write(json.dumps(document, indent=4, separators=(",", " : ")) + "\n")


def lab():
    empty_scene()
    root = empty("SceneRoot")
    # The learner's eye, and where it returns to when it steps back from the bench.
    eye = camera("MainCamera", (0, -1.8, 1.6), 20, 62, True, root)
    eye["tag"] = "MainCamera"
    camera("SceneCamera", (0, -1.8, 1.6), 20, 62, False, root)
    # Where a learner who walks stands at the start, below the eye, facing the bench.
    empty("PlayerSpawn", (0, -1.8, 0), root)
    room = empty("Room", parent=root)
    floor = box("Floor", (6, 6, 0.02), (0, 0, -0.02), (0.55, 0.56, 0.58), room)
    components(floor, {"type": "BoxCollider", "Size": [6, 0.02, 6], "Center": [0, -0.01, 0]})
    for name, size, at in (("BackWall", (6, 0.1, 3), (0, 3, 0)), ("LeftWall", (0.1, 6, 3), (-3, 0, 0)),
                           ("RightWall", (0.1, 6, 3), (3, 0, 0))):
        wall = box(name, size, at, (0.86, 0.88, 0.9), room)
        components(wall, {"type": "MeshRenderer", "ShadowCasting": "Off"})

    # A click on the bench walks the learner to it: the view moves to its "SceneCamera".
    bench = empty("Bench", (0, 0.6, 0), root)
    components(bench, {"type": "QuintorElement", "Type": "Element", "ExaminableOption": "ForceDoNotExamine"},
               {"type": "BoxCollider", "Size": [1.6, BENCH_TOP, 0.7], "Center": [0, BENCH_TOP / 2, 0]})
    box("Mesh", (1.6, 0.7, BENCH_TOP), (0, 0, 0), (0.2, 0.45, 0.5), bench)
    # Blender names this one "SceneCamera.001"; see rename_nodes. The tablet, raised or lowered, is held in the room
    # about 0.6 m in front of the eye at this field of view (the narrower the view, the farther), so the eye stands
    # well back from the bench's front edge for the bench and the jug to stay behind it.
    camera("SceneCamera", (0, -1.03, BENCH_TOP + 0.5), 24, 62, False, bench)
    for name, x in (("JugSpot", -0.25), ("BeakerSpot", 0.25)):
        spot = empty(name, (x, 0, BENCH_TOP), bench)
        components(spot, {"type": "QuintorElement", "Type": "Placeholder", "ExaminableOption": "ForceDoNotExamine"})

    bpy.ops.object.light_add(type="SUN", location=(0, 0, 3), rotation=(math.radians(40), 0, math.radians(30)))
    sun = bpy.context.object
    sun.name = "Sun"
    sun.data.energy = 1.0
    sun.parent = root
    export(os.path.join(OUT, "Lab", "Lab.gltf"), [root])
    rename_nodes(os.path.join(OUT, "Lab", "Lab.gltf"), {"SceneCamera.001": "SceneCamera"})
    with open(os.path.join(OUT, "Lab", "index.json"), "w") as index:
        json.dump({"scenes": ["Lab.gltf"]}, index)


def vessel(name, radius, height, colour):
    """A container: its collider on the root for the hand, "Mesh" with its own for the pointer, "Content" for the
    liquid, opening upwards, "Grip" where the fist closes, and "Closure" with a collider at the rim.

    Both colliders are the glass itself, its mesh named so that a component can name it: a box about a round vessel
    reaches past its outline at the corners, and a click aimed a few millimetres beside the glass would pick it."""
    empty_scene()
    root = empty(name)
    glass = cylinder("Mesh", radius, height, colour, 0.25, parent=root)
    glass.data.name = name + "Glass"
    collider = {"type": "MeshCollider", "Mesh": "#" + glass.data.name}
    components(root, {"type": "QuintorElement", "Type": "Container", "ExaminableOption": "ForceDoNotExamine"},
               collider)
    components(glass, collider)
    cylinder("Content", radius - 0.003, height - 0.01, (0.3, 0.5, 0.9), 0.8, bottom=0.004, parent=root)
    empty("Grip", (-radius - 0.03, 0, height * 0.45), root)
    # Where liquid leaves and enters: the rim.
    closure = empty("Closure", (0, 0, height), root)
    components(closure, {"type": "BoxCollider", "Size": [2 * radius, 0.004, 2 * radius]})
    export(os.path.join(OUT, name, name + ".gltf"), [root])


lab()
vessel("Jug", 0.05, 0.16, (0.85, 0.9, 0.95))
vessel("Beaker", 0.04, 0.1, (0.85, 0.9, 0.95))
