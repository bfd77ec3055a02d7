// The attribute records of scene-file clip elements: sClipAttributes, read by every clip element, and
// sImageAttributes, which the image-like content elements add to it.
#pragma once

#include "graphics/MivoVector.h"

#include <cstdint>
#include <string>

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

} // namespace Mivo
