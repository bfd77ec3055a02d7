// Scene-file attributes: the common and image records, group masks, the spellings of scale, screen and
// content alignment, and how the attributes compose into a transform.
#include "base/System.h"
#include "resources/XMLParser.h"
#include "scene/Scene.h"
#include "scene/SceneAttributes.h"
#include "scene/Transform.h"
#include "support/StandInApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {
namespace {

using Attributes = std::vector<std::pair<const char*, const char*>>;

// An element as the loader sees it: attribute names compared byte for byte.
XMLElement Element(const Attributes& attributes)
{
    // With false, ScaleX, scaleX and scalex stay three different attributes, which the scale cases
    // below depend on.
    XMLElement element(false);
    element.mKind = XMLElement::kStart;
    element.mName = "clip";
    for (const auto& attribute : attributes)
        element.SetAttribute(attribute.first, attribute.second);
    return element;
}

// An application of a size other than the game's, alone in a System.
class SizedApplication : public StandInApplication {
public:
    // Deliberately not 1024 by 768, the size that the alignment cases without this application
    // work out to.
    int GetWidth() override { return 1280; }
    int GetHeight() override { return 720; }
};

// Puts itself in place as the global System for its lifetime and puts the former one back
// afterwards. Instances must therefore end in the reverse order of their creation, as locals do.
class ApplicationOnlySystem : public System {
public:
    ApplicationOnlySystem()
    {
        // The application is in place before the instance is switched, so code that asks the new
        // System finds a size at once.
        mApplication = std::make_shared<SizedApplication>();
        // Must be read before SetInstance, or the destructor would restore this very object after
        // its end.
        mPrevious = GetInstance();
        SetInstance(this);
    }
    ~ApplicationOnlySystem() override { SetInstance(mPrevious); }
    // Nothing of the platform is started; the test needs just the application's size.
    void InitPlatform() override {}

private:
    // Not owned, and null when no System was in place before.
    System* mPrevious = nullptr;
};

// The digits are read as a binary number, and other characters are skipped without taking a
// position. "101" gives 4 + 1 = 5, "1 0" gives 2 rather than 4, and "x1x1" gives 3. A text without
// any 1, such as "2", is still a mask that was read, with the value 0.
TEST(SceneAttributesTest, GroupMasksReadFromTheLastCharacter)
{
    struct Case {
        const char* mText; // null: no attribute
        int mGroup;
        bool mRead;
    };
    const Case cases[] = {
        {"101", 5, true},   {"1 0", 2, true},   {"2", 0, true},     {"", -1, false},  {nullptr, -1, false},
        {"0", 0, true},     {"x1x1", 3, true},  {"1000", 8, true},
        // 32 positions at most: the 33rd character from the end is not read.
        {"111111111111111111111111111111111", -1, true},
        {"100000000000000000000000000000000", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mText == nullptr ? "(missing)" : c.mText);
        const XMLElement element = c.mText == nullptr ? Element({}) : Element({{"group", c.mText}});
        // 77 is neither the default nor an expected result, so a call that leaves the output alone
        // is noticed.
        int group = 77;
        // A missing or empty attribute returns false but still writes the default, here -1.
        EXPECT_EQ(Scene::ReadGroupAttribute(element, "group", group, -1), c.mRead);
        EXPECT_EQ(group, c.mGroup);
    }
}

TEST(SceneAttributesTest, CommonAttributesAndTheirDefaults)
{
    sClipAttributes a;
    // One record is used for three reads. Each read has to set a field back to its default when
    // the attribute is missing, and the stale name proves it.
    a.mName = "stale";
    Scene::ReadCommonAttributes(Element({}), a);
    EXPECT_EQ(a.mScaleX, 1.0f);
    EXPECT_EQ(a.mScaleY, 1.0f);
    EXPECT_EQ(a.mRotation, 0.0f);
    // The value 1 stands for no shift: the transform cases that give no screen alignment stay at
    // 0.
    EXPECT_EQ(a.mScreenAlign, 1);
    EXPECT_EQ(a.mScreenVAlign, 1);
    EXPECT_EQ(a.mName, "");
    // Colours are packed with alpha first, so the defaults are an opaque black centre and an
    // opaque white tint.
    EXPECT_EQ(a.mCenterColor, 0xFF000000u);
    EXPECT_EQ(a.mColor, 0xFFFFFFFFu);
    EXPECT_TRUE(a.mVisible);
    EXPECT_FALSE(a.mFlipH || a.mFlipV || a.mDrawCenter || a.mDrawAbsolute || a.mAbsoluteSize);
    EXPECT_EQ(a.mGroup, -1);

    // Bools are given in several spellings on purpose: "TRUE" and "true" in either case, and the
    // digits 1 and 0. The group "11" is a mask and becomes 3, not eleven.
    Scene::ReadCommonAttributes(Element({{"id", "Key"},
                                         {"name", "Key1"},
                                         {"rotate", "30"},
                                         {"transx", "10"},
                                         {"transy", "-4.5"},
                                         {"CenterColor", "0xFF102030"},
                                         {"color", "0x80FF0000"},
                                         {"bDrawCenter", "TRUE"},
                                         {"visible", "0"},
                                         {"drawAbsolute", "1"},
                                         {"absoluteSize", "true"},
                                         {"group", "11"}}),
                                a);
    EXPECT_EQ(a.mId, "Key");
    EXPECT_EQ(a.mName, "Key1");
    EXPECT_EQ(a.mRotation, 30.0f);
    EXPECT_EQ(a.mTransX, 10.0f);
    EXPECT_EQ(a.mTransY, -4.5f);
    EXPECT_EQ(a.mCenterColor, 0xFF102030u);
    EXPECT_EQ(a.mColor, 0x80FF0000u);
    EXPECT_TRUE(a.mDrawCenter);
    EXPECT_FALSE(a.mVisible);
    EXPECT_TRUE(a.mDrawAbsolute);
    EXPECT_TRUE(a.mAbsoluteSize);
    EXPECT_EQ(a.mGroup, 3);

    // Text that is no bool keeps the default; an empty value counts as missing.
    Scene::ReadCommonAttributes(Element({{"visible", "yes"}, {"bFlipH", ""}, {"color", "99999999999"}}), a);
    // The read before left this false, so true shows that "yes" falls back to the default and not
    // to the earlier value.
    EXPECT_TRUE(a.mVisible);
    EXPECT_FALSE(a.mFlipH);
    // 99999999999 is larger than 32 bits can hold (4294967295). The result is the default white
    // and not a cut-off number.
    EXPECT_EQ(a.mColor, 0xFFFFFFFFu);
}

// The plain "scale" sets both axes first, then each axis takes its own spellings in the order
// ScaleX, scaleX, scalex. The order inside the element does not matter: with ScaleY 4, scaley 7
// and a trailing scale 3, x is 3 and y is 7.
TEST(SceneAttributesTest, ScaleSpellingsAreThreeAttributesAndTheLastPresentWins)
{
    struct Case {
        Attributes mAttributes;
        float mX, mY;
    };
    const Case cases[] = {
        {{}, 1, 1},
        {{{"scale", "2"}}, 2, 2},
        {{{"scale", "2"}, {"scaleY", "3"}}, 2, 3},
        {{{"scale", "2"}, {"ScaleX", "4"}, {"scalex", "5"}}, 5, 2},
        {{{"ScaleX", "4"}, {"scaleX", "6"}}, 6, 1},
        {{{"ScaleY", "4"}, {"scaley", "7"}, {"scale", "3"}}, 3, 7},
        // An empty spelling counts as missing and keeps what came before.
        {{{"scale", "2"}, {"scalex", ""}}, 2, 2},
    };
    for (const Case& c : cases) {
        sClipAttributes a;
        Scene::ReadCommonAttributes(Element(c.mAttributes), a);
        EXPECT_EQ(a.mScaleX, c.mX) << c.mAttributes.size();
        EXPECT_EQ(a.mScaleY, c.mY) << c.mAttributes.size();
    }
}

TEST(SceneAttributesTest, TransformComposesFlipsScaleRotationAndScreenAlignment)
{
    struct Case {
        const char* mWhat;
        Attributes mAttributes;
        float mScaleX, mScaleY, mDegrees, mX, mY;
    };
    // A flip changes the sign of its axis, so scale 2 with a horizontal flip gives (-2, 2). The
    // alignment offset adds to the translation: right gives 1024 - 24 = 1000, and center gives
    // half of 1024 and of 768. Alignment words must match in case, so "Right" shifts nothing.
    const Case cases[] = {
        {"flip h with scale 2", {{"bFlipH", "true"}, {"scale", "2"}}, -2, 2, 0, 0, 0},
        {"flip v", {{"bFlipV", "1"}}, 1, -1, 0, 0, 0},
        {"translation", {{"transx", "10"}, {"transy", "5"}}, 1, 1, 0, 10, 5},
        {"right", {{"ScreenAlign", "right"}, {"transx", "-24"}}, 1, 1, 0, 1000, 0},
        {"Right is not right", {{"ScreenAlign", "Right"}}, 1, 1, 0, 0, 0},
        {"center", {{"ScreenAlign", "center"}, {"ScreenVAlign", "center"}}, 1, 1, 0, 512, 384},
        {"bottom", {{"ScreenVAlign", "bottom"}}, 1, 1, 0, 0, 768},
        {"top is the default", {{"ScreenVAlign", "top"}}, 1, 1, 0, 0, 0},
        {"rotation wraps", {{"rotate", "-90"}}, 1, 1, 270, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        sClipAttributes a;
        Scene::ReadCommonAttributes(Element(c.mAttributes), a);
        // A fresh transform is the neutral start, so what is read back comes from the attributes
        // alone.
        auto t = std::make_shared<TTransform>();
        Scene::ApplyTransformAttributes(t, a);
        EXPECT_EQ(t->GetScale().x, c.mScaleX);
        EXPECT_EQ(t->GetScale().y, c.mScaleY);
        // Only the angle gets a tolerance; the scales and translations in the table are exact in a
        // float.
        EXPECT_NEAR(t->GetRotation(), c.mDegrees, 1e-3);
        EXPECT_EQ(t->GetTranslation().x, c.mX);
        EXPECT_EQ(t->GetTranslation().y, c.mY);
    }

    // Composed with what the transform holds already: scale multiplied, rotation and translation added.
    auto t = std::make_shared<TTransform>();
    // Worked out: scale 3 * 2 = 6 and 1 * 2 = 2, rotation 10 + 20 = 30, x 5 + 10 = 15. The new
    // translation is added as it is and not multiplied by the scale of 3 already there, which
    // would give 35.
    t->SetScale(3.0f, 1.0f);
    t->SetTranslation(5.0f, 1.0f);
    t->SetRotation(10.0f);
    sClipAttributes a;
    Scene::ReadCommonAttributes(Element({{"scale", "2"}, {"transx", "10"}, {"rotate", "20"}}), a);
    Scene::ApplyTransformAttributes(t, a);
    EXPECT_EQ(t->GetScale().x, 6.0f);
    EXPECT_EQ(t->GetScale().y, 2.0f);
    EXPECT_NEAR(t->GetRotation(), 30.0f, 1e-3);
    EXPECT_EQ(t->GetTranslation().x, 15.0f);
    EXPECT_EQ(t->GetTranslation().y, 1.0f);
}

TEST(SceneAttributesTest, ScreenAlignmentUsesTheApplicationSize)
{
    ApplicationOnlySystem system;
    sClipAttributes a;
    Scene::ReadCommonAttributes(Element({{"ScreenAlign", "right"}, {"ScreenVAlign", "center"}}), a);
    // The offset is worked out when asked for, so the application has to be in place by now. Right
    // is the full width, 1280, and center half the height, 720 / 2 = 360.
    const MivoVector2 offset = a.GetScreenAlignOffset();
    EXPECT_EQ(offset.x, 1280.0f);
    EXPECT_EQ(offset.y, 360.0f);
}

TEST(SceneAttributesTest, ImageAttributesAlignTheContentToItsClip)
{
    sImageAttributes a;
    Scene::ReadImageAttributes(Element({}), a);
    EXPECT_EQ(a.mAlign, 0);
    EXPECT_EQ(a.mVAlign, 0);
    // Kept apart from the colour itself, so that a white that was asked for can be told from no
    // colour at all.
    EXPECT_FALSE(a.mColorGiven);
    EXPECT_TRUE(a.mFiltering);
    EXPECT_TRUE(a.mUseAlpha);
    EXPECT_FALSE(a.mAdditive);
    EXPECT_EQ(a.mWidth, 0.0f);

    struct Case {
        Attributes mAttributes;
        float mX, mY;
    };
    // The content is shifted by half its scaled size, which brings its edge to the clip's origin.
    // For 100 by 40, left gives 50, or 100 with ScaleX 2, and bottom at scale 0.5 gives -(40 / 2)
    // * 0.5 = -10.
    const Case cases[] = {
        {{{"align", "left"}}, 50, 0},
        {{{"align", "left"}, {"ScaleX", "2"}}, 100, 0},
        {{{"align", "right"}}, -50, 0},
        {{{"align", "Left"}}, 0, 0},
        {{{"valign", "top"}}, 0, 20},
        {{{"valign", "bottom"}, {"scale", "0.5"}}, 0, -10},
    };
    for (const Case& c : cases) {
        // The record is reused from case to case, so the zeros in the table also show that an
        // earlier alignment does not linger.
        Scene::ReadImageAttributes(Element(c.mAttributes), a);
        const MivoVector2 offset = a.GetAlignOffsetForSize(100.0f, 40.0f);
        EXPECT_EQ(offset.x, c.mX) << c.mAttributes[0].second;
        EXPECT_EQ(offset.y, c.mY) << c.mAttributes[0].second;
    }
    // The record still says "bottom" from the last case, yet without content there is no size to
    // align by and the offset is zero.
    EXPECT_EQ(a.GetAlignOffset(nullptr).y, 0.0f);

    Scene::ReadImageAttributes(Element({{"color", "0xFF00FF00"},
                                        {"Path", "IMAGE_X"},
                                        {"iStartFrame", "3"},
                                        {"fUPan", "0.5"},
                                        {"Filtering", "false"},
                                        {"Paused", "1"},
                                        {"ReversedAnim", "true"},
                                        {"bAdditive", "true"},
                                        {"additive", "false"},
                                        {"width", "30"},
                                        {"height", "12"}}),
                               a);
    EXPECT_TRUE(a.mColorGiven);
    EXPECT_EQ(a.mColor, 0xFF00FF00u);
    EXPECT_EQ(a.mPath, "IMAGE_X");
    EXPECT_EQ(a.mStartFrame, 3);
    EXPECT_EQ(a.mUPan, 0.5f);
    EXPECT_FALSE(a.mFiltering);
    EXPECT_TRUE(a.mPaused);
    EXPECT_TRUE(a.mReversed);
    EXPECT_FALSE(a.mAdditive) << "the last spelling present wins";
    EXPECT_EQ(a.mWidth, 30.0f);
    EXPECT_EQ(a.mHeight, 12.0f);

    // A colour that does not convert is not given.
    Scene::ReadImageAttributes(Element({{"color", "99999999999"}}), a);
    // The read before had set the flag, so this shows that a failed conversion clears it again.
    EXPECT_FALSE(a.mColorGiven);
    Scene::ReadImageAttributes(Element({{"color", ""}}), a);
    EXPECT_FALSE(a.mColorGiven);
}

} // namespace
} // namespace Mivo
