// Scene files: the content elements: modifiers, texts, images, rectangles and frames, faders, typed values,
// paths' points, and the items a take-and-use owner makes, with what a missing image, font or owner leaves out.
#include "resources/XMLParser.h"
#include "scene/Clip.h"
#include "scene/ClipVar.h"
#include "scene/Fader.h"
#include "scene/FaderInf.h"
#include "scene/FaderSin.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/Path.h"
#include "scene/RectRenderable.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"
#include "scene/SceneAttributes.h"
#include "scene/SceneOwner.h"
#include "scene/SceneVar.h"
#include "scene/TakeUseOwner.h"
#include "scene/TransModifiers.h"
#include "scene/pyxParticleManager.h"
#include "scene/pyxParticleSystem.h"
#include "support/FixedWidthFont.h"
#include "support/ParticleResources.h"
#include "support/SceneFiles.h"
#include "support/RecordingTakeUseOwner.h"
#include "support/SizedImageWorld.h"
#include "support/StandInScene.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// Supplies a small set of resources with known sizes, writes each scene to a file and loads it
// through the normal path. PIC is 100 by 40, so its half sizes 50 and 20 return in the alignment
// checks.
class SceneContentsLoadTest : public SceneFilesTest {
protected:
    SceneContentsLoadTest()
        : mWorld("<Image id=\"PIC\" path=\"pic\"/>\n<Image id=\"SHEET\" path=\"sheet\" rows=\"2\" cols=\"4\" "
                 "anim=\"loop\" framedelay=\"10\"/>\n<Font id=\"FONT_DEFAULT\" path=\"font\"/>\n"
                 "<Font id=\"FONT_OTHER\" path=\"other\"/>\n",
                 {{"pic", {100, 40}}, {"sheet", {128, 64}}})
    {
        mWorld.Manager().SetFontFactory([](const FontRes&) { return std::make_shared<FixedWidthFont>(); });
        // A fatal assertion cannot be used in a constructor, so a failed load is reported here and
        // the test goes on.
        EXPECT_TRUE(mWorld.Manager().LoadGroup("Contents")) << mWorld.Manager().GetErrorText();
    }

    // The scene of one root holding the elements, loaded with the owner (none when null).
    std::shared_ptr<Scene> LoadRoot(const std::string& elements, ISceneOwner* owner = nullptr)
    {
        // The same file is overwritten on each call, so a test may load several scenes one after
        // the other.
        Write("contents.xml", "<scene><root>" + elements + "</root></scene>");
        std::shared_ptr<Scene> scene = Scene::Create();
        // The owner must be set before Load, because items are made through it while the elements
        // are being read.
        scene->SetOwner(owner);
        mLoaded = scene->Load("contents.xml");
        // Reports the loader's own message and returns the scene in either case, so the caller can
        // still look at what was built.
        EXPECT_TRUE(mLoaded) << scene->GetErrorText();
        return scene;
    }

    static float X(const std::shared_ptr<Scene>& scene, const std::string& path)
    {
        const auto clip = scene->GetClip(path);
        // A missing clip gives a number that no layout here produces, so the comparison fails with
        // a readable value instead of a null access.
        return clip ? clip->GetTranslation().x : -12345.0f;
    }

    // Declared in the fixture so that the images and fonts stay available as long as the test uses
    // its scenes.
    SizedImageWorld mWorld;
};

TEST_F(SceneContentsLoadTest, AnImageWithoutItsPictureLeavesItsChildrenOutToo)
{
    // Lost names an image that does not exist and ImageEx gives no path at all; both count as
    // having no picture. After is there to show that the loader goes on with the next sibling.
    const std::shared_ptr<Scene> scene = LoadRoot(
        "<Image name=\"Lost\" Path=\"NO_SUCH\"><clip name=\"Child\"/></Image>"
        "<ImageEx name=\"Empty\"><clip name=\"Child\"/></ImageEx>"
        "<Image name=\"Shown\" Path=\"SHEET\" visible=\"false\" iStartFrame=\"2\" Paused=\"1\" group=\"1\">"
        "<clip name=\"Child\"/></Image><clip name=\"After\"/>");
    EXPECT_EQ((std::vector<std::string>{"Shown", "After"}), ChildNames(scene->GetRoot()));
    // The whole branch is gone, and looking up a path below it answers null.
    EXPECT_EQ(nullptr, scene->GetClip("_root.Lost.Child"));
    EXPECT_NE(nullptr, scene->GetClip("_root.Shown.Child"));
    const auto picture = scene->GetContentAs<TImageExRenderable>("_root.Shown");
    ASSERT_NE(nullptr, picture);
    // "visible" goes to the picture; the clip stays visible.
    EXPECT_FALSE(picture->IsVisible());
    EXPECT_TRUE(scene->GetClip("_root.Shown")->IsVisible());
    // The sheet has 2 * 4 = 8 frames, so frame 2 is a valid start.
    EXPECT_EQ(2, picture->GetStartFrame());
    // Paused does not end the animation: the picture counts as animating, because its resource
    // loops, and as paused at the same time.
    EXPECT_TRUE(picture->IsAnimating());
    EXPECT_TRUE(picture->IsPaused());
    // For an image the group goes to the clip. The mask "1" has just its lowest bit set, which is
    // 1.
    EXPECT_EQ(1, scene->GetClip("_root.Shown")->GetGroup());
}

