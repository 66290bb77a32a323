/*
 * Reads skeleton JSON into spSkeletonData. SkeletonReader walks the document in a fixed order
 * (header, constraint check, bones, slots, the default skin, animations), because each step looks
 * up what earlier steps built. Malformed or unsupported content throws ReadError, and readSkeleton
 * turns that, or any JSON library exception, into the error string with a null result. Attachments
 * are made through the attachment loader, and positions and sizes are multiplied by the scale as
 * they are read.
 */
#include "spine/SkeletonJson.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "base/ccMacros.h"
#include "spine/Animation.h"
#include "spine/extension.h"

using nlohmann::json;

namespace {

// Holds the text that error points into, and whether dispose must also dispose the loader.
struct SkeletonJsonImpl : spSkeletonJson {
    std::string errorText;
    bool ownsLoader = false;
};

// A refused file: the message says what and where.
struct ReadError {
    std::string message;
};

// Never returns, so callers need no value after it; readSkeleton catches the throw.
[[noreturn]] void refuse(const std::string& message) {
    throw ReadError{message};
}

// The negated test also refuses NaN, for which every comparison is false. An infinity or 1e39
// exceeds the float maximum and is refused as well.
float finite(double value, const std::string& what) {
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) refuse(what + " is out of range");
    return static_cast<float>(value);
}

class SkeletonReader {
public:
    // Does not own the loader.
    SkeletonReader(spAttachmentLoader* loader, float scale) : _loader(loader), _scale(scale) {}

    // Partial data stays in _data, so a refusal midway frees it when the reader is destroyed.
    std::unique_ptr<spSkeletonData> read(std::string_view text) {
        json root;
        try {
            root = json::parse(text);
        } catch (const json::parse_error& e) {
            // The parse error is rewrapped so its message reaches the caller with a prefix; other
            // JSON exceptions are caught by readSkeleton.
            refuse(std::string("not JSON: ") + e.what());
        }
        if (!root.is_object()) refuse("the file is not a JSON object");
        _data = std::make_unique<spSkeletonData>();
        readHeader(root);
        for (const char* constraints : {"ik", "transform", "path"}) {
            const auto it = root.find(constraints);
            // Absent or empty constraint sections pass; any content is refused.
            if (it != root.end() && !it->empty())
                refuse(std::string("'") + constraints + "' constraints are not supported");
        }
        // Bones are required; slots are optional.
        readBones(*member(root, "bones", "the skeleton", json::value_t::array, true));
        if (const json* slots = member(root, "slots", "the skeleton", json::value_t::array, false))
            readSlots(*slots);
        // Skins come after slots because skin entries are keyed by slot name. Animations come last
        // because they look up bones, slots and default-skin attachments.
        readSkins(root);
        if (const json* animations =
                member(root, "animations", "the skeleton", json::value_t::object, false)) {
            for (const auto& [name, animation] : animations->items())
                readAnimation(name, animation);
        }
        return std::move(_data);
    }

private:
    // The member of the given type; null when absent and optional.
    static const json* member(const json& object, const char* key, const std::string& where,
                              json::value_t type, bool required) {
        // A null value counts as absent only when optional. A required null reaches the type test
        // and is refused as the wrong type.
        const auto it = object.find(key);
        if (it == object.end() || (it->is_null() && !required)) {
            if (required) refuse(where + ": '" + key + "' is missing");
            return nullptr;
        }
        // number_float stands for any number, so integers are accepted too.
        const bool matches = type == json::value_t::number_float ? it->is_number() : it->type() == type;
        if (!matches) refuse(where + ": '" + key + "' has the wrong type");
        return &*it;
    }

    // The fallback applies when the key is absent or null.
    static float number(const json& object, const char* key, float fallback, const std::string& where) {
        const json* value = member(object, key, where, json::value_t::number_float, false);
        if (!value) return fallback;
        return finite(value->get<double>(), where + ": '" + key + "'");
    }

    static std::string text(const json& object, const char* key, const std::string& fallback,
                            const std::string& where) {
        const json* value = member(object, key, where, json::value_t::string, false);
        return value ? value->get<std::string>() : fallback;
    }

