/*
 * Runs the rate-us dialog as a sequence of steps on one alert card. The player first picks one to
 * five stars. The main button then takes the kRateUsFiveStars choice to a store step and other
 * star counts to a feedback checklist and on to a thank-you step, and _step records where the flow
 * stands. Each move clears the previous step's nodes with clearStep, swaps the card background and
 * builds new content, while the close and main buttons persist and are redressed for each step.
 * Layout values are art pixels with per-language overrides, and the dialog's sheets and
 * backgrounds are unloaded when it is removed.
 */
#include "dialogs/rate/RateUsLayer.h"

#include <string>
#include <utility>

#include "game/events/GameNotifications.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppInfo.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "services/bridge/NativeBridge.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;
using namespace quoveras;

namespace {

const char* const kRateUsSheet = "MainMenu/RateUsLayer/RateUsLayer.plist";
const char* const kStepBackgrounds[] = {"MainMenu/RateStepOneBg.pvr.ccz", "MainMenu/RateStepTwoBg.pvr.ccz",
                                        "MainMenu/RateStepThreeBg.pvr.ccz",
                                        "MainMenu/RateStepFourBg.pvr.ccz"};
const Color4B kWhitePad(250, 250, 250, 255);
const Color4B kStarPressedPad(250, 250, 250, 250);
// kClearPad is fully transparent; kPressedPad is a half-transparent grey used for pressed images.
const Color4B kPressedPad(128, 128, 128, 128);
const Color4B kClearPad(255, 255, 255, 0);

// A layout value in art pixels, replaced for the languages that need room of their own.
float byLanguage(float value, std::initializer_list<std::pair<int, float>> overrides) {
    // When a code repeats, the later pair wins, and the result goes through phoneValue. For
    // example, with kLanguageId current, byLanguage(58, {{kLanguageId, 45}}) gives phoneValue(45);
    // any other language gives phoneValue(58).
    const int language = getCurrentLanguageCode();
    for (const auto& [code, replacement] : overrides) {
        if (code == language) value = replacement;
    }
    return phoneValue(value);
}

// The language sheet's name without its extension.
std::string languageSheet() {
    // The same base name serves the .plist and the .pvr.ccz file, so loadResources and
    // unloadResources must build it under the same language.
    return std::string("MainMenu/RateUsLayer/GoogleRateLayer_") +
           languageSheetSuffix(getCurrentLanguageCode());
}

// A picture centred on a coloured pad; a text picture (leftAligned) sits at the pad's left middle.
Node* padded(const char* frame, const Size& pad, const Color4B& colour, bool leftAligned = false) {
    // The pad, not the picture, sets the returned node's size.
    LayerColor* layer = LayerColor::create(colour, pad.width, pad.height);
    Sprite* picture = frameSprite(frame);
    if (leftAligned) {
        picture->setAnchorPoint(Vec2(0.0f, 0.5f));
        picture->setPosition(0, pad.height / 2);
    } else {
        picture->setPosition(pad.width / 2, pad.height / 2);
    }
    layer->addChild(picture);
    return layer;
}

Size artSize(float width, float height) {
    return Size(phoneValue(width), phoneValue(height));
}

} // namespace

RateUsLayer* RateUsLayer::create(__String* source) {
    return createAutoreleased<RateUsLayer>(&RateUsLayer::initWithSource, source);
}

void RateUsLayer::setStarItems(__Dictionary* items) {
    _starItems = items;
}

void RateUsLayer::setFeedbackCheckItems(__Dictionary* items) {
    _feedbackCheckItems = items;
}

void RateUsLayer::setFeedbackTextItems(__Dictionary* items) {
    _feedbackTextItems = items;
}

void RateUsLayer::setSource(__String* source) {
    _source = source;
}

// The source is stored before the first step is built so answerBackKey can consult it.
bool RateUsLayer::initWithSource(__String* source) {
    loadResources();
    if (!CCLayerAlertBase::init()) return false;
    setSource(source);
    buildStarStep();
    return true;
}

void RateUsLayer::loadResources() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kRateUsSheet);
    frames->addSpriteFramesWithFile(languageSheet() + ".plist");
}

