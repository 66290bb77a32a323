"""The generator's file formats and its manifest and name-check logic, without a build."""
import contextlib
import os
import plistlib
import struct
import tempfile
import unittest
import zlib

import common  # noqa: F401  (sets the import path)
from PIL import Image
from resgen import ccz, names, sheet
from resgen.manifest import expand


def sample_image(w=7, h=5, min_alpha=0):
    """Colours everywhere, alpha varying (0 included unless min_alpha says otherwise)."""
    img = Image.new("RGBA", (w, h))
    img.putdata([(x * 30 % 256, y * 50 % 256, (x + y) * 20 % 256, max(min_alpha, x * y * 17 % 256))
                 for y in range(h) for x in range(w)])
    return img


class CczTest(unittest.TestCase):
    def test_header_bytes_are_exactly_the_documented_ones(self):
        data = ccz.encode(sample_image(7, 5))
        self.assertEqual(data[:4], b"CCZ!")
        self.assertEqual(data[4:8], b"\x00\x00\x00\x02")  # zlib, version 2, big-endian
        self.assertEqual(data[8:12], b"\x00\x00\x00\x00")
        length = struct.unpack(">I", data[12:16])[0]
        pvr = zlib.decompress(data[16:])
        self.assertEqual(len(pvr), length)
        self.assertEqual(len(pvr), 52 + 7 * 5 * 4)
        self.assertEqual(pvr[:4], b"PVR\x03")
        self.assertEqual(pvr[4:8], b"\x00\x00\x00\x00")  # straight alpha
        self.assertEqual(pvr[8:16], b"rgba\x08\x08\x08\x08")
        height, width, depth, surfaces, faces, mips, meta = struct.unpack("<7I", pvr[24:52])
        self.assertEqual((height, width, depth, surfaces, faces, mips, meta), (5, 7, 1, 1, 1, 1, 0))

    def test_round_trip_keeps_every_pixel_unpremultiplied(self):
        img = sample_image(9, 4)
        back, flags = ccz.decode(ccz.encode(img))
        self.assertEqual(flags, 0)
        self.assertEqual(list(back.getdata()), list(img.getdata()))

    def test_malformed_data_is_refused(self):
        good = ccz.encode(sample_image())
        pvr = zlib.decompress(good[16:])
        cases = {
            "short": good[:10],
            "magic": b"CCZp" + good[4:],
            "compression": good[:4] + b"\x00\x01" + good[6:],
            "length": good[:12] + struct.pack(">I", 3) + good[16:],
            "zlib": good[:20],
            "format": good[:16] + zlib.compress(pvr[:8] + b"\x00" * 8 + pvr[16:]),
            "pixels": good[:12] + struct.pack(">I", len(pvr) - 4) + zlib.compress(pvr[:-4]),
        }
        for name, data in cases.items():
            with self.subTest(name), self.assertRaises(ValueError):
                ccz.decode(data)


class SheetTest(unittest.TestCase):
    def test_packed_frames_read_back_identical_with_their_trim_offsets(self):
        a = Image.new("RGBA", (20, 10))
        a.paste((255, 0, 0, 255), (2, 1, 6, 4))  # ink in the upper left
        b = sample_image(12, 12, min_alpha=1)
        empty = Image.new("RGBA", (5, 5))
        frames = {"x/a.png": a, "x/b.png": b, "x/empty.png": empty}
        texture, info = sheet.pack(frames)
        self.assertEqual(info["x/a.png"]["sourceColorRect"], (2, 1, 4, 3))
        self.assertEqual(info["x/a.png"]["offset"], (-6.0, 2.5))
        with tempfile.TemporaryDirectory() as tmp:
            sheet.save_texture(texture, os.path.join(tmp, "s.pvr.ccz"))
            with open(os.path.join(tmp, "s.plist"), "wb") as f:
                f.write(sheet.plist_bytes(info, "s.pvr.ccz", texture.size))
            with open(os.path.join(tmp, "s.plist"), "rb") as f:
                doc = plistlib.load(f)
            self.assertEqual(doc["metadata"]["format"], 2)
            self.assertEqual(doc["metadata"]["textureFileName"], "s.pvr.ccz")
            self.assertEqual(doc["frames"]["x/a.png"]["sourceSize"], "{20,10}")
            self.assertIs(doc["frames"]["x/a.png"]["rotated"], False)
            _, back = sheet.read_sheet(os.path.join(tmp, "s.plist"))
        self.assertEqual(set(back), set(frames))
        for name, img in frames.items():
            self.assertEqual(list(back[name].getdata()), list(img.getdata()), name)


