#include <gtest/gtest.h>

#include <vector>

#include "AlertDialogFixture.h"
#include "dialogs/base/ModalFrame.h"

USING_NS_CC;

namespace {

constexpr GLubyte kDimmed = 150;
constexpr float kEntrance = 0.25f;

// The least a dialog does with its frame: a mask, and an entrance whose end notes nothing of the
// frame, as a dialog that forgot to end its showing would.
class BareDialog : public Layer {
public:
    CREATE_FUNC(BareDialog);
    bool init() override {
        if (!Layer::init()) return false;
        frame.addMask(this);
        return true;
    }
    ModalFrame frame;
};

} // namespace

class ModalFrameTest : public AlertDialogTest {};

TEST_F(ModalFrameTest, TheFrameEndsEveryEntranceItselfBeforeTheDialogHearsOfIt) {
    struct Case {
        const char* name;
        bool dims;
        GLubyte maskAtEnd;
    } cases[] = {{"with the mask's fade", true, kDimmed}, {"without one", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = BareDialog::create();
        screen->addChild(dialog);
        ASSERT_TRUE(dialog->frame.beginShow());
        std::vector<bool> showingWhenShown;
        const auto shown = [&] { showingWhenShown.push_back(dialog->frame.isShowing()); };
        if (c.dims) {
            dialog->frame.runEntrance(kDimmed, kEntrance / 2, dialog, DelayTime::create(kEntrance), shown);
        } else {
            dialog->frame.runEntrance(dialog, DelayTime::create(kEntrance), shown);
        }
        runFor(kEntrance / 2);
        EXPECT_TRUE(dialog->frame.isShowing());
        EXPECT_FALSE(dialog->frame.beginDismiss()) << "refused while entering";
        runFor(kEntrance / 2 + 0.02);
        EXPECT_FALSE(dialog->frame.isShowing());
        EXPECT_EQ(showingWhenShown, std::vector<bool>{false});
        EXPECT_EQ(dialog->frame.mask()->getOpacity(), c.maskAtEnd);
        EXPECT_TRUE(dialog->frame.beginDismiss()) << "closable once in";

        // An entrance without a call at its end ends all the same.
        dialog->frame.endDismiss();
        ASSERT_TRUE(dialog->frame.beginShow());
        dialog->frame.runEntrance(kDimmed, kEntrance, dialog, DelayTime::create(kEntrance), nullptr);
        runFor(kEntrance + 0.02);
        EXPECT_FALSE(dialog->frame.isShowing());
        dialog->removeFromParent();
    }
}
