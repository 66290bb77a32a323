"""The generated resources: everything the manifest lists exists, loads and is complete."""
import os
import plistlib
import tempfile
import unittest

import common
import numpy as np
from common import OUT, SHEET_LANGUAGES, TABLE_ENTRIES, out
from PIL import Image, ImageFont
from resgen import animview, audio, builders, recipes, sheet, text

DIGITS = [str(d) for d in range(10)]

# What the play screen asks for, by the names its code uses (sheet -> frames; plain files).
PLAY_SHEETS = {
    "768x1280/Game/GameLayer/Game.plist":
        [f"Game/Cat{n}.png" for n in range(1, 6)] + [f"Game/CatOn{n}.png" for n in range(1, 6)]
        + ["Game/SelectedFrame.png", "Game/forbid.png", "Game/TopNumberBG.png", "Game/ScoreBG.png",
           "Game/goldButton.png", "Game/giftBox.png", "Game/giftBox2.png", "Game/giftBox3.png", "Game/giftBox4.png",
           "Game/giftBoxPoint.png", "Game/mysteryBox.png", "Game/mysteryBoxLock.png", "Game/progress.png"],
    "768x1280/Game/ScoreNumber.plist": [f"ScoreNumber/{d}.png" for d in DIGITS]
        + [f"ScoreNumber/highS{d}.png" for d in DIGITS],
    "768x1280/MainMenu/CommonResource.plist": [f"CommonResource/number/goldNum{d}.png" for d in DIGITS]
        + ["CommonResource/goldAdd.png", "CommonResource/hands.png", "CommonResource/whiteCircle.png"],
    "768x1280/MainMenu/Store/PriceNumber.plist": [f"PriceNumber/p{d}.png" for d in DIGITS + [","]],
    "768x1280/Game/BottomLayer/BottomLayer.plist":
        ["BottomLayer/pause.png", "BottomLayer/arrow.png", "BottomLayer/lock.png", "BottomLayer/propNormalBg.png",
         "BottomLayer/propLockBg.png"]
        + [f"BottomLayer/{p}{big}.png" for p in ("magicFish", "shuffle", "rocket", "bomb") for big in ("", "Big")]
        + [f"BottomLayer/number/prop{d}.png" for d in DIGITS],
}
PLAY_LANGUAGE_SHEETS = {
    "768x1280/Game/GameLayer/GameText_{}.plist":
        [f"GameText/{n}.png" for n in ("Good", "Cool", "Excellent", "Fantastic", "HighScore", "Stage", "Target",
                                      "StageClear", "unlocked", "GameOver")],
    "768x1280/Game/BottomLayer/BottomText_{}.plist":
        [f"BottomText/{n}.png" for n in ("selectedCat", "shuffleText", "rocketsText", "bombsText", "replaceCat")],
}
PLAY_FILES = (["768x1280/Game/GameBG.webp", "768x1536/Game/GameBG.webp", "768x1280/Game/MagicFishLayerBG.pvr.ccz",
               "768x1280/Game/BottomLayer/BottomLayerBG.pvr.ccz", "768x1536/Game/BottomLayer/BottomLayerBG.pvr.ccz",
               "768x1280/Game/BottomLayer/BottomLayerTopBG.pvr.ccz", "768x1280/Game/Replace.png",
               "Text/GameText.plist", "Text/QVLocalizedText.plist", "EncryptConfig/PropConfig.plist",
               "Font/FontTable.plist", "Sound/GameBG.mp3"]
              + [f"768x1280/Game/Explode{n}.pvr.ccz" for n in range(1, 6)]
              + [f"Sound/EliminateEffect{k}.mp3" for k in range(1, 15)]
              + [f"Sound/{n}.mp3" for n in ("EffectButton", "EffectFall", "EffectSelectStar", "EffectLevelCleared",
                                            "EffectGood", "EffectGameOver", "EffectReplace", "EffectError", "coins",
                                            "spinBonus", "openGiftBox", "propUnlock", "propShuffle", "propRockets",
                                            "propBombs", "propIncrease", "mysteryBoxDown", "mysteryBoxRewards",
                                            "gameSuccess", "cupShow")])