    static spColor color(const json& object, const char* key, const std::string& where) {
        spColor result;
        // The default gives every channel 1. Example: "ff000080" gives r = 1, g = 0, b = 0 and a =
        // 128 / 255, about 0.502.
        const std::string hex = text(object, key, "ffffffff", where);
        float* channels[4] = {&result.r, &result.g, &result.b, &result.a};
        // The length is checked before the digits, so substr never runs past the end.
        if (hex.size() != 8) refuse(where + ": '" + key + "' is not an rrggbbaa colour");
        for (int i = 0; i < 4; ++i) {
            int value = 0;
            for (char digit : hex.substr(i * 2, 2)) {
                const int nibble = std::isdigit(static_cast<unsigned char>(digit)) ? digit - '0'
                                   : (digit >= 'a' && digit <= 'f')                ? digit - 'a' + 10
                                   : (digit >= 'A' && digit <= 'F')                ? digit - 'A' + 10
                                                                                   : -1;
                if (nibble < 0) refuse(where + ": '" + key + "' is not an rrggbbaa colour");
                value = value * 16 + nibble;
            }
            *channels[i] = value / 255.0f;
        }
        return result;
    }

    // The header is optional and every field has a default.
    void readHeader(const json& root) {
        const json* header = member(root, "skeleton", "the skeleton", json::value_t::object, false);
        if (!header) return;
        _data->version = text(*header, "spine", "", "skeleton");
        _data->hash = text(*header, "hash", "", "skeleton");
        _data->width = number(*header, "width", 0, "skeleton");
        _data->height = number(*header, "height", 0, "skeleton");
    }

    // A parent must be an earlier bone, which gives the parents-first order that world transform
    // updates depend on.
    void readBones(const json& bones) {
        if (bones.empty()) refuse("the skeleton has no bones");
        for (const json& bone : bones) {
            if (!bone.is_object()) refuse("a bone is not an object");
            auto data = std::make_unique<spBoneData>();
            data->name = text(bone, "name", "", "a bone");
            const std::string where = "bone '" + data->name + "'";
            if (data->name.empty()) refuse("a bone has no name");
            // Duplicate names are refused, so the first match of a name lookup is the only one.
            if (spSkeletonData_findBone(_data.get(), data->name.c_str())) refuse(where + " appears twice");
            const std::string parent = text(bone, "parent", "", where);
            if (!parent.empty()) {
                data->parent = spSkeletonData_findBone(_data.get(), parent.c_str());
                if (!data->parent) refuse(where + ": parent '" + parent + "' is not an earlier bone");
            }
            // A missing mode passes as normal.
            if (text(bone, "transform", "normal", where) != "normal")
                refuse(where + ": only the normal transform mode is supported");
            for (const char* inherit : {"inheritRotation", "inheritScale"}) {
                const auto it = bone.find(inherit);
                // Only an explicit false is refused; missing or true passes.
                if (it != bone.end() && *it == false)
                    refuse(where + ": '" + inherit + "' off is not supported");
            }
            // The index equals the bone's position, which spSkeleton_create relies on.
            data->index = static_cast<int>(_data->bones.size());
            // Only length, x and y are scaled; angles, scale factors and shears are not.
            data->length = number(bone, "length", 0, where) * _scale;
            data->x = number(bone, "x", 0, where) * _scale;
            data->y = number(bone, "y", 0, where) * _scale;
            data->rotation = number(bone, "rotation", 0, where);
            data->scaleX = number(bone, "scaleX", 1, where);
            data->scaleY = number(bone, "scaleY", 1, where);
            data->shearX = number(bone, "shearX", 0, where);
            data->shearY = number(bone, "shearY", 0, where);
            _data->bones.push_back(std::move(data));
        }
    }

    void readSlots(const json& slots) {
        for (const json& slot : slots) {
            if (!slot.is_object()) refuse("a slot is not an object");
            auto data = std::make_unique<spSlotData>();
            data->name = text(slot, "name", "", "a slot");
            const std::string where = "slot '" + data->name + "'";
            if (data->name.empty()) refuse("a slot has no name");
            if (spSkeletonData_findSlot(_data.get(), data->name.c_str())) refuse(where + " appears twice");
            const std::string bone = text(slot, "bone", "", where);
            // A missing "bone" gives an empty name, which matches no bone because nameless bones
            // are refused.
            data->boneData = spSkeletonData_findBone(_data.get(), bone.c_str());
            if (!data->boneData) refuse(where + ": bone '" + bone + "' not found");
            // The slot's position, used as the key in skins and timelines.
            data->index = static_cast<int>(_data->slots.size());
            data->color = color(slot, "color", where);
            // Not checked against the skins here.
            data->attachmentName = text(slot, "attachment", "", where);
            const std::string blend = text(slot, "blend", "normal", where);
            if (blend == "normal")
                data->blendMode = SP_BLEND_MODE_NORMAL;
            else if (blend == "additive")
                data->blendMode = SP_BLEND_MODE_ADDITIVE;
            else if (blend == "multiply")
                data->blendMode = SP_BLEND_MODE_MULTIPLY;
            else if (blend == "screen")
                data->blendMode = SP_BLEND_MODE_SCREEN;
            else
                refuse(where + ": unknown blend '" + blend + "'");
            _data->slots.push_back(std::move(data));
        }
    }

