// Scene files: animations with their timelines, keyframe tracks and named frames, sound clips, graphs of
// named points, and files that end inside any of them.
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TSoundXAudio.h"
#include "scene/TimeAnimation.h"
#include "support/SceneFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// Builds scene files from fragments, each helper wrapping the text of the one before it. A load
// leaves its outcome in the inherited mLoaded and returns the scene even when it fails, so a test
// can still read the error text and the root.
class SceneTimelinesTest : public SceneFilesTest {
protected:
    // The scene of one root holding the elements.
    std::shared_ptr<Scene> LoadRoot(const std::string& elements)
    {
        return LoadText("<scene><root>" + elements + "</root></scene>");
    }

    // The keyframes of the one timeline of an animation "A" whose keyframe is given.
    std::vector<TKeyframeAttributes> KeyframesOf(const std::string& keyframes)
    {
        const std::shared_ptr<Scene> scene = LoadRoot("<Animation name=\"A\"><Timelines><Timeline Id=\"Obj\">" +
                                                      keyframes + "</Timeline></Timelines></Animation>");
        // EXPECT is used because an ASSERT can only stand in a function that returns void. The
        // error text is printed when the load fails.
        EXPECT_TRUE(mLoaded) << scene->GetErrorText();
        const auto animation = scene->GetContentAs<TTimeAnimation>("_root.A");
        // Without exactly one timeline the result is an empty list, which keeps the index below in
        // range.
        if (!animation || animation->GetTimelines().size() != 1)
            return {};
        // The keyframes are returned by value because the scene that owns the animation is
        // released when this helper ends.
        return animation->GetTimelines()[0].mKeyframes;
    }

    // Loads one keyframe holding the given tracks. If none comes back, the failure is recorded and
    // a default keyframe is returned, so the caller goes on without indexing an empty list.
    TKeyframeAttributes KeyframeOf(const std::string& tracks)
    {
        const std::vector<TKeyframeAttributes> keyframes = KeyframesOf("<KeyFrame>" + tracks + "</KeyFrame>");
        EXPECT_EQ(1u, keyframes.size());
        return keyframes.empty() ? TKeyframeAttributes() : keyframes[0];
    }
};

TEST_F(SceneTimelinesTest, AnAnimationClipHoldsItsAnimationAndItsChildren)
{
    const std::shared_ptr<Scene> scene =
        LoadRoot("<Animation name=\"A\" transx=\"5\" visible=\"0\" group=\"10\" jumpto=\"Begin\">"
                 "<clip name=\"PIVOT_Obj\"><clip name=\"Obj\"/></clip>"
                 "<Timelines Id=\"ignored\"><Timeline Id=\"Obj\">"
                 "<KeyFrame><Time value=\"0\"/><Position x=\"0\"/></KeyFrame>"
                 "<KeyFrame><Time value=\"11\"/><Position x=\"100\"/></KeyFrame>"
                 "</Timeline>"
                 "<NamedFrames><NamedFrame Name=\"Begin\" Time=\"5\" Command=\"stop\"/></NamedFrames>"
                 "</Timelines></Animation><clip name=\"After\"/>");
    ASSERT_TRUE(mLoaded) << scene->GetErrorText();
    // After is a sibling of A, which shows that the reader left the animation at its own end tag.
    // The Timelines element does not turn into a child clip.
    EXPECT_EQ((std::vector<std::string>{"A", "After"}), ChildNames(scene->GetRoot()));
    const auto clip = std::dynamic_pointer_cast<Clip>(scene->GetClip("_root.A"));
    ASSERT_NE(nullptr, clip);
    EXPECT_FLOAT_EQ(5.0f, clip->GetTranslation().x);
    EXPECT_FALSE(clip->IsVisible());
    // The group attribute is read as binary digits: "10" gives 2 here, and "11" on a graph node
    // further down gives 3.
    EXPECT_EQ(2, clip->GetGroup());
    const auto animation = scene->GetContentAs<TTimeAnimation>("_root.A");
    ASSERT_NE(nullptr, animation);
    EXPECT_EQ(clip, animation->GetClip());
    // The jump-to frame was added: the animation stands stopped on frame 5 with its pose applied.
    EXPECT_EQ(5, animation->GetCurrentFrame());
    EXPECT_FALSE(animation->IsPlaying());
    // The timeline is called Obj, but the clip it moves is PIVOT_Obj. With x going from 0 at time
    // 0 to 100 at time 11, frame 5 gives 50 and not 45.45, so the span counts as 10, one less than
    // the distance between the two times.
    EXPECT_FLOAT_EQ(50.0f, scene->GetClip("_root.A.PIVOT_Obj")->GetTranslation().x);
    ASSERT_EQ(1u, animation->GetTimelines().size());
    EXPECT_EQ("Obj", animation->GetTimelines()[0].mId);
    EXPECT_EQ(2u, animation->GetTimelines()[0].mKeyframes.size());
}

