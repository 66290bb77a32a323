/*
 * Rewrites a label's text each step with a number counted linearly between two values. Targets
 * that are not labels are left untouched.
 */
#include "game/actions/CCLabelAction.h"

#include "game/text/GameText.h"

USING_NS_CC;

CCLabelAction* CCLabelAction::create(int from, int to, bool plain, float duration) {
    auto* action = new (std::nothrow) CCLabelAction();
    if (action && action->initWithNumbers(from, to, plain, duration)) {
        action->autorelease();
        return action;
    }
    // Also reached when allocation failed; deleting a null pointer does nothing.
    delete action;
    return nullptr;
}

bool CCLabelAction::initWithNumbers(int from, int to, bool plain, float duration) {
    _from = from;
    _to = to;
    _delta = static_cast<float>(to - from);
    _plain = plain;
    return initWithDuration(duration);
}

std::string CCLabelAction::textFor(int value) const {
    if (_bonusFormat && !_plain)
        return gameText("BonusScore1") + std::to_string(value) + gameText("BonusScore2");
    return std::to_string(value);
}

bool CCLabelAction::isDone() {
    const bool done = ActionInterval::isDone();
    auto* label = dynamic_cast<LabelProtocol*>(_target);
    if (done && label) label->setString(textFor(_to));
    return done;
}

void CCLabelAction::update(float t) {
    auto* label = dynamic_cast<LabelProtocol*>(_target);
    if (!label) return;
    // The cast truncates toward zero: counting 0 to -10 at t=0.25 shows -2, and 0 to 100 at
    // t=0.333 shows 33.
    const int value = static_cast<int>(static_cast<float>(_from) + _delta * t);
    label->setString(textFor(value));
}
