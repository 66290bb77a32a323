/*
 * Builds and drives the heads-up window: a dark square box at the window's centre holding a
 * turning square above a wrapped white label, laid out once from the window size when it is
 * created. setLabelText keeps _labelText and the shown label in step. setCustomView swaps the
 * turning square for a node the caller supplies. show hands the HUD to the platform overlay, and
 * hide closes it at once or after a delay.
 */
#include "desktop/overlay/ProgressHud.h"

USING_NS_CC;

namespace {

constexpr float kBoxSide = 150.0f;
constexpr float kLabelSize = 16.0f;
constexpr float kMarkSide = 36.0f;
constexpr float kTurnSeconds = 1.0f;
const Color4B kBox(0, 0, 0, 200);
const Color4B kMark(255, 255, 255, 230);

} // namespace

ProgressHud* ProgressHud::create(const std::string& label) {
    auto* hud = new (std::nothrow) ProgressHud();
    if (hud && hud->initWithLabel(label)) {
        hud->autorelease();
        return hud;
    }
    delete hud;
    return nullptr;
}

bool ProgressHud::initWithLabel(const std::string& label) {
    if (!Node::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 centre(window.width / 2.0f, window.height / 2.0f);
    LayerColor* box = LayerColor::create(kBox, kBoxSide, kBoxSide);
    box->setPosition(centre - Vec2(kBoxSide / 2.0f, kBoxSide / 2.0f));
    addChild(box);
    // A turning square stands for the spinning wheel.
    LayerColor* mark = LayerColor::create(kMark, kMarkSide, kMarkSide);
    // A LayerColor is placed by its corner by default; placing it by its centre anchor makes the
    // rotation turn about the square's middle.
    mark->setIgnoreAnchorPointForPosition(false);
    mark->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The square sits kBoxSide/8 (18.75 units) above the centre and the label kBoxSide/4 (37.5)
    // below it, so both stay inside the 150-unit box.
    mark->setPosition(centre + Vec2(0.0f, kBoxSide / 8.0f));
    mark->runAction(RepeatForever::create(RotateBy::create(kTurnSeconds, 360.0f)));
    addChild(mark);
    _activity = mark;
    _label = PlatformOverlay::textLabel("", kLabelSize, kBoxSide, Color4B::WHITE);
    _label->setAnchorPoint(Vec2(0.5f, 0.5f));
    _label->setPosition(centre - Vec2(0.0f, kBoxSide / 4.0f));
    addChild(_label);
    setLabelText(label);
    return true;
}

void ProgressHud::setLabelText(const std::string& text) {
    _labelText = text;
    _label->setString(text);
}

// The activity square is hidden even when view is null and is never shown again, so passing null
// leaves the box with no picture at all. Any earlier custom view is removed first.
void ProgressHud::setCustomView(Node* view) {
    _activity->setVisible(false);
    if (_customView) _customView->removeFromParent();
    _customView = view;
    if (!view) return;
    view->setPosition(_activity->getPosition());
    addChild(view);
}

// Shown only while it has no parent, so a second call does not add the HUD to the overlay twice.
void ProgressHud::show() {
    if (!getParent()) PlatformOverlay::getInstance()->show(this);
}

void ProgressHud::hide(float delaySeconds) {
    // Zero or a negative delay closes now; otherwise the close runs as an action on this node
    // after the delay.
    if (delaySeconds <= 0.0f) {
        close();
        return;
    }
    runAction(
        Sequence::create(DelayTime::create(delaySeconds), CallFunc::create([this] { close(); }), nullptr));
}
