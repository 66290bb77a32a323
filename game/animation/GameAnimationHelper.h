#pragma once

#include "cocos2d.h"

namespace cocostudio {
class Armature;
}
namespace spine {
class SkeletonAnimation;
}

// Makes the prepared animations by id (see GameAnimationData.h). The skeleton data of the two
// effects used most (1 and 2) is loaded once and shared; armature files are counted by user and
// released, with their textures, when the last user unloads them.
class GameAnimationHelper : public cocos2d::Ref {
public:
    static GameAnimationHelper* getInstance();
    // Forgets the loaded skeletons and the armature users, as the director's end forgets their frames.
    static void destroyInstance();

    virtual bool init();

    // A new skeleton node, or null for an id without a path or whose files cannot be read.
    spine::SkeletonAnimation* createSkeletonAnimation(int effectId);
    // The armature's file must have been loaded with loadArmature; null for an id without a name.
    static cocostudio::Armature* createArmature(int armatureId);
    void loadArmature(int armatureId);
    void unloadArmature(int armatureId);

    // The loaded skeleton data of effects 1 and 2, by id.
    cocos2d::__Dictionary* getSkeletonCache() const { return _skeletonCache; }
    // GameArmatureData by id; null until the first load.
    cocos2d::__Dictionary* getArmatures() const { return _armatures; }

private:
    GameAnimationHelper() = default;
    spine::SkeletonAnimation* createSharedSkeleton(int effectId);
    void releaseArmatureFile(const std::string& file);

    cocos2d::RefPtr<cocos2d::__Dictionary> _skeletonCache;
    cocos2d::RefPtr<cocos2d::__Dictionary> _armatures;
};