class ManifestTest(unittest.TestCase):
    def test_loops_unroll_and_keep_value_types(self):
        entries = expand([{"name": "Cat{n}_{m}.png", "for": {"n": [1, 2], "m": ["a"]}, "args": {"colour": "{n}"}}])
        self.assertEqual([e["name"] for e in entries], ["Cat1_a.png", "Cat2_a.png"])
        self.assertEqual([e["args"]["colour"] for e in entries], [1, 2])


@contextlib.contextmanager
def source_tree(files):
    """A temporary repository whose game/ folder holds the given files (name -> text)."""
    with tempfile.TemporaryDirectory() as tmp:
        os.makedirs(os.path.join(tmp, "game"))
        for name, text in files.items():
            with open(os.path.join(tmp, "game", name), "w") as f:
                f.write(text)
        yield tmp


class NamesTest(unittest.TestCase):
    def test_literals_are_checked_against_files_and_frames(self):
        index = {"files": ["Sound/EffectButton.mp3", "EffectButton.mp3"], "frames": {"Game/Cat1.png": []}}
        source = "\n".join([
            'a("EffectButton.mp3");',
            'b("Game/Cat%d.png", 3);',
            'c("Game/Dog%d.png");',
            'd("Missing/file.plist");',
            'e("EncryptConfig/GameAd.plist");',
            'f("not a resource");',
        ])
        with source_tree({"x.cpp": source}) as tmp:
            gaps = names.missing(index, tmp, ["game"], {"EncryptConfig/GameAd.plist"})
        self.assertEqual([(line, name) for _, line, name in gaps], [(3, "Game/Dog%d.png"), (4, "Missing/file.plist")])

    def test_language_names_built_in_code_need_every_suffix(self):
        index = {"files": ["Game/Text_En.plist", "Game/Text_Zh.plist"],
                 "frames": {"Menu/open_En.png": [], "Menu/open_Ru.png": [], "Menu/all_En.png": [], "Menu/all_Ru.png": []}}
        source = 'a("Menu/open"); b("Menu/all"); c(std::string("Game/Text_") + suffix); d("Menu/none");'
        with source_tree({"x.cpp": source}) as tmp:
            gaps = names.language_gaps(index, tmp, ["game"], ["En", "Ru"], ["En", "Zh", "Ru"])
        self.assertEqual([(name, missing) for _, _, name, missing in gaps], [("Game/Text_", ["Ru"])])
        index["frames"].pop("Menu/open_Ru.png")
        with source_tree({"x.cpp": source}) as tmp:
            gaps = names.language_gaps(index, tmp, ["game"], ["En", "Ru"], ["En", "Zh", "Ru"])
        self.assertEqual(sorted(name for _, _, name, _ in gaps), ["Game/Text_", "Menu/open"])

    def test_text_keys_are_found_through_helpers_and_table_constants(self):
        header = 'constexpr const char* kTable = "Text/GameText.plist";\n'
        source = "\n".join([
            '#include "game/x.h"',
            'std::string text(const char* key) {',
            '    return QVLocalizedString::getInstance()->getString(key, kTable)->getCString();',
            '}',
            'std::string around(const char* before, int n, const char* after) {',
            '    return text(before) + std::to_string(n) + text(after);',
            '}',
            'void show(int n) {',
            '    label(around("Before", n, "After") + text(n > 1 ? "Many" : "One"));',
            '    auto* q = QVLocalizedString::getInstance()->getString("Question", "Text/Other.plist");',
            '    auto* d = QVLocalizedString::getInstance()->getString("Plain");',
            '    text(variable);',
            '}',
        ])
        with source_tree({"x.h": header, "x.cpp": source}) as tmp:
            keys = names.text_keys(tmp, ["game"])
        self.assertEqual(sorted((line, table, key) for _, line, table, key in keys), [
            (9, "Text/GameText.plist", "After"), (9, "Text/GameText.plist", "Before"),
            (9, "Text/GameText.plist", "Many"), (9, "Text/GameText.plist", "One"),
            (10, "Text/Other.plist", "Question"), (11, "Text/QVLocalizedText.plist", "Plain")])


if __name__ == "__main__":
    unittest.main()
