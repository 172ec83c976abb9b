"""Writes trees of nodes as binary glTF. glTF is right-handed, so z changes sign on the way out."""

import json
import struct
from dataclasses import dataclass, field
from math import cos, radians, sin

from geometry import Mesh, add, cross, dot, rgb, subtract

FLOAT, UNSIGNED_INT = 5126, 5125
REPEAT, CLAMP = 10497, 33071


@dataclass(frozen=True)
class Material:
    name: str
    color: str = "#ffffff"
    roughness: float = 0.5
    metallic: float = 0
    picture: bytes = None
    is_tiled: bool = False
    is_unlit: bool = False
    is_blended: bool = False
    is_double_sided: bool = False


@dataclass
class Node:
    """`parts` maps materials to meshes. `morph` holds the same meshes in a second pose."""

    name: str
    parts: dict = field(default_factory=dict)
    at: tuple = (0, 0, 0)
    turn: tuple = (0, 0, 0)
    components: list = field(default_factory=list)
    children: list = field(default_factory=list)
    morph: dict = None
    tag: str = None


@dataclass
class Clip:
    """`channels` lists (node, "translation" | "rotation" | "scale" | "weights", [(time, value), ...])."""

    name: str
    channels: list
    extras: dict = field(default_factory=dict)


# The material of shapes that only take clicks.
HIT_SHAPE = Material("HitShape")


def component(kind, **fields):
    return {"type": kind, **fields}


def box_collider(size, center=(0, 0, 0)):
    return component("BoxCollider", Size=size, Center=center)


def shape_collider(mesh, reach=0.0):
    """A collider of the mesh's own triangles, each corner moved `reach` out sideways along its normal, for what is
    round or odd-shaped: a box about a round thing reaches past its outline at the corners and takes clicks aimed
    beside it. It is no taller than what is drawn, which the labels stand above. The mesh is written apart and never
    drawn."""
    grown = Mesh([(add(p, (reach * n[0], 0, reach * n[2])), n, uv, c) for p, n, uv, c in mesh.vertices], mesh.triangles)
    return component("MeshCollider", _shape=grown)


def flipped(vector):
    return (vector[0], vector[1], -vector[2])


def linear(color):
    return (*(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in color[:3]), color[3])


def quaternion(euler):
    (sx, cx), (sy, cy), (sz, cz) = ((sin(radians(angle) / 2), cos(radians(angle) / 2)) for angle in euler)
    return (
        -(cy * sx * cz + sy * cx * sz),
        -(sy * cx * cz - cy * sx * sz),
        cy * cx * sz - sy * sx * cz,
        cy * cx * cz + sy * sx * sz,
    )


def counterclockwise(triangle, positions, normals):
    a, b, c = triangle
    face = cross(subtract(positions[b], positions[a]), subtract(positions[c], positions[a]))
    return (a, b, c) if dot(face, add(add(normals[a], normals[b]), normals[c])) >= 0 else (a, c, b)