// A missing Id and an empty one are treated alike: the whole load fails, not just this timeline.
TEST_F(SceneTimelinesTest, ATimelineWithoutIdEndsTheLoad)
{
    for (const char* timeline : {"<Timeline/>", "<Timeline Id=\"\"></Timeline>"}) {
        SCOPED_TRACE(timeline);
        const std::shared_ptr<Scene> scene =
            LoadRoot(std::string("<Animation name=\"A\"><Timelines>") + timeline + "</Timelines></Animation>");
        EXPECT_FALSE(mLoaded);
        // The message is compared word for word, so rewording it in the loader breaks this test.
        EXPECT_EQ("Brak atrybutu 'Id' w sekcji 'Timeline'", scene->GetErrorText());
        // The animation that was being read must not stay behind on the root.
        EXPECT_EQ(0, scene->GetRoot()->GetChildCount());
    }
}

// Three cases are kept apart: a track that is absent leaves its optional empty, a track without a
// value takes that track's own default, and a track with a value is converted. Code that applies
// keyframes can then leave alone what a keyframe does not mention.
TEST_F(SceneTimelinesTest, KeyframeTracksAndTheirDefaults)
{
    const TKeyframeAttributes position = KeyframeOf("<Position x=\"10\"/>");
    EXPECT_EQ(0, position.mTime);
    EXPECT_EQ(0, position.mInterpolation);
    ASSERT_TRUE(position.mPosition);
    EXPECT_FLOAT_EQ(10.0f, position.mPosition->x);
    EXPECT_FLOAT_EQ(0.0f, position.mPosition->y);
    EXPECT_FALSE(position.mShow || position.mScale || position.mPivot || position.mRotation || position.mOpacity ||
                 position.mImagePath || position.mState || position.mFile || position.mVolume || position.mText ||
                 position.mTextColor);
    // The animation built the one applier a position needs.
    EXPECT_EQ(1u, position.mAppliers.size());

    // A Time element without a value gives -1, while a keyframe with no Time element at all stays
    // at 0, as the position keyframe above shows.
    EXPECT_EQ(-1, KeyframeOf("<Time/>").mTime);
    EXPECT_EQ(16, KeyframeOf("<Time value=\"0x10\"/>").mTime);
    EXPECT_EQ(2, KeyframeOf("<Interpolation value=\"2\"/>").mInterpolation);
    // A track given twice keeps the later value.
    EXPECT_EQ(7, KeyframeOf("<Time value=\"3\"/><Time value=\"7\"/>").mTime);

    // The value "3" leaves the state unset, "4" sets it to false, and an element without a value
    // sets it to true. Testing the optional alone would therefore not tell off from on.
    EXPECT_FALSE(KeyframeOf("<State value=\"3\"/>").mState);
    EXPECT_EQ(std::optional<bool>(false), KeyframeOf("<State value=\"4\"/>").mState);
    EXPECT_EQ(std::optional<bool>(true), KeyframeOf("<State/>").mState);
    EXPECT_EQ(std::optional<bool>(true), KeyframeOf("<Show value=\"yes\"/>").mShow);
    EXPECT_EQ(std::optional<bool>(false), KeyframeOf("<Show value=\"0\"/>").mShow);

    // One keyframe carries many tracks at once, some with attributes left out: the pivot without x
    // gets 0, opacity without a value is 1, and volume without a value is 0. The unknown element
    // at the end is skipped and does not fail the load.
    const TKeyframeAttributes all = KeyframeOf(
        "<Scale x=\"2\" y=\"3\"/><Pivot y=\"4\"/><Rotation value=\"1.5\"/><Opacity/><ImagePath value=\"IMG\"/>"
        "<File value=\"SND\"/><Volume/><Text value=\"L#Hi\"/><TextColor value=\"0x80FF0000\"/><Unknown a=\"1\"/>");
    EXPECT_FLOAT_EQ(3.0f, all.mScale->y);
    EXPECT_FLOAT_EQ(0.0f, all.mPivot->x);
    EXPECT_FLOAT_EQ(1.5f, *all.mRotation);
    EXPECT_FLOAT_EQ(1.0f, *all.mOpacity);
    EXPECT_EQ("IMG", *all.mImagePath);
    EXPECT_EQ("SND", *all.mFile);
    EXPECT_FLOAT_EQ(0.0f, *all.mVolume);
    EXPECT_EQ("L#Hi", *all.mText);
    // The first byte of the hexadecimal text is alpha, while Color takes alpha last: 80 FF 00 00
    // becomes red 255, green 0, blue 0, alpha 128.
    EXPECT_EQ(Color(255, 0, 0, 128), *all.mTextColor);
    EXPECT_FALSE(KeyframeOf("").mTextColor);
    // A TextColor element without a value still sets a colour, Color(-1), whereas the line above
    // shows that no element leaves the optional empty.
    EXPECT_EQ(Color(-1), *KeyframeOf("<TextColor/>").mTextColor);
}