TEST_F(SceneContentsLoadTest, ContentsAlignToTheirSize)
{
    // The alignment is added to the clip's own translation, so transx of 10 is part of the first
    // three results.
    const std::shared_ptr<Scene> scene = LoadRoot(
        "<Image name=\"Left\" Path=\"PIC\" align=\"left\" transx=\"10\"/>"
        "<Image name=\"LeftWide\" Path=\"PIC\" align=\"left\" ScaleX=\"2\" transx=\"10\"/>"
        "<Image name=\"Right\" Path=\"PIC\" align=\"right\" transx=\"10\"/>"
        "<Image name=\"Top\" Path=\"PIC\" valign=\"top\"/>"
        "<FilledRect name=\"Rect\" width=\"30\" align=\"right\"/>"
        "<Fader name=\"Fade\" Path=\"PIC\" align=\"left\"/>");
    // 10 + 100 / 2 = 60: the left edge of the centred picture lands on the given position.
    EXPECT_FLOAT_EQ(60.0f, X(scene, "_root.Left"));
    // The scale widens the picture before it is halved: 10 + 2 * 50 = 110.
    EXPECT_FLOAT_EQ(110.0f, X(scene, "_root.LeftWide"));
    // Right moves the other way: 10 - 50 = -40.
    EXPECT_FLOAT_EQ(-40.0f, X(scene, "_root.Right"));
    EXPECT_FLOAT_EQ(20.0f, scene->GetClip("_root.Top")->GetTranslation().y);
    // A rectangle has no picture and aligns by its width attribute: -30 / 2 = -15.
    EXPECT_FLOAT_EQ(-15.0f, X(scene, "_root.Rect"));
    // A fader aligns by the width of the picture it fades.
    EXPECT_FLOAT_EQ(50.0f, X(scene, "_root.Fade"));
}

TEST_F(SceneContentsLoadTest, RectanglesAndFrames)
{
    const std::shared_ptr<Scene> scene =
        LoadRoot("<FilledRect name=\"Dot\" group=\"1\" color=\"0x80FF0000\"/>"
                 "<FilledRect name=\"Box\" width=\"40\" height=\"20\" visible=\"0\"/>"
                 "<Frame name=\"Framed\" width=\"50\" height=\"30\" borderIm=\"PIC\" cornerIm=\"NO_SUCH\"/>");
    const auto dot = scene->GetContentAs<TRectRenderable>("_root.Dot");
    ASSERT_NE(nullptr, dot);
    // Without width and height a rectangle is one unit in each direction, not empty.
    EXPECT_FLOAT_EQ(1.0f, dot->GetWidth());
    EXPECT_FLOAT_EQ(1.0f, dot->GetHeight());
    EXPECT_EQ(Color(255, 0, 0, 128), dot->GetOwnColor());
    // The group attribute is not applied to rectangles.
    EXPECT_EQ(-1, scene->GetClip("_root.Dot")->GetGroup());
    const auto box = scene->GetContentAs<TRectRenderable>("_root.Box");
    EXPECT_FLOAT_EQ(40.0f, box->GetWidth());
    // As with images, "visible" is handed to the rectangle itself.
    EXPECT_FALSE(box->IsVisible());
    const auto frame = scene->GetContentAs<TFrameRenderable>("_root.Framed");
    ASSERT_NE(nullptr, frame);
    EXPECT_FLOAT_EQ(30.0f, frame->GetHeight());
    // A frame is kept even when one of its images is unknown; that image is just left empty. This
    // differs from an image element, which is dropped without its picture.
    EXPECT_NE(nullptr, frame->GetBorderImage());
    EXPECT_EQ(nullptr, frame->GetCornerImage());
}

