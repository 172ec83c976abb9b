"""The laboratory: its shell, its furniture and what stands about in it."""

import random
from collections import defaultdict

import glassware
import pictures
import stations
from baking import Interior
from geometry import Mesh, block, cylinder, joined, lathe, quad, sphere, tube
from gltf import Material, Node, component, glb
from materials import FLAT, GLASS, GLASS_RIM, GLAZED, MATTE, PLASTIC, SHADOW, STEEL, shadow

LEFT, RIGHT, BACK, FRONT, CEILING = -3, 3, -2.6, 2.2, 2.9
TOP = stations.BENCH_TOP
SHELVES = (1.58, 1.94)
X, Y, Z = range(3)
WHITE, WORKTOP, DOOR, DARK = "#fbfcfd", "#47535f", "#f3f6f8", "#2b343d"
SOLUTIONS = ("#2f8fe0", "#f2a52b", "#45b36b", "#d8465f", "#8a5ad0", "#f0d43c")

FLOOR = Material("Floor", picture=pictures.tiles("#cdd6dc", "#aab5bd", 0.014, 0.004), is_tiled=True, is_unlit=True)
TILES = Material("Tiles", picture=pictures.tiles("#5da4ae", "#8fc3ca", 0, 0.01), is_tiled=True, is_unlit=True)
WOOD = Material("Wood", picture=pictures.wood(), is_tiled=True, is_unlit=True)