# Animations by the names the game loads them and the animations or movements it plays.
SKELETONS = {"GoldRotation": ["idle"], "NewBestCup": ["active"], "WinFlower": ["active"],
             "BonusLight": ["BonusLight"]}
ARMATURES = {"MysteryBox": ["Waiting", "Open", "Opened"], "Bombs": ["Bombs"], "Rockets": ["Rockets"],
             "PropSelected": ["PropSelected"], "PropIncrease": ["PropIncrease"], "RotateStar": ["RotateStar"]}
LOOPED_MOVEMENTS = {"Waiting", "PropSelected", "RotateStar"}
PLAY_TEXT_KEYS = ["CatPoints1", "CatPoints2", "CatPoints3", "BonusScore1", "BonusScore2", "RemainCats1",
                  "RemainCats2", "RemainCats3", "StageStart1", "StageStart2", "TargetScore1", "TargetScore2"]

# Texts that stand side by side on like buttons (or take turns in one place), by frame name without
# its language: each set is one size group. The other texts are measured alone.
SIDE_BY_SIDE = {
    "settings": ["SettingLayer/oneClick", "SettingLayer/doubleClick", "SettingLayer/language",
                 "SettingLayer/support", "SettingLayer/rateUs"],
    "main menu": ["MainMenu/NewGame", "MainMenu/Continue", "MainMenu/ContinueDisable", "MainMenu/myRecord",
                  "MainMenu/myRecord_gray"],
    "yes or no": ["QVAlertLayer/yes", "QVAlertLayer/no"],
    "spin bar": ["LuckySpinLayer/freeSpin", "LuckySpinLayer/upperLimit", "LuckySpinLayer/nextFree"],
    "stage clear": ["GameSuccessLayer/next", "GameSuccessLayer/target"],
    "play on": ["AlertLayer/continue", "AlertLayer/goldContinue", "AlertLayer/videoFree"],
    "store row": ["StoreText/freeCoin", "StoreText/watch"],
    "prop to buy": ["BuyToolsLayer/magicFish", "BuyToolsLayer/shuffle", "BuyToolsLayer/rockets",
                    "BuyToolsLayer/bombs"],
}
# A text of a set that one language draws at its own size, outside the set's group: English's row label
# would shrink to its button's word, which cannot grow on a button that cannot widen.
OWN_SIZE = {("store row", "en"): "StoreText/freeCoin"}
ALONE = ["VideoGiftLayer/watchVideo", "VideoGiftLayer/pickGiftBox", "AlertLayer/tryAgain",
         "HistoryRecordLayer/continue", "HistoryRecordLayer/challenge", "HistoryRecordLayer/ok",
         "LuckySpinLayer/dailySpine", "LuckySpinLayer/getFree", "newUserLayer/welcome"]
# Words too long for their button get shorter words, never letters below this share of the English size.
SMALLEST_SHARE = 0.75


def load_plist(rel):
    with open(out(rel), "rb") as f:
        return plistlib.load(f)


class ManifestOutputsTest(unittest.TestCase):
    def test_every_output_of_the_manifest_exists(self):
        tasks = common.manifest().tasks()
        missing = [o for t in tasks for o in t.outputs if not os.path.lexists(out(o))]
        self.assertEqual(missing, [])

    def test_every_sheet_loads_with_the_frames_and_sizes_of_the_manifest(self):
        recipes.load(os.path.join(common.SOURCE, "resources", "recipes"))
        for task in common.manifest().tasks():
            if task.kind != "sheet":
                continue
            with self.subTest(task.id):
                _, frames = sheet.read_sheet(out(task.entry["plist"]))
                self.assertEqual(sorted(frames), sorted(f["name"] for f in task.entry["frames"]))
                for f in task.entry["frames"]:
                    img = frames[f["name"]]
                    w, h = f["size"]
                    self.assertEqual(img.height, h, f["name"])
                    self.assertLessEqual(img.width, w, f["name"])
                    if not getattr(recipes.get(f["recipe"]), "free_width", False):
                        self.assertEqual(img.width, w, f["name"])
                    self.assertIsNotNone(img.getchannel("A").getbbox(), f"{f['name']} is empty")

    def test_every_plain_picture_decodes_at_its_manifest_size(self):
        for task in common.manifest().tasks():
            if task.kind == "image":
                with self.subTest(task.id):
                    self.assertEqual(list(sheet.load_texture(out(task.id)).size), task.entry["size"])


