"""The learner's gloved hands and the tablet."""

from math import cos, radians, sin

from geometry import add, block, cylinder, joined, lathe, quad, rotate, sphere, tube
from gltf import Clip, Material, Node, box_collider, component, glb
from materials import FLAT, MATTE, PLASTIC

GLOVE = Material("Glove", "#6fa8ec", roughness=0.55)

# The height of the knuckle, the length and the radius of each finger of a right hand that is held upright.
FINGERS = ((0.029, 1, 0.0098), (0.0098, 1.08, 0.01), (-0.0095, 1, 0.0096), (-0.0275, 0.82, 0.0086))
BONES = (0.04, 0.026, 0.02)

# The bend of each finger joint, and the path of the thumb.
OPEN = ((12, 20, 14), ((0.018, 0.04, -0.034), (0.006, 0.05, -0.012), (0.001, 0.054, 0.01)))
CLOSED = ((38, 48, 42), ((0.012, 0.033, -0.047), (-0.012, 0.036, -0.037), (-0.029, 0.036, -0.02)))
PINCHING = ((0, 3, 3), ((0.014, 0.034, -0.04), (0.009, 0.046, -0.018), (0.013, 0.055, 0.002)))

TABLET_WIDTH, TABLET_HEIGHT = 0.39, 0.29

# Where each hand rests, from the point that the player holds the hands at before the eye.
RIGHT_HAND_AT_REST = (0.29, 0.135, 0.15)
# That point, from the eye, and the hands' upward turn there.
HANDS_BEFORE_THE_EYE, HANDS_RAISED_BY = (0, -0.35, 0.51185083), 20


def finger(height, length, radius, bends):
    path, heading = [(0.048, height * 0.8, -0.03), (0.046, height, 0.018)], 0
    for bone, bend in zip(BONES, bends):
        heading += radians(bend)
        path.append(add(path[-1], (-sin(heading) * bone * length, height * 0.04, cos(heading) * bone * length)))
    return tube(path, [radius * share for share in (1.35, 1.2, 1.02, 0.93, 0.84)])


# How the forearm lies behind a right hand: its lathe, about y, squashed across, turned back and moved to the wrist.
FOREARM = ((0.74, 1, 1), (80, -10, 0), (0.048, -0.003, -0.065))


def forearm(mesh):
    squash, turn, at = FOREARM
    return mesh.stretched(*squash).turned(*turn).moved(*at)


def along_forearm(point):
    squash, turn, at = FOREARM
    return add(rotate(tuple(value * share for value, share in zip(point, squash)), turn), at)


def hand(pose):
    """A right hand, which closes around the y axis."""
    bends, thumb = pose
    glove = joined(finger(*measures, bends) for measures in FINGERS)
    glove += sphere(1, 20).stretched(0.018, 0.041, 0.052).moved(0.047, 0, -0.025)
    glove += tube([(0.044, 0.008, -0.064), *thumb], (0.021, 0.0145, 0.0112, 0.0098), 12)
    wrist = lathe([(0.03, -0.08), (0.026, -0.03, 0.02), (0.033, 0.012, 0.015), (0.02, 0.04)], 20)
    return {GLOVE: glove + forearm(wrist)}


def sleeve():
    """The sleeve behind a right hand, with the points it turns about at the wrist and its far end at the elbow."""
    mesh = lathe([(0, -0.3), (0.05, -0.3, 0.03), (0.041, -0.07, 0.006), (0.028, -0.066)], 20).painted("#f7f9fb")
    return forearm(mesh), along_forearm((0, -0.066, 0)), along_forearm((0, -0.3, 0))


def on_the_tablet(point):
    """Where a point of a right hand comes to once the hand is mirrored and laid around the tablet's left edge."""
    return rotate(add((point[2], -point[0], point[1]), (0, 0.027, -0.04)), (0, -38, 0))


