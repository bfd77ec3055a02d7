// The object-definition records that scenes fill from struct variables: clickable objects, buttons,
// objects that can be picked up, and inventory items. Each field is read from the member of its own name
// ("Width", "HintTime", "ClickSound", ...).
#pragma once

#include <string>

namespace Mivo {

struct ObjectDef {
    int mWidth = 0;
    int mHeight = 0;
    int mHintTime = 0;
    std::string mHint;
    std::string mContext;
    std::string mClickSound;
    std::string mHitImage;
    std::string mOverImage;
    std::string mOnImage;
    bool mGlimmering = false;
};

struct ButtonDef {
    std::string mImage;
    std::string mOverImage;
    std::string mOnImage;
    std::string mText;
    std::string mContext;
    bool mUseMask = false;
    int mID = 0;
};

// The object fields, then where the item sits when picked up.
struct PickableDef : ObjectDef {
    float mItemShiftX = 0.0f;
    float mItemShiftY = 0.0f;
    bool mSnapItem = false;
};

struct ItemDef {
    // Set by the caller, never read from a variable; not owned.
    const char* mName = nullptr;
    const char* mType = nullptr;
    std::string mLay;
    std::string mIcon;
    std::string mTex;
    std::string mPickSound;
    std::string mDropSound;
    std::string mGatherSound;
    std::string mContext;
    std::string mHint;
    bool mGlimmering = false;
};

} // namespace Mivo