class PlayScreenTest(unittest.TestCase):
    def test_the_play_screen_finds_every_sheet_frame_and_file_it_names(self):
        sheets = dict(PLAY_SHEETS)
        for pattern, frames in PLAY_LANGUAGE_SHEETS.items():
            sheets.update({pattern.format(lang): frames for lang in SHEET_LANGUAGES})
        for plist, names in sheets.items():
            with self.subTest(plist):
                _, frames = sheet.read_sheet(out(plist))
                self.assertEqual(sorted(set(names) - set(frames)), [])
        self.assertEqual([f for f in PLAY_FILES if not os.path.exists(out(f))], [])

    def test_language_sheets_carry_the_same_frames_in_every_language(self):
        for pattern in PLAY_LANGUAGE_SHEETS:
            names = {lang: sorted(sheet.read_sheet(out(pattern.format(lang)))[1]) for lang in SHEET_LANGUAGES}
            for lang in SHEET_LANGUAGES:
                self.assertEqual(names[lang], names["En"], f"{pattern} {lang}")



class WindowPictureTest(unittest.TestCase):
    def test_full_window_pictures_cover_the_tallest_design_height_of_their_family(self):
        # Shown at 1.6 times their size: one pixel per design unit. The design height reaches 873 on
        # classes 6 and 7 and 1040 on class 8, which falls back to the 768x1280 picture when its own
        # folder has none.
        tasks = [t for t in common.manifest().tasks() if t.kind == "image" and t.entry.get("window") == "full"]
        self.assertGreaterEqual(len(tasks), 3)
        paths = {t.id for t in tasks}
        for task in tasks:
            folder, rest = task.id.split("/", 1)
            tallest = 873 if folder == "768x1280" and f"768x1536/{rest}" in paths else 1040
            with self.subTest(task.id):
                self.assertGreaterEqual(sheet.load_texture(out(task.id)).size[1], tallest)