TEST_F(SceneContentsLoadTest, TextsNeedTheirFont)
{
    // The cases differ in the font: one that does not exist, none named, which means FONT_DEFAULT,
    // and one named explicitly. Only the unknown font drops its element.
    const std::shared_ptr<Scene> scene = LoadRoot(
        "<text name=\"NoFont\" sText=\"x\" sFont=\"FONT_MISSING\"/>"
        "<text name=\"Title\" sText=\"L#Title\" WordWrap=\"0\" align=\"left\" valign=\"bottom\" color=\"0xFF102030\"/>"
        "<text name=\"Wrapped\" sText=\"Words\" sFont=\"FONT_OTHER\" WordWrap=\"200\" width=\"300\" height=\"50\" "
        "align=\"right\" valign=\"center\" visible=\"0\"/>"
        "<text name=\"Plain\" sText=\"x\" align=\"middle\" valign=\"Top\"/>");
    EXPECT_EQ((std::vector<std::string>{"Title", "Wrapped", "Plain"}), ChildNames(scene->GetRoot()));
    const auto title = scene->GetContentAs<TRenderableString>("_root.Title");
    ASSERT_NE(nullptr, title);
    // The leading "L#" is not part of the text that is shown.
    EXPECT_EQ(L"Title", title->GetText());
    EXPECT_EQ(mWorld.Manager().FindFont("FONT_DEFAULT"), title->GetFont());
    EXPECT_EQ(TRenderableString::kLeft, title->GetJustification());
    EXPECT_EQ(TRenderableString::kBottom, title->GetVAlign());
    // Gives the class's own defaults to compare with, so the test need not repeat their numbers.
    const TRenderableString fresh;
    // No wrap width was set: the default one stays.
    EXPECT_FLOAT_EQ(fresh.GetWrapWidth(), title->GetWrapWidth());
    const auto wrapped = scene->GetContentAs<TRenderableString>("_root.Wrapped");
    // The wrap width and the size of the text are two settings: the text wraps at 200 inside a box
    // 300 wide.
    EXPECT_FLOAT_EQ(200.0f, wrapped->GetWrapWidth());
    EXPECT_EQ(TRenderableString::kRight, wrapped->GetJustification());
    // The file says "center" for both directions, while the vertical value is called kMiddle.
    EXPECT_EQ(TRenderableString::kMiddle, wrapped->GetVAlign());
    EXPECT_FLOAT_EQ(300.0f, wrapped->GetSize().x);
    // A text clip starts visible whatever "visible" says.
    EXPECT_TRUE(scene->GetClip("_root.Wrapped")->IsVisible());
    const auto plain = scene->GetContentAs<TRenderableString>("_root.Plain");
    // The align value "middle" ends as centred, and "Top" with a capital is not recognised, so the
    // vertical alignment stays as in a fresh string.
    EXPECT_EQ(TRenderableString::kCentre, plain->GetJustification());
    EXPECT_EQ(fresh.GetVAlign(), plain->GetVAlign());
}

TEST_F(SceneContentsLoadTest, ModifiersClampTheirDampingsAndHoldTheirChildren)
{
    // Out-of-range dampings are given on both sides of the limits, with one value inside them,
    // while speeds and amplitudes carry ordinary values.
    const std::shared_ptr<Scene> scene = LoadRoot(
        "<waver name=\"Low\" fXDampingScaleFact=\"-3\" fYDampingScaleFact=\"0.5\" fRotDampingScaleFact=\"7\" "
        "fWaveScaleX=\"4\" fWaveSpeedX=\"2\" fRotateScale=\"9\" bEnabled=\"0\" color=\"0x80FFFFFF\">"
        "<clip name=\"Child\"/></waver>"
        "<waver name=\"High\" fXDampingScaleFact=\"7\"/>"
        "<rotator name=\"Spin\" fRotationDampingFact=\"-5000\" fRotationSpeed=\"90\" fRotationMinSpeed=\"10\"/>"
        "<scaler name=\"Pulse\" fScaleSpeedX=\"3\" fXDampingScaleFact=\"2\" visible=\"0\"/>");
    // A modifier hangs on its clip next to the content, so it is fetched with GetTransModifier and
    // not with GetContentAs.
    const auto low = std::dynamic_pointer_cast<TWaver>(scene->GetClip("_root.Low")->GetTransModifier());
    ASSERT_NE(nullptr, low);
    // The dampings of a waver are held between 0 and 1: -3 becomes 0, 0.5 stays and 7 becomes 1.
    EXPECT_FLOAT_EQ(0.0f, low->GetXDamping());
    // The y damping of the file is read back through GetWaveFactor.
    EXPECT_FLOAT_EQ(0.5f, low->GetWaveFactor());
    EXPECT_FLOAT_EQ(1.0f, low->GetRotDamping());
    // Amplitudes and speeds pass through without that limit; 4, 2 and 9 arrive unchanged.
    EXPECT_FLOAT_EQ(4.0f, low->mAmplitudeX);
    EXPECT_FLOAT_EQ(2.0f, low->mSpeedX);
    EXPECT_FLOAT_EQ(9.0f, low->mRotationAmplitude);
    EXPECT_FALSE(low->mEnabled);
    // The colour is set after the children, so it reaches them.
    EXPECT_EQ(128, scene->GetClip("_root.Low.Child")->GetFinalColor().mAlpha);
    const auto high = std::dynamic_pointer_cast<TWaver>(scene->GetClip("_root.High")->GetTransModifier());
    // Checks the upper limit on the x axis, where the first waver checks the lower one.
    EXPECT_FLOAT_EQ(1.0f, high->GetXDamping());
    const auto spin = std::dynamic_pointer_cast<TRotator>(scene->GetClip("_root.Spin")->GetTransModifier());
    ASSERT_NE(nullptr, spin);
    // A rotator's damping has a much wider range than a waver's; its lower limit is -1000.
    EXPECT_FLOAT_EQ(-1000.0f, spin->GetDamping());
    EXPECT_FLOAT_EQ(90.0f, spin->mSpeed);
    EXPECT_FLOAT_EQ(10.0f, spin->mMinSpeed);
    const auto pulse = std::dynamic_pointer_cast<TScaler>(scene->GetClip("_root.Pulse")->GetTransModifier());
    ASSERT_NE(nullptr, pulse);
    EXPECT_FLOAT_EQ(3.0f, pulse->mSpeedX);
    // No amplitude is given for this scaler, so it keeps 1.
    EXPECT_FLOAT_EQ(1.0f, pulse->mAmplitudeX);
    EXPECT_FLOAT_EQ(1.0f, pulse->GetXDamping());
    // For a modifier "visible" goes to the clip, unlike for an image, where the clip stays
    // visible.
    EXPECT_FALSE(scene->GetClip("_root.Pulse")->IsVisible());
}