void RateUsLayer::unloadResources() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = Director::getInstance()->getTextureCache();
    // Both sheets' frames and textures are dropped, plus every step background, whether or not
    // that step was reached.
    frames->removeSpriteFramesFromFile(kRateUsSheet);
    textures->removeTextureForKey("MainMenu/RateUsLayer/RateUsLayer.pvr.ccz");
    frames->removeSpriteFramesFromFile(languageSheet() + ".plist");
    textures->removeTextureForKey(languageSheet() + ".pvr.ccz");
    for (const char* background : kStepBackgrounds)
        textures->removeTextureForKey(background);
}

Sprite* RateUsLayer::createBackground() {
    return Sprite::create(kStepBackgrounds[0]);
}

void RateUsLayer::buildStarStep() {
    // Step one shows the first background; each later step swaps in its own through
    // changeBackground.
    changeBackground(__String::create(kStepBackgrounds[0]));
    _buttonMenu = Menu::create();
    _buttonMenu->setPosition(Vec2::ZERO);
    getContent()->addChild(_buttonMenu, 1);

    const Size size = getContentSizeValue();
    // The hints slide out of sight to the left; the clip keeps them on the card.
    auto* stencil = LayerColor::create(Color4B(0, 0, 0, 0), size.width - 12, size.height);
    stencil->setPosition(6, 0);
    _clipNode = ClippingNode::create(stencil);
    _clipNode->setPosition(Vec2::ZERO);
    getContent()->addChild(_clipNode);

    // Hint rows are left-anchored at one x; the two upper rows move for kLanguageZh and
    // kLanguageZht.
    const float hintX = byLanguage(58, {{kLanguageId, 45}});
    const float hintY[] = {byLanguage(528, {{kLanguageZh, 510}, {kLanguageZht, 510}}),
                           byLanguage(387, {{kLanguageZh, 432}, {kLanguageZht, 432}}), phoneValue(196)};
    for (int i = 0; i < 3; ++i) {
        const std::string frame = "GoogleRateLayer/content_click_" + std::to_string(i + 1) + ".png";
        _hintImages[i] = frameSprite(frame.c_str());
        _hintImages[i]->setAnchorPoint(Vec2(0.0f, 0.5f));
        _hintImages[i]->setPosition(hintX, hintY[i]);
        _clipNode->addChild(_hintImages[i]);
    }
    buildStars();

    const float width =
        byLanguage(120, {{kLanguageRu, 150}, {kLanguageVi, 150}, {kLanguagePt, 150}, {kLanguageTh, 140}});
    const Size pad(width, phoneValue(80));
    // Both buttons start with empty nodes that dressButton replaces, so later steps can redress
    // them in place.
    _closeButton = QVMenuItemSprite::create(Node::create(), Node::create(), this,
                                            menu_selector(RateUsLayer::closeButtonAction), false);
    dressButton(_closeButton, "GoogleRateLayer/button_close_gray.png", pad, kWhitePad);
    _closeButton->setPosition(byLanguage(446, {{kLanguageRu, 385}, {kLanguageVi, 430}, {kLanguagePt, 420}}),
                              phoneValue(83));
    _buttonMenu->addChild(_closeButton);

    _mainButton = QVMenuItemSprite::create(Node::create(), Node::create(), this,
                                           menu_selector(RateUsLayer::mainButtonAction), false);
    dressButton(_mainButton, "GoogleRateLayer/button_rate.png", pad, kWhitePad);
    _mainButton->setDisabledImage(padded("GoogleRateLayer/button_rate_disable.png", pad, kWhitePad));
    _mainButton->setPosition(phoneValue(588), phoneValue(83));
    // Stays disabled until starAction runs, so the flow cannot advance with no stars picked.
    _mainButton->setEnabled(false);
    _buttonMenu->addChild(_mainButton);
}

void RateUsLayer::buildStars() {
    setStarItems(__Dictionary::create());
    const Size pad = artSize(90, 90);
    // Tags and dictionary keys run 1 to 5, so a star's tag is the count it stands for; x runs 110,
    // 225, 340, 455 and 570 art pixels.
    for (int k = 0; k < 5; ++k) {
        auto* star = QVMenuItemSprite::create(padded("RateUsLayer/star_none.png", pad, kWhitePad),
                                              padded("RateUsLayer/star_none.png", pad, kStarPressedPad), this,
                                              menu_selector(RateUsLayer::starAction), false);
        star->setTag(k + 1);
        star->setPosition(phoneValue(110 + 115 * k), phoneValue(286));
        _buttonMenu->addChild(star);
        _starItems->setObject(star, k + 1);
    }
}

