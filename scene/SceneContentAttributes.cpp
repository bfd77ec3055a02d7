// Scene files: the attribute readers of the content elements. Each reads the record it extends first.
#include "scene/Scene.h"
#include "scene/SceneAttributes.h"

#include <algorithm>
#include <cstdio>

namespace Mivo {

// Fills the attribute records of content elements from their XML attributes. A reader first resets
// the whole record to its defaults, then hands it to the reader of the record it extends, which
// sees only the inherited part, and last reads the attributes that its own element adds. A frame
// therefore passes through the rectangle reader and then the image reader before its own two
// strings are read. The fallbacks given in the calls repeat the member defaults of the records, so
// the two have to be changed together. The element loaders call these readers first and build
// their clips from the filled record.
void Scene::ReadWaverAttributes(const XMLElement& element, sWaverAttributes& out)
{
    out = sWaverAttributes();
    ReadCommonAttributes(element, out);
    ReadFloatAttribute(element, "fWaveSpeedX", out.mWaveSpeedX, 0.0f);
    ReadFloatAttribute(element, "fWaveSpeedY", out.mWaveSpeedY, 0.0f);
    ReadFloatAttribute(element, "fWaveScaleX", out.mWaveScaleX, 0.0f);
    ReadFloatAttribute(element, "fWaveScaleY", out.mWaveScaleY, 0.0f);
    ReadFloatAttribute(element, "fXDampingScaleFact", out.mXDampingScaleFact, 0.0f);
    ReadFloatAttribute(element, "fYDampingScaleFact", out.mYDampingScaleFact, 0.0f);
    ReadFloatAttribute(element, "fRotDampingScaleFact", out.mRotDampingScaleFact, 0.0f);
    ReadFloatAttribute(element, "fRotateSpeed", out.mRotateSpeed, 0.0f);
    ReadFloatAttribute(element, "fRotateScale", out.mRotateScale, 0.0f);
    ReadBoolAttribute(element, "bEnabled", out.mEnabled, true);
}

void Scene::ReadScalerAttributes(const XMLElement& element, sScalerAttributes& out)
{
    out = sScalerAttributes();
    ReadCommonAttributes(element, out);
    ReadFloatAttribute(element, "fScaleSpeedX", out.mScaleSpeedX, 0.0f);
    ReadFloatAttribute(element, "fScaleSpeedY", out.mScaleSpeedY, 0.0f);
    // "fScaleX" and "fScaleY" go to the amplitudes of the scaler, not to mScaleX and mScaleY,
    // which belong to the clip part of the same record.
    ReadFloatAttribute(element, "fScaleX", out.mScaleAmplitudeX, 1.0f);
    ReadFloatAttribute(element, "fScaleY", out.mScaleAmplitudeY, 1.0f);
    ReadFloatAttribute(element, "fXDampingScaleFact", out.mXDampingScaleFact, 0.0f);
    ReadFloatAttribute(element, "fYDampingScaleFact", out.mYDampingScaleFact, 0.0f);
    ReadBoolAttribute(element, "bEnabled", out.mEnabled, true);
}

void Scene::ReadRotatorAttributes(const XMLElement& element, sRotatorAttributes& out)
{
    out = sRotatorAttributes();
    ReadCommonAttributes(element, out);
    ReadFloatAttribute(element, "fRotationSpeed", out.mRotationSpeed, 0.0f);
    ReadFloatAttribute(element, "fRotationMinSpeed", out.mRotationMinSpeed, 0.0f);
    ReadFloatAttribute(element, "fRotationDampingFact", out.mRotationDampingFact, 0.0f);
    ReadBoolAttribute(element, "bEnabled", out.mEnabled, true);
}

void Scene::ReadItemAttributes(const XMLElement& element, sItemAttributes& out)
{
    out = sItemAttributes();
    ReadCommonAttributes(element, out);
    ReadStringAttribute(element, "type", out.mType);
    ReadStringAttribute(element, "def", out.mDef);
    ReadBoolAttribute(element, "bEnabled", out.mEnabled, true);
    ReadBoolAttribute(element, "bNoMaskCollision", out.mNoMaskCollision, false);
}

void Scene::ReadTextAttributes(const XMLElement& element, sTextAttributes& out)
{
    out = sTextAttributes();
    ReadImageAttributes(element, out);
    ReadStringAttribute(element, "sText", out.mText);
    // The default is written again when the read reports failure, so the font name does not depend
    // on what a failed read leaves in mFont.
    if (!ReadStringAttribute(element, "sFont", out.mFont))
        out.mFont = "FONT_DEFAULT";
    ReadIntAttribute(element, "WordWrap", out.mWordWrap, 0);
}

void Scene::ReadRectAttributes(const XMLElement& element, sRectAttributes& out)
{
    out = sRectAttributes();
    ReadImageAttributes(element, out);
    // These go to fields of their own, so a rectangle without a size is 1 by 1 here whatever the
    // image part holds for the same attributes. LoadRectClip takes its align offset from these two
    // fields.
    ReadFloatAttribute(element, "width", out.mRectWidth, 1.0f);
    ReadFloatAttribute(element, "height", out.mRectHeight, 1.0f);
}

void Scene::ReadFrameAttributes(const XMLElement& element, sFrameAttributes& out)
{
    out = sFrameAttributes();
    // The rectangle reader resets the record once more, but through a base reference: only the
    // sRectAttributes part is assigned, and the two image names of the frame are not touched.
    ReadRectAttributes(element, out);
    ReadStringAttribute(element, "borderIm", out.mBorderImage);
    ReadStringAttribute(element, "cornerIm", out.mCornerImage);
}

void Scene::ReadHoItemAttributes(const XMLElement& element, sHoItemAttributes& out)
{
    out = sHoItemAttributes();
    ReadImageAttributes(element, out);
    ReadStringAttribute(element, "PickUpSnd", out.mPickUpSnd);
    ReadStringAttribute(element, "HoList", out.mHoList);
    ReadStringAttribute(element, "UnhiddenImg", out.mUnhiddenImg);
    ReadStringAttribute(element, "InvNameID", out.mInvNameID);
    ReadStringAttribute(element, "HintID", out.mHintID);
    // Off unless the file says otherwise, unlike the "bEnabled" of modifiers and items, which is
    // on by default. LoadHoItem passes it on as the glimmering flag.
    ReadBoolAttribute(element, "bEnabled", out.mEnabled, false);
}

void Scene::ReadFaderAttributes(const XMLElement& element, sFaderAttributes& out)
{
    out = sFaderAttributes();
    ReadImageAttributes(element, out);
    ReadFloatAttribute(element, "fFadeInTime", out.mFadeInTime, 1.0f);
    ReadFloatAttribute(element, "fFadeOutTime", out.mFadeOutTime, 1.0f);
    ReadFloatAttribute(element, "fWaitTimeLow", out.mWaitTimeLow, 0.0f);
    ReadFloatAttribute(element, "fWaitTimeHigh", out.mWaitTimeHigh, 0.0f);
    ReadFloatAttribute(element, "fMaxFade", out.mMaxFade, 1.0f);
    ReadFloatAttribute(element, "fMinFade", out.mMinFade, 0.0f);
    ReadFloatAttribute(element, "fBeginTime", out.mBeginTime, 0.0f);
    ReadIntAttribute(element, "Cycles", out.mCycles, 0);
    ReadBoolAttribute(element, "bFadeInFirst", out.mFadeInFirst, true);
    ReadBoolAttribute(element, "Looping", out.mLooping, true);
    // One wait time for both holds, when it is given and not 0.
    float wait = 0.0f;
    // This has to follow the reads of the low and high times, because it overwrites both. With low
    // 1, high 3 and "fWaitTime" 2 both become 2; with "fWaitTime" 0 they stay 1 and 3.
    if (ReadFloatAttribute(element, "fWaitTime", wait, 0.0f) && wait != 0.0f) {
        out.mWaitTimeLow = wait;
        out.mWaitTimeHigh = wait;
    }
}

void Scene::ReadSinFaderAttributes(const XMLElement& element, sSinFaderAttributes& out)
{
    out = sSinFaderAttributes();
    ReadImageAttributes(element, out);
    ReadFloatAttribute(element, "fMinFade", out.mMinFade, 0.0f);
    ReadFloatAttribute(element, "fMaxFade", out.mMaxFade, 1.0f);
    // The bound is the length of mTerms and has to change with it.
    for (int k = 0; k < 4; ++k) {
        sSinFaderAttributes::sTerm& term = out.mTerms[k];
        const std::string index = std::to_string(k);
        // Each field is its own fallback, since the terms have different defaults. An element that
        // gives only "A1" as 3 ends with term 1 at 3, 0, 2, and term 0 stays at 1, 0, 1.
        ReadFloatAttribute(element, ("A" + index).c_str(), term.mA, term.mA);
        ReadFloatAttribute(element, ("B" + index).c_str(), term.mB, term.mB);
        ReadFloatAttribute(element, ("C" + index).c_str(), term.mC, term.mC);
    }
}

void Scene::ReadParticleAttributes(const XMLElement& element, sParticleAttributes& out)
{
    out = sParticleAttributes();
    ReadImageAttributes(element, out);
    ReadBoolAttribute(element, "bInfinite", out.mInfinite, false);
    ReadBoolAttribute(element, "bMoveParticles", out.mMoveParticles, true);
    ReadBoolAttribute(element, "optional", out.mOptional, false);
    ReadFloatAttribute(element, "delay", out.mDelay, 0.0f);
}

void Scene::ReadPathAttributes(const XMLElement& element, sPathAttributes& out)
{
    // The reset also empties mPoints, so the points appended below do not follow those of an
    // earlier element.
    out = sPathAttributes();
    ReadImageAttributes(element, out);
    int count = 20;
    ReadIntAttribute(element, "PointsCount", count, 20);
    // Only the upper end is limited: 50000 becomes 10000, while 0 or a negative count skips the
    // loop and leaves the path without points.
    count = std::min(count, sPathAttributes::kMaxPointsCount);
    ReadFloatAttribute(element, "fTime", out.mTime, 1.0f);
    // Points whose coordinates are missing are passed over; the others keep their order.
    for (int i = 0; i < count; ++i) {
        // With the index at most 9999, the longest name takes six characters and the terminator,
        // so neither buffer can cut a name short.
        char x[32];
        char y[32];
        std::snprintf(x, sizeof x, "PX%d", i);
        std::snprintf(y, sizeof y, "PY%d", i);
        MivoVector2 point(0.0f, 0.0f);
        // Both coordinates must be read for the point to count, and "PY" is not tried when "PX"
        // fails. With points 0 and 2 complete and "PY1" missing, the list holds two points; a gap
        // does not end it.
        if (ReadFloatAttribute(element, x, point.x, 0.0f) && ReadFloatAttribute(element, y, point.y, 0.0f))
            out.mPoints.push_back(point);
    }
}

} // namespace Mivo
