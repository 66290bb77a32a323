#pragma once

#include "cocos2d.h"

// One box of the gift-box dialog's row of five: grey until earned by a video, then in colour. The
// last, big box carries its prize of 20 gold on a tag.
class VideoGiftBox : public cocos2d::Node {
public:
    static constexpr int kStateNotEarned = 1;
    static constexpr int kStateJustEarned = 2;
    static constexpr int kStateEarned = 3;
    static constexpr int kBigBoxIndex = 4;

    static VideoGiftBox* create(int index, int state);

    virtual bool initWithIndex(int index, int state);
    virtual int getIndex() const { return _index; }
    virtual void setIndex(int index) { _index = index; }
    virtual int getState() const { return _state; }
    virtual void setState(int state) { _state = state; }
    virtual int getReward() const { return _reward; }
    virtual void setReward(int reward) { _reward = reward; }

    // Earned by the video just watched: the box turns to colour with a turning light behind it.
    void lightUp(int reward);
    bool isShowingColour() const { return _colourSprite && _colourSprite->isVisible(); }
    cocos2d::Sprite* getLightSprite() const { return _lightSprite; }

private:
    void showColour(bool colour);
    void addPrizeTag();
    void showLight();

    cocos2d::RefPtr<cocos2d::Sprite> _colourSprite;
    cocos2d::RefPtr<cocos2d::Sprite> _greySprite;
    int _index = 0;
    int _state = kStateNotEarned;
    int _reward = 0;
    cocos2d::RefPtr<cocos2d::Sprite> _lightSprite;
};