class TextFitTest(unittest.TestCase):
    """Text pictures fit the part of the button or plate the game draws them on: a frame's "fits"
    gives the plate, the point its anchor lands on (by locale, "*" for the others) and the room
    its ink must keep to, in the plate's pixels from the bottom-left as the game places them."""

    def test_text_pictures_fit_inside_the_plate_they_are_drawn_on(self):
        tasks = [t for t in common.manifest().tasks() if t.kind == "sheet"]
        sheet_of = {f["name"]: t.entry["plist"] for t in tasks for f in t.entry["frames"]}
        loaded = {}

        def frame(name):
            plist = sheet_of[name]
            if plist not in loaded:
                loaded[plist] = sheet.read_sheet(out(plist))[1]
            return loaded[plist][name]

        checked = 0
        for task in tasks:
            for f in task.entry["frames"]:
                fits = f.get("fits")
                if not fits:
                    continue
                with self.subTest(f["name"]):
                    plate, text_img = frame(fits["on"]), frame(f["name"])
                    at = fits["at"]
                    if isinstance(at, dict):
                        at = at.get(f["args"].get("locale"), at["*"])
                    self.assertTrue(fits_in(text_img, at, fits.get("anchor", (0.5, 0.5)), plate, fits["room"]),
                                    f"{f['name']} leaves {fits['room']} of {fits['on']}")
                    checked += 1
        self.assertGreater(checked, 0)

    def test_words_of_a_size_group_share_the_letter_size_the_longest_allows(self):
        m = common.manifest()
        builders.init_worker(os.path.join(common.SOURCE, "resources", "recipes"), m.image_faces())

        def frame(words, group):
            args = {"text": words, "locale": "en", "style": {"fill": ["#7a4a1e"], "max_size": 0.8, "pad": 1}}
            if group:
                args["size_group"] = group
            return {"name": f"{words} {group}.png", "recipe": "words", "size": [240, 52], "args": args}

        frames = [frame("NEXT STAGE TO PLAY", "rows"), frame("NEXT", "rows"), frame("NEXT", None)]
        with tempfile.TemporaryDirectory() as root:
            builders.build_sheet({"plist": "t.plist", "texture": "t.pvr.ccz", "frames": frames}, root)
            pictures = sheet.read_sheet(os.path.join(root, "t.plist"))[1]
        long, short, alone = (ink_box(pictures[f["name"]]) for f in frames)
        self.assertAlmostEqual(long[3] - long[1], short[3] - short[1], delta=1)  # a pixel of rounding
        self.assertGreater(alone[3] - alone[1], 1.5 * (short[3] - short[1]))

    def test_texts_side_by_side_are_one_size_group(self):
        _, groups = letter_sizes()
        for (key, locale), group_of in sorted(groups.items()):
            if key not in SIDE_BY_SIDE:
                continue
            with self.subTest(key, locale=locale):
                own = OWN_SIZE.get((key, locale))
                shared = {group for name, group in group_of.items() if name != own}
                self.assertEqual(len(shared), 1, group_of)
                self.assertIsNotNone(next(iter(shared)))
                self.assertIsNone(group_of.get(own))

    def test_no_language_draws_its_words_far_smaller_than_english(self):
        sizes, _ = letter_sizes()
        for (key, locale), size in sorted(sizes.items()):
            with self.subTest(key, locale=locale):
                self.assertGreaterEqual(size, SMALLEST_SHARE * sizes[(key, "en")])


def base_name(frame_name):
    """A frame's name without its language and extension: the same text in every language."""
    stem = frame_name[:-len(".png")]
    for suffix in text.PICTURE_SUFFIXES:
        if stem.endswith("_" + suffix):
            return stem[:-len(suffix) - 1]
    return stem


def letter_sizes():
    """(set or lone text, locale) -> the letter size its pictures are drawn at, and -> each of its texts'
    size group."""
    m = common.manifest()
    builders.init_worker(os.path.join(common.SOURCE, "resources", "recipes"), m.image_faces())
    set_of = {name: key for key, names in SIDE_BY_SIDE.items() for name in names}
    set_of.update({name: name for name in ALONE})
    sizes, groups = {}, {}
    for task in m.tasks():
        if task.kind != "sheet":
            continue
        caps = builders.group_letter_sizes(task.entry["frames"])
        for f in task.entry["frames"]:
            key = set_of.get(base_name(f["name"]))
            if not key:
                continue
            args = {k: v for k, v in f["args"].items() if k != "size_group"}
            size = recipes.get(f["recipe"]).letter_size(*f["size"], **args)
            size = min(size, caps.get(builders._group_key(f), size))
            at = (key, args["locale"])
            sizes[at] = min(sizes.get(at, size), size)
            groups.setdefault(at, {})[base_name(f["name"])] = f["args"].get("size_group")
    return sizes, groups


def ink_box(img):
    return img.getchannel("A").point(lambda v: 255 if v > 24 else 0).getbbox()


