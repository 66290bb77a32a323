#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"

// A director on a windowless view and a fixed clock; torn down after every test.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.125f;

    void SetUp() override { startDirector(cocos2d::Size(480, 800)); }

    void TearDown() override { stopDirector(); }

    void startDirector(const cocos2d::Size& frameSize) {
        director = cocos2d::Director::getInstance();
        view = cocos2d::GLViewHeadless::create(frameSize);
        director->setOpenGLView(view);
        director->setClock([] { return kStep; });
    }

    void stopDirector() {
        director->end();
        director->mainLoop();
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    void runFrames(int count) {
        for (int i = 0; i < count; ++i)
            director->mainLoop();
    }

    // Runs a fresh scene and enters it (the switch happens in the first frame).
    cocos2d::Scene* runScene() {
        auto* scene = cocos2d::Scene::create();
        director->runWithScene(scene);
        runFrames(1);
        return scene;
    }

    cocos2d::Director* director = nullptr;
    cocos2d::GLViewHeadless* view = nullptr;
    // Outlives the nodes that write to it: they may go only when the pool drains at tear-down.
    std::vector<std::string> log;
};

// A node that writes what happens to it into a shared log.
class LoggingNode : public cocos2d::Node {
public:
    static LoggingNode* create(const std::string& name, std::vector<std::string>* log) {
        auto* node = new LoggingNode();
        node->setName(name);
        node->_log = log;
        node->autorelease();
        return node;
    }
    ~LoggingNode() override {
        if (_log) _log->push_back("~" + getName());
    }
    void onEnter() override {
        _log->push_back("enter " + getName());
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        _log->push_back("finish " + getName());
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        _log->push_back("start-exit " + getName());
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        _log->push_back("exit " + getName());
        Node::onExit();
    }
    void cleanup() override {
        _log->push_back("cleanup " + getName());
        Node::cleanup();
    }
    void draw(cocos2d::Renderer*, const cocos2d::Mat4&, uint32_t) override { _log->push_back(getName()); }
    void tick(float) { _log->push_back("tick " + getName()); }

    std::vector<std::string>* _log = nullptr;
};