TEST_F(SceneContentsLoadTest, FadersStartAsTheirAttributesSay)
{
    // The two InfFaders differ in fWaitTime, 2 against 0, and the two SinFaders in having terms of
    // their own or not. Lost names an unknown picture and has to disappear without disturbing the
    // others.
    const std::shared_ptr<Scene> scene = LoadRoot(
        "<Fader name=\"Hidden\" Path=\"PIC\" visible=\"false\"/><Fader name=\"Lost\" Path=\"NO_SUCH\"/>"
        "<Fader name=\"Tinted\" Path=\"PIC\" color=\"0x80FF0000\" fMaxFade=\"0.5\"/>"
        "<InfFader name=\"Waits\" Path=\"PIC\" fWaitTimeLow=\"5\" fWaitTimeHigh=\"6\" fWaitTime=\"2\" "
        "fFadeInTime=\"3\" Cycles=\"4\" Looping=\"0\" visible=\"0\"/>"
        "<InfFader name=\"Kept\" Path=\"PIC\" fWaitTimeLow=\"5\" fWaitTimeHigh=\"6\" fWaitTime=\"0\"/>"
        "<SinFader name=\"Sine\" Path=\"PIC\"/><SinFader name=\"Tuned\" Path=\"PIC\" A2=\"3\" C3=\"0.5\"/>");
    EXPECT_EQ((std::vector<std::string>{"Hidden", "Tinted", "Waits", "Kept", "Sine", "Tuned"}),
              ChildNames(scene->GetRoot()));
    const auto hidden = scene->GetContentAs<TFader>("_root.Hidden");
    ASSERT_NE(nullptr, hidden);
    // A hidden fader starts fully faded out, and its clip is hidden as well.
    EXPECT_FLOAT_EQ(0.0f, hidden->GetValue());
    EXPECT_FALSE(scene->GetClip("_root.Hidden")->IsVisible());
    const auto tinted = scene->GetContentAs<TFader>("_root.Tinted");
    // A visible fader starts at its highest value, which fMaxFade sets to 0.5 here.
    EXPECT_FLOAT_EQ(0.5f, tinted->GetValue());

    const auto waits = scene->GetContentAs<TFaderInf>("_root.Waits");
    ASSERT_NE(nullptr, waits);
    // A single fWaitTime above zero replaces both ends of the range: 5 and 6 become 2 and 2.
    EXPECT_FLOAT_EQ(2.0f, waits->mWaitTimeLow);
    EXPECT_FLOAT_EQ(2.0f, waits->mWaitTimeHigh);
    EXPECT_FLOAT_EQ(3.0f, waits->GetFadeInTime());
    EXPECT_EQ(4, waits->GetCycles());
    EXPECT_FALSE(waits->IsLooping());
    // Not visible: stopped.
    EXPECT_FALSE(waits->mRunning);
    const auto kept = scene->GetContentAs<TFaderInf>("_root.Kept");
    // An fWaitTime of 0 counts as not given, so the range from 5 to 6 stays.
    EXPECT_FLOAT_EQ(5.0f, kept->mWaitTimeLow);
    EXPECT_FLOAT_EQ(6.0f, kept->mWaitTimeHigh);
    EXPECT_TRUE(kept->mRunning);

    const auto sine = scene->GetContentAs<TFaderSin>("_root.Sine");
    ASSERT_NE(nullptr, sine);
    // One row for each term, with speed, phase and scale in that order. Without attributes, term 0
    // is {1, 0, 1}, term 1 has just a scale of 2, and the last two are zero.
    const float terms[4][3] = {{1, 0, 1}, {0, 0, 2}, {0, 0, 0}, {0, 0, 0}};
    for (unsigned k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(terms[k][0], sine->GetParams(k).mSpeed) << k;
        EXPECT_FLOAT_EQ(terms[k][1], sine->GetParams(k).mPhase) << k;
        EXPECT_FLOAT_EQ(terms[k][2], sine->GetParams(k).mScale) << k;
    }
    EXPECT_FALSE(sine->IsAdditive());
    const auto tuned = scene->GetContentAs<TFaderSin>("_root.Tuned");
    // The digit of the attribute picks the term, counted from 0, and the letter picks the field:
    // A2 is the speed of term 2, and C3 the scale of term 3.
    EXPECT_FLOAT_EQ(3.0f, tuned->GetParams(2).mSpeed);
    EXPECT_FLOAT_EQ(0.5f, tuned->GetParams(3).mScale);
}

