"""The two places on the bench where the learner works. The document finds their objects by name."""

import math

import glassware
import hands
from geometry import add, block, cylinder, joined, lathe, rotate, sphere, tube
from gltf import Clip, Node, box_collider, component, shape_collider
from materials import FLAT, GLASS, GLASS_RIM, GLAZED, MATTE, PLASTIC, SHADOW, STEEL, shadow

BENCH_TOP = 0.9
WALL = 0.4
DARK, WHITE, TEAL = "#232c35", "#f2f5f7", "#12808c"


def element(kind="Element"):
    return component("QuintorElement", Type=kind, ExaminableOption="ForceDoNotExamine")


def camera(name, at, turn, field_of_view, is_enabled=False):
    lens = component("Camera", FieldOfView=field_of_view, NearClipPlane=0.05, FarClipPlane=30, Enabled=is_enabled)
    return Node(name, at=at, turn=turn, components=[lens])


def spot(name, x, z, lift=0.0):
    return Node(name, at=(x, BENCH_TOP + lift, z), components=[element("Placeholder")])


def screen(name, width, height, at, tilt=0):
    """A screen faces its own +x, with its top towards +z."""
    return Node(name, at=at, turn=(tilt - 90, 0, 90), components=[element("Screen"), box_collider((0.001, width, height))])


def meter(name, x, z):
    def on_panel(mesh):
        return mesh.turned(x=28).moved(y=0.062)

    foot = block(0.13, 0.05, 0.08, 0.008).moved(0, 0.025, 0.03).painted(TEAL)
    parts = {PLASTIC: on_panel(meter_case()) + foot, SHADOW: shadow(0.24, 0.19).moved(z=0.015)}
    return Node(name, at=(x, BENCH_TOP, z), components=[element(), shape_collider(parts[PLASTIC])], children=[
        Node("Mesh", parts),
        screen("Display", 0.126, 0.066, at=(0, 0.0812, -0.0083), tilt=28),
    ])


# A meter on the wall is read from where the learner stands at the bench. A window narrower than 5:4 shows the bench
# as wide as a 5:4 one does, so a window 480 pixels wide draws it as one of 480x384 would: the display is large enough
# for both its lines to be drawn 12 pixels high there, and wide enough for the longer line at that size. Its case is
# no taller than the display and a row of small keys under it, so that at 4:3 the meter fits between the raised tablet
# and the plot's top beside the card, the card of the keys' question a line taller included.
WALL_METER_SCALE = 1.35
WALL_METER_CASE = (0.186, 0.1024)
WALL_METER_DISPLAY = (0.168, 0.0768)
WALL_METER_LIFT = 0.0062
WALL_METER_KEYS = (0.005, 0.011)


def wall_meter(name, x, y):
    """A meter hung on the wall, above where an arm reaching over the bench passes."""
    k = WALL_METER_SCALE
    (width, height), (screen_width, screen_height) = WALL_METER_CASE, WALL_METER_DISPLAY
    return Node(name, at=(x, y, WALL - 0.015), components=[element(), box_collider((width * k, height * k, 0.03))], children=[
        Node("Mesh", {PLASTIC: meter_case(k, WALL_METER_CASE, WALL_METER_DISPLAY, WALL_METER_LIFT, WALL_METER_KEYS)}),
        screen("Display", screen_width * k, screen_height * k, at=(0, WALL_METER_LIFT * k, -0.0152)),
    ])


def meter_case(k=1, case=(0.15, 0.118), display=(0.126, 0.066), lift=0.013, keys=(0.008, 0.02)):
    """A meter's case, its display's dark frame, whose middle stands `lift` above the case's, and its three keys of
    radius `keys[0]` their middles `keys[1]` below the display."""
    (width, height), (screen_width, screen_height), (key_radius, key_drop) = case, display, keys
    keys = joined(
        cylinder(key_radius * k, 0, 0.003, 14).turned(x=-90).moved(offset * k, (lift - screen_height / 2 - key_drop) * k, -0.014).painted(color)
        for offset, color in ((-0.035, "#c4ced6"), (0, "#c4ced6"), (0.035, "#e5399b"))
    )
    frame = block((screen_width + 0.008) * k, (screen_height + 0.008) * k, 0.004, 0.002).moved(0, lift * k, -0.013)
    return block(width * k, height * k, 0.028, 0.008).painted(WHITE) + frame.painted(DARK) + keys