void RateUsLayer::dressButton(QVMenuItemSprite* button, const char* frame, const Size& pad,
                              const Color4B& padColour) {
    button->setNormalImage(padded(frame, pad, padColour));
    // Setting the content size to the pad gives the button each step's pad size as its extent.
    button->setSelectedImage(padded(frame, pad, kPressedPad));
    button->setContentSize(pad);
}

Sprite* RateUsLayer::addContentImage(const char* frame, const Vec2& anchor, const Vec2& at) {
    Sprite* image = frameSprite(frame);
    image->setAnchorPoint(anchor);
    image->setPosition(at);
    getContent()->addChild(image, 1);
    return image;
}

void RateUsLayer::starAction(Ref* sender) {
    // A sender that is not a menu item is ignored.
    auto* star = dynamic_cast<MenuItem*>(sender);
    if (!star) return;
    const int stars = star->getTag();
    const Size size = getContentSizeValue();
    // Hints leave only on the first star tap; on later taps _step already holds a star count.
    if (_step == kRateUsNoStar) {
        for (Sprite* hint : _hintImages) {
            if (!hint) continue;
            hint->runAction(
                Sequence::create(EaseSineIn::create(MoveTo::create(
                                     0.5f, Vec2(-hint->getContentSize().width, hint->getPositionY()))),
                                 RemoveSelf::create(), nullptr));
        }
    }
    const std::string title = "GoogleRateLayer/title_" + std::to_string(stars) + ".png";
    // The title is created once and slides in from beyond the right edge; later taps only swap its
    // frame, and a frame missing from the cache leaves the old one shown.
    if (!_titleSprite) {
        _titleSprite = frameSprite(title.c_str());
        _titleSprite->setCascadeOpacityEnabled(true);
        _titleSprite->setPosition(size.width + _titleSprite->getContentSize().width, phoneValue(458));
        _clipNode->addChild(_titleSprite);
        _titleSprite->runAction(
            EaseSineIn::create(MoveTo::create(0.5f, Vec2(size.width / 2, phoneValue(458)))));
    } else if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(title)) {
        _titleSprite->setSpriteFrame(frame);
    }
    _step = stars;
    // Stars up to the chosen count are drawn red on 90 pads and the rest grey on 80 pads: choosing
    // 3 lights stars 1 to 3 and shrinks 4 and 5.
    for (int k = 1; k <= 5; ++k) {
        auto* item = static_cast<QVMenuItemSprite*>(_starItems->objectForKey(k));
        const bool lit = k <= stars;
        const Size pad = lit ? artSize(90, 90) : artSize(80, 80);
        const char* frame = lit ? "RateUsLayer/star_red.png" : "RateUsLayer/star_none.png";
        item->setNormalImage(padded(frame, pad, kClearPad));
        item->setSelectedImage(padded(frame, pad, kClearPad));
    }
    // Any star count enables the main button.
    _mainButton->setEnabled(true);
}

void RateUsLayer::clearStep() {
    // Each tracked node is removed and its pointer cleared, so the next step starts with none and
    // the build functions can assign fresh ones.
    for (auto& hint : _hintImages) {
        if (!hint) continue;
        hint->removeFromParent();
        hint = nullptr;
    }
    if (_titleSprite) {
        _titleSprite->removeFromParent();
        _titleSprite = nullptr;
    }
    for (__Dictionary* items : {_starItems, _feedbackCheckItems, _feedbackTextItems}) {
        if (!items) continue;
        DictElement* element = nullptr;
        CCDICT_FOREACH(items, element) {
            static_cast<Node*>(element->getObject())->removeFromParent();
        }
    }
    // The dictionaries are dropped only after their items have left the menus.
    setStarItems(nullptr);
    setFeedbackCheckItems(nullptr);
    setFeedbackTextItems(nullptr);
    if (_feedbackMenu) {
        _feedbackMenu->removeFromParent();
        _feedbackMenu = nullptr;
    }
    if (_clipNode) {
        _clipNode->removeFromParent();
        _clipNode = nullptr;
    }
}

void RateUsLayer::mainButtonAction(Ref*) {
    // The old step's nodes are cleared before the switch reads _step.
    clearStep();
    switch (_step) {
    case kRateUsFiveStars:
        changeBackground(__String::create(kStepBackgrounds[2]));
        _step = kRateUsStoreStep;
        buildStoreStep();
        break;
    case kRateUsStoreStep:
        rateOnStore();
        break;
    case kRateUsFeedbackStep:
        changeBackground(__String::create(kStepBackgrounds[3]));
        _step = kRateUsThanksStep;
        markRated();
        buildThanksStep();
        break;
    case kRateUsThanksStep:
        markRated();
        dismiss(false);
        break;
    // Any other value, including the star counts stored by starAction that no case above matches,
    // leads to the feedback step.
    default:
        changeBackground(__String::create(kStepBackgrounds[1]));
        _step = kRateUsFeedbackStep;
        buildFeedbackStep();
        break;
    }
}