class Writer:
    CHANNEL_VALUES = {"translation": flipped, "rotation": quaternion, "scale": lambda s: (s, s, s), "weights": lambda w: (w,)}

    def __init__(self):
        self.document = {"asset": {"version": "2.0"}, "scene": 0, "extensionsUsed": ["KHR_materials_unlit"]}
        self.buffer = bytearray()
        self.materials = {}
        self.nodes = {}

    def append(self, section, entry):
        self.document.setdefault(section, []).append(entry)
        return len(self.document[section]) - 1

    def view(self, data):
        index = self.append("bufferViews", {"buffer": 0, "byteOffset": len(self.buffer), "byteLength": len(data)})
        self.buffer += data + bytes(-len(data) % 4)
        return index

    def accessor(self, rows, kind=FLOAT):
        numbers = [number for row in rows for number in row]
        return self.append("accessors", {
            "bufferView": self.view(struct.pack(f"<{len(numbers)}{'f' if kind == FLOAT else 'I'}", *numbers)),
            "componentType": kind,
            "count": len(rows),
            "type": ("SCALAR", "VEC2", "VEC3", "VEC4")[len(rows[0]) - 1],
            "min": [min(column) for column in zip(*rows)],
            "max": [max(column) for column in zip(*rows)],
        })

    def texture(self, material):
        wrap = REPEAT if material.is_tiled else CLAMP
        return self.append("textures", {
            "source": self.append("images", {"bufferView": self.view(material.picture), "mimeType": "image/png"}),
            "sampler": self.append("samplers", {"wrapS": wrap, "wrapT": wrap}),
        })

    def material(self, material):
        if material not in self.materials:
            surface = {
                "baseColorFactor": linear(rgb(material.color)),
                "roughnessFactor": material.roughness,
                "metallicFactor": material.metallic,
            }
            if material.picture:
                surface["baseColorTexture"] = {"index": self.texture(material)}
            self.materials[material] = self.append("materials", {
                "name": material.name,
                "pbrMetallicRoughness": surface,
                "alphaMode": "BLEND" if material.is_blended else "OPAQUE",
                "doubleSided": material.is_double_sided,
                **({"extensions": {"KHR_materials_unlit": {}}} if material.is_unlit else {}),
            })
        return self.materials[material]

    def primitive(self, material, mesh, morph):
        positions, normals, uvs, colors = zip(*mesh.vertices)
        positions, normals = [flipped(p) for p in positions], [flipped(n) for n in normals]
        corners = [(index,) for face in mesh.triangles for index in counterclockwise(face, positions, normals)]
        entry = {
            "attributes": {
                "POSITION": self.accessor(positions),
                "NORMAL": self.accessor(normals),
                "TEXCOORD_0": self.accessor(uvs),
                "COLOR_0": self.accessor([linear(color) for color in colors]),
            },
            "indices": self.accessor(corners, UNSIGNED_INT),
            "material": self.material(material),
        }
        if morph:
            pairs = list(zip(mesh.vertices, morph[material].vertices))
            entry["targets"] = [{
                name: self.accessor([flipped(subtract(to[column], start[column])) for start, to in pairs])
                for column, name in enumerate(("POSITION", "NORMAL"))
            }]
        return entry

    def shape(self, node, entry):
        name = f"{node.name} shape {len(self.document.get('meshes', []))}"
        self.append("meshes", {"name": name, "primitives": [self.primitive(HIT_SHAPE, entry["_shape"], None)]})
        fields = {key: value for key, value in entry.items() if key != "_shape"}
        return {**fields, "Mesh": f"#{name}"}

    def node(self, node):
        entry = {"name": node.name, "translation": flipped(node.at), "rotation": quaternion(node.turn)}
        self.nodes[id(node)] = self.append("nodes", entry)
        components = [self.shape(node, entry) if "_shape" in entry else entry for entry in node.components]
        if node.parts:
            primitives = [self.primitive(material, mesh, node.morph) for material, mesh in node.parts.items()]
            entry["mesh"] = self.append("meshes", {"name": node.name, "primitives": primitives})
            # Shadows are painted in, which a software renderer draws at no cost.
            components.append(component("SkinnedMeshRenderer" if node.morph else "MeshRenderer", ShadowCasting="Off"))
        entry["extras"] = {"components": components, **({"tag": node.tag} if node.tag else {})}
        if node.children:
            entry["children"] = [self.node(child) for child in node.children]
        return self.nodes[id(node)]

    def clip(self, clip):
        entry = {"name": clip.name, "samplers": [], "channels": [], "extras": clip.extras}
        for node, path, keys in clip.channels:
            entry["channels"].append({"sampler": len(entry["samplers"]), "target": {"node": self.nodes[id(node)], "path": path}})
            entry["samplers"].append({
                "input": self.accessor([(time,) for time, _ in keys]),
                "output": self.accessor([self.CHANNEL_VALUES[path](value) for _, value in keys]),
            })
        self.append("animations", entry)


def glb(root, clips=(), scene_extras=None):
    """The bytes of a .glb file."""
    writer = Writer()
    writer.append("scenes", {"nodes": [writer.node(root)], "extras": scene_extras or {}})
    for clip in clips:
        writer.clip(clip)
    chunks = b""
    if writer.buffer:
        writer.append("buffers", {"byteLength": len(writer.buffer)})
        chunks = struct.pack("<I4s", len(writer.buffer), b"BIN\0") + writer.buffer
    text = json.dumps(writer.document).encode()
    text += b" " * (-len(text) % 4)
    chunks = struct.pack("<I4s", len(text), b"JSON") + text + chunks
    return struct.pack("<4sII", b"glTF", 2, 12 + len(chunks)) + chunks
