// Scene files: the attribute readers of clip elements, the alignment offsets, and how the attributes
// become a clip's transform.
#include "scene/SceneAttributes.h"

#include "base/IApplication.h"
#include "base/System.h"
#include "base/TextUtils.h"
#include "graphics/Image.h"
#include "resources/XMLParser.h"
#include "scene/Scene.h"
#include "scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Mivo {

namespace {

// Far beyond the 1024x768 game area, yet a place times a scale, summed over a few nested clips, stays far
// inside an int.
constexpr float kPlaceReach = 65536.0f;
constexpr float kScaleReach = 1024.0f;
constexpr float kRotationReach = 36000.0f;

// The finite test comes first because clamp would let a NaN through and would turn an infinity
// into the reach instead of the fallback. With a reach of 65536, 70000 becomes 65536 and -70000
// becomes -65536, while an infinity becomes the fallback.
float WithinReach(float value, float fallback, float reach)
{
    if (!std::isfinite(value))
        return fallback;
    return std::clamp(value, -reach, reach);
}

// The present, non-empty value of the attribute, or null.
const char* Value(const XMLElement& element, const char* name)
{
    const char* value = nullptr;
    if (!element.FindAttribute(name, &value) || value == nullptr || value[0] == '\0')
        return nullptr;
    return value;
}

// The value's code in the table, else the fallback; names are compared exactly ("Right" is not "right").
int Choice(const XMLElement& element, const char* name, const char* first, int firstCode, const char* second,
           int secondCode, int fallback)
{
    const char* value = Value(element, name);
    if (value != nullptr && std::strcmp(value, first) == 0)
        return firstCode;
    if (value != nullptr && std::strcmp(value, second) == 0)
        return secondCode;
    return fallback;
}

// 0 at the start, half the length in the centre, the whole length at the end.
float ScreenOffset(int align, int length)
{
    switch (align) {
    case sClipAttributes::ScreenCenter:
        return static_cast<float>(length) * 0.5f;
    case sClipAttributes::ScreenEnd:
        return static_cast<float>(length);
    default:
        return 0.0f;
    }
}

// Gives the signed full length; GetAlignOffsetForSize does the halving. The centre code and any
// unknown code give 0, so the image is not shifted.
float AlignFactor(int align, float length)
{
    switch (align) {
    case sImageAttributes::AlignStart:
        return length;
    case sImageAttributes::AlignEnd:
        return -length;
    default:
        return 0.0f;
    }
}

} // namespace

MivoVector2 sClipAttributes::GetScreenAlignOffset() const
{
    // Without an application the game's own 1024 x 768 screen.
    int width = 1024;
    int height = 768;
    // The size is asked for at each call, so the offset follows the application's current size. At
    // 1024 x 768, ScreenCenter on both axes gives (512, 384) and ScreenEnd gives (1024, 768).
    if (const std::shared_ptr<IApplication> app = System::GetApplication()) {
        width = app->GetWidth();
        height = app->GetHeight();
    }
    return MivoVector2(ScreenOffset(mScreenAlign, width), ScreenOffset(mScreenVAlign, height));
}

MivoVector2 sImageAttributes::GetAlignOffset(Image* image) const
{
    if (image == nullptr)
        return MivoVector2(0.0f, 0.0f);
    return GetAlignOffsetForSize(image->GetWidth(), image->GetHeight());
}

// The scale is part of the offset, so it fits the image at its scaled size: width 100, mScaleX 2
// and AlignEnd give 2 * 0.5 * -100 = -100. A negative scale turns the direction round; the flip
// flags are not considered here.
MivoVector2 sImageAttributes::GetAlignOffsetForSize(float width, float height) const
{
    return MivoVector2(mScaleX * 0.5f * AlignFactor(mAlign, width), mScaleY * 0.5f * AlignFactor(mVAlign, height));
}

bool Scene::ReadBoolAttribute(const XMLElement& element, const char* name, bool& out, bool defaultValue)
{
    return StringToBool(Value(element, name), out, defaultValue);
}

bool Scene::ReadIntAttribute(const XMLElement& element, const char* name, int& out, int defaultValue)
{
    return StringToInt(Value(element, name), out, defaultValue);
}

