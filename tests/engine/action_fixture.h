#pragma once

#include <functional>

#include "engine_fixture.h"

// A running scene stepped one frame at a time with the fixture's fixed step (1/8 s). Frame 1 is
// the first frame after the test's runAction calls.
class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
    }

    cocos2d::Node* addNode(const cocos2d::Vec2& position = cocos2d::Vec2::ZERO) {
        auto* node = cocos2d::Node::create();
        node->setPosition(position);
        scene->addChild(node);
        return node;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            director->mainLoop();
        }
    }

    // A call that records the frame it runs in.
    cocos2d::CallFunc* recordFrame(std::vector<int>* frames) {
        return cocos2d::CallFunc::create([this, frames] { frames->push_back(frame); });
    }

    cocos2d::Scene* scene = nullptr;
    int frame = 0;
};