def monitor(x, y, width, height):
    return Node("Monitor", at=(x, y, WALL - 0.03), components=[element()], children=[
        Node("Mesh", {PLASTIC: block(width, height, 0.03, 0.008).painted(DARK)}),
        screen("Display", width * 0.96, height * 0.933, at=(0, 0, -0.017)),
    ])


def waste_bin(x, z):
    outside = [(0, 0), (0.052, 0, 0.006), (0.064, 0.13, 0.002), (0.069, 0.132, 0.002), (0.069, 0.142, 0.002)]
    tub = lathe([*outside, (0.061, 0.142, 0.002), (0.05, 0.01, 0.004), (0, 0.01)])
    band = lathe([(0.0575, 0.05), (0.0612, 0.09)])
    parts = {PLASTIC: tub.painted("#f4c430") + band.painted(DARK)}
    # Its outside, closed over the mouth, where what is thrown away goes in.
    shape = lathe([*outside, (0, 0.142)])
    return Node("Bin", at=(x, BENCH_TOP, z), components=[element("Placeholder"), shape_collider(shape)],
                children=[Node("Mesh", parts), Node("Shadow", {SHADOW: shadow(0.19, 0.19)}), Node("Container", at=(0, 0.03, 0))])


def burette(x, z):
    """The burette, and the clip of its tap letting a drop fall."""
    barrel = [(0.001, 0.18), (0.0035, 0.205, 0.004), (0.0035, 0.235, 0.004), (0.009, 0.248, 0.004), (0.009, 0.52, 0.003), (0.013, 0.53)]
    parts = {
        GLASS: lathe(barrel[2:], 20),
        GLASS_RIM: lathe(barrel[:2] + [(0.0035, 0.235)], 12) + glassware.rim(0.013, 0.53),
        FLAT: glassware.graduation(lambda _: 0.009, [0.26 + 0.01 * mark for mark in range(26)], facing=-60, width=100),
    }
    key = cylinder(0.0065, -0.012, 0.016, 14).turned(x=-90).painted(WHITE) + block(0.046, 0.012, 0.007, 0.003).moved(z=-0.019).painted("#1f6fd0")
    handle = Node("Mesh", {PLASTIC: key})
    drop = Node("Drop", {GLAZED: sphere(0.003, 10).stretched(1, 1.4, 1).painted("#d8eefc")})
    # The clip waits for the tap's state to play it: a shut tap lets no drop fall.
    player = component("Animation", PlayAutomatically=False)
    tap = Node("Tap", at=(0, 0.222, 0), components=[element(), shape_collider(key, 0.003), player], children=[handle, drop])
    drip = Clip("Drip", extras={"root": "Tap"}, channels=[
        (handle, "rotation", [(0, (0, 0, 0)), (0.1, (0, 0, 90)), (0.25, (0, 0, 90)), (0.4, (0, 0, 0))]),
        (drop, "translation", [(0, (0, -0.042, 0)), (0.12, (0, -0.046, 0)), (0.22, (0, -0.09, 0)), (0.32, (0, -0.2, 0)), (0.321, (0, 0, 0))]),
    ])
    node = Node("Burette", at=(x, BENCH_TOP, z), components=[element("Container"), shape_collider(parts[GLASS] + parts[GLASS_RIM], 0.003)], children=[
        Node("Mesh", parts),
        Node("Content", {GLASS: cylinder(0.0078, 0.248, 0.51)}),
        glassware.closure(0.53),
        tap,
    ])
    return node, drip


