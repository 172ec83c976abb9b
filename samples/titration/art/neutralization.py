"""The film of the last mission: hydroxide ions fall into the acid and pair off with its hydrogen ions."""

import random
from math import cos, sin

import pictures
from canvas import Canvas
from geometry import add, mix, quad, rgb, sphere
from gltf import Clip, Material, Node, component, glb
from materials import PLASTIC

LENGTH = 11
FRAMES = [step / 5 for step in range(LENGTH * 5 + 1)]
OXYGEN, HYDROGEN = "#e2483a", "#eef2f6"

# Where and when each pair meets.
MEETINGS = (((-1.5, 0.25, 0), 3.6), ((0.75, -0.75, 0.2), 5.2), ((-0.55, -0.95, -0.2), 6.6), ((0.35, 0.2, 0.1), 8))
SPECTATORS = (
    *(("Na", "+", "#8a5ad0", 0.2, at) for at in ((-2.5, -0.8, 1), (2.4, -1.6, 1), (-0.55, 1.35, 2.0), (1.6, -1.75, 1.5))),
    *(("Cl", "–", "#3fa65c", 0.27, at) for at in ((-2.7, 0.8, 1.3), (2.7, -0.5, 1.2), (2.4, -0.3, 2), (-1.5, -1.2, 1.4))),
)


def caption(name, picture, height, depth):
    material = Material(name, picture=picture, is_unlit=True, is_blended=True)
    return Node("Caption", {material: quad(0.5, 0.5)}, at=(0, height, -depth))


def drift(chance):
    phases = [chance.uniform(0, 6.3) for _ in range(2)]
    return lambda time: (0.1 * sin(1.1 * time + phases[0]), 0.08 * cos(1.4 * time + phases[1]), 0)


def approach(start, end, arrival, wobble):
    def share(time):
        linear = max(0, min(1, (time - arrival + 3) / 3))
        return linear * linear * (3 - 2 * linear)

    return [(time, add(mix(start, end, share(time)), wobble(time))) for time in FRAMES]


def film():
    chance = random.Random(2)
    actors, channels = [], []
    for index, (symbol, charge, color, radius, at) in enumerate(SPECTATORS):
        name = caption(symbol, pictures.badge(symbol, charge), 0, radius)
        actors.append(Node(f"Spectator{index}", {PLASTIC: sphere(radius, 24).painted(color)}, children=[name]))
        channels.append((actors[-1], "translation", approach(at, at, 0, drift(chance))))

    for index, (place, time) in enumerate(MEETINGS):
        # The proton comes up from below and to the left: its name hangs under it, clear of the hydroxide's.
        names = [caption("H", pictures.badge("H", "+"), -0.22, 0.1), caption("OH", pictures.badge("OH", "–"), 0.02, 0.22)]
        water = caption("Water", pictures.badge("H", lowered="2", rest="O"), 0.02, 0.22)
        water.name = "WaterCaption"
        proton = Node(f"Proton{index}", {PLASTIC: sphere(0.115, 20).painted(HYDROGEN)}, children=names[:1])
        atoms = sphere(0.21, 24).painted(OXYGEN) + sphere(0.115, 20).moved(0.18, -0.15).painted(HYDROGEN)
        hydroxide = Node(f"Hydroxide{index}", {PLASTIC: atoms}, children=[names[1], water])
        wobble = drift(chance)
        actors += [proton, hydroxide]
        channels += [
            (proton, "translation", approach(add(place, (-0.6, -0.4, 0)), add(place, (-0.18, -0.15, 0)), time, wobble)),
            (hydroxide, "translation", approach((place[0] - 0.5, 2.4, place[2]), place, time, wobble)),
            *((name, "scale", [(0, 1), (time - 0.3, 1), (time, 0.001)]) for name in names),
            (water, "scale", [(0, 0.001), (time, 0.001), (time + 0.2, 1.4), (time + 0.5, 1)]),
        ]

    depths = Canvas(64, 64).shade(lambda u, v: mix(rgb("#1b6f8f"), rgb("#0a2238"), v * 0.8 + (u - 0.5) ** 2))
    backdrop = Node("Backdrop", {Material("Depths", picture=depths.png(), is_unlit=True): quad(20, 8)}, at=(0, 0, 4))
    # Framed for a wide screen: a narrower one shows the film's whole width, with more of the depths above and below.
    lens = component("Camera", FieldOfView=40, FramedAspect=16 / 9, FarClipPlane=12, BackgroundColor="#0a2238")
    # Far below the laboratory, so that neither camera sees the other's world.
    stage = Node("Stage", at=(0, -60, 0), children=[Node("Camera", at=(0, 0, -4.2), components=[lens]), backdrop, *actors])
    player = component("Animation", DefaultClip="#Film", PlayAutomatically=True)
    root = Node("Neutralization", components=[player, component("AnimEventToolkit")], children=[stage])
    return glb(root, [Clip("Film", channels, {"events": [{"time": LENGTH - 0.1, "method": "Completed"}]})])
