/*
 * Tests the notification centre singleton with Listener objects that log each delivery as their
 * name and string payload. The fixture keeps each listener alive in its own Vector, since the
 * centre does not retain targets, and TearDown destroys the singleton so no observer outlives a
 * test. The tests cover delivery order, duplicate registration, removal by name, sender filtering,
 * changes to the observer list during a post, and reference counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cocos2d.h"
#include "tracked_ref.h"

USING_NS_CC;

namespace {

// Records every call into a shared log as "<name>:<object>" and runs an optional action.
struct Listener : public Ref {
    Listener(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void onNote(Ref* object) {
        // Any payload that is not a __String, null included, is logged as -.
        auto* text = dynamic_cast<__String*>(object);
        log.push_back(name + ":" + (text ? text->getCString() : "-"));
        // The optional action lets a test change the observer list from inside a delivery.
        if (action) action();
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void()> action;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    void TearDown() override {
        __NotificationCenter::destroyInstance();
        drainAutoreleasePool();
    }
    Listener* listen(const std::string& name, const char* note = "note", Ref* sender = nullptr) {
        // new gives one reference, pushBack adds a second and release drops back to one, so the
        // listeners Vector is the only owner.
        auto* listener = new Listener(name, log);
        listeners.pushBack(listener);
        listener->release();
        center->addObserver(listener, callfuncO_selector(Listener::onNote), note, sender);
        return listener;
    }

    __NotificationCenter* center = __NotificationCenter::getInstance();
    std::vector<std::string> log;
    Vector<Listener*> listeners;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(NotificationCenterTest, PostsByNameInOrderOfRegistration) {
    Listener* a = listen("a");
    listen("b");
    listen("other", "otherNote");
    center->addObserver(a, callfuncO_selector(Listener::onNote), "note", nullptr); // duplicate: ignored
    center->addObserver(a, callfuncO_selector(Listener::onNote), "second", nullptr);

    center->postNotification("note");
    center->postNotification("note", __String::create("x"));
    // Delivery follows registration order; other observes a different name and hears neither post.
    EXPECT_EQ(log, (Log{"a:-", "b:-", "a:x", "b:x"}));

    log.clear();
    center->removeObserver(a, "note");
    center->postNotification("note");
    center->postNotification("second");
    // Removing a by name leaves its registration for second in place.
    EXPECT_EQ(log, (Log{"b:-", "a:-"}));

    center->addObserver(a, callfuncO_selector(Listener::onNote), "note", nullptr);
    // a is registered for note and second again, so removing all reports 2 and a repeat finds
    // nothing.
    EXPECT_EQ(center->removeAllObservers(a), 2);
    EXPECT_EQ(center->removeAllObservers(a), 0);
}

TEST_F(NotificationCenterTest, ObserverWithASenderHearsThatSenderAndPostsWithoutObject) {
    auto* mine = __String::create("mine");
    auto* theirs = __String::create("theirs");
    listen("filtered", "note", mine);
    listen("open");

    center->postNotification("note", mine);
    center->postNotification("note", theirs);
    center->postNotification("note"); // the filtered observer is given its own sender
    EXPECT_EQ(log, (Log{"filtered:mine", "open:mine", "open:theirs", "filtered:mine", "open:-"}));
}

TEST_F(NotificationCenterTest, ObserversAddedOrRemovedDuringAPost) {
    Listener* first = listen("first");
    Listener* second = listen("second");
    Listener* third = listen("third");

    // first removes second and adds a newcomer; third removes itself.
    bool firstPost = true;
    first->action = [&] {
        // std::exchange clears the flag and returns its old value, so the action acts only during
        // the first post.
        if (!std::exchange(firstPost, false)) return;
        center->removeObserver(second, "note");
        listeners.eraseObject(second); // the target is gone now
        listen("newcomer");
    };
    third->action = [&] { center->removeAllObservers(third); };

    center->postNotification("note");
    // second is removed before its turn and skipped, newcomer is added mid-post and not called
    // until the next post, and third still hears the post in which it removes itself.
    EXPECT_EQ(log, (Log{"first:-", "third:-"}));

    log.clear();
    center->postNotification("note");
    EXPECT_EQ(log, (Log{"first:-", "newcomer:-"}));
}

TEST_F(NotificationCenterTest, CentreDoesNotRetainTargets) {
    auto* target = new TrackedRef();
    center->addObserver(target, nullptr, "note", nullptr);
    // A count of 1 shows the centre took no reference, so after removal the single release
    // destroys the object.
    EXPECT_EQ(target->getReferenceCount(), 1u);
    EXPECT_EQ(center->removeAllObservers(target), 1);
    target->release();
    EXPECT_EQ(TrackedRef::alive, 0);
}
