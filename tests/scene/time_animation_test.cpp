// Keyframe animation: fixed steps and stalls, the appliers and their interpolation, named frames with their
// commands, delays and gotos, callbacks, and copies that animate on their own frame counter.
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/RenderableString.h"
#include "scene/TSoundXAudio.h"
#include "scene/TimeAnimation.h"
#include "support/FixedWidthFont.h"
#include "support/RecordingSounds.h"
#include "support/SizedImageWorld.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Mivo {
namespace {

TKeyframeAttributes At(int time, int interpolation = TKeyframeAttributes::InterpolationLinear)
{
    TKeyframeAttributes k;
    k.mTime = time;
    k.mInterpolation = interpolation;
    return k;
}

TKeyframeAttributes PositionAt(int time, float x, int interpolation = TKeyframeAttributes::InterpolationLinear)
{
    TKeyframeAttributes k = At(time, interpolation);
    k.mPosition = MivoVector2(x, 0.0f);
    return k;
}

NamedFrame Frame(const std::string& name, int time, int command, const std::string& target = std::string())
{
    NamedFrame frame;
    frame.mName = name;
    frame.mTime = time;
    frame.mCommand = command;
    frame.mCommandParams = target;
    return frame;
}

// Runs steps one by one until the frame has been applied; the counter then stands one further.
void StepThrough(TTimeAnimation& animation, int frame)
{
    while (animation.GetCurrentFrame() <= frame)
        animation.Update(TTimeAnimation::kStep);
}

void Steps(TTimeAnimation& animation, int count)
{
    for (int i = 0; i < count; ++i)
        animation.Update(TTimeAnimation::kStep);
}

// An animation clip holding "PIVOT_Obj" with the animated clip "Obj" inside.
struct AnimatedObject {
    AnimatedObject()
        : mClip(Clip::CreateNamed("Anim")), mPivot(Clip::CreateNamed("PIVOT_Obj")), mObject(Clip::CreateNamed("Obj")),
          mAnimation(std::make_shared<TTimeAnimation>())
    {
        mPivot->AddChild(mObject);
        mClip->AddChild(mPivot);
        mClip->SetContentPtr(mAnimation);
        mAnimation->SetClip(mClip);
    }

    void AddTimeline(std::vector<TKeyframeAttributes> keyframes)
    {
        TTimeline timeline;
        timeline.mId = "Obj";
        timeline.mKeyframes = std::move(keyframes);
        mAnimation->AddTimeline(timeline);
    }

    float PivotX() const { return mPivot->GetTranslation().x; }

