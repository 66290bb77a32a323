#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

struct spSkeleton;

namespace spine {

// How a key moves towards the next one.
struct Curve {
    enum class Type { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    // Nine points (x, y) of the Bezier between (0, 0) and (1, 1), as Spine samples it.
    std::array<float, 18> samples{};

    static Curve bezier(float cx1, float cy1, float cx2, float cy2);
    // The eased fraction for a linear fraction of the way between two keys.
    float apply(float fraction) const;
};

// One animated property. Keys are kept in rising time order.
class Timeline {
public:
    virtual ~Timeline() = default;
    // Sets the property to its value at time (seconds within the animation).
    virtual void apply(spSkeleton* skeleton, float time) const = 0;
    virtual float duration() const = 0;
};

// Rotation, translation, scale or shear of one bone; rotation uses only x.
class BoneTimeline final : public Timeline {
public:
    enum class Kind { Rotate, Translate, Scale, Shear };
    struct Key {
        float time;
        float x, y;
        Curve curve;
    };

    BoneTimeline(Kind kind, int boneIndex) : _kind(kind), _boneIndex(boneIndex) {}
    void addKey(const Key& key) { _keys.push_back(key); }
    void apply(spSkeleton* skeleton, float time) const override;
    float duration() const override { return _keys.empty() ? 0 : _keys.back().time; }

private:
    Kind _kind;
    int _boneIndex;
    std::vector<Key> _keys;
};

class ColorTimeline final : public Timeline {
public:
    struct Key {
        float time;
        float r, g, b, a;
        Curve curve;
    };

    explicit ColorTimeline(int slotIndex) : _slotIndex(slotIndex) {}
    void addKey(const Key& key) { _keys.push_back(key); }
    void apply(spSkeleton* skeleton, float time) const override;
    float duration() const override { return _keys.empty() ? 0 : _keys.back().time; }

private:
    int _slotIndex;
    std::vector<Key> _keys;
};

class AttachmentTimeline final : public Timeline {
public:
    struct Key {
        float time;
        bool shown;
        std::string name;
    };

    explicit AttachmentTimeline(int slotIndex) : _slotIndex(slotIndex) {}
    void addKey(Key key) { _keys.push_back(std::move(key)); }
    void apply(spSkeleton* skeleton, float time) const override;
    float duration() const override { return _keys.empty() ? 0 : _keys.back().time; }

private:
    int _slotIndex;
    std::vector<Key> _keys;
};

} // namespace spine

struct spAnimation {
    std::string name;
    float duration = 0;
    std::vector<std::unique_ptr<spine::Timeline>> timelines;
};

// Poses the skeleton at time; a looping animation wraps time into its duration.
void spAnimation_apply(const spAnimation* self, spSkeleton* skeleton, float time, int loop);
