"""Sound effects, synthesized. The player asks for some of them by name, such as "PickUp" and "Cancel"."""

import io
import random
import struct
import wave
from math import exp, pi, sin

from gltf import Node, component, glb

RATE = 22050
REFUSALS = ("Cancel", "CannotAddMore", "CannotPickupContent", "CannotTransferContent", "ContainerFull", "NothingToPickupOrDrop")


def tone(pitch, decay, volume, start=0.0, glide=0.0):
    """A struck note as (start, samples). `glide` raises its pitch by that share each second."""
    times = (index / RATE for index in range(int(RATE * 6 / decay)))
    return start, [volume * min(1, t * 400) * exp(-decay * t) * sin(2 * pi * pitch * t * (1 + glide * t)) for t in times]


def clink(pitch, volume):
    return [tone(pitch * ratio, 22 * ratio, volume / ratio) for ratio in (1, 1.51, 2.32)]


def bubbles(count, length, low, high):
    chance = random.Random(count)
    return [tone(chance.uniform(low, high), 45, chance.uniform(0.05, 0.14), length * i / count, glide=7) for i in range(count)]


def melody(*pitches, gap=0.1):
    return [tone(pitch * overtone, 6 * overtone, 0.2 / overtone**2, index * gap) for index, pitch in enumerate(pitches) for overtone in (1, 2)]


def wav(notes):
    samples = [0.0] * max(int(start * RATE) + len(note) for start, note in notes)
    for start, note in notes:
        for index, sample in enumerate(note, int(start * RATE)):
            samples[index] += sample
    file = io.BytesIO()
    with wave.open(file, "wb") as writer:
        writer.setparams((1, 2, RATE, 0, "NONE", ""))
        writer.writeframes(struct.pack(f"<{len(samples)}h", *(int(32767 * max(-1, min(1, s))) for s in samples)))
    return file.getvalue()


def files():
    effects = {
        "Click": [tone(1300, 120, 0.25)],
        "PickUp": clink(2300, 0.12),
        "Drop": clink(1700, 0.15) + [tone(170, 50, 0.3)],
        "Trash": [tone(120, 22, 0.45), tone(210, 35, 0.25, 0.09)],
        "Drip": [tone(820, 38, 0.35, glide=9)],
        "Pour": bubbles(34, 0.8, 380, 900),
        "Refuse": [tone(233, 20, 0.2), tone(196, 16, 0.2, 0.11)],
        "TaskDone": melody(784, 1047),
        "Fanfare": melody(523, 659, 784, 1047, 1319, gap=0.12),
    }
    sources = {name: name for name in effects} | {name: "Refuse" for name in REFUSALS}
    root = Node("SoundEffects", children=[
        Node(name, components=[component("AudioSource", Clip=f"{effect}.wav", PlayOnAwake=False)]) for name, effect in sources.items()
    ])
    return {f"{name}.wav": wav(notes) for name, notes in effects.items()} | {"SoundEffects.glb": glb(root)}
