"""Walls and furniture as boxes whose light is worked out here, once, and stored in their vertices."""

from collections import defaultdict
from math import ceil, sqrt

from geometry import Mesh, add, dot, grid, rgb, scale, unit

WINDOW = (-3, 1.8, 0.2)
TOWARDS_LAMPS = unit((-0.25, 1, -0.45))
OCCLUSION_STEPS = ((0.04, 0.08), (0.12, 0.1), (0.3, 0.1), (0.6, 0.08))
SHADOW_STEPS = (0.06, 0.13, 0.22, 0.33, 0.46, 0.62, 0.8)


def distance(point, box):
    (x0, y0, z0), (x1, y1, z1) = box
    x, y, z = point
    dx, dy, dz = max(x0 - x, x - x1, 0), max(y0 - y, y - y1, 0), max(z0 - z, z - z1, 0)
    return sqrt(dx * dx + dy * dy + dz * dz)


class Interior:
    def __init__(self, low, high):
        self.low, self.high = low, high
        self.solids = []
        self.faces = []

    def box(self, xs, ys, zs, material, color="#ffffff", is_solid=True, repeat=1.0, cell=0.14):
        """Only solid boxes keep light away. `repeat` is the size of the material's picture in metres."""
        low, high = zip(sorted(xs), sorted(ys), sorted(zs))
        if is_solid:
            self.solids.append((low, high))
        for axis in range(3):
            for sign, level in ((-1, low[axis]), (1, high[axis])):
                if self.low[axis] < level + sign * 0.001 < self.high[axis]:
                    self.faces.append((material, rgb(color), face(low, high, axis, sign, level, repeat, cell)))

    def lining(self, axis, sign, material, color="#ffffff", repeat=1.0, cell=0.14):
        """The wall, floor or ceiling that faces along `sign` of `axis`."""
        level = self.low[axis] if sign > 0 else self.high[axis]
        self.faces.append((material, rgb(color), face(self.low, self.high, axis, sign, level, repeat, cell)))

    def light(self, point, normal):
        near = [box for box in self.solids if distance(point, box) < 0.8]

        def to_solids(probe):
            return min((distance(probe, box) for box in near), default=1)

        def to_walls(probe):
            return min(min(p - low, high - p) for p, low, high in zip(probe, self.low, self.high))

        openness = 1
        for reach, weight in OCCLUSION_STEPS:
            probe = add(point, scale(normal, reach))
            openness -= weight * max(0, 1 - min(to_solids(probe), max(0, to_walls(probe))) / reach)

        start = add(point, scale(normal, 0.05))
        lamps = min(min(1, 3.5 * to_solids(add(start, scale(TOWARDS_LAMPS, step))) / step) for step in SHADOW_STEPS)
        to_window = add(WINDOW, scale(point, -1))
        daylight = max(0, 0.25 + 0.75 * dot(normal, unit(to_window))) / (1 + 0.07 * dot(to_window, to_window))
        white = (0.83 + 0.02 * normal[1]) * openness**0.8 + 0.15 * lamps * max(0, 0.55 + 0.45 * dot(normal, TOWARDS_LAMPS))
        return (white + 0.13 * daylight - 0.01, white + 0.12 * daylight + 0.008, white + 0.09 * daylight + 0.025)

    def baked(self):
        parts = defaultdict(Mesh)
        for material, color, mesh in self.faces:
            mesh.vertices = [
                (point, normal, uv, (*(min(1, c * light) for c, light in zip(color, self.light(point, normal))), 1))
                for point, normal, uv, _ in mesh.vertices
            ]
            parts[material] += mesh
        return parts


def face(low, high, axis, sign, level, repeat, cell):
    across, up = ((2, 1), (0, 2), (0, 1))[axis]
    normal = tuple(sign * (index == axis) for index in range(3))

    def stops(index):
        count = ceil((high[index] - low[index]) / cell)
        return [low[index] + (high[index] - low[index]) * step / count for step in range(count + 1)]

    def vertex(a, b):
        point = [0, 0, 0]
        point[axis], point[across], point[up] = level, a, b
        return (tuple(point), normal, (a / repeat, -b / repeat))

    return grid([[vertex(a, b) for a in stops(across)] for b in stops(up)])
