/*
 * Checks text labels against the fonts and font table in the generated resources: their size in
 * points and texture pixels, alignment within fixed dimensions, where lines break, when the
 * texture is rebuilt, what a missing font or table does, a rendered golden image and strokes.
 * Before each test the fixture points the resource root at the build's resources. inkBox reads a
 * label's finished texture to find where ink landed. lines calls the rasterizer directly to get
 * the broken lines, and expectWholeWords checks those lines against the source words.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "drawing_fixture.h"
#include "platform/FontTable.h"
#include "platform/TextRasterizer.h"

USING_NS_CC;

namespace {

// The generated resources hold the fonts and the font table.
class LabelTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // Font names such as Arial resolve through the font table under this root; the
        // missing-font test changes the root itself later.
        FileUtils::getInstance()->setDefaultResourceRootPath(std::string(KELVOR_BINARY_DIR) + "/Resources/");
    }

    // The ink's bounding box in the label's texture: left, top, right, bottom (inclusive).
    static std::vector<int> inkBox(Label* label) {
        const Texture2D* texture = label->getTexture();
        const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        // The box starts inverted so the first ink pixel sets all four sides; a texture with no
        // ink comes back as {w, h, -1, -1}.
        std::vector<int> box = {w, h, -1, -1};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Pixels are 32-bit with alpha in the top byte; only alpha 128 or more counts as
                // ink, so faint antialiased edges are left out.
                if ((texture->getPixels()[static_cast<size_t>(y * w + x)] >> 24) < 128) continue;
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
            }
        }
        return box;
    }

    static std::vector<std::string> lines(const std::string& text, const std::string& font, int size,
                                          int width) {
        // Only the wrap width is set, with no label involved, and only each line's text is
        // returned.
        TextStyle style;
        style.fontName = font;
        style.pixelSize = size;
        style.width = width;
        return TextRasterizer::rasterize(text, style).lines;
    }
};

// The lines cover the words in order, each line made of whole words.
void expectWholeWords(const std::vector<std::string>& lines, const std::vector<std::string>& words,
                      const std::string& separator) {
    // Two or more lines are required, so an unbroken single line can't pass.
    ASSERT_GT(lines.size(), 1u);
    size_t word = 0;
    for (const std::string& line : lines) {
        std::string rebuilt;
        // Words are added until the rebuilt text is at least as long as the line: for the line
        // "Tap two", "Tap" (3) then "Tap two" (7) stops and matches, while a line "Tap tw" would
        // rebuild to "Tap two" and fail.
        while (word < words.size() && rebuilt.size() < line.size()) {
            rebuilt += (rebuilt.empty() ? "" : separator) + words[word++];
        }
        EXPECT_EQ(rebuilt, line) << "a line ends inside a word";
    }
    // Every word must be used, so dropped trailing words fail here.
    EXPECT_EQ(word, words.size());
}

} // namespace

TEST_F(LabelTest, SizeIsTheTextsOrTheDimensions) {
    // At 1.6 the texture has 1.6 pixels per point, so its width is the content width times 1.6
    // rounded to the nearest pixel.
    director->setContentScaleFactor(1.6f);
    LabelTTF* one = LabelTTF::create("Stage 12", "FZCuYuan-M03S", 25);
    const Size single = one->getContentSize();
    EXPECT_GT(single.width, 40.0f);
    EXPECT_EQ(one->getTexture()->getPixelsWide(), static_cast<int>(single.width * 1.6f + 0.5f));
    EXPECT_EQ(one->getStringNumLines(), 1);

    LabelTTF* two = LabelTTF::create("Stage 12\nTarget 3000", "FZCuYuan-M03S", 25);
    // Two lines are exactly twice one line's height, with nothing added between them.
    EXPECT_FLOAT_EQ(two->getContentSize().height, 2 * single.height);
    EXPECT_EQ(two->getStringNumLines(), 2);

    const std::string sentence = "Tap two or more cats of the same colour to pop them";
    LabelTTF* wrapped = LabelTTF::create(sentence, "Arial", 20, Size(150, 0));
    // A width with height 0 keeps the width and grows in whole line heights of the same font and
    // size.
    EXPECT_EQ(wrapped->getContentSize().width, 150.0f);
    EXPECT_GE(wrapped->getStringNumLines(), 3);
    EXPECT_FLOAT_EQ(wrapped->getContentSize().height,
                    wrapped->getStringNumLines() *
                        LabelTTF::create("x", "Arial", 20)->getContentSize().height);

    LabelTTF* boxed = LabelTTF::create(sentence, "Arial", 20, Size(150, 40));
    EXPECT_EQ(boxed->getContentSize(), Size(150, 40));
    // The texture follows the given dimensions, not the text: 40 points at 1.6 is 64 pixels.
    EXPECT_EQ(boxed->getTexture()->getPixelsHigh(), 64);

    // Empty text keeps given dimensions but gets no texture; without dimensions its size is zero.
    LabelTTF* empty = LabelTTF::create("", "Arial", 20, Size(150, 40));
    EXPECT_EQ(empty->getContentSize(), Size(150, 40));
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(LabelTTF::create("", "Arial", 20)->getContentSize(), Size::ZERO);
}

TEST_F(LabelTest, TextIsAlignedWithinItsDimensions) {
    const struct {
        TextHAlignment h;
        TextVAlignment v;
    } cases[] = {{TextHAlignment::LEFT, TextVAlignment::TOP},
                 {TextHAlignment::CENTER, TextVAlignment::CENTER},
                 {TextHAlignment::RIGHT, TextVAlignment::BOTTOM}};
    for (const auto& c : cases) {
        Label* label = Label::createWithSystemFont("Gold 120", "Arial", 20, Size(200, 100), c.h, c.v);
        const std::vector<int> box = inkBox(label);
        // The 200 x 100 box puts the last column at 199 and the last row at 99, so these are the
        // ink's four margins.
        const int left = box[0], right = 199 - box[2], top = box[1], bottom = 99 - box[3];
        // Cases are named by the enums' integer values, so a failure shows which case it was.
        const std::string what =
            std::to_string(static_cast<int>(c.h)) + "/" + std::to_string(static_cast<int>(c.v));
        switch (c.h) {
        case TextHAlignment::LEFT:
            EXPECT_LT(left, 4) << what;
            break;
        case TextHAlignment::CENTER:
            EXPECT_NEAR(left, right, 3) << what;
            break;
        case TextHAlignment::RIGHT:
            EXPECT_LT(right, 4) << what;
            break;
        }
        switch (c.v) {
        case TextVAlignment::TOP:
            EXPECT_LT(top, 10) << what;
            break;
        case TextVAlignment::CENTER:
            EXPECT_NEAR(top, bottom, 8) << what;
            break;
        case TextVAlignment::BOTTOM:
            EXPECT_LT(bottom, 12) << what;
            break;
        }
    }
}

TEST_F(LabelTest, LinesBreakBetweenWordsInEveryScript) {
    const std::vector<std::string> english = {"Tap", "two", "or",   "more",  "cats",
                                              "of",  "the", "same", "colour"};
    std::string sentence;
    for (const std::string& w : english)
        sentence += (sentence.empty() ? "" : " ") + w;
    expectWholeWords(lines(sentence, "Arial", 20, 120), english, " ");

    // Thai has no spaces: the breaks come from the dictionary.
    const std::vector<std::string> thai = {"แตะ", "ไพ่", "ที่",  "เหมือน", "กัน",  "สอง",
                                           "ใบ",  "ขึ้น", "ไป", "เพื่อ",   "เก็บ", "คะแนน"};
    std::string thaiSentence;
    for (const std::string& w : thai)
        thaiSentence += w;
    // The words are joined with no separator, so every line must be a run of whole words from the
    // list.
    expectWholeWords(lines(thaiSentence, "FZCuYuan-M03S", 20, 110), thai, "");

    // Chinese breaks between any two characters; a word longer than the line is cut between letters.
    for (const std::string& text :
         {std::string("点击两个或更多相同颜色的猫咪即可消除"), std::string("Supercalifragilistic")}) {
        // Only that the pieces rejoin to the text is checked: nothing is lost or repeated where a
        // line is cut.
        const std::vector<std::string> pieces = lines(text, "Arial", 20, 90);
        EXPECT_GT(pieces.size(), 1u) << text;
        std::string joined;
        for (const std::string& piece : pieces)
            joined += piece;
        EXPECT_EQ(joined, text);
    }
}

TEST_F(LabelTest, TextureIsMadeAgainOnlyWhenTheTextOrItsLayoutChanges) {
    useView(Size(200, 200), Size(200, 200));
    Scene* scene = runScene();
    LabelTTF* label = LabelTTF::create("Score 100", "Arial", 20);
    scene->addChild(label);
    director->mainLoop();
    // Each texture is held while compared, so a new one can never take the old one's address.
    Texture2D* texture = label->getTexture();
    // Without holding the old texture, a new one could take its freed address and the comparisons
    // below would pass wrongly.
    texture->retain();
    label->setColor(Color3B::RED);
    label->setTextColor(Color4B(255, 255, 0, 200));
    label->setOpacity(100);
    label->setPosition(20, 30);
    // Colours, opacity, position and the same string again leave the texture untouched.
    label->setString("Score 100");
    director->mainLoop();
    EXPECT_EQ(label->getTexture(), texture);
    label->setString("Score 200");
    director->mainLoop();
    // A different string gives a new texture on the next frame.
    EXPECT_NE(label->getTexture(), texture);
    texture->release();
    texture = label->getTexture();
    texture->retain();
    label->setHorizontalAlignment(TextHAlignment::RIGHT);
    // An alignment change gives a new texture at once, with no frame run in between.
    EXPECT_NE(label->getTexture(), texture);
    texture->release();
}

TEST_F(LabelTest, AMissingFontGivesAnEmptyLabelAndOneMessage) {
    testing::internal::CaptureStderr();
    LabelTTF* label = LabelTTF::create("Hello", "Font/NoSuchFont.ttf", 20);
    // A second label with the same missing font; the stderr check below shows the font is reported
    // once for both.
    LabelTTF::create("Again", "Font/NoSuchFont.ttf", 20)->getContentSize();
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    EXPECT_EQ(label->getTexture(), nullptr);
    // The new root has no font table, and destroying the instance makes it look the table up again
    // there.
    FileUtils::getInstance()->setDefaultResourceRootPath(fixture(""));
    FontTable::destroyInstance();
    LabelTTF* withoutTable = LabelTTF::create("Hello", "Arial", 20, Size(100, 30));
    // Without a table the given dimensions are still the size, but nothing is drawn.
    EXPECT_EQ(withoutTable->getContentSize(), Size(100, 30));
    EXPECT_EQ(withoutTable->getTexture(), nullptr);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("no font file \"Font/NoSuchFont.ttf\""), std::string::npos) << messages;
    // find equals rfind only when the name appears exactly once.
    EXPECT_EQ(messages.find("NoSuchFont"), messages.rfind("NoSuchFont")) << messages;
    EXPECT_NE(messages.find("no font table \"Font/FontTable.plist\""), std::string::npos) << messages;
}

TEST_F(LabelTest, LatinChineseAndThaiLabels) {
    useView(Size(320, 220), Size(320, 220));
    Scene* scene = runScene();
    // The background fills the view so the golden image shows every label against a known colour.
    scene->addChild(LayerColor::create(Color4B(60, 40, 120, 255), 320, 220));
    auto add = [&](Label* label, float x, float y) {
        label->setPosition(x, y);
        scene->addChild(label);
        return label;
    };
    add(LabelTTF::create("Stage 12 · Màn 12 · Уровень", "FZCuYuan-M03S", 20), 160, 200);
    add(LabelTTF::create("第 12 关 目标 3000", "FZCuYuan-M03S", 20), 160, 170);
    add(LabelTTF::create("ด่าน 12 เป้าหมาย 3000", "FZCuYuan-M03S", 20), 160, 138);
    Label* wrapped = add(LabelTTF::create("แตะไพ่ที่เหมือนกันสองใบขึ้นไปเพื่อเก็บคะแนน", "Arial", 16, Size(150, 80),
                                          TextHAlignment::CENTER, TextVAlignment::CENTER),
                         85, 65);
    // One label is tinted through its text colour and the other through the node colour, so both
    // paths appear in the image.
    wrapped->setTextColor(Color4B(255, 230, 120, 255));
    Label* chinese = add(Label::createWithSystemFont("点击两个或更多相同颜色的猫咪即可消除", "Arial", 14,
                                                     Size(140, 0), TextHAlignment::RIGHT),
                         240, 70);
    chinese->setColor(Color3B(150, 220, 255));
    director->mainLoop();
    // Compares the drawn frame with the stored image named labels.
    expectGolden("labels");
}

TEST_F(LabelTest, AStrokeRimsTheGlyphsInItsOwnColourAndGrowsTheLabel) {
    const Color3B fill(255, 240, 200), rim(58, 31, 77);
    LabelTTF* plain = LabelTTF::create("Bonus 80", "FZCuYuan-M03S", 30);
    LabelTTF* stroked = LabelTTF::create("Bonus 80", "FZCuYuan-M03S", 30);
    stroked->setFontFillColor(fill);
    stroked->enableStroke(rim, 3);
    // A stroke of 3 adds 3 on each side: 6 to width and height, within one point.
    EXPECT_NEAR(stroked->getContentSize().width, plain->getContentSize().width + 6, 1.0f);
    EXPECT_NEAR(stroked->getContentSize().height, plain->getContentSize().height + 6, 1.0f);

    // Counts fully opaque pixels of exactly this colour, reading each uint32 as alpha, red, green,
    // blue from the top byte down.
    auto solidPixels = [](Label* label, const Color3B& colour) {
        const Texture2D* texture = label->getTexture();
        const size_t count = static_cast<size_t>(texture->getPixelsWide()) * texture->getPixelsHigh();
        int found = 0;
        for (size_t i = 0; i < count; ++i) {
            const uint32_t p = texture->getPixels()[i];
            found += (p >> 24) == 255 && ((p >> 16) & 255) == colour.r && ((p >> 8) & 255) == colour.g &&
                     (p & 255) == colour.b;
        }
        return found;
    };
    EXPECT_GT(solidPixels(stroked, fill), 50) << "the glyphs keep their fill";
    // Rim pixels must exceed half the fill pixels, so a few stray rim pixels can't pass.
    EXPECT_GT(solidPixels(stroked, rim), solidPixels(stroked, fill) / 2) << "a rim around every glyph";
    EXPECT_EQ(solidPixels(plain, rim), 0);

    // Removing the stroke restores the plain width exactly and leaves no rim pixel.
    stroked->disableStroke();
    EXPECT_EQ(stroked->getContentSize().width, plain->getContentSize().width);
    EXPECT_EQ(solidPixels(stroked, rim), 0);
}