TEST_F(SceneTimelinesTest, NamedFramesAndTheirCommands)
{
    const std::shared_ptr<Scene> scene = LoadRoot(
        "<Animation name=\"A\"><Timelines><NamedFrames>"
        "<NamedFrame Name=\"P\" Time=\"1\" Command=\"play\"/><NamedFrame Name=\"S\" Command=\"stop\"/>"
        "<NamedFrame Name=\"G\" Command=\"goto\" CommandParams=\"P\" delay=\"5\" random_delay=\"true\"/>"
        "<NamedFrame Name=\"GP\" Command=\"gotoandplay\" delay=\"0\"/><NamedFrame Name=\"GS\" Command=\"gotoandstop\"/>"
        "<NamedFrame Name=\"Mixed\" Command=\"gotoAndPlay\"/><NamedFrame Name=\"None\"/>"
        "</NamedFrames></Timelines></Animation>");
    ASSERT_TRUE(mLoaded) << scene->GetErrorText();
    const auto animation = scene->GetContentAs<TTimeAnimation>("_root.A");
    ASSERT_NE(nullptr, animation);
    const auto& frames = animation->GetNamedFrames();
    // Each name leads to a list of frames, and the first is taken. The at calls throw on an
    // unknown name, so a lost frame fails the test instead of reading out of range.
    const auto frame = [&](const std::string& name) { return frames.at(name).at(0); };
    EXPECT_EQ(NamedFrame::CommandPlay, frame("P").mCommand);
    EXPECT_EQ(1, frame("P").mTime);
    EXPECT_EQ(NamedFrame::CommandStop, frame("S").mCommand);
    // A named frame without a Time gets -1, unlike a keyframe without one, which gets 0.
    EXPECT_EQ(-1, frame("S").mTime);
    EXPECT_EQ(NamedFrame::CommandGoto, frame("G").mCommand);
    EXPECT_EQ("P", frame("G").mCommandParams);
    // A delay of "5" marks the frame as delayed, while the "0" on GP below counts as no delay. The
    // countdown stands at -1 after loading.
    EXPECT_TRUE(frame("G").mHasDelay);
    EXPECT_TRUE(frame("G").mRandomDelay);
    EXPECT_EQ(-1, frame("G").mCountdown);
    EXPECT_EQ(NamedFrame::CommandGotoAndPlay, frame("GP").mCommand);
    EXPECT_FALSE(frame("GP").mHasDelay);
    EXPECT_EQ(NamedFrame::CommandGotoAndStop, frame("GS").mCommand);
    // Letter case counts, and a frame without a known command gets none, not its neighbour's.
    EXPECT_EQ(NamedFrame::CommandNone, frame("Mixed").mCommand);
    EXPECT_EQ(NamedFrame::CommandNone, frame("None").mCommand);
}

