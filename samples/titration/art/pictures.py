"""Everything flat: surfaces, posters, labels and the figure of the theory page."""

import random
from math import cos, hypot, log10, pi, sin, sqrt

from canvas import Canvas
from typeface import condensed_bold
from geometry import mix, rgb

INK, TEAL, PINK = "#22313f", "#12808c", "#e5399b"

PERIODS = """H . . . . . . . . . . . . . . . . He
Li Be . . . . . . . . . . B C N O F Ne
Na Mg . . . . . . . . . . Al Si P S Cl Ar
K Ca Sc Ti V Cr Mn Fe Co Ni Cu Zn Ga Ge As Se Br Kr
Rb Sr Y Zr Nb Mo Tc Ru Rh Pd Ag Cd In Sn Sb Te I Xe
Cs Ba La Hf Ta W Re Os Ir Pt Au Hg Tl Pb Bi Po At Rn
Fr Ra Ac Rf Db Sg Bh Hs Mt Ds Rg Cn Nh Fl Mc Lv Ts Og"""


def tiles(color, grout, speckle, joint):
    """Two by two tiles, which repeat."""
    noise = random.Random(1)
    face, line = rgb(color), rgb(grout)

    def color_at(u, v):
        edge = min(u * 2 % 1, -u * 2 % 1, v * 2 % 1, -v * 2 % 1)
        tone = (1, 0.975, 0.985, 1.01)[int(u * 2) + 2 * int(v * 2)] + noise.uniform(-speckle, speckle)
        return mix(line, (*(channel * tone for channel in face[:3]), 1), max(0, min(1, (edge - joint) * 128)))

    return Canvas(256, 256).shade(color_at).png()


def wood():
    def color_at(u, v):
        wave = v + 0.02 * sin(2 * pi * u) + 0.01 * sin(2 * pi * (2 * u + 3 * v))
        grain = sin(2 * pi * 9 * wave) + 0.7 * sin(2 * pi * 23 * wave) + 0.5 * sin(2 * pi * 41 * wave)
        return mix(rgb("#e2c093"), rgb("#cba26e"), 0.5 + grain / 5)

    return Canvas(128, 128).shade(color_at).png()


def soft_spot():
    def color_at(u, v):
        inside = max(0, min(1, 2.2 * (1 - 2 * hypot(u - 0.5, v - 0.5))))
        return (1, 1, 1, inside * inside * (3 - 2 * inside))

    return Canvas(64, 64).shade(color_at).png()


def landscape():
    canvas = Canvas(512, 256).shade(lambda u, v: mix(rgb("#7dbcf0"), rgb("#f4faff"), min(1, v * 1.5)))
    for x, y, width in ((60, 60, 90), (230, 34, 70), (350, 84, 110)):
        canvas.rectangle(x, y, width, 16, "#ffffff", 8).circle(x + width * 0.4, y, 14, "#ffffff")
        canvas.circle(x + width * 0.62, y + 3, 10, "#ffffff")
    for level, phase, color in ((165, 0, "#b5d3d6"), (190, 2, "#a3cc9a"), (218, 4, "#86bb76")):
        ridge = [(x, level + 12 * sin(x / 70 + phase) + 4 * sin(x / 23 + phase)) for x in range(0, 513, 8)]
        canvas.fill([ridge + [(512, 256), (0, 256)]], color)
    for x, y, size in ((48, 196, 22), (92, 206, 15), (300, 200, 17), (440, 186, 28), (482, 204, 17)):
        canvas.rectangle(x - 2, y, 4, size * 1.7, "#7b6a55").circle(x, y, size, "#5a9e62")
        canvas.circle(x - size * 0.25, y - size * 0.25, size * 0.65, "#72b371")
    return canvas.png()


def periodic_table():
    families = ["#f59e8b", "#f8c77e"] + ["#8fcbe0"] * 10 + ["#a8d8a0"] * 4 + ["#f3e27d", "#cdb0e8"]
    canvas = Canvas(768, 352, "#fbfcfd")
    for period, line in enumerate(PERIODS.splitlines()):
        for group, symbol in enumerate(line.split()):
            if symbol != ".":
                x, y = 25 + 40 * group, 24 + 44 * period
                canvas.rectangle(x, y, 37, 41, families[group], 4).text(symbol, x + 18.5, y + 28, 20, INK)
    return canvas.png()