bool Scene::ReadFloatAttribute(const XMLElement& element, const char* name, float& out, float defaultValue)
{
    return StringToFloat(Value(element, name), out, defaultValue);
}

// Unlike the other readers it takes no default: out is overwritten even when the attribute is
// missing, so a value set beforehand does not survive.
bool Scene::ReadStringAttribute(const XMLElement& element, const char* name, std::string& out)
{
    const char* value = nullptr;
    out = element.FindAttribute(name, &value) && value != nullptr ? value : "";
    return !out.empty();
}

// The last character is bit 0: "101" gives 5 and "110" gives 6. Characters other than '1' and '0'
// use up no bit, so "1-01" is also 5. A value without any digit gives mask 0 and still answers
// true.
bool Scene::ReadGroupAttribute(const XMLElement& element, const char* name, int& out, int defaultValue)
{
    const char* value = Value(element, name);
    if (value == nullptr) {
        out = defaultValue;
        return false;
    }
    uint32_t mask = 0;
    int bit = 0;
    // The bit < 32 test keeps the shift within the mask's width, as shifting by 32 would be
    // undefined. With more than 32 digits, only the last 32 count.
    for (size_t i = std::strlen(value); i > 0 && bit < 32; --i) {
        if (value[i - 1] == '1')
            mask |= 1u << bit++;
        else if (value[i - 1] == '0')
            ++bit;
    }
    out = static_cast<int>(mask);
    return true;
}

void Scene::ReadCommonAttributes(const XMLElement& element, sClipAttributes& out)
{
    out = sClipAttributes();
    // Three spellings per axis; the last one present wins.
    float scale = 1.0f;
    // Each later read passes the value so far as its default, so a missing spelling changes
    // nothing. With scale="2", ScaleX="3" and scalex="4", X goes 2, 3, 4 and Y stays 2. The
    // general scale must be read first, as it is the default of both axes.
    ReadFloatAttribute(element, "scale", scale, 1.0f);
    ReadFloatAttribute(element, "ScaleX", out.mScaleX, scale);
    ReadFloatAttribute(element, "ScaleY", out.mScaleY, scale);
    ReadFloatAttribute(element, "scaleX", out.mScaleX, out.mScaleX);
    ReadFloatAttribute(element, "scaleY", out.mScaleY, out.mScaleY);
    ReadFloatAttribute(element, "scalex", out.mScaleX, out.mScaleX);
    ReadFloatAttribute(element, "scaley", out.mScaleY, out.mScaleY);
    ReadFloatAttribute(element, "rotate", out.mRotation, 0.0f);
    ReadFloatAttribute(element, "transx", out.mTransX, 0.0f);
    ReadFloatAttribute(element, "transy", out.mTransY, 0.0f);
    // Places end up in ints (widget places, hit tests, cells): a value that is not finite takes its default,
    // and one beyond the game area's reach is held at the reach, before any of them is converted.
    out.mScaleX = WithinReach(out.mScaleX, 1.0f, kScaleReach);
    out.mScaleY = WithinReach(out.mScaleY, 1.0f, kScaleReach);
    out.mRotation = WithinReach(out.mRotation, 0.0f, kRotationReach);
    out.mTransX = WithinReach(out.mTransX, 0.0f, kPlaceReach);
    out.mTransY = WithinReach(out.mTransY, 0.0f, kPlaceReach);
    out.mScreenAlign = Choice(element, "ScreenAlign", "center", sClipAttributes::ScreenCenter, "right",
                              sClipAttributes::ScreenEnd, sClipAttributes::ScreenStart);
    out.mScreenVAlign = Choice(element, "ScreenVAlign", "center", sClipAttributes::ScreenCenter, "bottom",
                               sClipAttributes::ScreenEnd, sClipAttributes::ScreenStart);
    ReadStringAttribute(element, "id", out.mId);
    ReadStringAttribute(element, "name", out.mName);
    int color = 0;
    // Colours pass through an int because that is what the reader gives; the casts keep all 32
    // bits, including the top one that makes the int negative.
    ReadIntAttribute(element, "CenterColor", color, static_cast<int>(0xFF000000u));
    out.mCenterColor = static_cast<uint32_t>(color);
    ReadIntAttribute(element, "color", color, static_cast<int>(0xFFFFFFFFu));
    out.mColor = static_cast<uint32_t>(color);
    ReadBoolAttribute(element, "bFlipV", out.mFlipV, false);
    ReadBoolAttribute(element, "bFlipH", out.mFlipH, false);
    ReadBoolAttribute(element, "bDrawCenter", out.mDrawCenter, false);
    ReadBoolAttribute(element, "visible", out.mVisible, true);
    ReadBoolAttribute(element, "drawAbsolute", out.mDrawAbsolute, false);
    ReadBoolAttribute(element, "absoluteSize", out.mAbsoluteSize, false);
    // The default -1 sets every bit, so a clip without a group passes any scene mask except 0.
    ReadGroupAttribute(element, "group", out.mGroup, -1);
}