TEST_F(SceneContentsLoadTest, TypedValuesAreHiddenClips)
{
    const std::shared_ptr<Scene> scene =
        LoadRoot("<float name=\"F\" value=\"1.5\" transx=\"9\"/><int name=\"I\" value=\"0x10\"/>"
                 "<bool name=\"B\" value=\"True\"/><string name=\"S\" value=\"words\"/><int name=\"Empty\"/>");
    const auto f = scene->GetContentAs<TClipVar>("_root.F");
    ASSERT_NE(nullptr, f);
    // The value is kept in a form that can be read as text, int or float: 1.5 gives "1.500000", 1
    // and 1.5.
    EXPECT_EQ("1.500000", f->GetText());
    EXPECT_EQ(1, f->GetInt());
    EXPECT_FLOAT_EQ(1.5f, f->GetFloat());
    // A value has nothing to draw, so its clip is hidden although no "visible" was written.
    EXPECT_FALSE(scene->GetClip("_root.F")->IsVisible());
    // No transform is applied to a value.
    EXPECT_FLOAT_EQ(0.0f, X(scene, "_root.F"));
    // The prefix 0x is understood, so "0x10" is 16 and not 0 or 10.
    EXPECT_EQ(16, scene->GetContentAs<TClipVar>("_root.I")->GetInt());
    // A bool is written back in lower case, whatever the case in the file.
    EXPECT_EQ("true", scene->GetContentAs<TClipVar>("_root.B")->GetText());
    EXPECT_EQ("words", scene->GetContentAs<TClipVar>("_root.S")->GetText());
    // An int without a value is 0, not an empty text.
    EXPECT_EQ("0", scene->GetContentAs<TClipVar>("_root.Empty")->GetText());
}

TEST_F(SceneContentsLoadTest, PathPointsSkipMissingIndicesAndTheCountIsCapped)
{
    // Calls the reader directly on an element built in memory, so these cases need neither a scene
    // file nor an owner.
    const auto pointsOf = [](const std::vector<std::pair<const char*, const char*>>& attributes) {
        XMLElement element(false);
        for (const auto& attribute : attributes)
            element.SetAttribute(attribute.first, attribute.second);
        sPathAttributes a;
        Scene::ReadPathAttributes(element, a);
        return a;
    };
    // The count is a number of indices to try, not of points to expect. Index 0 gives (1, 2),
    // index 1 lacks its x and is skipped, index 2 gives (5, 6), and index 3 lies beyond the count
    // of 3.
    const sPathAttributes gap =
        pointsOf({{"PointsCount", "3"}, {"PX0", "1"}, {"PY0", "2"}, {"PY1", "4"}, {"PX2", "5"}, {"PY2", "6"},
                  {"PX3", "7"}, {"PY3", "8"}, {"fTime", "2.5"}});
    // Fatal, because the next line takes the second point.
    ASSERT_EQ(2u, gap.mPoints.size());
    EXPECT_FLOAT_EQ(5.0f, gap.mPoints[1].x);
    EXPECT_FLOAT_EQ(2.5f, gap.mTime);
    // Without a count the indices 0 to 19 are tried.
    EXPECT_EQ(1u, pointsOf({{"PX19", "1"}, {"PY19", "1"}, {"PX20", "1"}, {"PY20", "1"}}).mPoints.size());
    // A path without fTime lasts 1.
    EXPECT_FLOAT_EQ(1.0f, pointsOf({}).mTime);
    // A huge count is read at once: at most 10,000 indices are tried.
    const sPathAttributes huge = pointsOf({{"PointsCount", "2147483647"}, {"PX9999", "1"}, {"PY9999", "1"},
                                           {"PX10000", "1"}, {"PY10000", "1"}});
    // PX9999 is the last index within the limit and is read; PX10000 is just past it and is not.
    EXPECT_EQ(1u, huge.mPoints.size());
}

