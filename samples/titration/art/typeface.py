"""Letter outlines from a TrueType font of the system, for the print on labels and posters."""

import struct
from functools import cache
from pathlib import Path

from geometry import mix

FONT_FOLDER = Path("/usr/share/fonts/truetype/open-sans")
REGULAR = FONT_FOLDER / "OpenSans-Regular.ttf"
SEMIBOLD = FONT_FOLDER / "OpenSans-Semibold.ttf"
CONDENSED_BOLD = FONT_FOLDER / "OpenSans-CondBold.ttf"


class Typeface:
    """Reads simple glyphs, which is all that unaccented letters and digits need."""

    def __init__(self, path):
        self.data = path.read_bytes()
        entries = (self.read("4sIII", 12 + 16 * index) for index in range(self.read("H", 4)[0]))
        self.tables = {tag.decode(): offset for tag, _, offset, _ in entries}
        self.units = self.read("H", self.tables["head"] + 18)[0]

    def read(self, layout, offset):
        return struct.unpack_from(">" + layout, self.data, offset)

    def glyph_of(self, letter):
        cmap = self.tables["cmap"]
        subtables = (cmap + self.read("I", cmap + 8 + 8 * index)[0] for index in range(self.read("H", cmap + 2)[0]))
        table = next(offset for offset in subtables if self.read("H", offset)[0] == 4)
        stride = self.read("H", table + 6)[0]
        segment = next(at for at in range(table + 14, table + 14 + stride, 2) if self.read("H", at)[0] >= ord(letter))
        start, delta, jump = (self.read("H", segment + 2 + stride * column)[0] for column in (1, 2, 3))
        code = self.read("H", segment + 2 + 3 * stride + jump + 2 * (ord(letter) - start))[0] if jump else ord(letter)
        return (code + delta) % 65536

    def advance(self, letter):
        last = self.read("H", self.tables["hhea"] + 34)[0] - 1
        return self.read("H", self.tables["hmtx"] + 4 * min(self.glyph_of(letter), last))[0] / self.units

    @cache
    def outline(self, letter):
        """Closed polygons, in font sizes, with y up from the baseline."""
        glyph = self.glyph_of(letter)
        if self.read("h", self.tables["head"] + 50)[0]:
            start, end = self.read("II", self.tables["loca"] + 4 * glyph)
        else:
            start, end = (2 * half for half in self.read("HH", self.tables["loca"] + 2 * glyph))
        if start == end:
            return []
        at = self.tables["glyf"] + start
        contours = self.read("h", at)[0]
        if contours < 0:
            raise ValueError(f"'{letter}' is a composite glyph")
        ends = self.read(f"{contours}H", at + 10)
        at += 10 + 2 * contours
        flags, at = self.read_flags(at + 2 + self.read("H", at)[0], ends[-1] + 1)
        xs, at = self.read_coordinates(at, flags, is_short=2, is_same=16)
        ys, at = self.read_coordinates(at, flags, is_short=4, is_same=32)
        points = [((x, y), flag & 1) for x, y, flag in zip(xs, ys, flags)]
        return [flattened(points[first + 1 : last + 1]) for first, last in zip((-1, *ends), ends)]

    def read_flags(self, at, count):
        flags = []
        while len(flags) < count:
            is_repeated = self.data[at] & 8
            flags += [self.data[at]] * (1 + self.data[at + 1] if is_repeated else 1)
            at += 2 if is_repeated else 1
        return flags, at

    def read_coordinates(self, at, flags, is_short, is_same):
        values, value = [], 0
        for flag in flags:
            if flag & is_short:
                value += self.data[at] if flag & is_same else -self.data[at]
                at += 1
            elif not flag & is_same:
                value += self.read("h", at)[0]
                at += 2
            values.append(value / self.units)
        return values, at


def flattened(contour):
    polygon = []
    for index, (point, is_on_curve) in enumerate(contour):
        if is_on_curve:
            polygon.append(point)
            continue
        neighbours = (contour[index - 1], contour[(index + 1) % len(contour)])
        start, end = (other if is_on else mix(point, other, 0.5) for other, is_on in neighbours)
        polygon += [mix(mix(start, point, t), mix(point, end, t), t) for t in (0, 0.33, 0.67, 1)]
    return polygon


@cache
def semibold():
    return Typeface(SEMIBOLD)


@cache
def condensed_bold():
    """For print on narrow glass, where a line's width bounds how large it may be."""
    return Typeface(CONDENSED_BOLD)