void RateUsLayer::buildStoreStep() {
    const Size size = getContentSizeValue();
    addContentImage("GoogleRateLayer/content_google_1.png", Vec2(0.0f, 0.5f),
                    Vec2(phoneValue(58), byLanguage(746, {{kLanguageZh, 755}, {kLanguageZht, 755}})));
    addContentImage("GoogleRateLayer/content_google_2.png", Vec2(0.0f, 0.5f),
                    Vec2(phoneValue(58), byLanguage(625, {{kLanguageZh, 633}, {kLanguageZht, 633}})));
    addContentImage("GoogleRateLayer/content_google_3.png", Vec2(0.5f, 0.5f),
                    Vec2(size.width / 2, phoneValue(402)));

    // In the store step the cancel button moves right and loses its white pad, while the main
    // button widens for the store label and rises to 186 art pixels.
    dressButton(_closeButton, "GoogleRateLayer/button_cancle.png",
                Size(byLanguage(120, {{kLanguageRu, 140}, {kLanguagePt, 170}}), phoneValue(80)), kClearPad);
    _closeButton->setPosition(byLanguage(580, {{kLanguagePt, 560}}), phoneValue(78));
    dressButton(
        _mainButton, "GoogleRateLayer/button_rategoogle.png",
        Size(byLanguage(380, {{kLanguageRu, 400}, {kLanguagePt, 390}, {kLanguageId, 360}}), phoneValue(80)),
        kWhitePad);
    _mainButton->setPosition(byLanguage(470, {{kLanguageZh, 444},
                                              {kLanguageZht, 444},
                                              {kLanguageRu, 450},
                                              {kLanguageVi, 450},
                                              {kLanguagePt, 450},
                                              {kLanguageTh, 450}}),
                             phoneValue(186));
}

void RateUsLayer::buildFeedbackStep() {
    // Kept in _titleSprite so clearStep removes it when the flow moves on.
    auto* title = frameSprite("GoogleRateLayer/title_feed.png");
    title->setAnchorPoint(Vec2(0.0f, 0.5f));
    title->setPosition(byLanguage(58, {{kLanguageZh, 68}, {kLanguageZht, 68}}), phoneValue(718));
    getContent()->addChild(title, 1);
    _titleSprite = title;

    _feedbackMenu = Menu::create();
    _feedbackMenu->setPosition(Vec2::ZERO);
    getContent()->addChild(_feedbackMenu, 1);
    setFeedbackCheckItems(__Dictionary::create());
    setFeedbackTextItems(__Dictionary::create());
    const Size tickPad(byLanguage(70, {{kLanguageZh, 80}, {kLanguageZht, 80}}), phoneValue(70));
    const Size textPad = artSize(500, 50);
    // Rows step down 92 art pixels from 626: 626, 534, 442 and so on; a row's tick and text share
    // one tag, so tapping either toggles the same check.
    for (int i = 0; i < kFeedbackItemCount; ++i) {
        const int tag = i + 1;
        const float y = phoneValue(626 - 92 * i);
        auto* tick = QVMenuItemSprite::create(padded("RateUsLayer/nochoose_icon.png", tickPad, kClearPad),
                                              padded("RateUsLayer/nochoose_icon.png", tickPad, kClearPad),
                                              this, menu_selector(RateUsLayer::feedbackItemAction), false);
        tick->setTag(tag);
        tick->setPosition(phoneValue(79), y);
        _feedbackMenu->addChild(tick);
        _feedbackCheckItems->setObject(tick, tag);

        const std::string frame = "GoogleRateLayer/feeditem_" + std::to_string(tag) + ".png";
        // Text pictures sit at the pad's left middle, and the item's left anchor at x 130 puts the
        // text just right of the tick.
        auto* text = QVMenuItemSprite::create(padded(frame.c_str(), textPad, kClearPad, true),
                                              padded(frame.c_str(), textPad, kClearPad, true), this,
                                              menu_selector(RateUsLayer::feedbackItemAction), false);
        text->setTag(tag);
        text->setAnchorPoint(Vec2(0.0f, 0.5f));
        text->setPosition(phoneValue(130), y);
        _feedbackMenu->addChild(text);
        _feedbackTextItems->setObject(text, tag);
    }

    const Size pad(byLanguage(120, {{kLanguageRu, 185}, {kLanguagePt, 160}}), phoneValue(80));
    dressButton(_closeButton, "GoogleRateLayer/button_cancle.png", pad, kClearPad);
    _closeButton->setPosition(byLanguage(446, {{kLanguageRu, 360}, {kLanguagePt, 390}}), phoneValue(83));
    dressButton(_mainButton, "GoogleRateLayer/button_submit.png", pad, kWhitePad);
    _mainButton->setPosition(byLanguage(588, {{kLanguageRu, 560}, {kLanguageVi, 578}, {kLanguagePt, 578}}),
                             phoneValue(83));
}

