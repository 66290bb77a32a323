#pragma once

#include "cocos2d.h"

// A start screen for development builds: pick the display language and force a resolution before
// the game starts. The application object shows it only when one of its test flags is set.
class TestLayer : public cocos2d::Layer {
public:
    static constexpr const char* kTextTable = "Text/TestText.plist";

    static cocos2d::Scene* scene(bool showLanguageChoice, bool showResolutionChoice, bool showLevelEdit);
    static TestLayer* create(bool showLanguageChoice, bool showResolutionChoice, bool showLevelEdit);

    // Without a menu the game starts here, once the scene runs: the application object runs this
    // screen as its first scene, and a scene cannot be replaced before one runs.
    void onEnter() override;
    void startWithResolution(cocos2d::Ref* sender);
    void onLevelEdit(cocos2d::Ref* sender);

    cocos2d::MenuItemToggle* getResolutionToggle() const { return _resolutionToggle; }
    cocos2d::LabelTTF* getTitle() const { return _title; }

private:
    bool initWithChoices(bool showLanguageChoice, bool showResolutionChoice, bool showLevelEdit);
    bool wantsMenu() const;
    void buildMenu();
    cocos2d::MenuItemLabel* itemWithText(const std::string& text,
                                         const cocos2d::ccMenuCallback& callback = nullptr);
    std::string text(const char* key) const;
    void enterSplash();

    cocos2d::MenuItemToggle* _resolutionToggle = nullptr;
    cocos2d::LabelTTF* _title = nullptr;
    bool _showResolutionChoice = false;
    bool _showLanguageChoice = false;
    bool _showLevelEdit = false;
};
