"""Every resource name in the game's sources is one the generator makes."""
import os
import unittest

import common
from resgen import names

GAME_FOLDERS = ["quoveras", "services", "game", "dialogs", "menus", "shell", "platform"]


class GameNamesTest(unittest.TestCase):
    def test_the_game_asks_only_for_generated_resources(self):
        folders = [f for f in GAME_FOLDERS if os.path.isdir(os.path.join(common.SOURCE, f))]
        with open(os.path.join(common.SOURCE, "resources", "optional-names.txt"), encoding="utf-8") as f:
            allowed = {ln.split("#")[0].strip() for ln in f} - {""}
        gaps = names.missing(common.index(), common.SOURCE, folders, allowed)
        self.assertEqual([f"{p}:{line}: {n}" for p, line, n in gaps], [])


if __name__ == "__main__":
    unittest.main()
