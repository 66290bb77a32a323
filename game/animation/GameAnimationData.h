#pragma once

#include <string>

#include "cocos2d.h"

struct spAtlas;
struct spSkeletonData;
struct Cocos2dAttachmentLoader;

// Prepared animations by small integer ids. Skeleton effects: 1 GoldRotation, 2 NewBestCup,
// 3 WinFlower, 4 BonusLight, each a .json and an .atlas under GameEffect/NAME/. Armatures:
// 1 MysteryBox, 2 Bombs, 3 Rockets, 4 PropSelected, 5 PropIncrease, 6 RotateStar, each an
// .ExportJson under Game/Particle/NAME/. Other ids have neither name nor path.
namespace animation_ids {

constexpr int kMysteryBoxArmature = 1;
constexpr int kPropSelectedArmature = 4;
constexpr int kPropIncreaseArmature = 5;
constexpr int kRotateStarArmature = 6;

// Empty for an id without one.
std::string skeletonPath(int effectId);
std::string armatureName(int armatureId);
std::string armatureFile(int armatureId);

} // namespace animation_ids

// The loaded skeleton data of one effect; owns the runtime's atlas, loader and data.
class GameAnimationData : public cocos2d::Ref {
public:
    // Null for an id without a path or when its files cannot be read.
    static GameAnimationData* create(int effectId);
    ~GameAnimationData() override;

    virtual bool initWithId(int effectId);
    virtual int getId() const { return _id; }
    virtual spAtlas* getAtlas() const { return _atlas; }
    virtual spSkeletonData* getSkeletonData() const { return _skeletonData; }
    virtual Cocos2dAttachmentLoader* getAttachmentLoader() const { return _attachmentLoader; }

private:
    int _id = 0;
    spAtlas* _atlas = nullptr;
    Cocos2dAttachmentLoader* _attachmentLoader = nullptr;
    spSkeletonData* _skeletonData = nullptr;
};

// One armature file in use, with the number of its users.
class GameArmatureData : public cocos2d::Ref {
public:
    static GameArmatureData* create(int armatureId);

    virtual int getId() const { return _id; }
    virtual int getUseCount() const { return _useCount; }
    void addUse() { ++_useCount; }
    // Never below 0.
    void removeUse();
    // Null for an id without a file.
    cocos2d::__String* getFilePath() const { return _filePath; }

private:
    int _id = 0;
    int _useCount = 0;
    cocos2d::RefPtr<cocos2d::__String> _filePath;
};