def burette_stand(x, z, eye):
    """The burette hangs at (x, z), over a white tile that shows the faintest colour. Its rod, its clamp's arm and its
    foot stand straight behind the burette as the learner sees it from the bench's eye at `eye` (x, height, z), so that
    the burette hides them: no label beside the burette or its tap, or beside the flask on the tile, stands over them,
    and nothing of the stand stands between the burette and what hangs on the wall beside it. The view turns about the
    eye, so it keeps them hidden however it turns. The rod reaches a hair above the line of sight to the burette's rim,
    so that what the bench draws of its own stands around the burette in the picture, and a label beside the burette
    points at the burette rather than at the bench."""
    depth = 0.15
    along = (x - eye[0]) / (z - eye[2])
    rod = (depth * along, depth)
    rim_height, rim_reach = 0.53 + 0.0013, 0.013 + 0.0013
    to_rim = math.hypot(x - eye[0], z - eye[2]) - rim_reach
    to_rod = math.hypot(x + rod[0] - eye[0], z + rod[1] - eye[2])
    top = eye[1] - BENCH_TOP + (BENCH_TOP + rim_height - eye[1]) * to_rod / to_rim + 0.002
    steel = cylinder(0.005, 0.01, top, 14).moved(rod[0], 0, rod[1])
    steel += tube([(rod[0], 0.4, rod[1]), (0.01 * along, 0.4, 0.01)], 0.004, smoothing=0)
    fittings = block(0.016, 0.028, 0.026).moved(rod[0], 0.4, rod[1]) + cylinder(0.0125, 0.392, 0.408)
    fittings += block(0.05, 0.016, 0.1).moved(rod[0] + 0.03 * along, 0.008, rod[1] + 0.03)
    return Node("Stand", at=(x, BENCH_TOP, z), parts={
        STEEL: steel,
        PLASTIC: fittings.painted(TEAL),
        FLAT: block(0.15, 0.004, 0.21, 0.002).moved(0, 0.002, 0.03).painted("#e9eef1"),
    })


def pipette_rack(x, z):
    """Its shadow reaches a little beyond its foot: the label of the acid beside it, by keys in a 4:3 window, stands
    between the foot of the rack and the score's card below, and a wider patch would lie under the label."""
    frame = block(0.07, 0.012, 0.08).moved(0, 0.006, 0.012) + block(0.012, 0.185, 0.008, 0.002).moved(0, 0.1, 0.04)
    frame += joined(block(0.006, 0.006, 0.055, 0.002).moved(side, 0.19, 0.016) for side in (-0.008, 0.008))
    return Node("Rack", at=(x, BENCH_TOP, z), parts={PLASTIC: frame.painted(WHITE), SHADOW: shadow(0.11, 0.11).moved(z=0.012)})


def hand_placement(eye, pitch, moved_by):
    """Where the right hand rests while the learner works at a bench seen from `eye` with the view turned down by
    `pitch`: `moved_by` from where it rests before the eye, in the hands' own frame. Its ways from there to the bench
    and back run straight, where the ways home to its rest before the eye swing about the point that the hands are
    held at, up across what hangs on the wall at the bench's middle."""
    held = add(eye, rotate(hands.HANDS_BEFORE_THE_EYE, (pitch, 0, 0)))
    turn = (pitch - hands.HANDS_RAISED_BY, 0, 0)
    return Node("HandPlacement", at=add(held, rotate(add(hands.RIGHT_HAND_AT_REST, moved_by), turn)), turn=turn)


def station(name, x, viewpoint, children):
    """Its origin is on the floor, far enough from the camera for the hands to stay in view."""
    colliders = [box_collider((1.4, 0.86, 0.74), (0, 0.46, 0.02)), box_collider((1.4, 0.6, 0.01), (0, 1.2, WALL))]
    return Node(name, at=(x, 0, 1.8), components=[element(), *colliders], children=[viewpoint, *children])


