"""A small painter of smooth-edged shapes and text, which writes PNG. Pixels count from the top left."""

import struct
import zlib
from collections import defaultdict
from math import ceil, cos, floor, hypot, pi, sin

from geometry import rgb
from typeface import semibold

SCANS_PER_ROW = 4


class Canvas:
    def __init__(self, width, height, color="#ffffff00"):
        self.width, self.height = width, height
        self.pixels = bytearray(round(c * 255) for c in rgb(color)) * (width * height)

    def shade(self, color_at):
        """Sets every pixel from a function of (u, v) in 0..1."""
        self.pixels = bytearray(
            max(0, min(255, round(channel * 255)))
            for y in range(self.height)
            for x in range(self.width)
            for channel in color_at((x + 0.5) / self.width, (y + 0.5) / self.height)
        )
        return self

    def fill(self, polygons, color):
        """Fills by the even-odd rule."""
        *channels, opacity = rgb(color)
        for (x, y), coverage in self.cover(polygons).items():
            at = 4 * (y * self.width + x)
            over = min(coverage, 1) * opacity
            alpha = over + self.pixels[at + 3] / 255 * (1 - over)
            if over > 0:
                for index, channel in enumerate(channels, at):
                    self.pixels[index] += round((channel * 255 - self.pixels[index]) * over / alpha)
                self.pixels[at + 3] = round(alpha * 255)
        return self

    def cover(self, polygons):
        crossings = defaultdict(list)
        for polygon in polygons:
            for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
                first, last = sorted(ceil(y * SCANS_PER_ROW - 0.5) for y in (y0, y1))
                for scan in range(max(first, 0), min(last, self.height * SCANS_PER_ROW)):
                    x = x0 + (x1 - x0) * ((scan + 0.5) / SCANS_PER_ROW - y0) / (y1 - y0)
                    crossings[scan].append(max(0, min(self.width, x)))
        coverage = defaultdict(float)
        for scan, xs in crossings.items():
            xs.sort()
            for left, right in zip(xs[::2], xs[1::2]):
                for x in range(floor(left), ceil(right)):
                    coverage[x, scan // SCANS_PER_ROW] += (min(right, x + 1) - max(left, x)) / SCANS_PER_ROW
        return coverage

    def rectangle(self, x, y, width, height, color, radius=0):
        centres = ((x + width - radius, y + height - radius), (x + radius, y + height - radius),
                   (x + radius, y + radius), (x + width - radius, y + radius))
        outline = [
            (cx + radius * cos((corner + step / 10) * pi / 2), cy + radius * sin((corner + step / 10) * pi / 2))
            for corner, (cx, cy) in enumerate(centres)
            for step in range(11)
        ]
        return self.fill([outline], color)

    def circle(self, x, y, radius, color):
        return self.rectangle(x - radius, y - radius, 2 * radius, 2 * radius, color, radius)

    def line(self, points, width, color):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            reach = width / 2 / hypot(x1 - x0, y1 - y0)
            dx, dy = (y0 - y1) * reach, (x1 - x0) * reach
            self.fill([[(x0 + dx, y0 + dy), (x1 + dx, y1 + dy), (x1 - dx, y1 - dy), (x0 - dx, y0 - dy)]], color)
            self.circle(x1, y1, width / 2, color)
        return self

    def text(self, text, x, baseline, size, color, face=None):
        """Centres the text on x, in the semibold face unless told another."""
        face = face or semibold()
        x -= sum(map(face.advance, text)) * size / 2
        for letter in text:
            self.fill([[(x + u * size, baseline - v * size) for u, v in contour] for contour in face.outline(letter)], color)
            x += face.advance(letter) * size
        return self

    def png(self):
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        stride = 4 * self.width
        rows = b"".join(b"\0" + self.pixels[at : at + stride] for at in range(0, len(self.pixels), stride))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