    // Only the skin named "default" is read; others are ignored. Without it, defaultSkin stays
    // null.
    void readSkins(const json& root) {
        const auto skins = root.find("skins");
        if (skins == root.end() || skins->is_null()) return;
        if (!skins->is_object()) refuse("'skins' must be an object of skins by name");
        const auto skin = skins->find("default");
        if (skin == skins->end()) return;
        if (!skin->is_object()) refuse("skin 'default' is not an object");
        auto data = std::make_unique<spSkin>();
        data->name = "default";
        for (const auto& [slotName, attachments] : skin->items()) {
            const int slotIndex = spSkeletonData_findSlotIndex(_data.get(), slotName.c_str());
            if (slotIndex < 0) refuse("skin 'default': slot '" + slotName + "' not found");
            if (!attachments.is_object()) refuse("skin 'default': slot '" + slotName + "' is not an object");
            for (const auto& [key, attachment] : attachments.items()) {
                data->attachments[{slotIndex, key}] = readAttachment(data.get(), key, attachment);
            }
        }
        // The unique_ptr keeps the skin's address stable when the vector grows.
        _data->defaultSkin = data.get();
        _data->skins.push_back(std::move(data));
    }

    static spAttachmentType attachmentType(const std::string& name, const std::string& where) {
        static const std::pair<const char*, spAttachmentType> kTypes[] = {
            {"region", SP_ATTACHMENT_REGION},    {"boundingbox", SP_ATTACHMENT_BOUNDING_BOX},
            {"mesh", SP_ATTACHMENT_MESH},        {"linkedmesh", SP_ATTACHMENT_LINKED_MESH},
            {"path", SP_ATTACHMENT_PATH},        {"point", SP_ATTACHMENT_POINT},
            {"clipping", SP_ATTACHMENT_CLIPPING}};
        for (const auto& [typeName, type] : kTypes) {
            if (name == typeName) return type;
        }
        // The only way out when no name matched.
        refuse(where + ": unknown attachment type '" + name + "'");
    }

    std::unique_ptr<spAttachment> readAttachment(spSkin* skin, const std::string& key, const json& map) {
        std::string where = "attachment '" + key + "'";
        if (!map.is_object()) refuse(where + " is not an object");
        // The name defaults to the key and the path to the name: key "head" with neither set gives
        // "head" for both.
        const std::string name = text(map, "name", key, where);
        const std::string path = text(map, "path", name, where);
        const spAttachmentType type = attachmentType(text(map, "type", "region", where), where);
        spAttachment* made =
            spAttachmentLoader_createAttachment(_loader, skin, type, name.c_str(), path.c_str());
        // The loader's two error parts are joined with nothing between them; a null part counts as
        // empty.
        if (!made)
            refuse(where + ": " + (_loader->error1 ? _loader->error1 : "") +
                   (_loader->error2 ? _loader->error2 : ""));
        // Owned before any further refusal, so a later bad field still frees the attachment.
        std::unique_ptr<spAttachment> attachment(made);
        auto* region = static_cast<spRegionAttachment*>(made);
        region->x = number(map, "x", 0, where) * _scale;
        region->y = number(map, "y", 0, where) * _scale;
        region->scaleX = number(map, "scaleX", 1, where);
        region->scaleY = number(map, "scaleY", 1, where);
        region->rotation = number(map, "rotation", 0, where);
        region->width = number(map, "width", 0, where) * _scale;
        region->height = number(map, "height", 0, where) * _scale;
        // Zero or negative sizes are refused, including a positive size turned into zero by a zero
        // scale.
        if (!(region->width > 0 && region->height > 0))
            refuse(where + ": 'width' and 'height' must be positive");
        region->color = color(map, "color", where);
        // Runs after every field it reads has been set.
        spRegionAttachment_updateOffset(region);
        return attachment;
    }