void RateUsLayer::buildThanksStep() {
    const Size size = getContentSizeValue();
    _titleSprite = addContentImage("GoogleRateLayer/feedback.png", Vec2(0.5f, 0.5f),
                                   Vec2(size.width / 2, phoneValue(238)));
    // Only the main Done button remains; the close button is hidden and disabled.
    _closeButton->setEnabled(false);
    _closeButton->setVisible(false);
    dressButton(_mainButton, "GoogleRateLayer/button_done.png",
                Size(byLanguage(120, {{kLanguageRu, 195}, {kLanguageTh, 150}}), phoneValue(80)), kClearPad);
}

void RateUsLayer::feedbackItemAction(Ref* sender) {
    auto* item = dynamic_cast<MenuItem*>(sender);
    // Tags outside 1 to kFeedbackItemCount are ignored, which keeps the index into _feedbackChecks
    // in range.
    if (!item || item->getTag() < 1 || item->getTag() > kFeedbackItemCount) return;
    const int tag = item->getTag();
    int& checked = _feedbackChecks[tag - 1];
    // Flips between 0 and 1, and the tick is redrawn to match on a 70 by 70 art pad.
    checked = checked ? 0 : 1;
    auto* tick = static_cast<QVMenuItemSprite*>(_feedbackCheckItems->objectForKey(tag));
    const char* frame = checked ? "RateUsLayer/choose_icon.png" : "RateUsLayer/nochoose_icon.png";
    const Size pad = artSize(70, 70);
    tick->setNormalImage(padded(frame, pad, kClearPad));
    tick->setSelectedImage(padded(frame, pad, kClearPad));
}

void RateUsLayer::rateOnStore() {
    playEffect(kSoundButton);
    NativeBridge::openRateUrl();
    // The five-star flag is saved here, and markRated then saves the general rated flag before the
    // dialog is dismissed.
    DataSource::getInstance()->getAppInfo()->setRatedFiveStar(true);
    markRated();
    dismiss(true);
}

void RateUsLayer::markRated() {
    DataSource::getInstance()->getAppInfo()->setRated(true);
    // Posted so listeners elsewhere learn that the player has rated.
    __NotificationCenter::getInstance()->postNotification(kNotificationDidRateUs);
}

void RateUsLayer::closeButtonAction(Ref*) {
    playEffect(kSoundButton);
    dismiss(false);
}

void RateUsLayer::disableMenu() {
    CCLayerAlertBase::disableMenu();
    // Also toggles this dialog's own button and feedback menus; a menu that does not exist in the
    // current step is skipped.
    setMenusEnabled(false);
}

void RateUsLayer::enableMenu() {
    CCLayerAlertBase::enableMenu();
    setMenusEnabled(true);
}

void RateUsLayer::setMenusEnabled(bool enabled) {
    for (Menu* menu : {_buttonMenu, _feedbackMenu}) {
        if (menu) menu->setEnabled(enabled);
    }
}

void RateUsLayer::removeSelf() {
    // The base takes the dialog off its parent, which may hold the last reference.
    retain();
    CCLayerAlertBase::removeSelf();
    // Unloading comes after removal, so the dialog's sprites are off the scene when their textures
    // are dropped; the release that follows may free the dialog.
    unloadResources();
    release();
}

BackKeyAnswer RateUsLayer::answerBackKey() {
    // When opened from the game source, the back key leaves the dialog up and reports it kept.
    if (_source && _source->compare(kSourceGame) == 0) return BackKeyAnswer::kKept;
    dismiss(false);
    return BackKeyAnswer::kClosed;
}