class Room:
    """`interior` takes the boxes, whose light is baked; `props` takes the round things, which the player lights, and
    `ware` the bottles, flasks and racks that only furnish the room. Ware stands on the shelves, by the sink and in the
    fume hood, never on the counter beside a bench: there it would look like the bench's own, which flashes when a card
    points at it and takes the click, while the furnishing would do neither."""

    def __init__(self):
        self.interior = Interior((LEFT, 0, BACK), (RIGHT, CEILING, FRONT))
        self.box = self.interior.box
        self.props = defaultdict(Mesh)
        self.ware = defaultdict(Mesh)
        self.glass = []
        self.chance = random.Random(4)

    def trim(self, xs, ys, zs, material, color="#ffffff"):
        self.box(xs, ys, zs, material, color, is_solid=False, cell=0.35)

    def place(self, parts, x, y, z, yaw=0, is_ware=False):
        for material, mesh in parts.items():
            placed = mesh.turned(y=yaw).moved(x, y, z)
            if material in (GLASS, GLASS_RIM):
                self.glass.append((material, placed, is_ware))
            else:
                (self.ware if is_ware else self.props)[material] += placed

    def stand(self, parts, x, y, z, yaw=0):
        """Puts a piece of ware where it furnishes the room."""
        self.place(parts, x, y, z, yaw, is_ware=True)

    def hang(self, name, picture, width, height, x, y, z, yaw=0):
        self.place({
            Material(name, "#f4f6f8", picture=picture, is_unlit=True): quad(width, height).moved(z=-0.022),
            MATTE: block(width + 0.03, height + 0.03, 0.04).painted(DARK),
        }, x, y, z, yaw)

    def shell(self):
        self.interior.lining(Y, 1, FLOOR, repeat=1.2)
        self.interior.lining(Y, -1, FLAT, "#ffffff", cell=0.3)
        self.interior.lining(Z, -1, FLAT, WHITE)
        self.interior.lining(Z, 1, FLAT, "#cfe6e8", cell=0.3)
        self.interior.lining(X, 1, FLAT, WHITE, cell=0.2)
        self.interior.lining(X, -1, FLAT, WHITE, cell=0.2)
        self.box((LEFT, RIGHT), (TOP, 1.5), (FRONT - 0.005, FRONT), TILES, is_solid=False, repeat=0.3, cell=0.1)
        self.trim((LEFT, RIGHT), (0, 0.09), (BACK, BACK + 0.012), FLAT, "#8d9aa5")
        self.trim((RIGHT - 0.012, RIGHT), (0, 0.09), (BACK, FRONT), FLAT, "#8d9aa5")
        for x in (-1.7, 0, 1.7):
            for z in (-1.2, 1):
                self.trim((x - 0.62, x + 0.62), (CEILING - 0.04, CEILING), (z - 0.17, z + 0.17), FLAT, "#d5dce1")
                self.place({FLAT: quad(1.18, 0.28).turned(x=-90)}, x, CEILING - 0.042, z)

    def window(self):
        near, far, low, high = -1.3, 1.6, 1.12, 2.5
        view = Material("Landscape", picture=pictures.landscape(), is_unlit=True)
        self.place({view: quad(far - near, high - low)}, LEFT + 0.004, (low + high) / 2, (near + far) / 2, yaw=-90)
        for step in range(4):
            z = near + (far - near) * step / 3
            self.trim((LEFT, LEFT + 0.05), (low, high), (z - 0.03, z + 0.03), FLAT, WHITE)
        self.trim((LEFT, LEFT + 0.09), (high - 0.04, high + 0.06), (near - 0.06, far + 0.06), FLAT, WHITE)
        self.box((LEFT, LEFT + 0.16), (low - 0.04, low), (near - 0.08, far + 0.08), FLAT, WHITE)

    def door(self):
        self.trim((RIGHT - 0.03, RIGHT), (0, 2.12), (-1.26, -0.24), FLAT, "#8d9aa5")
        self.trim((RIGHT - 0.045, RIGHT), (0, 2.06), (-1.2, -0.3), WOOD)
        self.trim((RIGHT - 0.05, RIGHT), (1.2, 1.85), (-0.9, -0.6), FLAT, "#cfe9f5")
        self.place({STEEL: tube([(0, 0, 0), (-0.05, 0, 0), (-0.05, 0, -0.13)], 0.009)}, RIGHT - 0.045, 1.03, -0.38)

    def bench(self, start, end, depth, along):
        """Cupboards under a worktop. `depth` runs from the doors to the wall, `along` is the axis of its length."""
        front, wall = depth
        out = 1 if front > wall else -1

        def box(make, length, heights, depths, *look):
            make(*((length, heights, depths) if along == X else (depths, heights, length)), *look)

        box(self.box, (start, end), (TOP - 0.035, TOP), (front + 0.04 * out, wall), FLAT, WORKTOP)
        box(self.box, (start, end), (0.1, TOP - 0.035), (front, wall), FLAT, "#9aa6b0")
        box(self.box, (start, end), (0, 0.1), (front - 0.06 * out, wall), FLAT, "#56626d")
        count = round((end - start) / 0.55)
        for index in range(count):
            a, b = (start + (end - start) * step / count for step in (index, index + 1))
            is_drawers = index % 3 == 1
            levels = (0.11, 0.39, 0.67, 0.855) if is_drawers else (0.11, 0.67, 0.855)
            for low, high in zip(levels, levels[1:]):
                look = (WOOD,) if is_drawers else (FLAT, DOOR)
                box(self.trim, (a + 0.005, b - 0.005), (low, high - 0.01), (front + 0.016 * out, front), *look)
                box(self.trim, (a + 0.19, b - 0.19), (high - 0.075, high - 0.062), (front + 0.04 * out, front), FLAT, "#6c7882")

    def fume_hood(self):
        left, right, front = 2.05, RIGHT, 1.5
        self.box((left, left + 0.06), (TOP, 2.35), (front, FRONT), FLAT, DOOR)
        self.box((right - 0.06, right), (TOP, 2.35), (front, FRONT), FLAT, DOOR)
        self.box((left, right), (1.9, 2.35), (front - 0.01, FRONT), FLAT, DOOR)
        self.trim((left, right), (1.9, 1.98), (front - 0.02, front), FLAT, "#12808c")
        self.trim((left + 0.06, right - 0.06), (1.25, 1.28), (front, front + 0.03), FLAT, "#8d9aa5")
        self.place({GLASS: quad(0.83, 0.62)}, 2.525, 1.59, front + 0.015)
        self.place({STEEL: cylinder(0.13, 2.35, CEILING)}, 2.52, 0, 1.9)
        self.stand(flask_of("#45b36b", 1.5), 2.45, TOP, 1.85)
        self.stand(tube_rack(), 2.75, TOP, 1.95)
        self.stand(wash_bottle(), 2.22, TOP, 1.98)

    def shelves(self):
        for left, right in ((0.35, 1.9), (-2.85, -1.75)):
            for height in SHELVES:
                self.box((left, right), (height - 0.03, height), (FRONT - 0.24, FRONT), WOOD)
                x = left + 0.09
                while x < right - 0.2:
                    x += self.shelve(x, height, FRONT - 0.13)

    def shelve(self, x, y, z):
        """Puts something on a shelf and tells how much room it takes."""
        kind = self.chance.choice(("reagent", "reagent", "reagent", "flask", "flask", "books"))
        if kind == "books":
            for index in range(4):
                book = block(0.036, height := self.chance.uniform(0.19, 0.25), 0.17).moved(y=height / 2)
                self.place({MATTE: book.painted(self.chance.choice(("#27566b", "#c8553d", "#e8c468", "#3d8f7b")))}, x + index * 0.038 - 0.02, y, z)
            return 0.24
        size = self.chance.uniform(1, 1.35)
        body = self.chance.choice(("#7a3f10", "#7a3f10", "#f0f3f5", "#1d4f91"))
        self.stand(flask_of(self.chance.choice(SOLUTIONS), size) if kind == "flask" else reagent(body, size), x, y, z)
        return 0.125 * size

    def sink(self):
        x, z = -2.62, 0.15
        basin = block(0.46, 0.008, 0.62, 0.004)
        tap = tube([(-0.27, 0, 0), (-0.27, 0.3, 0), (-0.2, 0.38, 0), (-0.08, 0.34, 0), (-0.08, 0.24, 0)], 0.012)
        self.place({STEEL: basin + tap, MATTE: block(0.39, 0.01, 0.55, 0.005).painted("#5f6b76")}, x, TOP + 0.001, z)

    def furnish(self):
        self.hang("PeriodicTable", pictures.periodic_table(), 1.5, 0.69, -0.75, 2.06, FRONT)
        self.hang("PhScale", pictures.ph_scale(), 1.6, 0.4, RIGHT, 1.75, 0.6, yaw=90)
        face = Material("Clock", picture=pictures.clock_face(), is_unlit=True)
        dial = lathe([(0.15, 0.031), (0, 0.031)]).turned(x=-90)
        dial.vertices = [(p, n, (0.5 + p[0] / 0.3, 0.5 - p[1] / 0.3), color) for p, n, _, color in dial.vertices]
        # Above the middle of the periodic table, where the eye falls as the lab begins: the task card takes the
        # window's upper right corner, and the tablet held up takes its left.
        self.place({face: dial, PLASTIC: cylinder(0.168, 0, 0.03, 32).turned(x=-90).painted(DARK)}, -0.75, 2.63, FRONT)
        for x, z in ((0.15, 1.1), (-2.0, 0.75), (-1.95, -0.6)):
            self.place(stool(), x, 0, z)
        self.place(plant(), -2.68, TOP, 1.88)
        self.place(plant(), -2.7, TOP, -1.1)
        # By the sink, along the wall under the window; the rest stands in the fume hood.
        self.stand(tube_rack(), -2.62, TOP, 1.0, yaw=-90)
        self.stand(wash_bottle(), -2.6, TOP, 0.62)
        self.stand(flask_of("#2f8fe0", 1.3), -2.66, TOP, 1.32)
        self.stand(reagent("#7a3f10", 1.2), 2.6, TOP, 1.75)
        self.stand(flask_of("#f2a52b", 1.1), 2.88, TOP, 1.72)
        for x in (-1.75, 0.75, 1.55):
            self.place(socket(), x, 1.15, FRONT - 0.008)

    def nodes(self):
        glass, ware_glass = defaultdict(Mesh), defaultdict(Mesh)
        for material, mesh, is_ware in self.glass:
            (ware_glass if is_ware else glass)[material] += mesh
        return [Node("Interior", self.interior.baked()), Node("Props", self.props), Node("Glazing", glass),
                Node("Labware", self.ware), Node("LabwareGlass", ware_glass)]


