#!/usr/bin/env python3
"""Builds the sample lab into a folder that the player can open.

    build.py art TARGET SOURCES     draws the pictures into TARGET, and one folder for each bundle into SOURCES
    build.py documents TARGET       joins the engine document, and copies the settings, the quizzes and the translations
"""

import json
import shutil
import sys
from pathlib import Path
from xml.etree import ElementInclude, ElementTree

HERE = Path(__file__).resolve().parent
ENGINE_DOCUMENT = "Engine_Titration.xml"

sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE / "art"))


def write(path, content):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(content)


def build_art(target, sources):
    import glassware, gltf, hands, interface, neutralization, pictures, room, sounds

    bundles = {
        "Lab": {"Lab.glb": room.scene(), "index.json": json.dumps({"scenes": ["Lab.glb"]}).encode()},
        "Glassware": {"Glassware.glb": gltf.glb(glassware.templates())},
        "Hands": {"Hands.glb": hands.hands()},
        "Tablet": {"Tablet.glb": hands.tablet()},
        "Neutralization": {"Neutralization.glb": neutralization.film()},
        "Interface": interface.files(),
        "SoundEffects": sounds.files(),
        **interface.language_fonts(),
    }
    shutil.rmtree(sources, ignore_errors=True)
    for bundle, files in bundles.items():
        for name, content in files.items():
            write(sources / bundle / name, content)
    write(target / "Pictures" / "titration.png", pictures.titration_figure())


def build_documents(target):
    document = ElementTree.parse(HERE / ENGINE_DOCUMENT)
    ElementInclude.include(document.getroot(), base_url=str(HERE / ENGINE_DOCUMENT))
    # The player takes a page's HTML from an attribute, where nobody would want to edit it.
    for page in document.iter("GUIMarkdown"):
        page.set("Text", "".join(line.strip() for line in page.text.splitlines()))
        page.text = None
    ElementTree.indent(document)
    write(target / ENGINE_DOCUMENT, ElementTree.tostring(document.getroot(), "utf-8", xml_declaration=True))
    shutil.copy(HERE / "Settings.xml", target)
    for folder in ("Localizations", "QuizBlocks", "Templates"):
        shutil.copytree(HERE / folder, target / folder, dirs_exist_ok=True)


if __name__ == "__main__":
    steps = {("art", 4): build_art, ("documents", 3): build_documents}
    step = steps.get((sys.argv[1] if sys.argv[1:] else "", len(sys.argv)))
    if not step:
        sys.exit(__doc__)
    step(*map(Path, sys.argv[2:]))
