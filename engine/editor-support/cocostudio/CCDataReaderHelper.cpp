/*
 * Parses the text of an .ExportJson file with nlohmann::json and converts it into ExportJsonData,
 * checking types, ranges and order as it goes. Every reader throws ReadError on the first problem,
 * with a location such as "armature 'hero', bone 'arm'", and readExportJson turns that or any json
 * exception into a null result with the message. Absent or null members take defaults, while
 * present members of the wrong type are refused. Armatures, animations and textures are read
 * first, then the sheet lists, and a file with no armature is refused.
 */
#include "cocostudio/CCDataReaderHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace cocostudio {
namespace {

struct ReadError {
    std::string message;
};

// Being noreturn lets callers such as boolean end without a return statement.
[[noreturn]] void refuse(const std::string& message) {
    throw ReadError{message};
}

// Optional members: absent or null take the fallback; a member of another type is an error.
const json* find(const json& object, const char* key) {
    // A null member counts as absent, so it takes the fallback.
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

float number(const json& object, const char* key, float fallback, const std::string& where) {
    const json* value = find(object, key);
    if (!value) return fallback;
    if (!value->is_number()) refuse(where + ": '" + key + "' is not a number");
    const double result = value->get<double>();
    // Written negated so that a value that does not compare also fails; 1e39 exceeds the float
    // maximum and is refused.
    if (!(std::fabs(result) <= std::numeric_limits<float>::max()))
        refuse(where + ": '" + key + "' is out of range");
    return static_cast<float>(result);
}

int integer(const json& object, const char* key, int fallback, const std::string& where) {
    // Bounding by half of INT_MAX keeps lround in range; fractions are rounded, not refused, so
    // 2.5 gives 3 and -2.5 gives -3.
    const float value = number(object, key, static_cast<float>(fallback), where);
    if (std::fabs(value) > static_cast<float>(std::numeric_limits<int>::max() / 2)) {
        refuse(where + ": '" + key + "' is out of range");
    }
    return static_cast<int>(std::lround(value));
}

bool boolean(const json& object, const char* key, bool fallback, const std::string& where) {
    const json* value = find(object, key);
    if (!value) return fallback;
    if (value->is_boolean()) return value->get<bool>();
    // Numbers stand in for booleans: 0 is false, and 0.5 or 1 is true.
    if (value->is_number()) return number(object, key, 0, where) != 0;
    refuse(where + ": '" + key + "' is not a boolean");
}

std::string text(const json& object, const char* key, const std::string& where) {
    const json* value = find(object, key);
    if (!value) return {};
    if (!value->is_string()) refuse(where + ": '" + key + "' is not a string");
    return value->get<std::string>();
}

const json& list(const json& object, const char* key, const std::string& where) {
    // A static empty array, so the returned reference stays valid after the call.
    static const json kEmpty = json::array();
    const json* value = find(object, key);
    if (!value) return kEmpty;
    if (!value->is_array()) refuse(where + ": '" + key + "' is not a list");
    return *value;
}

void checkObject(const json& value, const std::string& where) {
    if (!value.is_object()) refuse(where + " is not an object");
}

void readTransform(const json& object, BaseData* data, const std::string& where) {
    data->x = number(object, "x", 0, where);
    data->y = number(object, "y", 0, where);
    data->skewX = number(object, "kX", 0, where);
    data->skewY = number(object, "kY", 0, where);
    data->scaleX = number(object, "cX", 1, where);
    data->scaleY = number(object, "cY", 1, where);
    data->zOrder = integer(object, "z", 0, where);
}

void readColor(const json& object, BaseData* data, const std::string& where) {
    const json* color = find(object, "color");
    if (!color) return;
    checkObject(*color, where + ": 'color'");
    // A missing channel is 255, and out-of-range values are clamped: 300 gives 255 and -5 gives 0.
    auto channel = [&](const char* key) { return std::clamp(number(*color, key, 255, where), 0.0f, 255.0f); };
    data->a = channel("a");
    data->r = channel("r");
    data->g = channel("g");
    data->b = channel("b");
}

BoneData readBone(const json& bone, const ArmatureData& armature, const std::string& where) {
    checkObject(bone, where + ": a bone");
    BoneData data;
    data.name = text(bone, "name", where);
    const std::string boneWhere = where + ", bone '" + data.name + "'";
    if (data.name.empty()) refuse(where + ": a bone has no name");
    // Bone names must be unique within one armature.
    for (const auto& other : armature.boneDataList) {
        if (other.name == data.name) refuse(boneWhere + " appears twice");
    }
    data.parentName = text(bone, "parent", boneWhere);
    // The parent must already be in the list, which gives the parents-before-children order and
    // rules out self-parenting and cycles.
    if (!data.parentName.empty()) {
        const bool earlier = std::any_of(armature.boneDataList.begin(), armature.boneDataList.end(),
                                         [&](const BoneData& b) { return b.name == data.parentName; });
        if (!earlier) refuse(boneWhere + ": parent '" + data.parentName + "' is not an earlier bone");
    }
    readTransform(bone, &data, boneWhere);
    for (const json& display : list(bone, "display_data", boneWhere)) {
        checkObject(display, boneWhere + ": a display");
        // Any non-zero displayType is refused.
        if (integer(display, "displayType", 0, boneWhere) != 0)
            refuse(boneWhere + ": only sprite displays are supported");
        DisplayData displayData;
        displayData.displayName = text(display, "name", boneWhere);
        const json& skins = list(display, "skin_data", boneWhere);
        // Only the first skin is read; any further skins are ignored.
        if (!skins.empty()) {
            checkObject(skins[0], boneWhere + ": a skin");
            readTransform(skins[0], &displayData.skinData, boneWhere);
        }
        data.displayDataList.push_back(std::move(displayData));
    }
    return data;
}

std::shared_ptr<ArmatureData> readArmature(const json& armature) {
    checkObject(armature, "an armature");
    auto data = std::make_shared<ArmatureData>();
    data->name = text(armature, "name", "an armature");
    const std::string where = "armature '" + data->name + "'";
    if (data->name.empty()) refuse("an armature has no name");
    for (const json& bone : list(armature, "bone_data", where))
        data->boneDataList.push_back(readBone(bone, *data, where));
    return data;
}

FrameData readFrame(const json& frame, const std::string& where) {
    checkObject(frame, where + ": a frame");
    FrameData data;
    data.frameID = integer(frame, "fi", 0, where);
    // frameID is checked before the other members, so a negative index is reported even if a later
    // member is also invalid.
    if (data.frameID < 0) refuse(where + ": a frame index is negative");
    data.displayIndex = integer(frame, "dI", 0, where);
    readTransform(frame, &data, where);
    readColor(frame, &data, where);
    data.isTween = boolean(frame, "tweenFrame", true, where);
    // An absent blend member keeps FrameData's default.
    data.blendFunc.src =
        static_cast<GLenum>(integer(frame, "bd_src", static_cast<int>(data.blendFunc.src), where));
    data.blendFunc.dst =
        static_cast<GLenum>(integer(frame, "bd_dst", static_cast<int>(data.blendFunc.dst), where));
    return data;
}

MovementData readMovement(const json& movement, const std::string& animation) {
    checkObject(movement, "animation '" + animation + "': a movement");
    MovementData data;
    data.name = text(movement, "name", "animation '" + animation + "'");
    const std::string where = "animation '" + animation + "', movement '" + data.name + "'";
    data.duration = integer(movement, "dr", 0, where);
    data.durationTo = integer(movement, "to", 0, where);
    data.durationTween = integer(movement, "drTW", 0, where);
    if (data.duration < 0 || data.durationTo < 0 || data.durationTween < 0)
        refuse(where + ": negative duration");
    // A zero "drTW" means the movement plays over its whole duration: "dr" 20 with "drTW" 0 gives
    // 20.
    if (data.durationTween == 0) data.durationTween = data.duration;
    data.loop = boolean(movement, "lp", false, where);
    data.scale = number(movement, "sc", 1, where);
    // The negated test also rejects zero and negative scales.
    if (!(data.scale > 0)) refuse(where + ": 'sc' must be positive");
    for (const json& bone : list(movement, "mov_bone_data", where)) {
        checkObject(bone, where + ": a bone");
        MovementBoneData boneData;
        boneData.name = text(bone, "name", where);
        const std::string boneWhere = where + ", bone '" + boneData.name + "'";
        // Any non-zero delay is refused.
        if (number(bone, "dl", 0, boneWhere) != 0) refuse(boneWhere + ": a delay ('dl') is not supported");
        for (const json& frame : list(bone, "frame_data", boneWhere)) {
            boneData.frameList.push_back(readFrame(frame, boneWhere));
            // Each frame is compared only with the one before it, which is enough for
            // non-decreasing order; equal IDs pass. Tween::sample's binary search relies on this
            // order.
            if (boneData.frameList.size() > 1 &&
                boneData.frameList.back().frameID < boneData.frameList.end()[-2].frameID) {
                refuse(boneWhere + ": frames are not in order");
            }
        }
        data.movBoneDataList.push_back(std::move(boneData));
    }
    return data;
}

std::shared_ptr<AnimationData> readAnimation(const json& animation) {
    checkObject(animation, "an animation");
    auto data = std::make_shared<AnimationData>();
    data->name = text(animation, "name", "an animation");
    if (data->name.empty()) refuse("an animation has no name");
    for (const json& movement : list(animation, "mov_data", "animation '" + data->name + "'")) {
        data->movements.push_back(readMovement(movement, data->name));
    }
    return data;
}

TextureData readTexture(const json& texture) {
    checkObject(texture, "a texture");
    TextureData data;
    data.name = text(texture, "name", "a texture");
    const std::string where = "texture '" + data.name + "'";
    data.width = number(texture, "width", 0, where);
    data.height = number(texture, "height", 0, where);
    data.pivotX = number(texture, "pX", 0.5f, where);
    data.pivotY = number(texture, "pY", 0.5f, where);
    return data;
}

// Every element must be a string; an absent list gives an empty vector.
std::vector<std::string> names(const json& root, const char* key) {
    std::vector<std::string> result;
    for (const json& name : list(root, key, "the file")) {
        if (!name.is_string()) refuse(std::string("the file: '") + key + "' holds a non-string");
        result.push_back(name.get<std::string>());
    }
    return result;
}

std::unique_ptr<ExportJsonData> read(std::string_view text) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        refuse(std::string("not JSON: ") + e.what());
    }
    checkObject(root, "the file");
    auto data = std::make_unique<ExportJsonData>();
    for (const json& armature : list(root, "armature_data", "the file"))
        data->armatures.push_back(readArmature(armature));
    for (const json& animation : list(root, "animation_data", "the file"))
        data->animations.push_back(readAnimation(animation));
    for (const json& texture : list(root, "texture_data", "the file"))
        data->textures.push_back(readTexture(texture));
    data->configFiles = names(root, "config_file_path");
    data->configPngFiles = names(root, "config_png_path");
    // Checked only after the whole file is read, so earlier errors are reported first.
    if (data->armatures.empty()) refuse("the file has no armature");
    return data;
}

} // namespace

// error is written only on failure, so it must not be null, and it is left untouched on success.
std::unique_ptr<ExportJsonData> DataReaderHelper::readExportJson(std::string_view text, std::string* error) {
    try {
        return read(text);
    } catch (const ReadError& e) {
        *error = e.message;
    } catch (const json::exception& e) {
        *error = e.what();
    }
    return nullptr;
}

} // namespace cocostudio