def flask_of(color, size):
    liquid = lathe([(0, 0.002), (0.05, 0.002, 0.014), (0.035, 0.047, 0.001), (0, 0.047)], 16).painted(color)
    parts = {GLASS: lathe(glassware.FLASK, 16), GLAZED: liquid + cylinder(0.0175, 0.122, 0.148, 12).painted("#c9a06c"), SHADOW: shadow(0.15, 0.15, 0.3)}
    return {material: mesh.stretched(size, size, size) for material, mesh in parts.items()}


def reagent(color, size):
    body = lathe(glassware.bottle_profile(0.038, 0.14, 0.016), 16).painted(color)
    print_on = lathe([(0.0388, 0.025), (0.0388, 0.075)], 8, (-60, 60)).painted("#fbfcfd")
    print_on += lathe([(0.0394, 0.06), (0.0394, 0.069)], 8, (-45, 45)).painted("#e2543e")
    parts = {GLAZED: body, MATTE: print_on + cylinder(0.02, 0.128, 0.152, 12).painted(DARK), SHADOW: shadow(0.12, 0.12, 0.3)}
    return {material: mesh.stretched(size, size, size) for material, mesh in parts.items()}


def wash_bottle():
    body = lathe(glassware.bottle_profile(0.034, 0.15, 0.014), 20).painted("#eef3f5")
    spout = cylinder(0.017, 0.14, 0.16) + tube([(0, 0.16, 0), (0, 0.215, 0), (-0.03, 0.22, 0), (-0.075, 0.18, 0)], 0.0032, 8)
    return {PLASTIC: body + spout.painted("#e2543e"), SHADOW: shadow(0.11, 0.11)}