TEST_F(SceneContentsLoadTest, BezierPathsTakeTheirPoints)
{
    // Arc has a gap at index 1, and Long claims a huge count but holds four points, so both rules
    // of the attribute reader are seen through a whole load.
    const std::shared_ptr<Scene> scene = LoadRoot(
        "<BezierPath name=\"Arc\" PointsCount=\"3\" PX0=\"0\" PY0=\"0\" PX2=\"10\" PY2=\"5\" fTime=\"4\" "
        "color=\"0x11223344\" visible=\"0\" transx=\"7\" group=\"1\"/>"
        "<BezierPath name=\"Long\" PointsCount=\"2147483647\" PX0=\"0\" PY0=\"0\" PX1=\"1\" PY1=\"1\" PX2=\"2\" "
        "PY2=\"2\" PX3=\"3\" PY3=\"3\"/>");
    const auto arc = scene->GetContentAs<cBezierPath>("_root.Arc");
    ASSERT_NE(nullptr, arc);
    // Points 0 and 2 are taken; the missing one leaves no empty place between them.
    EXPECT_EQ(2u, arc->GetPoints().size());
    EXPECT_FLOAT_EQ(4.0f, arc->mDuration);
    // The path keeps the colour as the packed number from the file.
    EXPECT_EQ(0x11223344u, arc->mColor);
    EXPECT_FALSE(scene->GetClip("_root.Arc")->IsVisible());
    EXPECT_FLOAT_EQ(7.0f, X(scene, "_root.Arc"));
    // The group is applied here, as for images and unlike for rectangles.
    EXPECT_EQ(1, scene->GetClip("_root.Arc")->GetGroup());
    // Four points make one segment.
    EXPECT_EQ(1, scene->GetContentAs<cBezierPath>("_root.Long")->GetSegmentCount());
}

TEST_F(SceneContentsLoadTest, ItemsGoToATakeUseOwnerInOrder)
{
    // Logs each call as one line, so the test can check the order of the calls as well as their
    // arguments.
    test::RecordingTakeUseOwner owner;
    // Key, Cup and Ghost go through CreateItemFromDef; Coin and Ring are hidden objects and go
    // through AddHiddenObject. Ghost's definition is unknown, so its creation is asked for but
    // nothing is enabled or placed afterwards. An attribute that is missing shows in the log as an
    // empty argument, hence the double spaces.
    const std::shared_ptr<Scene> scene = LoadRoot(
        "<clip name=\"Room\">"
        "<item name=\"Key\" type=\"tool\" def=\"KeyDef\" bEnabled=\"false\" transx=\"4\"/>"
        "<item name=\"Cup\" type=\"tool\" def=\"CupDef\" bNoMaskCollision=\"true\"/>"
        "<item name=\"Ghost\" def=\"Missing\"/>"
        "<HoItem name=\"Coin\" Path=\"PIC\" UnhiddenImg=\"SHEET\" PickUpSnd=\"SND_COIN\" InvNameID=\"INV_COIN\" "
        "HintID=\"HINT_COIN\" bEnabled=\"1\" visible=\"0\"/>"
        "<HoItem name=\"Ring\" Path=\"PIC\" InvNameID=\"INV_RING\"/>"
        "</clip>",
        &owner);
    // A clip joins its parent once its children are read, but its path reaches "_root" while they load.
    EXPECT_EQ((std::vector<std::string>{"CreateItemFromDef Key tool KeyDef _root.Room", "SetEnabled Key false",
                                        "SetHoverState Key false 0", "PlaceObjectRecorded Key recorded",
                                        "CreateItemFromDef Cup tool CupDef _root.Room", "SetEnabled Cup true",
                                        "PlaceObjectRecorded Cup recorded",
                                        "CreateItemFromDef Ghost  Missing _root.Room",
                                        "AddHiddenObject Coin _root.Room  INV_COIN",
                                        "AddHiddenObject Ring _root.Room  INV_RING"}),
              owner.mLog);
    // The clips are attached either way.
    EXPECT_EQ((std::vector<std::string>{"Key", "Cup", "Ghost", "Coin", "Ring"}),
              ChildNames(scene->GetClip("_root.Room")));
    // The element's transform goes to the item's clip, just as for an ordinary clip.
    EXPECT_FLOAT_EQ(4.0f, X(scene, "_root.Room.Key"));
    EXPECT_FALSE(scene->GetClip("_root.Room.Coin")->IsVisible());

    // Hidden objects bring a definition built from their attributes. The three plain items name
    // theirs by "def" and add none here.
    ASSERT_EQ(2u, owner.mDefs.size());
    EXPECT_EQ((std::vector<std::string>{"Coin/INV_COIN", "Ring/INV_RING"}), owner.mDefNames);
    const ItemDef& coin = owner.mDefs[0];
    EXPECT_EQ("PIC", coin.mLay);
    // UnhiddenImg fills both the icon and the texture, while Path is the picture lying in the
    // scene.
    EXPECT_EQ("SHEET", coin.mIcon);
    EXPECT_EQ("SHEET", coin.mTex);
    // One sound attribute serves picking up and gathering alike; the drop sound is left empty.
    EXPECT_EQ("SND_COIN", coin.mPickSound);
    EXPECT_EQ("SND_COIN", coin.mGatherSound);
    EXPECT_EQ("", coin.mDropSound);
    EXPECT_EQ("", coin.mContext);
    EXPECT_EQ("HINT_COIN", coin.mHint);
    EXPECT_TRUE(coin.mGlimmering);
    const ItemDef& ring = owner.mDefs[1];
    // Without UnhiddenImg the icon falls back to the picture in the scene.
    EXPECT_EQ("PIC", ring.mIcon);
    EXPECT_FALSE(ring.mGlimmering);
}