    // Keys in rising time order, each given to add with its time and curve.
    template <typename AddKey>
    float readKeys(const json& keys, const std::string& where, bool curved, AddKey addKey) {
        if (!keys.is_array()) refuse(where + " is not a list of keys");
        // Starting at minus infinity lets the first key have any time, negative included.
        float last = -INFINITY;
        for (const json& key : keys) {
            if (!key.is_object()) refuse(where + ": a key is not an object");
            const float time = number(key, "time", 0, where);
            // Equal times pass; only a decrease is refused. Times 0, 0.5, 0.5, 1.2 end at 1.2,
            // while 0.5 after 1 is refused.
            if (time < last) refuse(where + ": keys are not in time order");
            last = time;
            addKey(key, time, curved ? curve(key, where) : spine::Curve{});
        }
        // An empty list ends at 0.
        return keys.empty() ? 0 : last;
    }

    static spine::Curve curve(const json& key, const std::string& where) {
        const auto it = key.find("curve");
        // Absent or "linear" gives a default Curve; a non-string value is never equal to "linear".
        if (it == key.end() || *it == "linear") return {};
        if (*it == "stepped") return {spine::Curve::Type::Stepped, {}};
        if (it->is_array() && it->size() == 4 &&
            std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); })) {
            float c[4];
            for (int i = 0; i < 4; ++i)
                c[i] = finite((*it)[i].get<double>(), where + ": a curve");
            return spine::Curve::bezier(c[0], c[1], c[2], c[3]);
        }
        refuse(where + ": a curve must be \"linear\", \"stepped\" or four numbers");
    }

    void readAnimation(const std::string& name, const json& map) {
        const std::string where = "animation '" + name + "'";
        if (!map.is_object()) refuse(where + " is not an object");
        // Both spellings of the draw order section are checked.
        for (const char* unsupported : {"drawOrder", "draworder", "deform", "paths", "ik", "transform"}) {
            if (map.contains(unsupported))
                refuse(where + ": '" + unsupported + "' timelines are not supported");
        }
        auto animation = std::make_unique<spAnimation>();
        animation->name = name;
        if (const json* bones = member(map, "bones", where, json::value_t::object, false)) {
            for (const auto& [boneName, timelines] : bones->items()) {
                const int boneIndex = spSkeletonData_findBoneIndex(_data.get(), boneName.c_str());
                // Bone and slot names must exist in data read earlier.
                if (boneIndex < 0) refuse(where + ": bone '" + boneName + "' not found");
                if (!timelines.is_object()) refuse(where + ": bone '" + boneName + "' is not an object");
                for (const auto& [kind, keys] : timelines.items()) {
                    readBoneTimeline(animation.get(), boneIndex, kind, keys,
                                     where + ", bone '" + boneName + "'");
                }
            }
        }
        if (const json* slots = member(map, "slots", where, json::value_t::object, false)) {
            for (const auto& [slotName, timelines] : slots->items()) {
                const int slotIndex = spSkeletonData_findSlotIndex(_data.get(), slotName.c_str());
                if (slotIndex < 0) refuse(where + ": slot '" + slotName + "' not found");
                if (!timelines.is_object()) refuse(where + ": slot '" + slotName + "' is not an object");
                for (const auto& [kind, keys] : timelines.items()) {
                    readSlotTimeline(animation.get(), slotIndex, kind, keys,
                                     where + ", slot '" + slotName + "'");
                }
            }
        }
        _data->animations.push_back(std::move(animation));
    }

    void readBoneTimeline(spAnimation* animation, int boneIndex, const std::string& kind, const json& keys,
                          const std::string& where) {
        using Kind = spine::BoneTimeline::Kind;
        Kind timelineKind;
        // Missing values default to 1 for scale and 0 otherwise. Only translate values are
        // multiplied by the skeleton scale. A scale key {"x": 2} gives (2, 1).
        float fallback = 0, scale = 1;
        const char* xKey = "x";
        // Rotate keys store "angle" as the first value.
        if (kind == "rotate")
            timelineKind = Kind::Rotate, xKey = "angle";
        else if (kind == "translate")
            timelineKind = Kind::Translate, scale = _scale;
        else if (kind == "scale")
            timelineKind = Kind::Scale, fallback = 1;
        else if (kind == "shear")
            timelineKind = Kind::Shear;
        else
            refuse(where + ": unknown timeline '" + kind + "'");
        auto timeline = std::make_unique<spine::BoneTimeline>(timelineKind, boneIndex);
        const float end =
            readKeys(keys, where, true, [&](const json& key, float time, const spine::Curve& curve) {
                timeline->addKey({time, number(key, xKey, fallback, where) * scale,
                                  number(key, "y", fallback, where) * scale, curve});
            });
        addTimeline(animation, std::move(timeline), end);
    }

    // Color keys without "color" default to white. Attachment keys read no curve.
    void readSlotTimeline(spAnimation* animation, int slotIndex, const std::string& kind, const json& keys,
                          const std::string& where) {
        if (kind == "color") {
            auto timeline = std::make_unique<spine::ColorTimeline>(slotIndex);
            const float end =
                readKeys(keys, where, true, [&](const json& key, float time, const spine::Curve& curve) {
                    const spColor c = color(key, "color", where);
                    timeline->addKey({time, c.r, c.g, c.b, c.a, curve});
                });
            addTimeline(animation, std::move(timeline), end);
        } else if (kind == "attachment") {
            auto timeline = std::make_unique<spine::AttachmentTimeline>(slotIndex);
            const float end =
                readKeys(keys, where, false, [&](const json& key, float time, const spine::Curve&) {
                    // A missing or null name makes a key that empties the slot.
                    const json* name = member(key, "name", where, json::value_t::string, false);
                    // A named attachment must exist in the default skin; with no default skin the
                    // lookup gets null, and the key is refused.
                    if (name && !spSkin_getAttachment(_data->defaultSkin, slotIndex,
                                                      name->get<std::string>().c_str())) {
                        refuse(where + ": attachment '" + name->get<std::string>() + "' not found");
                    }
                    timeline->addKey(
                        {time, name != nullptr, name ? name->get<std::string>() : std::string()});
                });
            addTimeline(animation, std::move(timeline), end);
        } else {
            refuse(where + ": unknown timeline '" + kind + "'");
        }
    }

    // The duration grows to the latest key time of any timeline.
    static void addTimeline(spAnimation* animation, std::unique_ptr<spine::Timeline> timeline, float end) {
        animation->duration = std::max(animation->duration, end);
        animation->timelines.push_back(std::move(timeline));
    }

    spAttachmentLoader* _loader;
    float _scale;
    std::unique_ptr<spSkeletonData> _data;
};

