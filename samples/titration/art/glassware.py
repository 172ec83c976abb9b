"""What the learner picks up. Each template has the children that the player looks for by name."""

from math import hypot, radians

import pictures
from geometry import cylinder, joined, lathe
from gltf import Material, Node, box_collider, component, shape_collider
from materials import FLAT, GLASS, GLASS_RIM, GLAZED, PLASTIC, SHADOW, shadow

FIST_RADIUS = 0.027

FLASK = [(0, 0.001), (0.052, 0.001, 0.016), (0.018, 0.1, 0.012), (0.018, 0.135)]
BEAKER = [(0, 0.001), (0.5, 0.001, 0.08), (0.5, 1.3, 0.06), (0.55, 1.38)]


def bottle_profile(radius, height, neck):
    shoulder = height * 0.68
    return [(0, 0.001), (radius, 0.001, 0.007), (radius, shoulder, 0.018), (neck, height * 0.84, 0.006), (neck, height)]


def beaker_profile(diameter):
    return [tuple(number * diameter for number in point) for point in BEAKER]


def rim(radius, height, thickness=0.0013):
    outer, inner = radius + thickness, radius - thickness
    low, high = height - thickness, height + thickness
    return lathe([(radius, low), (outer, height), (radius, high), (inner, height), (radius, low)])


def graduation(radius_at, heights, facing=-20, width=30):
    """Printed marks, every other one longer."""
    return joined(
        lathe([(radius_at(y) + 0.0005, y - 0.0006), (radius_at(y) + 0.0005, y + 0.0006)], 4,
              (facing, facing + width * (1 if index % 2 else 0.55)))
        for index, y in enumerate(heights)
    )


def label(name, radius, bottom, top, formula, detail, band, arc=62, front=50):
    """A printed label from `bottom` to `top` of a round body, `arc` degrees each way from the front, printed within
    `front` degrees each way. It takes the height of the body that it may, so that its print reads from the bench's
    whole width away."""
    patch = lathe([(radius + 0.0007, bottom), (radius + 0.0007, top)], 12, (-arc, arc))
    # The eye sees a round body's print undistorted to some fifty degrees either side of the front; a narrow body may
    # print a little further round, where its letters are drawn somewhat narrower but still read.
    picture = pictures.label(formula, detail, band, 2 * radius * radians(arc) / (top - bottom), min(1, front / arc))
    return {Material(f"{name}Label", picture=picture, roughness=0.7): patch}


def inside(profile, top):
    """The closed shape that a liquid can take, a little within the wall. The wall ends with the point `top`."""
    wall = [(max(0, radius - 0.0015), max(y, 0.003), *rest) for radius, y, *rest in profile]
    return lathe([*wall, (top[0] - 0.0015, top[1], 0.0005), (0, top[1])])


def closure(height, is_facing_down=False):
    return Node("Closure", at=(0, height, 0), turn=(180 if is_facing_down else 0, 0, 0),
                components=[box_collider((0.03, 0.004, 0.03))])


def lid(glass, reach):
    """A disc across the top of the glass, as wide as the glass with its reach. Into an open mouth the learner sees the
    inside of the far wall, which a ray meets from behind and passes, and a click there is meant for the vessel."""
    top = max(p[1] for p, *_ in glass.vertices)
    radius = max(hypot(p[0], p[2]) for p, *_ in glass.vertices if p[1] >= top - 1e-6)
    return lathe([(radius + reach, top), (0, top)], 36)


def vessel(name, parts, content, radius, height, grip, mouth=None):
    """`grip` is the radius and the height at which the fist closes; `radius` that of the body that the learner
    points at. What takes its clicks is its own drawn shape, a few millimetres larger, and no more: a box that
    reaches past a round body over a neighbour on a crowded bench names and takes the neighbour's clicks."""
    bounds = box_collider((2 * radius, height, 2 * radius), (0, height / 2, 0))
    shape = joined(parts.values())
    if GLASS in parts:
        shape += lid(parts[GLASS], 0.003)
    reach = shape_collider(shape, 0.003)
    marker = component("QuintorElement", Type="Container", ExaminableOption="ForceDoNotExamine")
    return Node(name, components=[marker, reach], children=[
        Node("Mesh", parts, components=[bounds]),
        Node("Content", {GLASS: content}),
        Node("Grip", at=(grip[0] - FIST_RADIUS, grip[1], 0)),
        Node("Shadow", {SHADOW: shadow(3 * radius, 3 * radius, 0.3)}),
        mouth or closure(height),
    ])


FLASK_HEIGHT = 0.137
LARGE_BEAKER_DIAMETER = 0.095
LARGE_BEAKER_HEIGHT = LARGE_BEAKER_DIAMETER * 1.38
OPEN_NECK = "#dfe6ea"


def flask():
    """With a cordless pH probe leaning in it."""
    def cone(y):
        return 0.052 - 0.034 * y / 0.1

    probe = cylinder(0.003, 0.004, 0.13, 10).painted("#dfe6ea") + cylinder(0.0052, 0.13, 0.165, 12).painted("#12808c")
    parts = {
        GLASS: lathe(FLASK, 36),
        GLASS_RIM: rim(0.0185, 0.135, 0.0018),
        FLAT: graduation(cone, [0.03, 0.04, 0.05, 0.06, 0.07, 0.08]),
        PLASTIC: probe.turned(x=4, z=-9).moved(x=-0.011),
    }
    return vessel("Flask", parts, inside(FLASK[:2], (0.0215, 0.09)), 0.048, FLASK_HEIGHT, grip=(0.024, 0.095))


