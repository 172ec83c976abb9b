"""The sprites and fonts of the GUI. Sprites are white, so that the document gives them their colours, except the
tooltip card."""

import json
from math import cos, pi, sin
from pathlib import Path

import typeface
from canvas import Canvas
from gltf import Node, component, glb

# Arabic, Chinese, Japanese and Korean take fonts of their own: the player looks for each font of the interface with the
# language after a point ("OpenSansRegular.ja") and collects that bundle only for a lab in that language. Those bundles
# name their files in a bundle of the family's files, which Chinese, Japanese and Korean share. The CJK collection's first
# face is the Japanese one; its Hangul and Han cover Korean and Chinese too.
NOTO = Path("/usr/share/fonts")
FAMILIES = {
    "NotoSansArabic": {"Regular": NOTO / "truetype/noto/NotoSansArabic-Regular.ttf",
                       "Semibold": NOTO / "truetype/noto/NotoSansArabic-Bold.ttf"},
    "NotoSansCJK": {"Regular": NOTO / "opentype/noto/NotoSansCJK-Regular.ttc"},
}
LANGUAGES = {"ar": "NotoSansArabic", "ja": "NotoSansCJK", "ko": "NotoSansCJK", "zh": "NotoSansCJK"}
FRONT = {"shader": "Unlit/Dynamic Font Front"}

WHITE = "#ffffff"
TOOLTIP = "#111e2b"


def files():
    canvas = Canvas(256, 128)
    canvas.rectangle(2, 2, 36, 36, WHITE, 12).rectangle(42, 0, 24, 24, WHITE)
    canvas.line([(82, 34), (94, 46), (118, 18)], 8, WHITE)
    canvas.line([(152, 28), (152, 50), (138, 88), (186, 88), (172, 50), (172, 28)], 5, WHITE).line([(146, 26), (178, 26)], 5, WHITE)
    canvas.fill([[(146, 68), (138, 88), (186, 88), (178, 68)]], WHITE)
    # An open circle marks a mission that is still to do, where the tick will go.
    circle = lambda radius: [(228 + radius * cos(2 * pi * step / 64), 32 + radius * sin(2 * pi * step / 64)) for step in range(64)]
    canvas.fill([circle(26), circle(20)], WHITE)
    # A tooltip's label tints its background as it tints its text, so the card under white letters is dark itself; and
    # opaque, as every card is, so that what moves behind it, a hand or the film's molecules, never shows through.
    canvas.rectangle(2, 66, 36, 36, TOOLTIP, 12)

    def sprite(name, x, y, width, height, border=0):
        borders = {f"Border{side}": border for side in ("Left", "Right", "Top", "Bottom")}
        return {"Name": name, "X": x, "Y": y, "Width": width, "Height": height, **borders}

    # The player draws rules with "ChartLine" and pictures that are still loading with "progressBar_Large".
    sprites = [
        sprite("Card", 1, 1, 38, 38, border=14),
        *(sprite(name, 50, 8, 8, 8) for name in ("Solid", "ChartLine", "progressBar_Large")),
        sprite("Tick", 72, 4, 56, 56),
        sprite("Flask", 126, 21, 72, 72),
        sprite("Ring", 200, 4, 56, 56),
        sprite("TooltipCard", 1, 65, 38, 38, border=14),
    ]
    atlas = component("UIAtlas", Texture="Sprites.png", Sprites=sprites)
    fonts = {"OpenSansRegular": typeface.REGULAR, "OpenSansSemibold": typeface.SEMIBOLD}
    # Tooltips draw with these, over whatever stands between the eye and the thing they name.
    on_top = {
        "TooltipAtlas": component("UIAtlas", Texture="Sprites.png", Material={"shader": "Unlit/Transparent HUD"}, Sprites=sprites),
        "OpenSansTooltip": component("UIFont", Font=typeface.REGULAR.name, Material=FRONT),
    }
    root = Node("Interface", children=[
        *(Node(name, components=[atlas]) for name in ("_Atlas", "MachineUIAtlas")),
        *(Node(name, components=[component("UIFont", Font=path.name)]) for name, path in fonts.items()),
        *(Node(name, components=[each]) for name, each in on_top.items()),
    ])
    return {"Interface.glb": glb(root), "Sprites.png": canvas.png()} | {path.name: path.read_bytes() for path in fonts.values()}


def language_fonts():
    """The bundles of the fonts of the languages that take their own, by bundle, each a map of file names to bytes."""
    bundles = {family: {path.name: path.read_bytes() for path in faces.values()} for family, faces in FAMILIES.items()}
    for language, family in LANGUAGES.items():
        faces = FAMILIES[family]
        for name, weight, material in (("OpenSansRegular", "Regular", {}), ("OpenSansSemibold", "Semibold", {}),
                                       ("OpenSansTooltip", "Regular", {"Material": FRONT})):
            file = faces.get(weight, faces["Regular"]).name
            bundle = f"{name}.{language}"
            font = component("UIFont", Font=f"{family}:{file}", **material)
            bundles[bundle] = {f"{bundle}.glb": glb(Node(bundle, components=[font])),
                               "index.json": json.dumps({"dependencies": [family]}).encode()}
    return bundles