def aimed_past(target, eye, distance):
    """The camera's downward turn that puts a point ten degrees below the middle of the view, where the player looks
    while a vessel pours into it: a bench framed so holds still when a pour begins and ends."""
    return math.degrees(math.atan((eye - target) / distance)) - 10


def titration_bench():
    burette_node, drip = burette(0.1, -0.02)
    # Everything on the bench fits a 4:3 screen, clear of the card in the upper right and of the resting right hand in
    # the lower right; the meter hangs on the wall above the flask, clear of the arm that reaches over it to pour, and
    # high enough that the label of the flask, which reaches up and to the left, stays under it once the flask stands
    # on the tile.
    flask_spot, eye = (-0.04, -0.07), (1.36, -1.1)
    pitch = aimed_past(BENCH_TOP + glassware.FLASK_HEIGHT, eye[0], flask_spot[1] - eye[1])
    viewpoint = camera("SceneCamera", (flask_spot[0], eye[0], eye[1]), (pitch, 0, 0), 48)
    return station("TitrationBench", -0.85, viewpoint, [
        # Lower and nearer the middle than before the eye, so that the hand's ways up to the acid and the flask, with
        # the pipette that it holds raised to show whole at home, pass left of the pH plot and under it.
        hand_placement((flask_spot[0], *eye), pitch, (-0.1, -0.1, 0)),
        waste_bin(-0.56, 0.16),
        pipette_rack(-0.43, 0.04),
        spot("PipetteSpot", -0.43, 0.04, lift=0.013),
        spot("AcidSpot", -0.33, 0.06),
        spot("IndicatorSpot", -0.24, 0.03),
        spot("BeakerSpot", -0.145, 0.08),
        spot("FlaskSpot", *flask_spot),
        spot("TileSpot", 0.1, -0.02, lift=0.004),
        burette_stand(0.1, -0.02, (flask_spot[0], *eye)),
        burette_node,
        # Left of the burette, so that it stays clear of the card when the keys turn the view to the far end, and far
        # enough left to stand above the raised question's tablet in a 4:3 window, where the tablet moves down to leave
        # the flask and the plot beside it, with the room of a margin between the meter's right and the flask's left
        # that the tablet's edge below and the card's above take up; no higher than that, so that in an upright window
        # the meter, the plot and the flask stand together below the raised tablet with a margin to spare.
        wall_meter("Meter", -0.112, 1.446),
        # Low on the wall, so that its title stands below the card in the upper right in a window of any shape, and
        # no taller than its graph needs, so that its foot stands above the sleeve of the arm that pours into the flask;
        # right beside the burette, and no wider than the room that the raised tablet leaves beside the flask at 4:3.
        monitor(0.305, 1.221, 0.28, 0.25),
    ]), drip


def solutions_bench():
    # As at the titration bench: framed where the pours look, with the large beaker's bottom above the buttons at the
    # foot of the screen, and the meter on the wall above the beaker, clear of the arm that pours into it.
    water_spot, eye = (0, -0.06), (1.36, -1.06)
    viewpoint = camera("SceneCamera", (water_spot[0], eye[0], eye[1]),
                       (aimed_past(BENCH_TOP + 0.004 + glassware.LARGE_BEAKER_HEIGHT, eye[0], water_spot[1] - eye[1]), 0, 0), 48)
    mat = block(0.2, 0.004, 0.24, 0.002).moved(0, 0.002, 0.02).painted("#1b2229")
    return station("SolutionsBench", 1.15, viewpoint, [
        Node("Mat", {MATTE: mat}, at=(0, BENCH_TOP, -0.06)),
        spot("SaltSpot", -0.19, 0),
        spot("OilSpot", 0.19, 0.02),
        spot("WaterSpot", *water_spot, lift=0.004),
        wall_meter("SaltMeter", 0.0, 1.2405),
    ])