    std::shared_ptr<Clip> mClip;
    std::shared_ptr<Clip> mPivot;
    std::shared_ptr<Clip> mObject;
    std::shared_ptr<TTimeAnimation> mAnimation;
};

class TimeAnimationTest : public ::testing::Test, protected AnimatedObject {};

TEST_F(TimeAnimationTest, UpdatesRunWholeStepsAndDropTheTimeOfALongStall)
{
    TTimeAnimation animation;
    animation.Update(0.05f);
    // The step is slightly longer than 1/60 s: 0.05 s holds two steps, not three.
    EXPECT_EQ(2, animation.GetCurrentFrame());
    EXPECT_NEAR(0.0166667f, animation.GetTimeLeftOver(), 1e-6f);

    TTimeAnimation brief;
    brief.Update(0.01f);
    EXPECT_EQ(0, brief.GetCurrentFrame());
    EXPECT_FLOAT_EQ(0.01f, brief.GetTimeLeftOver());
    brief.Update(0.01f);
    EXPECT_EQ(1, brief.GetCurrentFrame());

    // 119 steps were due; 61 run and the rest of the time is dropped.
    TTimeAnimation stalled;
    stalled.Update(2.0f);
    EXPECT_EQ(61, stalled.GetCurrentFrame());
    EXPECT_GE(stalled.GetTimeLeftOver(), 0.0f);
    EXPECT_LT(stalled.GetTimeLeftOver(), TTimeAnimation::kStep);
}

TEST_F(TimeAnimationTest, LinearAndHeldPositionsBetweenKeyframes)
{
    AddTimeline({PositionAt(0, 0.0f), PositionAt(11, 100.0f)});
    StepThrough(*mAnimation, 5);
    EXPECT_FLOAT_EQ(50.0f, PivotX());
    // The value arrives one frame before the next keyframe.
    StepThrough(*mAnimation, 10);
    EXPECT_FLOAT_EQ(100.0f, PivotX());
    EXPECT_FLOAT_EQ(0.0f, mObject->GetTranslation().x);

    AnimatedObject held;
    held.AddTimeline({PositionAt(0, 20.0f, TKeyframeAttributes::InterpolationHold), PositionAt(11, 100.0f)});
    StepThrough(*held.mAnimation, 10);
    EXPECT_FLOAT_EQ(20.0f, held.PivotX());
    StepThrough(*held.mAnimation, 11);
    EXPECT_FLOAT_EQ(100.0f, held.PivotX());
}

TEST_F(TimeAnimationTest, ATimelineActsOnlyWithinItsKeyframes)
{
    mPivot->SetTranslation(7.0f, 0.0f);
    AddTimeline({PositionAt(30, 50.0f), PositionAt(40, 60.0f)});
    // An empty timeline beside it is passed over.
    TTimeline empty;
    empty.mId = "Obj";
    mAnimation->AddTimeline(empty);
    StepThrough(*mAnimation, 29);
    EXPECT_FLOAT_EQ(7.0f, PivotX());
    StepThrough(*mAnimation, 30);
    EXPECT_FLOAT_EQ(50.0f, PivotX());
    StepThrough(*mAnimation, 45);
    EXPECT_FLOAT_EQ(60.0f, PivotX());
}

TEST_F(TimeAnimationTest, IntermediateStepsApplyOnlyKeyframesTheyStandOn)
{
    AddTimeline({PositionAt(0, 0.0f), PositionAt(3, 30.0f), PositionAt(20, 200.0f)});
    // One update of six steps: frames 0 to 4 are intermediate, frame 5 the last.
    mAnimation->Update(6.0f * TTimeAnimation::kStep + 0.001f);
    EXPECT_EQ(6, mAnimation->GetCurrentFrame());
    // Frame 5 lies between 3 and 20: t = 2 / 16.
    EXPECT_FLOAT_EQ(30.0f + 170.0f * 2.0f / 16.0f, PivotX());
}

TEST(KeyInterpolationTest, HeldStraightAndSmoothCurves)
{
    const int linear = TKeyframeAttributes::InterpolationLinear;
    const int hold = TKeyframeAttributes::InterpolationHold;
    const int smooth = TKeyframeAttributes::InterpolationSmooth;
    struct Case {
        int mCurrent;
        int mNext;
        float mT;
        float mExpected;
    };
    // p0 = -50, p1 = 10, p2 = 20, p3 = 40.
    const Case cases[] = {
        {hold, smooth, 0.7f, 10.0f},
        {linear, hold, 0.7f, 10.0f},
        {linear, linear, 0.25f, 12.5f},
        {smooth, smooth, 0.0f, 10.0f},
        {smooth, smooth, 1.0f, 20.0f},
        // 0.5 x (0.125 x 50 + 1.125 x 10 + 1.125 x 20 - 0.125 x 40)
        {smooth, smooth, 0.5f, 17.5f},
        // p3 mirrored to 2 x p2 - p1 = 30.
        {smooth, linear, 0.5f, 18.125f},
        // p0 mirrored to 2 x p1 - p2 = 0.
        {linear, smooth, 0.5f, 14.375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mCurrent << " " << c.mNext << " t " << c.mT);
        EXPECT_NEAR(c.mExpected, InterpolateKeyFloat(-50.0f, 10.0f, 20.0f, 40.0f, c.mCurrent, c.mNext, c.mT), 1e-4f);
    }
    const MivoVector2 v = InterpolateKeyVector2(MivoVector2(0, 0), MivoVector2(10, 1), MivoVector2(20, 2),
                                                MivoVector2(40, 4), linear, linear, 0.5f);
    EXPECT_FLOAT_EQ(15.0f, v.x);
    EXPECT_FLOAT_EQ(1.5f, v.y);
}

TEST_F(TimeAnimationTest, PivotRotationScaleOpacityAndShowActOnThePivotClip)
{
    TKeyframeAttributes first = At(0);
    first.mPosition = MivoVector2(100.0f, 50.0f);
    first.mPivot = MivoVector2(10.0f, 20.0f);
    first.mRotation = 0.0f;
    first.mScale = MivoVector2(1.0f, 1.0f);
    first.mOpacity = 1.0f;
    first.mShow = false;
    TKeyframeAttributes second = At(11);
    second.mPosition = MivoVector2(200.0f, 50.0f);
    second.mPivot = MivoVector2(10.0f, 20.0f);
    second.mRotation = 1.0f;
    second.mScale = MivoVector2(3.0f, 2.0f);
    second.mOpacity = 0.0f;
    second.mShow = true;
    AddTimeline({first, second});

    StepThrough(*mAnimation, 5);
    // Not an image: the pivot clip stands at position + pivot, the object at -pivot.
    EXPECT_FLOAT_EQ(160.0f, mPivot->GetTranslation().x);
    EXPECT_FLOAT_EQ(70.0f, mPivot->GetTranslation().y);
    EXPECT_FLOAT_EQ(-10.0f, mObject->GetTranslation().x);
    EXPECT_FLOAT_EQ(-20.0f, mObject->GetTranslation().y);
    EXPECT_FLOAT_EQ(0.5f, mPivot->GetRotationRad());
    EXPECT_FLOAT_EQ(2.0f, mPivot->GetScale().x);
    EXPECT_FLOAT_EQ(1.5f, mPivot->GetScale().y);
    EXPECT_EQ(127, mPivot->GetOwnColor().mAlpha);
    EXPECT_EQ(255, mPivot->GetOwnColor().mRed);
    // Show is discrete: the current keyframe's value.
    EXPECT_FALSE(mPivot->IsVisible());
    StepThrough(*mAnimation, 11);
    EXPECT_TRUE(mPivot->IsVisible());
    EXPECT_EQ(0, mPivot->GetOwnColor().mAlpha);
}

TEST_F(TimeAnimationTest, AnImagesPositionIsItsTopLeftCorner)
{
    SizedImageWorld world("<Image id=\"PIC\" path=\"pic\"/>\n<Image id=\"OTHER\" path=\"other\"/>\n",
                          {{"pic", {40, 20}}, {"other", {8, 8}}});
    mObject->SetContentPtr(std::make_shared<TImageExRenderable>("PIC"));
    TKeyframeAttributes only = At(0);
    only.mPosition = MivoVector2(100.0f, 100.0f);
    only.mPivot = MivoVector2(0.0f, 0.0f);
    only.mImagePath = std::string("OTHER");
    AddTimeline({only});
    StepThrough(*mAnimation, 0);
    // The pivot at the image's corner: the centred image is pushed back by half its size.
    EXPECT_FLOAT_EQ(100.0f, mPivot->GetTranslation().x);
    EXPECT_FLOAT_EQ(100.0f, mPivot->GetTranslation().y);
    EXPECT_FLOAT_EQ(20.0f, mObject->GetTranslation().x);
    EXPECT_FLOAT_EQ(10.0f, mObject->GetTranslation().y);
    const auto picture = std::dynamic_pointer_cast<TImageExRenderable>(mObject->GetContent());
    EXPECT_EQ("OTHER", picture->GetResourceId());
}

TEST_F(TimeAnimationTest, TextAndTextColourReachTheObjectsText)
{
    FixedWidthFont font;
    const auto text = std::make_shared<TRenderableString>(std::string(), &font);
    mObject->SetContentPtr(text);
    TKeyframeAttributes first = At(0);
    first.mText = std::string("Hello");
    first.mTextColor = Color(0, 0, 0, 255);
    TKeyframeAttributes second = At(3);
    second.mText = std::string("Bye");
    second.mTextColor = Color(200, 100, 50, 255);
    AddTimeline({first, second});
    StepThrough(*mAnimation, 1);
    // Without a string table the text is shown as written.
    EXPECT_EQ(L"Hello", text->GetText());
    EXPECT_EQ(100, mObject->GetOwnColor().mRed);
    EXPECT_EQ(50, mObject->GetOwnColor().mGreen);
    EXPECT_EQ(25, mObject->GetOwnColor().mBlue);
    StepThrough(*mAnimation, 3);
    EXPECT_EQ(L"Bye", text->GetText());
}

TEST_F(TimeAnimationTest, SoundTracksSetTheVolumeSwitchFilesAndPlayOnTheirFrame)
{
    test::RecordingSoundManager sounds;
    const auto sound = std::make_shared<TSoundXAudio>(&sounds, 3, "SND_BELL");
    mObject->SetContentPtr(sound);
    TKeyframeAttributes first = At(0);
    first.mVolume = 0.0f;
    first.mState = true;
    TKeyframeAttributes second = At(5);
    second.mVolume = 1.0f;
    TKeyframeAttributes third = At(6);
    third.mState = false;
    TKeyframeAttributes last = At(8);
    last.mVolume = 0.5f;
    AddTimeline({first, second, third, last});
    const auto instance = std::dynamic_pointer_cast<test::RecordingSoundInstance>(sound->GetInstance());
    ASSERT_NE(nullptr, instance);
    StepThrough(*mAnimation, 0);
    EXPECT_EQ((std::vector<std::string>{"play 3"}), sounds.mLog);
    EXPECT_FLOAT_EQ(0.0f, instance->mVolume);
    StepThrough(*mAnimation, 2);
    EXPECT_FLOAT_EQ(0.5f, instance->mVolume);
    // Played once, on its frame only.
    EXPECT_EQ(1u, sounds.mLog.size());
    // The stop at 6 waits for a keyframe after it that carries a sound track.
    StepThrough(*mAnimation, 7);
    EXPECT_EQ((std::vector<std::string>{"play 3", "stop 3"}), sounds.mLog);
    // The volume moves only between two keyframes that both carry one.
    EXPECT_FLOAT_EQ(1.0f, instance->mVolume);
}

TEST_F(TimeAnimationTest, AppliersFollowTheTracksAKeyframeCarries)
{
    TKeyframeAttributes all = At(0);
    all.mPosition = MivoVector2(1, 1);
    all.mPivot = MivoVector2(1, 1);
    all.mRotation = 1.0f;
    all.mScale = MivoVector2(1, 1);
    all.mImagePath = std::string("X");
    all.mOpacity = 1.0f;
    all.mText = std::string("T");
    all.mTextColor = Color();
    all.mVolume = 1.0f;
    all.mFile = std::string("F");
    all.mState = true;
    all.mShow = true;
    TKeyframeAttributes sound = At(1);
    sound.mState = false;
    AddTimeline({all, sound, At(2)});
    const std::vector<TKeyframeAttributes>& k = mAnimation->GetTimelines().at(0).mKeyframes;
    // Position and pivot share one applier, and so do the three sound tracks.
    EXPECT_EQ(9u, k[0].mAppliers.size());
    EXPECT_EQ(1u, k[1].mAppliers.size());
    EXPECT_TRUE(k[2].mAppliers.empty());
}

TEST_F(TimeAnimationTest, NamedFramesStopPlayAndGoTo)
{
    mAnimation->AddNamedFrame(Frame("Start", 10, NamedFrame::CommandPlay));
    mAnimation->AddNamedFrame(Frame("Loop", 90, NamedFrame::CommandGoto, "Start"));
    std::vector<int> starts;
    mAnimation->SetFrameCallback("Start", [&] { starts.push_back(mAnimation->GetCurrentFrame()); });
    Steps(*mAnimation, 91);
    // Frame 90 went back to frame 10, whose own command ran, and the step went on to 11.
    EXPECT_EQ(11, mAnimation->GetCurrentFrame());
    EXPECT_EQ((std::vector<int>{10, 10}), starts);
    EXPECT_EQ(-1, mAnimation->GotoNamedFrame("Nowhere"));

    AnimatedObject stopping;
    stopping.mAnimation->AddNamedFrame(Frame("Halt", 3, NamedFrame::CommandStop));
    StepThrough(*stopping.mAnimation, 3);
    stopping.mAnimation->Update(1.0f);
    EXPECT_FALSE(stopping.mAnimation->IsPlaying());
    EXPECT_EQ(4, stopping.mAnimation->GetCurrentFrame());

    // A frame without a known command does nothing.
    AnimatedObject idle;
    idle.mAnimation->AddNamedFrame(Frame("Idle", 2, NamedFrame::CommandNone, "Idle"));
    Steps(*idle.mAnimation, 12);
    EXPECT_TRUE(idle.mAnimation->IsPlaying());
    EXPECT_EQ(12, idle.mAnimation->GetCurrentFrame());
}

TEST_F(TimeAnimationTest, GotoChoosesTheFirstLaterFrameOfTheName)
{
    mAnimation->AddNamedFrame(Frame("Mark", 5, NamedFrame::CommandNone));
    mAnimation->AddNamedFrame(Frame("Mark", 20, NamedFrame::CommandNone));
    mAnimation->AddNamedFrame(Frame("Mark", 40, NamedFrame::CommandNone));
    EXPECT_TRUE(mAnimation->HasNamedFrame("Mark"));
    EXPECT_EQ(0, mAnimation->GotoNamedFrame("Mark"));
    EXPECT_EQ(5, mAnimation->GetCurrentFrame());
    EXPECT_EQ(1, mAnimation->GotoNamedFrame("Mark"));
    EXPECT_EQ(20, mAnimation->GetCurrentFrame());
    EXPECT_EQ(2, mAnimation->GotoNamedFrame("Mark"));
    // None later: the first.
    EXPECT_EQ(0, mAnimation->GotoNamedFrame("Mark"));
    EXPECT_EQ(5, mAnimation->GetCurrentFrame());
}

TEST_F(TimeAnimationTest, AddingTheJumpToFrameMovesThereAtOnce)
{
    AddTimeline({PositionAt(0, 0.0f), PositionAt(11, 100.0f)});
    mAnimation->SetJumpTo("Middle");
    mAnimation->AddNamedFrame(Frame("Other", 3, NamedFrame::CommandNone));
    EXPECT_EQ(0, mAnimation->GetCurrentFrame());
    mAnimation->AddNamedFrame(Frame("Middle", 6, NamedFrame::CommandStop));
    EXPECT_EQ(6, mAnimation->GetCurrentFrame());
    EXPECT_FALSE(mAnimation->IsPlaying());
    EXPECT_FLOAT_EQ(60.0f, PivotX());

    // Without a jump-to name, a frame without a name is only added.
    AnimatedObject plain;
    plain.mAnimation->AddNamedFrame(Frame("", 6, NamedFrame::CommandStop));
    EXPECT_EQ(0, plain.mAnimation->GetCurrentFrame());
    EXPECT_TRUE(plain.mAnimation->IsPlaying());
}

TEST_F(TimeAnimationTest, RandomDelaysAreDrawnAroundTheDelay)
{
    std::srand(7);
    std::set<int> countdowns;
    for (int i = 0; i < 400; ++i) {
        TTimeAnimation animation;
        NamedFrame frame = Frame("Blink", 0, NamedFrame::CommandNone);
        frame.mDelay = 120;
        frame.mHasDelay = true;
        frame.mRandomDelay = true;
        animation.AddNamedFrame(frame);
        animation.GotoNamedFrameAt("Blink", 0);
        countdowns.insert(animation.GetNamedFrames().at("Blink").at(0).mCountdown);
    }
    EXPECT_GE(*countdowns.begin(), 60);
    EXPECT_LE(*countdowns.rbegin(), 179);
    // Spread over the range, not a fixed value.
    EXPECT_LT(*countdowns.begin(), 80);
    EXPECT_GT(*countdowns.rbegin(), 160);

    TTimeAnimation fixed;
    NamedFrame frame = Frame("Tick", 0, NamedFrame::CommandNone);
    frame.mDelay = 120;
    frame.mHasDelay = true;
    fixed.AddNamedFrame(frame);
    fixed.GotoNamedFrameAt("Tick", 0);
    EXPECT_EQ(120, fixed.GetNamedFrames().at("Tick").at(0).mCountdown);
}

TEST_F(TimeAnimationTest, AStoppedAnimationRestartsOnADelayedGotoAndPlay)
{
    NamedFrame restart = Frame("Restart", 2, NamedFrame::CommandGotoAndPlay, "Again");
    restart.mDelay = 10;
    restart.mHasDelay = true;
    mAnimation->AddNamedFrame(restart);
    mAnimation->AddNamedFrame(Frame("Again", 20, NamedFrame::CommandNone));
    mAnimation->AddNamedFrame(Frame("Stop", 25, NamedFrame::CommandStop));
    // Frame 2 runs the delayed frame once: to 20 and playing, then on to the stop at 25.
    StepThrough(*mAnimation, 25);
    EXPECT_FALSE(mAnimation->IsPlaying());
    const int stoppedAt = mAnimation->GetCurrentFrame();
    EXPECT_EQ(26, stoppedAt);
    // The countdown started at frame 2; it runs out while stopped and plays from 20 again.
    for (int i = 0; i < 30 && !mAnimation->IsPlaying(); ++i)
        mAnimation->Update(TTimeAnimation::kStep);
    EXPECT_TRUE(mAnimation->IsPlaying());
    EXPECT_EQ(21, mAnimation->GetCurrentFrame());
}

TEST_F(TimeAnimationTest, AFrameThatGoesToItselfStopsAfterEightGotos)
{
    int runs = 0;
    mAnimation->AddNamedFrame(Frame("Self", 4, NamedFrame::CommandGotoAndPlay, "Self"));
    mAnimation->SetFrameCallback("Self", [&] { ++runs; });
    StepThrough(*mAnimation, 4);
    EXPECT_EQ(5, mAnimation->GetCurrentFrame());
    // The frame the step reached, then eight gotos.
    EXPECT_EQ(9, runs);
    // A goto from outside counts as the first of its eight.
    runs = 0;
    mAnimation->GotoNamedFrame("Self");
    EXPECT_EQ(8, runs);
    // Callbacks can be removed.
    mAnimation->SetFrameCallback("Self", nullptr);
    mAnimation->GotoNamedFrame("Self");
    EXPECT_EQ(8, runs);
}

TEST_F(TimeAnimationTest, ExtremeNumbersFromAFileStayDefined)
{
    const float infinity = std::numeric_limits<float>::infinity();
    TKeyframeAttributes first = PositionAt(INT_MIN, 0.0f);
    first.mOpacity = infinity;
    first.mTextColor = Color(0, 0, 0, 255);
    TKeyframeAttributes last = PositionAt(INT_MAX, 100.0f);
    last.mOpacity = std::nanf("");
    last.mTextColor = Color(INT_MAX, INT_MIN, 0, 255);
    AddTimeline({first, last});
    NamedFrame huge = Frame("Huge", 3, NamedFrame::CommandNone);
    huge.mDelay = INT_MAX;
    huge.mHasDelay = true;
    huge.mRandomDelay = true;
    mAnimation->AddNamedFrame(huge);
    Steps(*mAnimation, 4);
    EXPECT_GE(mAnimation->GetNamedFrames().at("Huge").at(0).mCountdown, INT_MAX / 2);
    mAnimation->Update(std::nanf(""));
    EXPECT_EQ(4, mAnimation->GetCurrentFrame());

    // Times that are not finite are ignored; a huge one is a long stall.
    AnimatedObject stalled;
    stalled.mAnimation->Update(infinity);
    EXPECT_EQ(0, stalled.mAnimation->GetCurrentFrame());
    stalled.mAnimation->Update(3.0e38f);
    EXPECT_EQ(TTimeAnimation::kMaxStepsPerUpdate, stalled.mAnimation->GetCurrentFrame());
    EXPECT_LT(stalled.mAnimation->GetTimeLeftOver(), TTimeAnimation::kStep);
    stalled.mAnimation->Update(0.0f);
    EXPECT_EQ(TTimeAnimation::kMaxStepsPerUpdate, stalled.mAnimation->GetCurrentFrame());
    // Two huge times in a row overflow the sum; the animation still goes on afterwards.
    stalled.mAnimation->Update(3.0e38f);
    stalled.mAnimation->Update(3.0e38f);
    stalled.mAnimation->Update(TTimeAnimation::kStep);
    EXPECT_LT(stalled.mAnimation->GetTimeLeftOver(), TTimeAnimation::kStep);
}

TEST_F(TimeAnimationTest, ACopyAnimatesOnItsOwnFrameCounter)
{
    AddTimeline({PositionAt(0, 0.0f), PositionAt(11, 100.0f)});
    mAnimation->AddNamedFrame(Frame("Mark", 50, NamedFrame::CommandNone));
    StepThrough(*mAnimation, 4);
    std::unique_ptr<TTimeAnimation> copy(mAnimation->Clone());
    EXPECT_EQ(mAnimation->GetCurrentFrame(), copy->GetCurrentFrame());
    EXPECT_TRUE(copy->HasNamedFrame("Mark"));
    StepThrough(*mAnimation, 10);
    EXPECT_FLOAT_EQ(100.0f, PivotX());
    // A bare copy still has the clip; its step applies its own frame 5, not the original's.
    copy->Update(TTimeAnimation::kStep);
    EXPECT_FLOAT_EQ(50.0f, PivotX());

    // An expired clip does nothing.
    TTimeAnimation orphan;
    orphan.AddTimeline(mAnimation->GetTimelines().front());
    orphan.SetClip(std::weak_ptr<ClipBase>());
    orphan.Update(0.5f);
    EXPECT_FLOAT_EQ(50.0f, PivotX());
}

// An import copies a library template with its animation: the copy moves the copy's clips, and the template,
// and any other copy, stay where they are.
TEST_F(TimeAnimationTest, TheDeepCopyOfAnAnimatedClipAnimatesTheCopyOnly)
{
    AddTimeline({PositionAt(0, 0.0f), PositionAt(11, 100.0f)});
    const std::shared_ptr<Clip> library = Clip::CreateNamed("_library");
    ASSERT_TRUE(library->AddChild(mClip));
    const std::shared_ptr<Clip> root = Clip::CreateNamed("_root");
    const std::shared_ptr<Clip> first = library->GetChild(0)->Clone();
    const std::shared_ptr<Clip> second = mClip->Clone();
    ASSERT_TRUE(first && second);
    first->SetName("First");
    ASSERT_TRUE(root->AddChild(first));
    const auto animationOf = [](const std::shared_ptr<Clip>& clip) {
        return std::dynamic_pointer_cast<TTimeAnimation>(clip->GetContent());
    };
    ASSERT_TRUE(animationOf(first) && animationOf(second));
    EXPECT_EQ(animationOf(first)->GetClip(), first);
    EXPECT_EQ(animationOf(second)->GetClip(), second);

    StepThrough(*animationOf(first), 5);
    const auto pivotX = [](const std::shared_ptr<Clip>& clip) {
        return clip->FindChild("PIVOT_Obj")->GetTranslation().x;
    };
    EXPECT_FLOAT_EQ(50.0f, pivotX(first));
    EXPECT_FLOAT_EQ(0.0f, PivotX()) << "the template moved";
    EXPECT_FLOAT_EQ(0.0f, pivotX(second));
    // Updated through the tree, as a scene does.
    root->Update(TTimeAnimation::kStep * 5.5f);
    EXPECT_FLOAT_EQ(100.0f, pivotX(first));
    EXPECT_FLOAT_EQ(0.0f, PivotX());
    // An animation that acts on another clip keeps it.
    const std::shared_ptr<Clip> holder = Clip::CreateNamed("Holder");
    const auto foreign = std::make_shared<TTimeAnimation>();
    foreign->SetClip(mClip);
    holder->SetContentPtr(foreign);
    EXPECT_EQ(animationOf(holder->Clone())->GetClip(), mClip);
}

} // namespace
} // namespace Mivo