def fits_in(text_img, at, anchor, plate, room):
    """Whether the ink of text_img, its anchor at `at`, lies in `room`, and `room` on the plate's face."""
    w, h = text_img.size
    x0, y0, x1, y1 = ink_box(text_img)
    left, bottom = at[0] - anchor[0] * w, at[1] - anchor[1] * h
    ink = (left + x0, bottom + h - y1, left + x1, bottom + h - y0)
    inside = room[0] <= ink[0] and room[1] <= ink[1] and ink[2] <= room[2] and ink[3] <= room[3]
    a = plate.getchannel("A")
    pw, ph = plate.size
    cx, cy = (room[0] + room[2]) / 2, (room[1] + room[3]) / 2
    probes = [(cx, cy), (room[0] + 3, cy), (room[2] - 3, cy), (cx, room[1] + 3), (cx, room[3] - 3)]
    on_face = all(0 <= x < pw and 0 <= y < ph and a.getpixel((int(x), int(ph - 1 - y))) > 200 for x, y in probes)
    return inside and on_face


def pin_holes(img):
    """Nearly clear pixels walled in by opaque ones: gaps where letter rims fail to meet."""
    a = np.asarray(img.getchannel("A")).astype(int)
    walls = np.min([a[:-2, :-2], a[:-2, 1:-1], a[:-2, 2:], a[1:-1, :-2], a[1:-1, 2:], a[2:, :-2], a[2:, 1:-1],
                    a[2:, 2:]], axis=0)
    return list(zip(*np.nonzero((a[1:-1, 1:-1] < 150) & (walls > 200))))


class TextTest(unittest.TestCase):
    def test_text_pictures_have_no_pin_holes(self):
        for task in common.manifest().tasks():
            if task.kind == "sheet" and any(f["recipe"] == "words" for f in task.entry["frames"]):
                _, frames = sheet.read_sheet(out(task.entry["plist"]))
                for f in task.entry["frames"]:
                    self.assertEqual(pin_holes(frames[f["name"]]), [], f"{task.id} {f['name']}")

    def test_text_tables_have_every_key_in_every_entry(self):
        for rel in ("Text/GameText.plist", "Text/QVLocalizedText.plist"):
            table = load_plist(rel)
            self.assertTrue(table, rel)
            for key, texts in table.items():
                self.assertEqual(sorted(texts), sorted(TABLE_ENTRIES), f"{rel} {key}")
                self.assertTrue(all(isinstance(v, str) for v in texts.values()), f"{rel} {key}")
        self.assertEqual(sorted(set(PLAY_TEXT_KEYS) - set(load_plist("Text/GameText.plist"))), [])

    def test_no_text_needs_a_glyph_its_font_lacks(self):
        text.configure(common.manifest().image_faces())
        m = common.manifest()
        for key, by_locale in m.strings.items():
            for locale, words in by_locale.items():
                self.assertEqual(text.missing_glyphs(words, locale), [], f"{key} {locale}")
        locale_of_entry = {"En": "en", "Zh": "zh_hans", "Zht": "zh_hant", "Ru": "ru", "Vi": "vi", "Pt": "pt",
                           "De": "de"}
        for key, texts in load_plist("Text/GameText.plist").items():
            for entry, words in texts.items():
                self.assertEqual(text.missing_glyphs(words, locale_of_entry[entry]), [], f"{key} {entry}")

    def test_font_table_maps_each_font_name_and_script_to_a_loadable_face(self):
        table = load_plist("Font/FontTable.plist")
        self.assertEqual(sorted(table), ["Arial", "FZCuYuan-M03S"])
        samples = {"latin": "Aa Яя Ưư 12", "thai": "แมว 12", "cjk": "猫咪 12"}
        for name, scripts in table.items():
            self.assertEqual(sorted(scripts), ["cjk", "latin", "thai"], name)
            for script, face in scripts.items():
                with self.subTest(name=name, script=script):
                    font = ImageFont.truetype(os.path.join(OUT, face["file"]), 24, index=face["index"])
                    notdef = bytes(font.getmask("\U0010fffd"))
                    for ch in samples[script].replace(" ", ""):
                        self.assertNotEqual(bytes(font.getmask(ch)), notdef, ch)

    def test_prop_configuration_has_every_prop_with_discounted_packs(self):
        config = load_plist("EncryptConfig/PropConfig.plist")
        for prop in range(1, 5):
            entry = config[f"id_{prop}"]
            self.assertEqual(entry["PropID"], prop)
            self.assertTrue(all(isinstance(entry[k], int) for k in ("UnlockLevel", "Price", "Price3", "Price9")))
            self.assertLess(entry["Price3"], 3 * entry["Price"])
            self.assertLess(entry["Price9"], 9 * entry["Price"])


