/*
 * Builds the gift dialog's button images from sprite frames. A row helper places parts left to
 * right, a digits helper turns a number into a sprite-frame label, and a plate helper centres such
 * a row on a button background, greying the whole plate on request. The video and claim buttons
 * are plates. The loading look is built by hand: a greyed video background with a turning circle
 * and a word that depends on the language.
 */
#include "dialogs/gifts/GiftButtonImages.h"

#include <vector>

#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;
using namespace quoveras;

namespace gift_button_images {

namespace {

// Because colour cascades, this tint darkens the plate's row as well as the plate.
const Color3B kGreyTint(100, 100, 100);

// Lays the parts out left to right, each gap after the part before it, in a node as wide as the
// row and as high as the given height; each part is anchored at its left middle.
Node* row(const std::vector<std::pair<Node*, float>>& parts, float height) {
    Node* node = Node::create();
    node->setCascadeOpacityEnabled(true);
    node->setCascadeColorEnabled(true);
    float x = 0;
    for (const auto& [part, gapBefore] : parts) {
        x += gapBefore;
        part->setAnchorPoint(Vec2(0.0f, 0.5f));
        part->setPosition(x, height / 2);
        // Each part advances x by its drawn width, that is its width times its X scale. For
        // example, 60-wide digits, a gap of 15 and a 30-wide icon give parts at 0 and 75, and a
        // row 105 wide.
        x += part->getContentSize().width * part->getScaleX();
        node->addChild(part, 1);
    }
    node->setContentSize(Size(x, height));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    return node;
}

Node* digits(int value) {
    auto* label = QVLabelSpriteFrame::create(std::to_string(value).c_str(), "VideoGiftLayer/number/g",
                                             sheets::kVideoGift.texture);
    // If the label cannot be built, an empty zero-size node lets the row still lay out, just
    // without digits.
    if (!label) return Node::create();
    label->setAnchorPoint(Vec2(0.0f, 0.5f));
    return label;
}

Node* plate(const char* frame, std::vector<std::pair<Node*, float>> parts, float lift, bool grey) {
    Sprite* background = frameSprite(frame);
    background->setCascadeOpacityEnabled(true);
    background->setCascadeColorEnabled(true);
    // The row is given the plate's height, so its parts, anchored at their left middle, sit on the
    // plate's vertical centre.
    const Size size = background->getContentSize();
    Node* content = row(parts, size.height);
    // The lift raises the row above the plate's centre: 2 for the video plate, 3 for the claim
    // plate.
    content->setPosition(size.width / 2, size.height / 2 + phoneValue(lift));
    background->addChild(content, 1);
    // Tinting the background last still reaches the row, since cascading colour was turned on
    // above.
    if (grey) background->setColor(kGreyTint);
    return background;
}

} // namespace

Node* videoButton(int reward, bool grey) {
    return plate("VideoGiftLayer/videoButton.png",
                 {{digits(reward), 0.0f},
                  {frameSprite("VideoGiftLayer/gold_sm.png"), phoneValue(15)},
                  {frameSprite("VideoGiftLayer/videoIcon.png"), phoneValue(20)}},
                 2, grey);
}

Node* claimButton(int amount, bool grey) {
    return plate("VideoGiftLayer/normalButton.png",
                 {{digits(amount), 0.0f}, {frameSprite("VideoGiftLayer/gold_sm.png"), phoneValue(15)}}, 3,
                 grey);
}

Node* videoLoading() {
    Sprite* greyButton = frameSprite("VideoGiftLayer/videoButton.png");
    greyButton->setColor(kGreyTint);
    const Size size = greyButton->getContentSize();
    Node* node = Node::create();
    node->setContentSize(size);
    node->setCascadeOpacityEnabled(true);
    greyButton->setPosition(size.width / 2, size.height / 2);
    node->addChild(greyButton);

    Sprite* circle = frameSprite("CommonResource/loadingCircle.png");
    // Turns once every 2.5 seconds, forever.
    circle->runAction(RepeatForever::create(RotateBy::create(2.5f, 360.0f)));
    const int language = getCurrentLanguageCode();
    // Both Chinese codes use the Chinese word; every other language uses the English one.
    const bool chinese = language == kLanguageZh || language == kLanguageZht;
    Sprite* word = frameSprite(chinese ? "CommonResource/loading_Zh.png" : "CommonResource/loading_En.png");
    // The circle turns about its own centre, so it sits in a holder that the row lays out.
    Node* holder = Node::create();
    holder->setContentSize(circle->getContentSize());
    circle->setPosition(circle->getContentSize().width / 2, circle->getContentSize().height / 2);
    holder->addChild(circle);
    // The row is as high as the button and is then lifted by 4 above its centre, matching the
    // plates' raised content.
    Node* content = row({{holder, 0.0f}, {word, phoneValue(10)}}, size.height);
    content->setPosition(size.width / 2, size.height / 2 + phoneValue(4));
    node->addChild(content, 1);
    return node;
}

} // namespace gift_button_images