TEST_F(SceneContentsLoadTest, WithoutATakeUseOwnerTheItemClipsStayAndNoItemIsMade)
{
    // An owner that can hold a scene but does not take items, to set apart from having no owner at
    // all.
    struct PlainOwner : ISceneOwner {
    } plain;
    // The casts give both entries the same type, without which the type of the braced list could
    // not be deduced.
    for (ISceneOwner* owner : {static_cast<ISceneOwner*>(nullptr), static_cast<ISceneOwner*>(&plain)}) {
        const std::shared_ptr<Scene> scene =
            LoadRoot("<item name=\"Key\" def=\"KeyDef\"/><HoItem name=\"Coin\" Path=\"PIC\" HoList=\"List\"/>", owner);
        EXPECT_EQ((std::vector<std::string>{"Key", "Coin"}), ChildNames(scene->GetRoot()));
        // HoList is ignored without an owner that takes items, so the name that can be entered
        // once a run is still free for the next test.
        EXPECT_EQ(nullptr, scene->FindVar("HO_LIST_NAME"));
    }
}

// The only test of the executable whose scenes name a hidden-object list: the name is entered once a run.
TEST_F(SceneContentsLoadTest, TheFirstSceneWithAHiddenObjectListNamesIt)
{
    // The items name different lists. The first one read gives the scene variable its value, but
    // each item is still added to its own list.
    test::RecordingTakeUseOwner owner;
    const std::shared_ptr<Scene> first = LoadRoot(
        "<HoItem name=\"Coin\" Path=\"PIC\" HoList=\"Shelf\"/><HoItem name=\"Ring\" Path=\"PIC\" HoList=\"Drawer\"/>",
        &owner);
    std::string list;
    EXPECT_TRUE(first->GetStringVar("HO_LIST_NAME", list, ""));
    EXPECT_EQ("Shelf", list);
    // One entry, although two items named a list: Drawer adds no second variable.
    EXPECT_EQ(1u, first->GetVariableList().size());
    EXPECT_EQ((std::vector<std::string>{"AddHiddenObject Coin _root Shelf ", "AddHiddenObject Ring _root Drawer "}),
              owner.mLog);

    // The name is remembered across scenes, so the second scene gets none, even with the same
    // owner. Both scenes have to be checked in one test and in this order.
    const std::shared_ptr<Scene> second = LoadRoot("<HoItem name=\"Cup\" Path=\"PIC\" HoList=\"Table\"/>", &owner);
    EXPECT_EQ(nullptr, second->FindVar("HO_LIST_NAME"));
}

class SceneParticlesLoadTest : public SceneFilesTest {
protected:
    void SetUp() override
    {
        // The resource is added as SPARK and named PARTICLE_SPARK in the scene files. It has to be
        // added before Load.
        mResources.Add("SPARK", test::ParticleResources::Burst(-1.0f, 1.0f, 30.0f));
        // SetUp returns nothing, so a fatal check is allowed here, and a failed load keeps the
        // test body from running.
        ASSERT_TRUE(mResources.Load()) << mResources.GetError();
    }
    // One test makes mWidget the current scene. The widget dies with the fixture, so the global
    // pointer must be dropped first.
    void TearDown() override { SetCurrentScene(nullptr); }

    // A scene of the stand-in widget's, loaded with the owner given.
    std::shared_ptr<Scene> LoadRoot(const std::string& elements, ISceneOwner* owner)
    {
        Write("particles.xml", "<scene><root>" + elements + "</root></scene>");
        std::shared_ptr<Scene> scene = Scene::Create();
        // Set before Load, because the particle systems are made while the elements are read.
        scene->SetOwner(owner);
        mLoaded = scene->Load("particles.xml");
        EXPECT_TRUE(mLoaded) << scene->GetErrorText();
        return scene;
    }

    std::shared_ptr<PYX::pyxParticleSystem> SystemOf(const std::shared_ptr<Scene>& scene, const std::string& path)
    {
        const auto controler = scene->GetContentAs<TParticleControler>(path);
        // Null when the clip is missing or holds something else than a controller, so callers can
        // check one pointer.
        return controler ? controler->GetSystem() : nullptr;
    }

    test::ParticleResources mResources;
    // Declared after the resources, so it is destroyed before them.
    test::StandInScene mWidget;
};

