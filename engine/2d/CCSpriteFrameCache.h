#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "2d/CCSpriteFrame.h"
#include "base/CCMap.h"
#include "base/CCValue.h"

NS_CC_BEGIN

class Texture2D;

// Sprite frames by name, loaded from sprite sheets: cocos property lists of formats 0 to 3 (frames
// may be trimmed and rotated; format 3 adds aliases) with their texture, named by the sheet's
// metadata ("textureFileName", beside the sheet) or else the sheet's name with ".png".
//
// A sheet that cannot be read, or whose texture cannot be loaded, is reported once and adds
// nothing; a frame with a malformed or out-of-texture rectangle is skipped (the sheet's message
// counts them). Looking up a missing frame gives null quietly.
class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Loading a sheet twice does nothing the second time.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // The sheet's text itself, with its texture.
    void addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);

    SpriteFrame* getSpriteFrameByName(const std::string& name);
    SpriteFrame* spriteFrameByName(const std::string& name) { return getSpriteFrameByName(name); }

    void removeSpriteFrames();
    // Drops frames that only the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames the sheet added; the sheet may be loaded again later.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromFileContent(const std::string& plistContent);
    void removeSpriteFramesFromTexture(Texture2D* texture);

private:
    SpriteFrameCache() = default;

    // The names of the frames added, or nothing when the sheet is not a sheet.
    std::vector<std::string> addFramesFromDictionary(const ValueMap& sheet, Texture2D* texture,
                                                     const std::string& sheetName);
    void addSheet(const std::string& plist, const ValueMap& sheet, Texture2D* texture);
    void removeFrames(const std::vector<std::string>& names);
    void reportOnce(const std::string& sheetName, const std::string& message);

    Map<std::string, SpriteFrame*> _spriteFrames;
    std::unordered_map<std::string, std::string> _aliases;
    // Frame names by the full path of the sheet that added them.
    std::unordered_map<std::string, std::vector<std::string>> _framesBySheet;
    std::unordered_set<std::string> _reported;
};

NS_CC_END
