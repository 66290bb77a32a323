/*
 * Tests a label that draws text as sprites taken from frames named "d" plus the character plus
 * ".png", all in one batch node. The fixture registers glyph frames of known sizes cut from one
 * texture, so every expected size and position below can be worked out by hand. Each glyph sprite
 * is tagged with its UTF-16 unit index in the text. Changing the text or the spacing lays the
 * glyphs out again, reusing tagged sprites and hiding spare ones. Colour, opacity, blend function
 * and opacity-modify-RGB are passed on to the glyphs. A static helper that groups digits with
 * commas is tested separately.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "cocos2d.h"
#include "engine/engine_fixture.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace {

const std::string kSheet = KELVOR_SOURCE_DIR "/tests/engine/fixtures/packed/packed.png";

// Counts its layouts.
class CountingLabel : public QVLabelSpriteFrame {
public:
    // Layouts starts at 0, so the layout done while initialising counts as the first.
    static CountingLabel* create(const char* text) {
        auto* label = new CountingLabel();
        label->initWithString(text, "d", kSheet.c_str(), nullptr);
        label->autorelease();
        return label;
    }
    // Counts each layout, then lays out as usual.
    void updateLabel() override {
        ++layouts;
        QVLabelSpriteFrame::updateLabel();
    }
    int layouts = 0;
};

// Glyph frames "d<character>.png" cut from one fixture texture, in chosen sizes: 1 and 0 are
// 20 wide, 2 is 22 wide, X is 24 wide and taller, × tests a character outside ASCII.
class DigitLabel : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        addGlyph("0", 20, 30);
        addGlyph("1", 20, 30);
        addGlyph("2", 22, 30);
        addGlyph("X", 24, 40);
        addGlyph("\xC3\x97", 16, 30);
    }
    void TearDown() override {
        // Frames are registered per test, so the cache is destroyed to keep them out of later
        // tests.
        SpriteFrameCache::destroyInstance();
        EngineTest::TearDown();
    }

    // Every frame starts at the texture's top-left corner; only its size matters to the layout.
    static void addGlyph(const std::string& character, float width, float height) {
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::create(kSheet, Rect(0, 0, width, height)), "d" + character + ".png");
    }
    static QVLabelSpriteFrame* label(const char* text) {
        return QVLabelSpriteFrame::create(text, "d", kSheet.c_str());
    }
    // Tags are unit indices in the text, so a tag can name a sprite that is now hidden.
    static Sprite* glyph(QVLabelSpriteFrame* label, int tag) {
        return static_cast<Sprite*>(label->getGlyphBatch()->getChildByTag(tag));
    }
    // Hidden sprites stay in the batch after the text shrinks, so only visible ones are counted.
    static int visibleGlyphs(QVLabelSpriteFrame* label) {
        int count = 0;
        for (Node* child : label->getGlyphBatch()->getChildren())
            count += child->isVisible();
        return count;
    }
};

} // namespace

TEST_F(DigitLabel, LaysOutGlyphsInLinesWithSpacing) {
    // For "2X1" with letter spacing -1, the 2 sits at 0, the X at 22-1=21 and the 1 at 21+24-1=44.
    // The width is 44+20=64, and the tall X makes the height 40.
    struct Case {
        const char* text;
        // In "12?1" the ? gets no visible glyph and advances like a gap by the widest glyph so
        // far, 22, so the last 1 lands at 42+22=64.
        float letterSpacing;
        // For "1\n12\n2", a line spacing of 4 gives steps of 34, a height of 3*30+2*4=98 and a
        // batch offset of 68.
        float lineSpacing;
        Size size;
        // For "12\n1", lines are 30 high with spacing 1, so the second line is at -31, the height
        // is 30+1+30=61 and the batch is raised by 31.
        Vec2 batch;
        std::map<int, Vec2> glyphs; // by tag, the unit's index in the text
    } cases[] = {
        {"12", 0, 1, Size(42, 30), Vec2(0, 0), {{0, Vec2(0, 0)}, {1, Vec2(20, 0)}}},
        {"12", 2, 1, Size(44, 30), Vec2(0, 0), {{0, Vec2(0, 0)}, {1, Vec2(22, 0)}}},
        {"2X1", -1, 1, Size(64, 40), Vec2(0, 0), {{0, Vec2(0, 0)}, {1, Vec2(21, 0)}, {2, Vec2(44, 0)}}},
        // A gap advances by the widest glyph so far on its line (none at the start of a line); the
        // line's width counts the letter spacing after it, the pen does not.
        {"2 1", 0, 1, Size(64, 30), Vec2(0, 0), {{0, Vec2(0, 0)}, {2, Vec2(44, 0)}}},
        {"2 1", 3, 1, Size(70, 30), Vec2(0, 0), {{0, Vec2(0, 0)}, {2, Vec2(47, 0)}}},
        {"12?1", 0, 1, Size(84, 30), Vec2(0, 0), {{0, Vec2(0, 0)}, {1, Vec2(20, 0)}, {3, Vec2(64, 0)}}},
        {" 1", 0, 1, Size(20, 30), Vec2(0, 0), {{1, Vec2(0, 0)}}},
        {"1\xC3\x97", 0, 1, Size(36, 30), Vec2(0, 0), {{0, Vec2(0, 0)}, {1, Vec2(20, 0)}}},
        // Tags count UTF-16 units: a character beyond them takes two gaps, a malformed byte one.
        {"1\xF0\x9F\x98\x80"
         "1",
         0,
         1,
         Size(80, 30),
         Vec2(0, 0),
         {{0, Vec2(0, 0)}, {3, Vec2(60, 0)}}},
        {"1\xFF"
         "1",
         0,
         1,
         Size(60, 30),
         Vec2(0, 0),
         {{0, Vec2(0, 0)}, {2, Vec2(40, 0)}}},
        // Lines go down by their height plus the line spacing; the batch moves up so that the first
        // line is at the top of the content box.
        {"12\n1", 0, 1, Size(42, 61), Vec2(0, 31), {{0, Vec2(0, 0)}, {1, Vec2(20, 0)}, {3, Vec2(0, -31)}}},
        {"1\n12\n2",
         0,
         4,
         Size(42, 98),
         Vec2(0, 68),
         {{0, Vec2(0, 0)}, {2, Vec2(0, -34)}, {3, Vec2(20, -34)}, {5, Vec2(0, -68)}}},
        {"1\n", 0, 1, Size(20, 61), Vec2(0, 31), {{0, Vec2(0, 0)}}},
        {"", 0, 1, Size(0, 0), Vec2(0, 0), {}},
    };
    for (const Case& c : cases) {
        QVLabelSpriteFrame* text = label(c.text);
        text->setSpacing(c.letterSpacing, c.lineSpacing);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text->getContentSize(), c.size);
        EXPECT_EQ(text->getGlyphBatch()->getPosition(), c.batch);
        EXPECT_EQ(visibleGlyphs(text), static_cast<int>(c.glyphs.size()));
        for (const auto& [tag, position] : c.glyphs) {
            ASSERT_NE(glyph(text, tag), nullptr) << tag;
            EXPECT_EQ(glyph(text, tag)->getPosition(), position) << tag;
            // Glyphs are anchored at their bottom-left corner, so the positions are their
            // lower-left points.
            EXPECT_EQ(glyph(text, tag)->getAnchorPoint(), Vec2::ZERO);
        }
    }
}

TEST_F(DigitLabel, StartsCentredWithItsTextAndOneBatch) {
    QVLabelSpriteFrame* text = label("102");
    EXPECT_EQ(text->getString(), "102");
    EXPECT_EQ(text->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(text->getLetterSpacing(), 0.0f);
    EXPECT_EQ(text->getLineSpacing(), 1.0f);
    // The batch is the label's only child after creation.
    EXPECT_EQ(text->getChildrenCount(), 1);
    EXPECT_EQ(text->getGlyphBatch()->getTexture(),
              Director::getInstance()->getTextureCache()->addImage(kSheet));
    // Tag 1 of "102" is the 0 glyph, whose frame is 20 by 30.
    EXPECT_EQ(glyph(text, 1)->getSpriteFrame()->getRect().size, Size(20, 30));

    // Null text is accepted and behaves as empty.
    QVLabelSpriteFrame* none = label(nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getString(), "");
    EXPECT_EQ(none->getContentSize(), Size::ZERO);
}

TEST_F(DigitLabel, ReusesGlyphsAndHidesTheOnesNoLongerUsed) {
    QVLabelSpriteFrame* text = label("1000");
    Sprite* fourth = glyph(text, 3);
    // Shrinking hides the fourth sprite rather than removing it. The width drops to three 20-wide
    // glyphs, 60.
    text->setString("100");
    EXPECT_FALSE(fourth->isVisible());
    EXPECT_EQ(visibleGlyphs(text), 3);
    EXPECT_EQ(text->getContentSize(), Size(60, 30));

    text->setString(std::string("1000"));
    // Growing back reuses the hidden sprite with tag 3 and shows it again.
    EXPECT_EQ(glyph(text, 3), fourth);
    EXPECT_TRUE(fourth->isVisible());
    EXPECT_EQ(text->getGlyphBatch()->getChildrenCount(), 4) << "no new sprites";

    // A reused glyph takes the new character's frame.
    text->setString("2");
    EXPECT_EQ(glyph(text, 0)->getContentSize(), Size(22, 30));
    // Null text hides every glyph and leaves a zero size.
    text->setString(nullptr);
    EXPECT_EQ(visibleGlyphs(text), 0);
    EXPECT_EQ(text->getContentSize(), Size::ZERO);
}

TEST_F(DigitLabel, LaysOutOnlyWhenTextOrSpacingChanges) {
    CountingLabel* text = CountingLabel::create("12");
    // Creation lays out once; setting the same text again does not.
    EXPECT_EQ(text->layouts, 1);
    text->setString("12");
    EXPECT_EQ(text->layouts, 1);
    text->setString("21");
    text->setSpacing(0.0f, 1.0f);
    // Neither spacing call raises the count: the first repeats the defaults, and the second
    // differs from 1 by only half of FLT_EPSILON.
    text->setSpacing(0.0f, 1.0f + FLT_EPSILON / 2);
    EXPECT_EQ(text->layouts, 2);
    text->setSpacing(-2.0f, 1.0f);
    EXPECT_EQ(text->layouts, 3);
    // The first null empties the text and lays out; the second finds the text already empty.
    text->setString(nullptr);
    text->setString(nullptr);
    EXPECT_EQ(text->layouts, 4);
}

// The label's colour and opacity reach each glyph exactly once, whether they were set before or
// after the text.
TEST_F(DigitLabel, GlyphsShowTheLabelsColourAndOpacity) {
    const Color3B orange(255, 127, 0);
    QVLabelSpriteFrame* text = label("12");
    // Colour and zero opacity are set before the text changes, and opacity again after it, so both
    // orders must reach the glyphs.
    text->setColor(orange);
    text->setOpacity(0);
    text->setString("21");
    text->setOpacity(128);
    for (int tag : {0, 1}) {
        EXPECT_EQ(glyph(text, tag)->getDisplayedColor(), orange);
        EXPECT_EQ(glyph(text, tag)->getDisplayedOpacity(), 128);
    }
    // A glyph created for the longer text also takes the current colour and opacity.
    text->setString("210");
    EXPECT_EQ(glyph(text, 2)->getDisplayedColor(), orange);
    EXPECT_EQ(glyph(text, 2)->getDisplayedOpacity(), 128);

    // Through a parent that cascades, as dialogs fade their content.
    auto* content = Node::create();
    content->setCascadeOpacityEnabled(true);
    content->addChild(text);
    content->setOpacity(51);
    // With cascading, the displayed opacity is 128*51/255 = 25.6, which is kept as 25.
    EXPECT_EQ(glyph(text, 0)->getDisplayedOpacity(), 25);
}

TEST_F(DigitLabel, RelaysBlendAndOpacityModifyToItsChildren) {
    QVLabelSpriteFrame* text = label("1");
    text->setBlendFunc(BlendFunc::ADDITIVE);
    // The blend function is passed to the batch, and getBlendFunc reports the same value.
    EXPECT_EQ(text->getGlyphBatch()->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_EQ(text->getBlendFunc(), BlendFunc::ADDITIVE);

    auto* badge = Sprite::create(kSheet);
    text->addChild(badge);
    // Opacity-modify-RGB reaches every child, not only the batch.
    text->setOpacityModifyRGB(true);
    EXPECT_TRUE(badge->isOpacityModifyRGB());
    EXPECT_EQ(text->isOpacityModifyRGB(), text->getGlyphBatch()->isOpacityModifyRGB());
}

TEST(FormatWithCommas, GroupsDigitsByThousands) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {-999, "-999"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    // The INT_MIN case needs a magnitude one beyond INT_MAX, and the expected text groups all of
    // its digits.
    for (const Case& c : cases)
        EXPECT_STREQ(QVLabelSpriteFrame::formatWithCommas(c.value), c.text) << c.value;
    // Clears the current autorelease pool, since no frame loop runs here to drain it.
    PoolManager::getInstance()->getCurrentPool()->clear();
}