// The static_cast holds because every spSkeletonJson here is made as a SkeletonJsonImpl. error
// stays valid until the next setError or dispose.
void setError(spSkeletonJson* self, const std::string& message) {
    auto* impl = static_cast<SkeletonJsonImpl*>(self);
    impl->errorText = message;
    impl->error = impl->errorText.c_str();
}

} // namespace

// The loader made here belongs to the reader and is disposed with it.
spSkeletonJson* spSkeletonJson_create(spAtlas* atlas) {
    auto* self = static_cast<SkeletonJsonImpl*>(
        spSkeletonJson_createWithLoader(&spAtlasAttachmentLoader_create(atlas)->super));
    self->ownsLoader = true;
    return self;
}

// A loader passed in is not disposed by spSkeletonJson_dispose.
spSkeletonJson* spSkeletonJson_createWithLoader(spAttachmentLoader* attachmentLoader) {
    auto* self = new SkeletonJsonImpl();
    self->attachmentLoader = attachmentLoader;
    return self;
}

void spSkeletonJson_dispose(spSkeletonJson* self) {
    auto* impl = static_cast<SkeletonJsonImpl*>(self);
    // Null is accepted and does nothing.
    if (!impl) return;
    if (impl->ownsLoader) spAttachmentLoader_dispose(impl->attachmentLoader);
    delete impl;
}

namespace {

spSkeletonData* readSkeleton(spSkeletonJson* self, std::string_view text) {
    // Cleared first so that a successful read leaves no stale message.
    self->error = nullptr;
    try {
        // release hands the data to the caller, who frees it with spSkeletonData_dispose.
        return SkeletonReader(self->attachmentLoader, self->scale).read(text).release();
    } catch (const ReadError& e) {
        setError(self, e.message);
    } catch (const json::exception& e) {
        setError(self, e.what());
    }
    return nullptr;
}

} // namespace

spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* self, const char* text) {
    if (!text) {
        // A null text sets the error without logging, unlike the file reader.
        setError(self, "no skeleton text");
        return nullptr;
    }
    return readSkeleton(self, text);
}

spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* self, const char* path) {
    std::string text;
    if (!path || !spUtil_readFile(path, &text)) {
        // A null path gives an empty name in the message.
        setError(self, std::string("cannot read the skeleton file '") + (path ? path : "") + "'");
        CCLOGERROR("Spine: %s", self->error);
        return nullptr;
    }
    spSkeletonData* data = readSkeleton(self, text);
    // Both failures are logged along with the stored error.
    if (!data) CCLOGERROR("Spine: bad skeleton '%s': %s", path, self->error);
    return data;
}
