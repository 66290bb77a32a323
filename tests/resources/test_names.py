"""Every resource name and text key in the game's sources is one the generator makes."""
import os
import plistlib
import unittest

import common
from resgen import names, text

GAME_FOLDERS = ["quoveras", "services", "game", "dialogs", "screens", "shell", "desktop"]


class GameNamesTest(unittest.TestCase):
    def test_the_game_asks_only_for_generated_resources(self):
        folders = [f for f in GAME_FOLDERS if os.path.isdir(os.path.join(common.SOURCE, f))]
        with open(os.path.join(common.SOURCE, "resources", "optional-names.txt"), encoding="utf-8") as f:
            allowed = {ln.split("#")[0].strip() for ln in f} - {""}
        gaps = names.missing(common.index(), common.SOURCE, folders, allowed)
        self.assertEqual([f"{p}:{line}: {n}" for p, line, n in gaps], [])

    def test_every_language_picture_and_sheet_is_made_for_every_suffix_looked_up(self):
        folders = [f for f in GAME_FOLDERS if os.path.isdir(os.path.join(common.SOURCE, f))]
        suffixes = [s for s in text.PICTURE_SUFFIXES if s != "Zh"]  # "Zh" is only the fallback
        gaps = names.language_gaps(common.index(), common.SOURCE, folders, suffixes, text.SHEET_SUFFIXES)
        self.assertEqual([f"{p}:{line}: {n} lacks {m}" for p, line, n, m in gaps], [])

    def test_every_text_key_the_game_asks_for_has_an_english_text(self):
        folders = [f for f in GAME_FOLDERS if os.path.isdir(os.path.join(common.SOURCE, f))]
        asked = names.text_keys(common.SOURCE, folders)
        self.assertIn("StartNewGame", {key for *_, key in asked})
        tables, gaps = {}, []
        for path, line, table, key in asked:
            if table not in tables:
                with open(common.out(table), "rb") as f:
                    tables[table] = plistlib.load(f)
            if not isinstance(tables[table].get(key, {}).get("En"), str):
                gaps.append(f"{path}:{line}: {table} has no English {key}")
        self.assertEqual(gaps, [])


if __name__ == "__main__":
    unittest.main()