TEST_F(SceneParticlesLoadTest, ParticleSystemsAreFiredWhereTheirClipStands)
{
    // Two sets nearly each attribute to something other than its default, One sets none, Huge goes
    // past the scale limit, and Missing names an unknown system. After shows that the loader
    // continues past the failure.
    const std::shared_ptr<Scene> scene = LoadRoot(
        "<particle name=\"Two\" Path=\"PARTICLE_SPARK\" scale=\"2\" transx=\"30\" transy=\"40\" Paused=\"1\" "
        "bInfinite=\"1\" optional=\"true\" bMoveParticles=\"0\" color=\"0x80FF0000\" visible=\"0\"/>"
        "<particle name=\"One\" Path=\"PARTICLE_SPARK\"/>"
        "<particle name=\"Huge\" Path=\"PARTICLE_SPARK\" ScaleX=\"1000\"/>"
        "<particle name=\"Missing\" Path=\"PARTICLE_NONE\"/><clip name=\"After\"/>",
        &mWidget);
    EXPECT_EQ((std::vector<std::string>{"Two", "One", "Huge", "After"}), ChildNames(scene->GetRoot()));
    const auto two = SystemOf(scene, "_root.Two");
    // Fatal, since the following checks go through this pointer.
    ASSERT_NE(nullptr, two);
    EXPECT_FLOAT_EQ(2.0f, two->GetScale());
    EXPECT_TRUE(two->IsPaused());
    EXPECT_TRUE(two->IsSoftStop());
    EXPECT_TRUE(two->mOptional);
    // The tint comes as fractions of 255: in 0x80FF0000 red is 255 / 255 = 1 and alpha 128 / 255,
    // about 0.502.
    float r = 0, g = 0, b = 0, a = 0;
    two->GetTint(r, g, b, a);
    EXPECT_FLOAT_EQ(1.0f, r);
    EXPECT_FLOAT_EQ(0.0f, g);
    EXPECT_NEAR(128.0f / 255.0f, a, 1e-3f);
    EXPECT_FALSE(scene->GetContentAs<TParticleControler>("_root.Two")->GetMoveParticles());
    EXPECT_FALSE(scene->GetClip("_root.Two")->IsVisible());
    // The scale also scales the clip.
    EXPECT_FLOAT_EQ(2.0f, scene->GetClip("_root.Two")->GetScale().x);
    EXPECT_FLOAT_EQ(30.0f, scene->GetClip("_root.Two")->GetTranslation().x);
    // Taken from a fresh system, so that the check says "no scale was set" without fixing what the
    // default is.
    const float untouched = PYX::pyxParticleSystem().GetScale();
    EXPECT_FLOAT_EQ(untouched, SystemOf(scene, "_root.One")->GetScale());
    // Moving the particles is on unless the file turns it off, as Two does.
    EXPECT_TRUE(scene->GetContentAs<TParticleControler>("_root.One")->GetMoveParticles());
    // The system's scale has an upper limit: 1000 is cut to 100.
    EXPECT_FLOAT_EQ(100.0f, SystemOf(scene, "_root.Huge")->GetScale());
}

TEST_F(SceneParticlesLoadTest, ParticlesNeedAnOwnerAndAManager)
{
    // The same elements are loaded in each setup, so whether P appears depends on the owner and
    // the manager alone.
    const std::string particle = "<particle name=\"P\" Path=\"PARTICLE_SPARK\"/><clip name=\"After\"/>";
    // A real owner that offers no particle manager, which makes the loader look elsewhere.
    struct NoManager : ISceneOwner {
    } bare;
    EXPECT_EQ((std::vector<std::string>{"After"}), ChildNames(LoadRoot(particle, nullptr)->GetRoot()));
    // Neither the owner nor a current scene can supply a manager at this point, so P is left out
    // like an image without its picture.
    EXPECT_EQ((std::vector<std::string>{"After"}), ChildNames(LoadRoot(particle, &bare)->GetRoot()));
    // The current scene widget's manager serves an owner without one, and so does the scene's own.
    SetCurrentScene(&mWidget);
    EXPECT_EQ((std::vector<std::string>{"P", "After"}), ChildNames(LoadRoot(particle, &bare)->GetRoot()));
    // Takes the widget's manager away again, so that P can appear next through the scene's own
    // manager alone.
    SetCurrentScene(nullptr);
    // Written by hand, because LoadRoot gives no chance to set a manager between creating the
    // scene and loading it.
    Write("particles.xml", "<scene><root>" + particle + "</root></scene>");
    const std::shared_ptr<Scene> own = Scene::Create();
    own->SetOwner(&bare);
    // Must come before Load, as the owner does.
    own->SetParticleManager(std::make_shared<PYX::pyxParticleManager>());
    EXPECT_TRUE(own->Load("particles.xml"));
    EXPECT_EQ((std::vector<std::string>{"P", "After"}), ChildNames(own->GetRoot()));
    // Without an owner nothing is made, whatever manager is at hand.
    const std::shared_ptr<Scene> ownerless = Scene::Create();
    // No owner is set on this scene; the manager is the one thing it has, and that is not enough.
    ownerless->SetParticleManager(std::make_shared<PYX::pyxParticleManager>());
    EXPECT_TRUE(ownerless->Load("particles.xml"));
    EXPECT_EQ((std::vector<std::string>{"After"}), ChildNames(ownerless->GetRoot()));
}

} // namespace
} // namespace Mivo
