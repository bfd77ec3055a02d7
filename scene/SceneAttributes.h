// The attribute records of scene-file clip elements: sClipAttributes, read by every clip element,
// sImageAttributes, which the image-like content elements add to it, and the records of the content
// elements (modifiers, items, texts, rectangles, frames, faders, particles, paths).
#pragma once

#include "base/MivoVector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Mivo {

class Image;

struct sClipAttributes {
    // Where "ScreenAlign" and "ScreenVAlign" put the clip's origin on the screen.
    enum eScreenAlign { ScreenCenter = 0, ScreenStart = 1, ScreenEnd = 2 };

    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mRotation = 0.0f; // degrees
    float mTransX = 0.0f;
    float mTransY = 0.0f;
    int mScreenAlign = ScreenStart;
    int mScreenVAlign = ScreenStart;
    std::string mId;
    std::string mName;
    uint32_t mCenterColor = 0xFF000000u;
    uint32_t mColor = 0xFFFFFFFFu;
    bool mFlipV = false;
    bool mFlipH = false;
    bool mDrawCenter = false;
    bool mVisible = true;
    bool mDrawAbsolute = false;
    bool mAbsoluteSize = false;
    int mGroup = -1;

    // The application's width (or height) times 0, 0.5 or 1 for the alignments; fixed when the file is read.
    MivoVector2 GetScreenAlignOffset() const;
};

struct sImageAttributes : sClipAttributes {
    // How a content lines up with its clip, which draws it centred.
    enum eAlign { AlignCenter = 0, AlignStart = 1, AlignEnd = 2 };

    int mAlign = AlignCenter;  // "left" 1, "right" 2
    int mVAlign = AlignCenter; // "top" 1, "bottom" 2
    bool mCell = false;
    bool mRow = false;
    bool mColorGiven = false;
    bool mReversed = false;
    bool mPaused = false;
    bool mFiltering = true;
    bool mUseAlpha = true;
    std::string mPath;
    int mStartFrame = 0;
    float mUPan = 0.0f;
    float mVPan = 0.0f;
    bool mAdditive = false;
    float mWidth = 0.0f;
    float mHeight = 0.0f;

    // Half the image's size, scaled, towards the aligned edge: a "left" image has its left edge at the clip.
    MivoVector2 GetAlignOffset(Image* image) const;
    MivoVector2 GetAlignOffsetForSize(float width, float height) const;
};

struct sWaverAttributes : sClipAttributes {
    float mWaveSpeedX = 0.0f;
    float mWaveSpeedY = 0.0f;
    float mWaveScaleX = 0.0f;
    float mWaveScaleY = 0.0f;
    float mXDampingScaleFact = 0.0f;
    float mYDampingScaleFact = 0.0f;
    float mRotDampingScaleFact = 0.0f;
    float mRotateSpeed = 0.0f;
    float mRotateScale = 0.0f;
    bool mEnabled = true;
};

struct sScalerAttributes : sClipAttributes {
    float mScaleSpeedX = 0.0f;
    float mScaleSpeedY = 0.0f;
    float mScaleAmplitudeX = 1.0f; // "fScaleX"
    float mScaleAmplitudeY = 1.0f; // "fScaleY"
    float mXDampingScaleFact = 0.0f;
    float mYDampingScaleFact = 0.0f;
    bool mEnabled = true;
};

struct sRotatorAttributes : sClipAttributes {
    float mRotationSpeed = 0.0f;
    float mRotationMinSpeed = 0.0f;
    float mRotationDampingFact = 0.0f;
    bool mEnabled = true;
};

struct sItemAttributes : sClipAttributes {
    std::string mType;
    // The struct variable that describes the item.
    std::string mDef;
    bool mEnabled = true;
    bool mNoMaskCollision = false;
};

struct sTextAttributes : sImageAttributes {
    std::string mText;
    std::string mFont = "FONT_DEFAULT";
    // The wrap width; 0 or less sets none.
    int mWordWrap = 0;
};

struct sRectAttributes : sImageAttributes {
    // "width" and "height" once more, 1 by default where the image record has 0.
    float mRectWidth = 1.0f;
    float mRectHeight = 1.0f;
};

struct sFrameAttributes : sRectAttributes {
    std::string mBorderImage;
    std::string mCornerImage;
};

struct sHoItemAttributes : sImageAttributes {
    std::string mPickUpSnd;
    std::string mHoList;
    std::string mUnhiddenImg;
    std::string mInvNameID;
    std::string mHintID;
    bool mEnabled = false;
};

// The fader colour and the additive flag are the image record's: the same attributes, read the same way.
struct sFaderAttributes : sImageAttributes {
    float mFadeInTime = 1.0f;
    float mFadeOutTime = 1.0f;
    float mWaitTimeLow = 0.0f;
    float mWaitTimeHigh = 0.0f;
    float mMinFade = 0.0f;
    float mMaxFade = 1.0f;
    float mBeginTime = 0.0f;
    int mCycles = 0;
    bool mFadeInFirst = true;
    bool mLooping = true;
};

struct sSinFaderAttributes : sImageAttributes {
    // One sine term: "A<k>" the angular speed, "B<k>" the phase, "C<k>" the scale.
    struct sTerm {
        float mA;
        float mB;
        float mC;
    };

    float mMinFade = 0.0f;
    float mMaxFade = 1.0f;
    sTerm mTerms[4] = {{1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
};

struct sParticleAttributes : sImageAttributes {
    bool mInfinite = false;
    bool mMoveParticles = true;
    bool mOptional = false;
    float mDelay = 0.0f; // seconds
};

struct sPathAttributes : sImageAttributes {
    // Far beyond any path a scene draws; a larger "PointsCount" would try billions of attribute names.
    static constexpr int kMaxPointsCount = 10000;

    std::vector<MivoVector2> mPoints;
    float mTime = 1.0f; // seconds
};

} // namespace Mivo
