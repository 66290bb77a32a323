/*
 * Checks how the resolution helper picks a device class from the frame size, and what follows from
 * that class: the design kind, the scale, the design size and the resource folder. Each case
 * installs a frame-size source and rebuilds the helper singleton, because a helper keeps the
 * choice it made when it was built. The static class table is tested on its own, and so is
 * replacing the supported list. The last test covers layout values (QVResNumber, QVResPoint,
 * QVResSize): each keeps only the setter that matches the running design family, and returns it
 * divided by 1.6.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "quoveras/resolution/QVResNumber.h"
#include "quoveras/resolution/QVResValues.h"
#include "quoveras/resolution/QVResolution.h"
#include "quoveras/resolution/QVResolutionHelper.h"

USING_NS_CC;
using namespace quoveras;

namespace {

class ResolutionTest : public ::testing::Test {
protected:
    // Dropping the source and the singleton keeps the next test from inheriting this device.
    // Clearing the current autorelease pool frees what the create calls left in it, since no main
    // loop runs here to drain it.
    void TearDown() override {
        QVResolutionHelper::setFrameSizeSource(nullptr);
        QVResolutionHelper::destroyInstance();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // A new helper for a device with this frame.
    static QVResolutionHelper* deviceWithFrame(float width, float height) {
        // The source is set first and the old instance is destroyed next, so the getInstance call
        // that follows builds a new helper that reads this frame.
        QVResolutionHelper::setFrameSizeSource([width, height] { return Size(width, height); });
        QVResolutionHelper::destroyInstance();
        return QVResolutionHelper::getInstance();
    }
};

} // namespace

TEST_F(ResolutionTest, DeviceClassAndDesignSizeForFrameSizes) {
    struct Case {
        float width, height;
        int kind, designKind;
        float designWidth, designHeight;
        const char* folder;
    };
    // Design width stays 480 and the height usually follows the frame's ratio. For example,
    // 750x1334 gives 1334 x 480 / 750 = 853.76, and 1080x1920 gives 853.33. Some rows expect other
    // heights: 1536x2048 would give 640 but expects 800, and 1170x2700 would give about 1107.7 but
    // expects 1040. In the last two rows, 1396 is 116 from 1280 and 140 from 1536, so class 7
    // wins. 1409 is 129 from 1280 but only 127 from 1536, so class 8 wins.
    const Case cases[] = {
        {768, 1280, 7, 4, 480, 800, "768x1280"},
        {750, 1334, 7, 4, 480, 853.76f, "768x1280"},
        {640, 1136, 7, 4, 480, 852, "768x1280"},
        {1170, 2532, 8, 5, 480, 1038.7693f, "768x1536"},
        {1170, 2700, 8, 5, 480, 1040, "768x1536"},
        {768, 1536, 8, 5, 480, 960, "768x1536"},
        {1536, 2048, 7, 4, 480, 800, "768x1280"},
        {1080, 1920, 7, 4, 480, 853.3333f, "768x1280"},
        // The game is portrait: a landscape window is read upright.
        {1280, 768, 7, 4, 480, 800, "768x1280"},
        {1280, 720, 7, 4, 480, 853.3333f, "768x1280"},
        {540, 960, 7, 4, 480, 853.3333f, "768x1280"},
        // Near the midpoint ratio both classes stay candidates and the nearer height wins.
        {768, 1396, 7, 4, 480, 872.5f, "768x1280"},
        {775, 1409, 8, 5, 480, 874, "768x1536"},
    };
    for (const auto& c : cases) {
        // The label is built from the frame, so a failing row names the frame it came from.
        const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height);
        QVResolutionHelper* helper = deviceWithFrame(c.width, c.height);
        EXPECT_EQ(helper->getResolutionKind(), c.kind) << label;
        EXPECT_EQ(helper->getDesignKind(), c.designKind) << label;
        // Classes 7 and 8 both scale by 1.6, so the instance scale and the static current scale
        // agree on every row.
        EXPECT_FLOAT_EQ(helper->getScaleFactor(), 1.6f) << label;
        EXPECT_FLOAT_EQ(QVResolutionHelper::getCurrentScale(), 1.6f) << label;
        const Size design = helper->getDesignResolutionSize();
        EXPECT_FLOAT_EQ(design.width, c.designWidth) << label;
        // A tolerance is used because ratio heights such as 1038.7693 are not exact in float.
        EXPECT_NEAR(design.height, c.designHeight, 0.001f) << label;
        EXPECT_STREQ(helper->getResourceFolder()->getCString(), c.folder) << label;
    }
}

TEST_F(ResolutionTest, FrameComesFromTheDirectorsGLViewByDefault) {
    // With no source set, the helper asks the director's view for its frame, and 1170x2532 lands
    // in class 8 as in the table above.
    Director::getInstance()->setOpenGLView(GLViewHeadless::create(Size(1170, 2532)));
    QVResolutionHelper::setFrameSizeSource(nullptr);
    QVResolutionHelper::destroyInstance();
    EXPECT_EQ(QVResolutionHelper::getInstance()->getResolutionKind(), 8);
    Director::getInstance()->setOpenGLView(nullptr);

    // The view is gone, so the rebuilt helper has no frame to read.
    QVResolutionHelper::destroyInstance();
    EXPECT_EQ(QVResolutionHelper::getInstance()->getResolutionKind(), 7)
        << "no view: the first supported class";
}

TEST_F(ResolutionTest, ClassSizesAreUprightInEveryFrame) {
    deviceWithFrame(768, 1280);
    EXPECT_TRUE(QVResolution::getSizeForKind(7).equals(Size(768, 1280)));
    // A kind outside the table gives 320x480.
    EXPECT_TRUE(QVResolution::getSizeForKind(42).equals(Size(320, 480)));
    deviceWithFrame(1280, 768);
    // A landscape frame is reported upright, and the class sizes do not turn with it.
    EXPECT_TRUE(QVResolutionHelper::getFrameSize().equals(Size(768, 1280)));
    EXPECT_TRUE(QVResolution::getSizeForKind(7).equals(Size(768, 1280)));
    EXPECT_TRUE(QVResolution::getSizeForKind(10).equals(Size(1536, 2048)));
}

TEST_F(ResolutionTest, ClassTable) {
    struct Case {
        int kind;
        const char* folder;
        int designKind;
        float scale;
    };
    // Kinds 3 and 11 fall outside the known classes and get the 320x480 folder, family 4 and scale
    // 1. Kind 6 shares that folder but scales by 1.6. Families 4, 5 and 9 are their own design
    // kinds.
    const Case cases[] = {{4, "480x800", 4, 1.0f},    {5, "480x960", 5, 1.0f},  {6, "320x480", 4, 1.6f},
                          {7, "768x1280", 4, 1.6f},   {8, "768x1536", 5, 1.6f}, {9, "768x1024", 9, 2.0f},
                          {10, "1536x2048", 9, 2.0f}, {3, "320x480", 4, 1.0f},  {11, "320x480", 4, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_STREQ(QVResolution::getNameForKind(c.kind)->getCString(), c.folder) << c.kind;
        EXPECT_EQ(QVResolutionHelper::getDesignKindOf(c.kind), c.designKind) << c.kind;
        EXPECT_FLOAT_EQ(QVResolutionHelper::getScaleOf(c.kind), c.scale) << c.kind;
    }
    // create keeps the kind it is given.
    EXPECT_EQ(QVResolution::create(8)->getKind(), 8);
}

TEST_F(ResolutionTest, ReplacingTheSupportedClasses) {
    QVResolutionHelper* helper = deviceWithFrame(1536, 2048);
    // The default list holds two classes; the first test only ever sees 7 and 8 chosen from it.
    ASSERT_EQ(helper->getSupportedResolutions()->count(), 2);

    helper->setSupportedResolutions(nullptr);
    EXPECT_EQ(helper->getResolutionKind(), 7) << "a null list is ignored";

    // Setting a list chooses again at once, without rebuilding the helper. The frame 1536x2048
    // matches class 10 exactly. __Array::create takes a null-terminated list.
    helper->setSupportedResolutions(
        __Array::create(QVResolution::create(9), QVResolution::create(10), nullptr));
    EXPECT_EQ(helper->getResolutionKind(), 10) << "exact match";
    EXPECT_EQ(helper->getDesignKind(), 9);
    EXPECT_FLOAT_EQ(helper->getScaleFactor(), 2.0f);
    // The design size is the frame divided by scale 2: 1536x2048 becomes 768x1024, the class-9
    // size.
    EXPECT_TRUE(helper->getDesignResolutionSize().equals(Size(768, 1024)));
    EXPECT_STREQ(helper->getResourceFolder()->getCString(), "1536x2048");

    // A list of only class 6, and then an empty list, both leave the earlier choice in place.
    helper->setSupportedResolutions(__Array::create(QVResolution::create(6), nullptr));
    EXPECT_EQ(helper->getResolutionKind(), 10) << "class 6 is never applied";
    helper->setSupportedResolutions(__Array::create());
    EXPECT_EQ(helper->getResolutionKind(), 10) << "an empty list selects nothing";

    helper->setSupportedResolutions(
        __Array::create(QVResolution::create(4), QVResolution::create(5), nullptr));
    // When only families 4 and 5 are offered, the 4:3 frame picks class 4. Its scale of 1.0 also
    // becomes the static current scale.
    EXPECT_EQ(helper->getResolutionKind(), 4);
    EXPECT_FLOAT_EQ(helper->getScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(QVResolutionHelper::getCurrentScale(), 1.0f);
}

TEST_F(ResolutionTest, LayoutValuesKeepTheRunningFamilysValue) {
    // Class 8 (family 5): only class-8 values count.
    deviceWithFrame(768, 1536);
    auto* margin = QVResNumber::create();
    // Each setter takes a value and the class it is for. With class 8 running, only the third call
    // is kept: 40 / 1.6 = 25.
    margin->setFloat(40, 6);
    margin->setFloat(40, 7);
    margin->setFloat(40, 8);
    EXPECT_FLOAT_EQ(margin->getFloat(), 25.0f);
    EXPECT_EQ(margin->getInt(), 25);
    auto* onlyFamily4 = QVResNumber::create();
    onlyFamily4->setInt(74, 6);
    onlyFamily4->setInt(64, 7);
    // Classes 6 and 7 belong to family 4, not to the running family 5, so nothing is kept and the
    // value stays 0.
    EXPECT_FLOAT_EQ(onlyFamily4->getFloat(), 0.0f);
    auto* point = QVResPoint::create();
    point->setPoint(Vec2(80, 160), 6);
    point->setPoint(Vec2(16, 32), 8);
    // (16, 32) / 1.6 = (10, 20); the class-6 point is ignored.
    EXPECT_TRUE(point->getPoint().equals(Vec2(10, 20)));

    // Class 7 (family 4): classes 6 and 7 both count and the later call wins.
    deviceWithFrame(768, 1280);
    auto* gap = QVResNumber::create();
    gap->setInt(74, 6);
    gap->setInt(64, 7);
    // Both calls match family 4 and the later one wins: 64 / 1.6 = 40, not 74 / 1.6.
    EXPECT_FLOAT_EQ(gap->getFloat(), 40.0f);
    auto* fraction = QVResNumber::create();
    fraction->setInt(74, 7);
    EXPECT_FLOAT_EQ(fraction->getFloat(), 46.25f);
    // 74 / 1.6 = 46.25, and getInt drops the fraction to give 46.
    EXPECT_EQ(fraction->getInt(), 46);
    auto* precise = QVResNumber::create();
    precise->setDouble(76.4, 6);
    // 76.4 / 1.6 = 47.75. A tolerance is used because the double passes through float.
    EXPECT_NEAR(precise->getFloat(), 47.75f, 1e-5f);
    auto* size = QVResSize::create();
    size->setSize(Size(160, 32), 8);
    // A class-8 size does not match family 4, so the size stays ZERO. The later class-6 call then
    // gives 160 / 1.6 by 32 / 1.6, which is 100 x 20.
    EXPECT_TRUE(size->getSize().equals(Size::ZERO));
    size->setSize(Size(160, 32), 6);
    EXPECT_TRUE(size->getSize().equals(Size(100, 20)));

    // Family 9 has no setters anywhere: values keep their start.
    QVResolutionHelper* tablet = deviceWithFrame(768, 1024);
    // Offering only class 9 makes the 768x1024 frame run family 9, which none of the setters below
    // name.
    tablet->setSupportedResolutions(__Array::create(QVResolution::create(9), nullptr));
    auto* none = QVResNumber::create();
    none->setFloat(40, 6);
    none->setFloat(40, 7);
    none->setFloat(40, 8);
    // The value keeps its starting value of 0.
    EXPECT_EQ(none->getInt(), 0);
}