def beaker(name, diameter, printed=None):
    profile, radius, height = beaker_profile(diameter), diameter / 2, diameter * 1.38
    marks = [height * share / 10 for share in range(2, 9)]
    parts = {GLASS: lathe(profile, 36), GLASS_RIM: rim(diameter * 0.55, height)}
    parts[FLAT] = graduation(lambda _: radius, marks, facing=-75 if printed else 10, width=22)
    if printed:
        parts |= label(name, radius, height * 0.06, height * 0.92, *printed, arc=66, front=60)
    return vessel(name, parts, inside(profile[:2], (radius, height * 0.9)), radius, height, grip=(radius, height * 0.42))


def bottle(name, radius, height, neck, collar, printed, grip=0.42):
    """`grip` is the share of its height at which the fist closes."""
    profile = bottle_profile(radius, height, neck)
    ring = lathe([(neck, height - 0.013), (neck + 0.003, height - 0.013, 0.001), (neck + 0.003, height + 0.001, 0.001),
                  (neck - 0.002, height + 0.001, 0.001), (neck - 0.002, height - 0.013)])
    parts = {GLASS: lathe(profile, 32), PLASTIC: ring.painted(collar), **label(name, radius, height * 0.14, height * 0.64, *printed, arc=60)}
    content = inside(profile[:2], (radius, height * 0.62))
    return vessel(name, parts, content, radius, height, grip=(radius, height * grip))


def dropper_bottle():
    profile = bottle_profile(0.022, 0.075, 0.009)
    nozzle = lathe([(0, 0.064), (0.0115, 0.064, 0.001), (0.0115, 0.08, 0.002), (0.004, 0.083, 0.002), (0.0015, 0.106), (0, 0.106)])
    # The card names it by its brown glass, which must read as brown where it stands: a label round most of its front
    # and a white cap made it a white bottle with a brown band. The label leaves the glass showing beside, above and
    # below it, and the cap is dark.
    parts = {
        GLAZED: lathe(profile).painted("#8a4a14"),
        PLASTIC: nozzle.painted("#2e3338"),
        # Its strength would print too small to read on so narrow a bottle, and the learner needs only what it is.
        **label("Indicator", 0.022, 0.015, 0.046, "HIn", "", pictures.PINK, arc=50, front=50),
    }
    return vessel("DropperBottle", parts, inside(profile[:2], (0.02, 0.04)), 0.022, 0.106, grip=(0.022, 0.03))


def pipette():
    """A bulb pipette with its filler. Its closure faces down, so it draws from what it is dipped into; it stands 9 cm
    above the tip, which dips as far under the mouth of the bottle and of the flask, so that the hand that holds the
    pipette by its filler over them stays under the pH meter."""
    body = [(0.0012, 0), (0.0038, 0.02, 0.004), (0.0038, 0.075, 0.008), (0.0135, 0.092, 0.008), (0.0135, 0.145, 0.008),
            (0.0038, 0.162, 0.008), (0.0038, 0.205)]
    filler = lathe([(0, 0.198), (0.007, 0.198, 0.002), (0.007, 0.21, 0.004), (0.024, 0.225, 0.014), (0.024, 0.255, 0.014),
                    (0.005, 0.268, 0.004), (0.005, 0.278, 0.002), (0, 0.278)])
    parts = {
        GLASS: lathe(body, 20),
        GLASS_RIM: lathe(body[:2] + [(0.0038, 0.075)], 12) + cylinder(0.0039, 0.165, 0.2, 12),
        PLASTIC: filler.painted("#e2543e") + cylinder(0.0043, 0.18, 0.183, 12).painted("#1f6fd0"),
    }
    content = lathe([(0, 0.07), *((r - 0.001, *rest) for r, *rest in body[2:6]), (0.0028, 0.18), (0, 0.18)], 20)
    # Pointed at by its bulb, a little within it: a box as wide as its filler along the whole pipette would stand far
    # out beside the thin stem, over the bin and the rack.
    template = vessel("Pipette", parts, content, 0.0105, 0.278, grip=(0.022, 0.235), mouth=closure(0.09, is_facing_down=True))
    template.children = [child for child in template.children if child.name != "Shadow"]
    return template


def templates():
    return Node("Glassware", children=[
        flask(),
        pipette(),
        dropper_bottle(),
        # Its print is as wide as the beaker and reads in a window held upright; a beaker wider still, held over the
        # flask, crowds the list of what the flask holds off its side as the list grows.
        beaker("SmallBeaker", 0.056, ("NaOH", "0.100 M", "#1f6fd0")),
        beaker("LargeBeaker", LARGE_BEAKER_DIAMETER),
        bottle("AcidBottle", 0.036, 0.14, 0.015, "#e2543e", ("HCl", "? M", "#e2543e")),
        # The two that are poured have a bare glass thread at the neck, which a coloured ring would make a cap.
        # Held above its middle, and no taller than its 50 mL need: rolled over as far as a drag rolls it, bottom up
        # over the beaker, it and the hand that holds it stay under the salt meter on the wall behind.
        bottle("OilBottle", 0.03, 0.14, 0.012, OPEN_NECK, ("Oil", "50 mL", "#3f8f4a"), grip=0.5),
        bottle("SaltJar", 0.036, 0.105, 0.026, OPEN_NECK, ("NaCl", "", "#1f6fd0")),
    ])