def frames_of(plist):
    return sheet.read_sheet(out(plist))[1]


def laid(img, centre, size=(640, 480), level=128):
    """The ink of img centred at centre (x right, y down) on a clear picture of size."""
    mask = np.zeros((size[1], size[0]), bool)
    x, y = round(centre[0] - img.width / 2), round(centre[1] - img.height / 2)
    mask[y:y + img.height, x:x + img.width] = np.asarray(img.getchannel("A")) > level
    return mask


def gap(a, b, most=40):
    """How far apart two inks lie, in pixels (0 when they touch), up to most."""
    grown = a
    for d in range(most):
        if (grown & b).any():
            return d
        grown = grown | np.roll(grown, 1, 0) | np.roll(grown, -1, 0) | np.roll(grown, 1, 1) | np.roll(grown, -1, 1)
    return most


class LaidOutPictureTest(unittest.TestCase):
    """Pictures the game lays on or beside one another meet as drawn. Places are in art pixels."""

    def test_the_count_badge_of_a_new_prop_lies_on_the_corner_of_its_picture(self):
        # The prop unlock dialog centres the prop at (W/2, H - 253) and the badge at (W - 172, H - 295)
        # of its panel, which is its background shown at 1.6 times.
        panel_w = sheet.load_texture(out("768x1280/Game/PropUnlockLayerBG.webp")).size[0] * 1.6
        badge = frames_of("768x1280/Game/PropUnlockLayer.plist")["PropUnlockLayer/propX3.png"]
        props = frames_of("768x1280/Game/BottomLayer/BottomLayer.plist")
        for prop in ("magicFish", "shuffle", "rocket", "bomb"):
            with self.subTest(prop):
                picture = laid(props[f"BottomLayer/{prop}Big.png"], (200, 200))
                self.assertLessEqual(gap(picture, laid(badge, (200 + panel_w / 2 - 172, 200 + 295 - 253))), 8)

    def test_the_rewards_of_the_mystery_box_show_at_one_size_on_their_cards(self):
        # A card shows a prop's large picture at the per-device scale 1.0 (1 / 1.6) and the gold as it is.
        props = frames_of("768x1280/Game/BottomLayer/BottomLayer.plist")
        gold = frames_of("768x1280/MainMenu/MysteryBoxLayer.plist")["MysteryBoxLayer/gold.png"]

        def shown(img, scale):
            x0, y0, x1, y1 = Image.fromarray(laid(img, (320, 240))).getbbox()
            return max(x1 - x0, y1 - y0) * scale

        sizes = [shown(props[f"BottomLayer/{p}Big.png"], 1 / 1.6) for p in ("magicFish", "shuffle", "rocket", "bomb")]
        sizes.append(shown(gold, 1.0))
        self.assertLessEqual(max(sizes) / min(sizes), 1.25, sizes)

    def test_the_off_cover_of_a_sound_switch_lies_on_its_button(self):
        # The settings panel centres the icon, and the cover over it, 6 pixels above the button's middle.
        frames = frames_of("768x1280/MainMenu/SettingLayer.plist")
        button, cover = frames["SettingLayer/greenSMBtn.png"], frames["SettingLayer/lineSprite.png"]
        face = laid(button, (320, 240), level=200)
        covered = laid(cover, (320, 240 - 6), level=100)
        self.assertEqual((covered & ~laid(button, (320, 240), level=8)).sum(), 0)
        self.assertGreater((face & covered).sum(), 0.75 * face.sum())

    def test_the_mystery_box_offer_keeps_off_the_window_edge_while_it_wiggles(self):
        # The play screen's top bar puts the button's left edge on the window's and turns it by up to
        # 10 degrees about its middle; the open look carries its label 89 pixels below its top.
        box = frames_of("768x1280/Game/GameLayer/Game.plist")
        looks = [box["Game/mysteryBoxLock.png"]]
        for lang in SHEET_LANGUAGES:
            label = frames_of(f"768x1280/Game/GameLayer/GameText_{lang}.plist")["GameText/unlocked.png"]
            look = box["Game/mysteryBox.png"].copy()
            look.alpha_composite(label, (round((look.width - label.width) / 2), round(89 - label.height / 2)))
            looks.append(look)
        edge = 40
        for look in looks:
            window = Image.new("RGBA", (look.width + 2 * edge, look.height + 2 * edge), (0, 0, 0, 0))
            window.alpha_composite(look, (edge, edge))
            for angle in (-10, 10):
                x0 = ink_box(window.rotate(angle, resample=Image.BICUBIC))[0]
                self.assertGreaterEqual(x0 - edge, 4, f"{look.size} at {angle} degrees")