TEST_F(SceneTimelinesTest, TimelinesOutsideAnAnimationAreReadAndDropped)
{
    // In a plain clip the timelines are dropped; NamedFrames outside Timelines is not recognised, so its
    // end tag ends the animation's list and what follows joins the root.
    const std::shared_ptr<Scene> scene = LoadRoot(
        "<clip name=\"Plain\"><Timelines><Timeline Id=\"X\"><KeyFrame><Time value=\"1\"/></KeyFrame></Timeline>"
        "<NamedFrames><NamedFrame Name=\"N\"/></NamedFrames></Timelines><clip name=\"Inner\"/></clip>"
        "<Animation name=\"A\"><NamedFrames></NamedFrames><clip name=\"Stray\"/></Animation>");
    ASSERT_TRUE(mLoaded) << scene->GetErrorText();
    // Inner follows the dropped timelines, so finding it shows that they were read to their end
    // and that the reader stayed inside the plain clip.
    EXPECT_EQ((std::vector<std::string>{"Inner"}), ChildNames(scene->GetClip("_root.Plain")));
    // Stray stands in the file inside A but lands beside it, because the unmatched end tag has
    // already closed A. The load still succeeds with the end tags left over.
    EXPECT_EQ((std::vector<std::string>{"Plain", "A", "Stray"}), ChildNames(scene->GetRoot()));
    EXPECT_EQ(0, scene->GetClip("_root.A")->GetChildCount());
}

// A link's weight is multiplied by the distance between its two nodes. From a at (0, 0) to b at
// (3, 4) the distance is 5, so weight 2 becomes 10, and the link back with weight 1 becomes 5.
// Node a names b before b appears in the file, so the distance cannot be worked out while a is
// being read.
TEST_F(SceneTimelinesTest, GraphsWeighTheirLinksByDistance)
{
    const std::shared_ptr<Scene> scene = LoadRoot(
        "<graph name=\"Walk\">"
        "<node name=\"a\" id=\"start\" transx=\"0\" transy=\"0\" group=\"11\">"
        "<neighbour name=\"b\" weight=\"2\"/><neighbour name=\"c\" weight=\"2\" group=\"1\"/><neighbour/></node>"
        "<node name=\"b\" transx=\"3\" transy=\"4\"><neighbour name=\"a\" weight=\"1\"/></node>"
        "<node name=\"a\" transx=\"99\"/><node id=\"nameless\"/>"
        "</graph><clip name=\"After\"/><graph/>");
    ASSERT_TRUE(mLoaded) << scene->GetErrorText();
    // Graphs are kept in a list of the scene and not as clips, so After is the root's only child.
    EXPECT_EQ((std::vector<std::string>{"After"}), ChildNames(scene->GetRoot()));
    // The second graph is the empty element without a name, which is still kept.
    ASSERT_EQ(2u, scene->GetGraphs().size());
    const TGraph& graph = scene->GetGraphs()[0];
    EXPECT_EQ("Walk", graph.GetName());
    // A repeated name and a node without one stay out.
    ASSERT_EQ(2u, graph.GetNodes().size());
    const auto a = graph.FindNode("a");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ("start", a->mId);
    // The x of 0 shows that the first node called a was kept, not the repeated one with 99.
    EXPECT_FLOAT_EQ(0.0f, a->mX);
    EXPECT_EQ(3, a->mGroup);
    // Three neighbours are written, but the one without a name is dropped.
    ASSERT_EQ(2u, a->mNeighbours.size());
    EXPECT_FLOAT_EQ(10.0f, a->mNeighbours[0]->mWeight);
    // A link without a group has -1, which keeps it distinct from a group given as 0.
    EXPECT_EQ(-1, a->mNeighbours[0]->mGroup);
    // A link to a missing node keeps its weight.
    EXPECT_FLOAT_EQ(2.0f, a->mNeighbours[1]->mWeight);
    EXPECT_EQ(1, a->mNeighbours[1]->mGroup);
    EXPECT_FLOAT_EQ(5.0f, graph.FindNode("b")->mNeighbours[0]->mWeight);
    EXPECT_EQ(nullptr, graph.FindNode("c"));

    // Graphs stay through Clear and gather over loads.
    scene->Clear();
    EXPECT_EQ(2u, scene->GetGraphs().size());
    Write("second.xml", "<scene><root><graph name=\"Second\"/></root></scene>");
    EXPECT_TRUE(scene->Load("second.xml"));
    // The two graphs from the first load and one from the second make three, so loading again into
    // the same scene does not replace the earlier ones.
    EXPECT_EQ(3u, scene->GetGraphs().size());
}

