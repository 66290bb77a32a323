"""Where the tests find the sources, the generator and the generated resources."""
import json
import os
import sys

SOURCE = os.environ.get("KELVOR_SOURCE_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
OUT = os.environ.get("KELVOR_RESOURCES_DIR") or os.path.join(SOURCE, "build", "Resources")
WORK = os.environ.get("KELVOR_RESGEN_WORK") or os.path.join(SOURCE, "build", "resgen")

# The languages of the play screen's text sheets, and the entries of the text tables.
SHEET_LANGUAGES = ["En", "Zh", "Ru", "Vi", "Th", "Pt", "Id"]
TABLE_ENTRIES = ["En", "Zh", "Zht", "Ru", "Vi", "Pt", "De"]


def out(rel: str) -> str:
    return os.path.join(OUT, rel)


def index() -> dict:
    with open(os.path.join(WORK, "index.json"), encoding="utf-8") as f:
        return json.load(f)


def manifest():
    from resgen.manifest import Manifest
    return Manifest(os.path.join(SOURCE, "resources"))