// ReadCommonAttributes resets only the sClipAttributes part of the record, so the image's own
// fields are reset here first.
void Scene::ReadImageAttributes(const XMLElement& element, sImageAttributes& out)
{
    out = sImageAttributes();
    ReadCommonAttributes(element, out);
    out.mAlign = Choice(element, "align", "left", sImageAttributes::AlignStart, "right", sImageAttributes::AlignEnd,
                        sImageAttributes::AlignCenter);
    out.mVAlign = Choice(element, "valign", "top", sImageAttributes::AlignStart, "bottom",
                         sImageAttributes::AlignEnd, sImageAttributes::AlignCenter);
    ReadBoolAttribute(element, "cell", out.mCell, false);
    ReadBoolAttribute(element, "row", out.mRow, false);
    int color = 0;
    // Reads the colour a second time for the return value: mColorGiven tells an image that names
    // its colour from one that merely got the default 0xFFFFFFFF.
    out.mColorGiven = ReadIntAttribute(element, "color", color, static_cast<int>(0xFFFFFFFFu));
    out.mColor = static_cast<uint32_t>(color);
    ReadBoolAttribute(element, "ReversedAnim", out.mReversed, false);
    ReadBoolAttribute(element, "Paused", out.mPaused, false);
    ReadBoolAttribute(element, "Filtering", out.mFiltering, true);
    ReadBoolAttribute(element, "UseAlpha", out.mUseAlpha, true);
    ReadStringAttribute(element, "Path", out.mPath);
    ReadIntAttribute(element, "iStartFrame", out.mStartFrame, 0);
    ReadFloatAttribute(element, "fUPan", out.mUPan, 0.0f);
    ReadFloatAttribute(element, "fVPan", out.mVPan, 0.0f);
    // Three spellings of one flag, chained like the scales: the last one present decides, even
    // against an earlier one.
    ReadBoolAttribute(element, "bAdditive", out.mAdditive, false);
    ReadBoolAttribute(element, "Additive", out.mAdditive, out.mAdditive);
    ReadBoolAttribute(element, "additive", out.mAdditive, out.mAdditive);
    ReadFloatAttribute(element, "width", out.mWidth, 0.0f);
    ReadFloatAttribute(element, "height", out.mHeight, 0.0f);
}

// Every step adds to what t already holds, so applying the same attributes twice to one transform
// doubles their effect. Pass a fresh transform to get the attributes alone.
void Scene::ApplyTransformAttributes(const std::shared_ptr<TTransform>& t, const sClipAttributes& a)
{
    if (!t)
        return;
    // A flip is a scale of -1 on its axis and multiplies with the scale below: mFlipH with mScaleX
    // -2 ends at +2, which is no mirroring.
    t->MultiplyScale(MivoVector2(a.mFlipH ? -1.0f : 1.0f, a.mFlipV ? -1.0f : 1.0f));
    t->MultiplyScale(MivoVector2(a.mScaleX, a.mScaleY));
    t->Rotate(a.mRotation);
    // The screen size is taken now and fixed into the transform; a later change of size does not
    // move the clip. With transx="-20" and ScreenAlign="right" on a screen 1024 wide, x is -20 +
    // 1024 = 1004.
    const MivoVector2 offset = a.GetScreenAlignOffset();
    t->Translate(a.mTransX + offset.x, a.mTransY + offset.y);
}

} // namespace Mivo
