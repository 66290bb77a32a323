#pragma once

#include "cocos2d.h"

namespace quoveras {

// A device class: which art folder, design resolution and scale a screen size belongs to.
class QVResolution : public cocos2d::Ref {
public:
    static QVResolution* create(int kind);
    explicit QVResolution(int kind) : _kind(kind) {}

    int getKind() const { return _kind; }

    // The class's size, upright (short side first) whatever the window's shape: a wide window is
    // read upright and shows the portrait design between bars.
    static cocos2d::Size getSizeForKind(int kind);
    static cocos2d::__String* getNameForKind(int kind);

private:
    int _kind;
};

// One row of the device-class table.
struct DeviceClassInfo {
    int kind;
    float shortSide;
    float longSide;
    const char* folder;
    int designKind;
    float scale;
    // Only these classes can become the running one; the others exist as keys of layout values.
    bool selectable;
};

const DeviceClassInfo& deviceClassInfo(int kind);

} // namespace quoveras