class AnimationTest(unittest.TestCase):
    def test_skeletons_resolve_every_attachment_and_play_their_animations(self):
        for name, animations in SKELETONS.items():
            base = out(f"768x1280/GameEffect/{name}/{name}")
            with self.subTest(name):
                doc, pictures = animview.load_skeleton(base + ".json", base + ".atlas")
                self.assertEqual(sorted(doc["animations"]), sorted(animations))
                for slot_name, attachments in doc["skins"]["default"].items():
                    for att in attachments:
                        self.assertIn(att, pictures, f"{slot_name}/{att}")
                for anim in animations:
                    end = animview.skeleton_duration(doc, anim)
                    self.assertGreater(end, 0)
                    for t in (0.0, end / 2, end):
                        self.assertTrue(animview.spine_pose(doc, anim, t))

    def test_armatures_resolve_every_display_and_play_their_movements(self):
        for name, movements in ARMATURES.items():
            path = out(f"768x1280/Game/Particle/{name}/{name}.ExportJson")
            with self.subTest(name):
                doc, frames = animview.load_armature(path)
                self.assertEqual(doc["armature_data"][0]["name"], name)
                self.assertEqual(doc["animation_data"][0]["name"], name)
                for b in doc["armature_data"][0]["bone_data"]:
                    for d in b["display_data"]:
                        self.assertIn(d["name"], frames, f"{b['name']}")
                for png in doc["config_png_path"]:
                    self.assertTrue(os.path.exists(os.path.join(os.path.dirname(path), png)))
                movs = {m["name"]: m for m in doc["animation_data"][0]["mov_data"]}
                self.assertEqual(sorted(movs), sorted(movements))
                for mov in movs.values():
                    self.assertEqual(mov["lp"], mov["name"] in LOOPED_MOVEMENTS, mov["name"])
                    shown = [animview.armature_pose(doc, mov["name"], f) for f in range(0, mov["dr"], 5)]
                    self.assertTrue(any(shown), mov["name"])


class SoundTest(unittest.TestCase):
    def test_every_sound_decodes_unclipped_at_a_common_loudness(self):
        for task in common.manifest().tasks():
            if task.kind != "sound":
                continue
            with self.subTest(task.id):
                pcm, rate = audio.read_mp3(out(task.id))
                self.assertEqual(rate, audio.SR)
                self.assertGreater(len(pcm), rate * 0.05)
                x = pcm.astype(np.float64) / 32768
                self.assertLess(np.abs(x).max(), 0.999)
                level = audio.loudness_db(x.mean(axis=1))
                self.assertAlmostEqual(level, task.entry.get("level", -16.0), delta=3.0)


if __name__ == "__main__":
    unittest.main()