// A path of "null" and a missing path both leave out the clip itself, not just its sound. Bell
// does get a clip, which is hidden without any visible attribute, while common attributes such as
// transx still apply.
TEST_F(SceneTimelinesTest, SoundClipsAreHiddenAndANullPathAddsNothing)
{
    const std::shared_ptr<Scene> scene =
        LoadRoot("<SoundXAudio name=\"Silent\" path=\"null\"/><SoundXAudio name=\"NoPath\"/>"
                 "<clip name=\"Sibling\"/><SoundXAudio name=\"Bell\" path=\"SND_NONE\" volume=\"0.5\" transx=\"3\"/>");
    ASSERT_TRUE(mLoaded) << scene->GetErrorText();
    EXPECT_EQ((std::vector<std::string>{"Sibling", "Bell"}), ChildNames(scene->GetRoot()));
    const auto bell = scene->GetClip("_root.Bell");
    EXPECT_FALSE(bell->IsVisible());
    EXPECT_FLOAT_EQ(3.0f, bell->GetTranslation().x);
    EXPECT_NE(nullptr, scene->GetContentAs<TSoundXAudio>("_root.Bell"));
}

TEST_F(SceneTimelinesTest, AFileThatEndsInsideAnAnimationOrGraphFailsTheLoad)
{
    // Each text breaks off at a different depth, so every nested reading loop has to notice the
    // end of the file by itself. A loop that waited only for its end tag would not finish.
    const char* const truncated[] = {
        "<scene><root><Animation name=\"A\"><Timelines>",
        "<scene><root><Animation name=\"A\"><Timelines><Timeline Id=\"X\">",
        "<scene><root><Animation name=\"A\"><Timelines><Timeline Id=\"X\"><KeyFrame><Time value=\"1\"/>",
        "<scene><root><Animation name=\"A\"><Timelines><NamedFrames><NamedFrame Name=\"N\"/>",
        "<scene><root><graph name=\"G\"><node name=\"a\"/>",
        "<scene><root><graph name=\"G\"><node name=\"a\"><neighbour name=\"b\"/>",
    };
    for (const char* text : truncated) {
        SCOPED_TRACE(text);
        const std::shared_ptr<Scene> scene = LoadText(text);
        EXPECT_FALSE(mLoaded);
        // The message is searched for and not compared whole, so other text may stand around it.
        EXPECT_NE(std::string::npos, scene->GetErrorText().find("Nieoczekiwany koniec pliku"));
        // The root exists after the failure but is empty, so a half-read animation is not
        // attached.
        EXPECT_EQ(0, scene->GetRoot()->GetChildCount());
    }

    // A frame that goes to itself, jumped to as it is added, ends its gotos.
    const std::shared_ptr<Scene> scene = LoadRoot(
        "<Animation name=\"A\" jumpto=\"Self\"><Timelines><NamedFrames>"
        "<NamedFrame Name=\"Self\" Time=\"3\" Command=\"goto\" CommandParams=\"Self\"/>"
        "</NamedFrames></Timelines></Animation>");
    ASSERT_TRUE(mLoaded) << scene->GetErrorText();
    EXPECT_EQ(3, scene->GetContentAs<TTimeAnimation>("_root.A")->GetCurrentFrame());
}

} // namespace
} // namespace Mivo