def tube_rack():
    frame = block(0.26, 0.01, 0.06).moved(y=0.005) + block(0.26, 0.008, 0.05).moved(y=0.085)
    frame += joined(block(0.008, 0.085, 0.05).moved(side, 0.045) for side in (-0.126, 0.126))
    xs = [0.04 * index - 0.1 for index in range(6)]
    return {
        MATTE: frame.painted("#dcb888"),
        GLAZED: joined(cylinder(0.0085, 0.012, 0.07, 10).moved(x).painted(color) for x, color in zip(xs, SOLUTIONS)),
        GLASS_RIM: joined(lathe([(0.009, 0.07), (0.009, 0.14)], 10).moved(x) for x in xs),
        SHADOW: shadow(0.38, 0.13),
    }


def socket():
    holes = joined(cylinder(0.003, 0, 0.002, 8).turned(x=-90).moved(x, 0, -0.007) for x in (-0.009, 0.009))
    plate = block(0.075, 0.075, 0.01).painted(WHITE) + cylinder(0.02, 0, 0.002).turned(x=-90).moved(z=-0.005).painted("#d5dce1")
    return {PLASTIC: plate + holes.painted(DARK)}


def stool():
    legs = joined(tube([(0.11, 0.6, 0), (0.2, 0.01, 0)], 0.011, 8, 0).turned(y=45 + 90 * index) for index in range(4))
    seat = lathe([(0, 0.59), (0.17, 0.59, 0.015), (0.17, 0.64, 0.025), (0, 0.645)]).painted("#ef8354")
    return {STEEL: legs + glassware.rim(0.165, 0.24, 0.009), PLASTIC: seat, SHADOW: shadow(0.7, 0.7, 0.22)}


def plant():
    pot = lathe([(0, 0), (0.07, 0, 0.01), (0.095, 0.16, 0.004), (0.085, 0.16, 0.004), (0.085, 0.14), (0, 0.14)], 20)
    leaves = joined(
        sphere(1, 8).stretched(0.034, length, 0.005).moved(y=length).turned(x=6 + index * 2.6, y=index * 137.5).moved(y=0.13)
        .painted(("#3f9651", "#57ad5f", "#2f7f48")[index % 3])
        for index, length in enumerate(0.24 - 0.006 * step for step in range(18))
    )
    return {PLASTIC: pot.painted(WHITE) + leaves, SHADOW: shadow(0.3, 0.3)}


def scene():
    room = Room()
    room.shell()
    room.window()
    room.door()
    room.bench(LEFT, RIGHT, (1.47, FRONT), along=X)
    room.bench(-1.4, 1.43, (-2.3, LEFT), along=Z)
    room.fume_hood()
    room.shelves()
    room.sink()
    room.furnish()

    titration, drip = stations.titration_bench()
    # Turned so that the salt meter at the right of the room's view stands whole in the narrowest window that the
    # view is framed for, 5:4, where it was cut at the window's edge of every window narrower than 16:10.
    viewpoint = ((0.7, 1.6, -1.5), (2, -19, 0), 50)
    eye = stations.camera("MainCamera", *viewpoint, is_enabled=True)
    eye.tag = "MainCamera"
    sun = component("Light", Kind="Directional", Tint="#fff7ea", Intensity=0.62, ShadowStrength=0)
    root = Node("SceneRoot", children=[
        eye,
        stations.camera("SceneCamera", *viewpoint),
        Node("PlayerSpawn", at=(0.85, 0, -1.35)),
        Node("Sun", turn=(42, 35, 0), components=[sun]),
        *room.nodes(),
        titration,
        stations.solutions_bench(),
    ])
    return glb(root, [drip], {"renderSettings": {"AmbientLight": "#ccd2d8"}})
