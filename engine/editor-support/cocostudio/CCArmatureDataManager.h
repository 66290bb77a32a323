#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/CCRef.h"
#include "cocostudio/CCDatas.h"

namespace cocostudio {

// What one added file brought: the names of its data and the sprite sheets it loaded (paths as given to
// the sprite-frame cache).
struct RelativeData {
    std::vector<std::string> plistFiles;
    std::vector<std::string> armatures;
    std::vector<std::string> animations;
    std::vector<std::string> textures;
};

// Armature data by name, from .ExportJson files. Adding a file loads its sprite sheets into the
// sprite-frame cache; removing it drops its data and those sheets' frames (not their textures).
class ArmatureDataManager : public cocos2d::Ref {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    // A file already added is ignored. A file that cannot be read or whose sheets cannot be loaded adds
    // nothing (the reason is logged); its relative data exists, empty, until it is removed.
    void addArmatureFileInfo(const std::string& configFilePath);
    void removeArmatureFileInfo(const std::string& configFilePath);
    // Null for a file never added.
    RelativeData* getRelativeData(const std::string& configFilePath);

    const ArmatureData* getArmatureData(const std::string& id) const {
        return getSharedArmatureData(id).get();
    }
    const AnimationData* getAnimationData(const std::string& id) const {
        return getSharedAnimationData(id).get();
    }
    // By frame name, with or without ".png".
    const TextureData* getTextureData(const std::string& id) const;
    std::shared_ptr<const ArmatureData> getSharedArmatureData(const std::string& id) const;
    std::shared_ptr<const AnimationData> getSharedAnimationData(const std::string& id) const;

    void removeArmatureData(const std::string& id) { _armatureDatas.erase(id); }
    void removeAnimationData(const std::string& id) { _animationDatas.erase(id); }
    void removeTextureData(const std::string& id) { _textureDatas.erase(id); }

    ~ArmatureDataManager() override;

private:
    ArmatureDataManager() = default;
    bool loadFile(const std::string& configFilePath, RelativeData* relative);

    std::unordered_map<std::string, std::shared_ptr<const ArmatureData>> _armatureDatas;
    std::unordered_map<std::string, std::shared_ptr<const AnimationData>> _animationDatas;
    std::unordered_map<std::string, TextureData> _textureDatas;
    std::unordered_map<std::string, RelativeData> _relativeDatas;
};

} // namespace cocostudio