def ph_scale():
    stops = [rgb(color) for color in ("#e0392f", "#f5a62a", "#4caf50", "#2a8fd0", "#6b3fa0", "#6b3fa0")]
    canvas = Canvas(512, 128, "#fbfcfd").text("pH", 42, 76, 40, INK)
    for ph in range(15):
        color = mix(stops[int(ph / 3.5)], stops[int(ph / 3.5) + 1], ph / 3.5 % 1)
        canvas.rectangle(82 + 28 * ph, 22, 25, 58, "#" + bytes(round(c * 255) for c in color).hex(), 4)
        canvas.text(str(ph), 94.5 + 28 * ph, 106, 19, INK)
    return canvas.png()


def clock_face():
    canvas = Canvas(128, 128, "#fbfcfd")

    def towards(hour, reach):
        return (64 + reach * sin(hour * pi / 6), 64 - reach * cos(hour * pi / 6))

    for hour in range(12):
        canvas.line([towards(hour, 48), towards(hour, 56)], 3, INK)
    canvas.line([towards(10.15, 30), (64, 64), towards(2, 44)], 5, INK)
    return canvas.circle(64, 64, 5, PINK).png()


def label(formula, detail, band, aspect, front=1):
    """A label as wide as `aspect` times its height, of which the share `front` about its middle faces the eye. The
    formula and what the vessel holds are printed as large as that share leaves room for, each as large as the other:
    a strength printed small is misread from across the bench, as "? M" read "7 M", and print that runs round the side
    is read cut, as "100 M". On narrow glass a line's width bounds its size, so the print is in a condensed face, and a
    text is broken at its spaces onto lines of their own where that lets the whole print grow."""
    height, top, foot, gap = 128, 10, 3, 4
    width = round(height * aspect)
    canvas = Canvas(width, height, "#ffffff").rectangle(0, 0, width, top, band).rectangle(0, height - foot, width, foot, band)
    face = condensed_bold()
    capital = 0.714

    def room(lines):
        return (height - top - foot - gap * (len(lines) + 1)) / len(lines)

    def size(lines):
        widest = max(sum(map(face.advance, line)) for line in lines)
        return min(room(lines) / capital, 0.92 * front * width / widest)

    texts = [text for text in (formula, detail) if text]
    layouts = [[]]
    for text in texts:
        choices = [[text], text.split(" ")] if " " in text else [[text]]
        layouts = [layout + choice for layout in layouts for choice in choices]
    # Of two layouts that print as large, the one with fewer lines.
    lines = max(sorted(layouts, key=len), key=size)
    drawn, each = size(lines), room(lines)
    for index, text in enumerate(lines):
        canvas.text(text, width / 2, top + gap * (index + 1) + each * (index + 1) - (each - drawn * capital) / 2, drawn,
                    INK, face)
    return canvas.png()


def badge(symbol, raised="", lowered="", rest=""):
    """A formula in white, for the particles of the animation."""
    canvas = Canvas(128, 128)
    if lowered:
        canvas.text(symbol, 32, 82, 50, "#ffffff").text(lowered, 60, 94, 32, "#ffffff").text(rest, 90, 82, 50, "#ffffff")
    else:
        canvas.text(symbol, 56, 82, 50, "#ffffff").text(raised, 66 + 18 * len(symbol), 60, 42, "#ffffff")
    return canvas.png()


def titration_figure():
    """A flask before, at and after the end point, beside the curve."""
    canvas = Canvas(760, 190, "#eaf3f5")
    for x, liquid, caption in ((70, "#d3e6ee", "pH 2"), (190, "#f6c1df", "pH 8"), (310, PINK, "pH 11")):
        glass = [(x - 13, 24), (x - 13, 62), (x - 46, 140), (x + 46, 140), (x + 13, 62), (x + 13, 24)]
        canvas.fill([glass], "#ffffff").fill([[(x - 29, 100), (x - 46, 140), (x + 46, 140), (x + 29, 100)]], liquid)
        canvas.line([(x - 17, 24), *glass, (x + 17, 24)], 3.5, INK).text(caption, x, 172, 21, INK)

    def ph(share):
        excess = 0.1 * (1 - 2 * share) / (1 + 2 * share)
        return -log10((excess + sqrt(excess * excess + 4e-14)) / 2)

    curve = [(450 + 270 * step / 120, 156 - 10 * ph(step / 120)) for step in range(121)]
    canvas.rectangle(450, 22, 275, 52, "#f6c1df80").line([(450, 20), (450, 156), (728, 156)], 2.5, INK)
    canvas.line(curve, 4, TEAL).circle(585, 86, 7, PINK)
    return canvas.text("pH", 424, 40, 21, INK).text("mL NaOH", 680, 181, 19, INK).png()
