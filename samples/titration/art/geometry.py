"""Meshes in the player's space: x right, y up, z forward, in metres."""

from math import cos, hypot, pi, radians, sin, sqrt


def add(a, b):
    return tuple(p + q for p, q in zip(a, b))


def subtract(a, b):
    return tuple(p - q for p, q in zip(a, b))


def scale(a, factor):
    return tuple(p * factor for p in a)


def mix(a, b, share):
    return tuple(p + (q - p) * share for p, q in zip(a, b))


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    return scale(a, 1 / (sqrt(dot(a, a)) or 1))


def rotate(point, euler):
    """Turns about z, then x, then y, as the player does."""
    x, y, z = point
    pitch, yaw, roll = map(radians, euler)
    x, y = x * cos(roll) - y * sin(roll), x * sin(roll) + y * cos(roll)
    y, z = y * cos(pitch) - z * sin(pitch), y * sin(pitch) + z * cos(pitch)
    z, x = z * cos(yaw) - x * sin(yaw), z * sin(yaw) + x * cos(yaw)
    return (x, y, z)


def rgb(text):
    """Red, green, blue and alpha from "#rrggbb" or "#rrggbbaa"."""
    return tuple(byte / 255 for byte in bytes.fromhex((text[1:] + "ff")[:8]))


class Mesh:
    """Triangles over (position, normal, uv, colour) vertices. The normals decide which side is the front."""

    def __init__(self, vertices=(), triangles=()):
        self.vertices = list(vertices)
        self.triangles = list(triangles)

    def __iadd__(self, other):
        first = len(self.vertices)
        self.vertices += other.vertices
        self.triangles += [(a + first, b + first, c + first) for a, b, c in other.triangles]
        return self

    def __add__(self, other):
        return Mesh(self.vertices, self.triangles).__iadd__(other)

    def mapped(self, position, normal):
        return Mesh([(position(p), normal(n), uv, color) for p, n, uv, color in self.vertices], self.triangles)

    def moved(self, x=0, y=0, z=0):
        return self.mapped(lambda p: add(p, (x, y, z)), lambda n: n)

    def turned(self, x=0, y=0, z=0):
        return self.mapped(lambda p: rotate(p, (x, y, z)), lambda n: rotate(n, (x, y, z)))

    def stretched(self, x, y, z):
        return self.mapped(lambda p: (p[0] * x, p[1] * y, p[2] * z), lambda n: unit((n[0] / x, n[1] / y, n[2] / z)))

    def painted(self, text):
        color = rgb(text)
        return Mesh([(p, n, uv, color) for p, n, uv, _ in self.vertices], self.triangles)


def joined(meshes):
    whole = Mesh()
    for mesh in meshes:
        whole += mesh
    return whole


def grid(rows):
    """The surface through rows of (position, normal, uv)."""
    width = len(rows[0])
    mesh = Mesh((*vertex, (1, 1, 1, 1)) for row in rows for vertex in row)
    for row in range(len(rows) - 1):
        for corner in range(row * width, (row + 1) * width - 1):
            mesh.triangles += [(corner, corner + 1, corner + width), (corner + 1, corner + width + 1, corner + width)]
    return mesh


def quad(width, height):
    """Faces -z, as a picture on the front wall does."""
    return grid([[(((u - 0.5) * width, (0.5 - v) * height, 0), (0, 0, -1), (u, v)) for u in (0, 1)] for v in (0, 1)])


def rounded(points, steps=4):
    """Rounds each corner of a profile that is given as (radius, height, reach of the rounding)."""
    result = []
    for index, point in enumerate(points):
        corner = point[:2]
        if len(point) == 2:
            result.append(corner)
            continue
        start, end = (
            mix(corner, neighbour[:2], min(0.49, point[2] / hypot(*subtract(neighbour[:2], corner))))
            for neighbour in (points[index - 1], points[index + 1])
        )
        result += [mix(mix(start, corner, i / steps), mix(corner, end, i / steps), i / steps) for i in range(steps + 1)]
    return result


def lathe(profile, sides=28, arc=(0, 360)):
    """Spins a profile, listed from the bottom up its outside, about y. The angle 0 faces -z."""
    points = rounded(profile, 4 if sides > 16 else 2)
    rows = []
    for index, (radius, height) in enumerate(points):
        along = subtract(points[min(index + 1, len(points) - 1)], points[max(index - 1, 0)])
        row = []
        for side in range(sides + 1):
            angle = radians(arc[0] + (arc[1] - arc[0]) * side / sides)
            x, z = sin(angle), -cos(angle)
            normal = unit((x * along[1], -along[0], z * along[1]))
            row.append(((x * radius, height, z * radius), normal, (side / sides, 1 - index / (len(points) - 1))))
        rows.append(row)
    return grid(rows)


def cylinder(radius, bottom, top, sides=20):
    bevel = min(radius, top - bottom) * 0.15
    return lathe([(0, bottom), (radius, bottom, bevel), (radius, top, bevel), (0, top)], sides)


def sphere(radius, sides=16):
    rings = sides * 2 // 3
    return lathe([(radius * sin(pi * i / rings), -radius * cos(pi * i / rings)) for i in range(rings + 1)], sides)


def block(width, height, depth, bevel=0.004):
    """A box about the origin with rounded edges."""
    half = (width / 2, height / 2, depth / 2)
    bevel = min(bevel, *scale(half, 0.98))
    mesh = Mesh()
    for axis in range(3):
        first, second = (axis + 1) % 3, (axis + 2) % 3

        def vertex(sign, a, b):
            point = [0, 0, 0]
            point[axis], point[first], point[second] = sign * half[axis], a, b
            core = tuple(max(bevel - limit, min(limit - bevel, p)) for p, limit in zip(point, half))
            normal = unit(subtract(point, core))
            return (add(core, scale(normal, bevel)), normal, (0, 0))

        def stops(limit):
            return (-limit, bevel - limit, limit - bevel, limit)

        for sign in (-1, 1):
            mesh += grid([[vertex(sign, a, b) for a in stops(half[first])] for b in stops(half[second])])
    return mesh


def tube(path, radii, sides=10, smoothing=2):
    """A hose with round ends along a path, whose corners are cut `smoothing` times."""
    radii = radii if isinstance(radii, (list, tuple)) else [radii] * len(path)
    knots = [(*point, radius) for point, radius in zip(path, radii)]
    for _ in range(smoothing):
        inner = [mix(a, b, share) for a, b in zip(knots, knots[1:]) for share in (0.25, 0.75)]
        knots = [knots[0], *inner, knots[-1]]

    rows = []
    across = (0.13, 0.99, 0.05)
    for index, knot in enumerate(knots):
        heading = unit(subtract(knots[min(index + 1, len(knots) - 1)][:3], knots[max(index - 1, 0)][:3]))
        across = unit(subtract(across, scale(heading, dot(across, heading))))
        sideways = cross(heading, across)
        for slope in {0: (-90, -60, -30, 0), len(knots) - 1: (0, 30, 60, 90)}.get(index, (0,)):
            row = []
            for side in range(sides + 1):
                outward = add(scale(across, cos(2 * pi * side / sides)), scale(sideways, sin(2 * pi * side / sides)))
                normal = add(scale(outward, cos(radians(slope))), scale(heading, sin(radians(slope))))
                row.append((add(knot[:3], scale(normal, knot[3])), normal, (0, 0)))
            rows.append(row)
    return grid(rows)