def holding_tablet(parts):
    """Mirrors a hand and lays it around the tablet's left edge."""
    def turned(normal):
        return rotate((normal[2], -normal[0], normal[1]), (0, -38, 0))

    return {material: mesh.mapped(on_the_tablet, turned) for material, mesh in parts.items()}


def sleeve_node(mesh, wrist, elbow):
    """The hand controller turns the sleeve at the wrist, so that its far end keeps toward where the elbow is while
    the hand rests: fixed to the hand, the roll of a pour, about the middle of what the hand holds, swung it up over
    the vessel and out across the view."""
    back = tuple(-value for value in wrist)
    return Node("Forearm", {MATTE: mesh.moved(*back)}, at=wrist, children=[Node("Elbow", at=add(elbow, back))])


def rig(name, side, at, parts, morph, arm):
    """The hand object, and the clips of its animator."""
    model = Node(f"{name}Glove", parts, morph=morph)
    poses = {"Idle": 0, "Fist": 1, "TabletGrip": 1}
    clips = [Clip(name + state, [(model, "weights", [(0, grip), (1, grip)])], {"root": name}) for state, grip in poses.items()]
    controller = {
        "Parameters": [{"Name": "BlendValue"}, {"Name": "StateSpeed"}, {"Name": "Point", "Type": "Bool"}],
        "Layers": [{"States": [{"Name": state, "Clip": f"#{name}{state}"} for state in poses]}],
    }
    components = [component("Animator", Controller=controller), component("SixenseHandController", _handSide=side)]
    return Node(name, at=at, components=components, children=[
        Node("Hand", children=[
            model,
            Node("Palm"),
            Node("PickupCollider", components=[box_collider((0.08, 0.08, 0.08))]),
            Node("JNT_PointerTip", at=(0.02, 0.03, 0.09), components=[box_collider((0.01, 0.01, 0.01))]),
            arm,
        ]),
        Node("Container", components=[component("FollowTransform", Target=f"#{name}/Hand/Palm")]),
    ]), clips


def hands():
    mesh, wrist, elbow = sleeve()
    right, right_clips = rig("RightHand", "Right", RIGHT_HAND_AT_REST, hand(OPEN), hand(CLOSED),
                             sleeve_node(mesh, wrist, elbow))
    left, left_clips = rig("LeftHand", "Left", (-0.29, 0.135, 0.15), holding_tablet(hand(OPEN)),
                           holding_tablet(hand(PINCHING)),
                           sleeve_node(holding_tablet({MATTE: mesh})[MATTE], on_the_tablet(wrist), on_the_tablet(elbow)))
    return glb(Node("Hands", children=[left, right]), left_clips + right_clips)


def tablet():
    """It lies face up with its top towards +z. Lowered, "CornerGuide" sits in the corner of the view."""
    case = block(TABLET_WIDTH, 0.012, TABLET_HEIGHT, 0.006).moved(y=-0.007).painted("#1c242c")
    lens = cylinder(0.002, -0.002, -0.0005, 10).moved(z=TABLET_HEIGHT / 2 - 0.007).painted("#56626d")
    glass = quad(0.363, 0.264).turned(x=90).moved(y=-0.0008).painted("#f4f7f9")
    bounds = box_collider((TABLET_WIDTH, 0.008, TABLET_HEIGHT), (0, -0.009, 0))
    marker = component("QuintorElement", Type="Element", AnimatorState="TabletGrip", ExaminableOption="ForceDoNotExamine")
    return glb(Node("Tablet", components=[marker, bounds], children=[
        Node("Mesh", {PLASTIC: case + lens, FLAT: glass}, components=[bounds]),
        Node("Grip", at=(-TABLET_WIDTH / 2, 0, -0.03)),
        Node("CornerGuide", at=(0.045, 0, 0.085)),
        Node("Display", turn=(0, 0, 90), components=[component("QuintorElement", Type="Screen"), box_collider((0.001, 0.363, 0.264))]),
    ]))
