/*
 * Sets frame and design sizes on the fixture's view, then checks the scale, viewport and
 * window-to-design conversion that each resolution policy gives. A touch is also fed through the
 * view into the scene's event dispatcher, to see where it lands in design space and in a node's
 * space.
 */
#include "engine_fixture.h"

USING_NS_CC;

class GLViewTest : public EngineTest {};

TEST_F(GLViewTest, ShowAllLetterboxesTheDesignAreaIntoEveryFrame) {
    struct Case {
        Size frame;
        Size design;
        float scale;
        Rect viewPort;
    };
    // SHOW_ALL takes the smaller of the two axis scales and centres the scaled design area. For
    // 540x960 on 480x800, 540/480 = 1.125 beats 960/800 = 1.2, so the viewport is 540x900 with
    // (960-900)/2 = 30 rows of bar above and below it.
    const Case cases[] = {
        {{540, 960}, {480, 800}, 1.125f, {0, 30, 540, 900}},
        {{768, 1280}, {480, 800}, 1.6f, {0, 0, 768, 1280}},
        {{750, 1334}, {480, 800}, 1.5625f, {0, 42, 750, 1250}},
        {{1170, 2532}, {480, 800}, 2.4375f, {0, 291, 1170, 1950}},
        {{540, 960}, {480, 960}, 1.0f, {30, 0, 480, 960}},
        {{768, 1280}, {480, 960}, 1.3333334f, {64, 0, 640, 1280}},
        {{1170, 2532}, {480, 960}, 2.4375f, {0, 96, 1170, 2340}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height << " on " << c.design.width
                                        << "x" << c.design.height);
        view->setFrameSize(c.frame.width, c.frame.height);
        view->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::SHOW_ALL);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
        const Rect& vp = view->getViewPortRect();
        EXPECT_NEAR(vp.origin.x, c.viewPort.origin.x, 1e-3f);
        EXPECT_NEAR(vp.origin.y, c.viewPort.origin.y, 1e-3f);
        EXPECT_NEAR(vp.size.width, c.viewPort.size.width, 1e-3f);
        EXPECT_NEAR(vp.size.height, c.viewPort.size.height, 1e-3f);
        EXPECT_EQ(director->getWinSize(), c.design);
        EXPECT_EQ(view->getVisibleSize(), c.design);

        // The viewport's corners are the design area's corners, y up; the bars lie outside it.
        Vec2 topLeft = view->convertToDesign(vp.origin.x, vp.origin.y);
        Vec2 bottomRight = view->convertToDesign(vp.getMaxX(), vp.getMaxY());
        EXPECT_NEAR(topLeft.x, 0, 1e-3f);
        EXPECT_NEAR(topLeft.y, c.design.height, 1e-3f);
        EXPECT_NEAR(bottomRight.x, c.design.width, 1e-2f);
        EXPECT_NEAR(bottomRight.y, 0, 1e-2f);
        // With bars at top and bottom, window row 1 lies in the upper bar, so it maps above the
        // design height.
        if (vp.origin.y > 0) {
            EXPECT_GT(view->convertToDesign(c.frame.width / 2, 1).y, c.design.height);
        }
    }
}

TEST_F(GLViewTest, NoBorderCropsAndReportsTheVisibleRect) {
    view->setFrameSize(540, 960);
    // NO_BORDER takes the larger scale, 1.2, so 540/1.2 = 450 design units of width show, centred
    // at (480-450)/2 = 15.
    view->setDesignResolutionSize(480, 800, ResolutionPolicy::NO_BORDER);
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.2f);
    EXPECT_NEAR(view->getVisibleSize().width, 450, 1e-3f);
    EXPECT_NEAR(view->getVisibleOrigin().x, 15, 1e-3f);
    EXPECT_EQ(director->getVisibleSize(), view->getVisibleSize());
}

TEST_F(GLViewTest, TouchesArriveInDesignUnitsAndConvertIntoNodes) {
    view->setFrameSize(540, 960);
    view->setDesignResolutionSize(480, 800, ResolutionPolicy::SHOW_ALL);
    auto* scene = runScene();
    auto* board = Node::create();
    board->setPosition(40, 100);
    board->setScale(0.5f);
    scene->addChild(board);

    Vec2 inBoard, location;
    int id = -1;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        location = touch->getLocation();
        inBoard = board->convertTouchToNodeSpace(touch);
        id = touch->getID();
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, board);

    // Window pixel (270, 480) is the frame's centre and so the design centre.
    intptr_t platformId = 42;
    float x = 270, y = 480;
    // Window y runs down from the frame's top, so x = 270/1.125 = 240 and y = 800 - (480-30)/1.125
    // = 400.
    view->handleTouchesBegin(1, &platformId, &x, &y);
    EXPECT_NEAR(location.x, 240, 1e-3f);
    EXPECT_NEAR(location.y, 400, 1e-3f);
    // The board sits at (40,100) at half scale, so design (240,400) is ((240-40)/0.5,
    // (400-100)/0.5) = (400,600) inside it.
    EXPECT_NEAR(inBoard.x, 400, 1e-3f);
    EXPECT_NEAR(inBoard.y, 600, 1e-3f);
    // The platform's id 42 is not passed on; the touch carries the id 0.
    EXPECT_EQ(id, 0);
    EXPECT_EQ(view->getAllTouches().size(), 1u);

    view->handleTouchesCancel(1, &platformId, &x, &y);
    EXPECT_TRUE(view->getAllTouches().empty());
}
