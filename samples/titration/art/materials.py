"""The materials that several models share. Their meshes bring the colours."""

import pictures
from geometry import quad
from gltf import Material

PLASTIC = Material("Plastic", roughness=0.4)
MATTE = Material("Matte", roughness=0.8)
GLAZED = Material("Glazed", roughness=0.12)
STEEL = Material("Steel", "#e6ebf0", roughness=0.3, metallic=0.85)
GLASS = Material("Glass", "#dceff824", roughness=0.05, is_blended=True, is_double_sided=True)
GLASS_RIM = Material("GlassRim", "#e8f6fca0", roughness=0.08, is_blended=True)
FLAT = Material("Flat", is_unlit=True)
SHADOW = Material("Shadow", "#0a141e", picture=pictures.soft_spot(), is_unlit=True, is_blended=True)


def shadow(width, depth, strength=0.4):
    """A soft patch just above y = 0, for the SHADOW material."""
    return quad(width, depth).turned(x=90).moved(y=0.0012).painted(f"#ffffff{round(strength * 255):02x}")
