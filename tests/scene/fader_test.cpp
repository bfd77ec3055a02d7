// Faders: the value range, how a fader draws its image, the phase cycle of TFaderInf, the sine product of
// TFaderSin, the widget fader, and fades run by cFaderControler2 on a command manager.
#include "scene/CommandManager.h"
#include "scene/Fader.h"
#include "scene/FaderControler2.h"
#include "scene/FaderInf.h"
#include "scene/FaderSin.h"
#include "scene/WidgetFader.h"
#include "support/CapturingGraphics.h"
#include "support/SizedImageWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Mivo {
namespace {

class FaderTest : public ::testing::Test {
protected:
    FaderTest()
        : mWorld("<Image id=\"GLOW\" path=\"glow\"/>\n<Image id=\"COVER\" path=\"cover\"/>\n"
                 "<Image id=\"EMPTY\" path=\"empty\"/>\n",
                 {{"glow", {64, 32}}, {"cover", {16, 16}}, {"empty", {0, 0}}})
    {
    }

    std::vector<CapturedDraw> DrawOf(TFader& fader, const MivoTransform2D& m = MivoTransform2D())
    {
        CapturingGraphics g;
        fader.Draw(&g, m);
        return g.Of(CapturedDraw::ImageDraw);
    }

    SizedImageWorld mWorld;
};

TEST_F(FaderTest, ValueIsClampedToTheRangeAndTheRangeToTheUnitInterval)
{
    TFader fader("GLOW");
    EXPECT_EQ(64, fader.GetWidth());
    EXPECT_EQ(32, fader.GetHeight());
    fader.SetMaxValue(0.8f);
    fader.SetValue(1.5f);
    EXPECT_FLOAT_EQ(0.8f, fader.GetValue());
    fader.SetMinValue(0.2f);
    fader.SetValue(-1.0f);
    EXPECT_FLOAT_EQ(0.2f, fader.GetValue());
    // The minimum wins when it exceeds the maximum.
    fader.SetMinValue(0.9f);
    fader.SetValue(0.5f);
    EXPECT_FLOAT_EQ(0.9f, fader.GetValue());

    fader.SetMinValue(1.3f);
    EXPECT_FLOAT_EQ(1.0f, fader.GetMinValue());
    fader.SetMaxValue(-0.5f);
    EXPECT_FLOAT_EQ(0.0f, fader.GetMaxValue());

    TFader missing("NO_SUCH_IMAGE");
    EXPECT_EQ(0, missing.GetWidth());
    missing.SetValue(1.0f);
    EXPECT_TRUE(DrawOf(missing).empty());
}

TEST_F(FaderTest, DrawScalesTheAlphaAndColourisesOnlyWhenNeeded)
{
    struct Case {
        float mValue;
        Color mOwn;
        bool mDrawn;
        bool mColorize;
        Color mColor;
    };
    const Color white(255, 255, 255, 255);
    const Color red(255, 0, 0, 200);
    const Case cases[] = {
        {0.005f, white, false, false, white},
        {0.01f, white, false, false, white},
        {0.5f, white, true, true, Color(255, 255, 255, 127)},
        {1.0f, white, true, false, white},
        // Not white: colourised with the colour's own alpha at full value.
        {1.0f, red, true, true, red},
        {0.5f, red, true, true, Color(255, 0, 0, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mValue);
        TFader fader("GLOW");
        fader.SetOwnColor(c.mOwn);
        fader.SetValue(c.mValue);
        const std::vector<CapturedDraw> draws = DrawOf(fader);
        ASSERT_EQ(c.mDrawn ? 1u : 0u, draws.size());
        if (!c.mDrawn)
            continue;
        EXPECT_EQ(c.mColorize, draws[0].mColorize);
        EXPECT_EQ(c.mColor, draws[0].mColor);
        EXPECT_EQ(TRect<float>(0, 0, 64, 32), draws[0].mSource);
        EXPECT_EQ(int(WRAP_CLAMP), draws[0].mWrapMode);
        EXPECT_FALSE(draws[0].mSnap);
        EXPECT_EQ(int(BLEND_INV_SRC_ALPHA), draws[0].mDstBlend);
    }
}

TEST_F(FaderTest, SizeStretchesTheImageInItsOwnSpaceAndDrawAtPlacesIt)
{
    TFader fader("GLOW");
    fader.SetValue(1.0f);
    fader.SetSize(128, 16);
    fader.SetAdditive(true);
    CapturingGraphics g;
    fader.DrawAt(&g, 300, 200, 0.0, 1.0f);
    ASSERT_EQ(1u, g.mDraws.size());
    const CapturedDraw& d = g.mDraws[0];
    EXPECT_FLOAT_EQ(2.0f, d.mMatrix.m[0]);
    EXPECT_FLOAT_EQ(0.5f, d.mMatrix.m[4]);
    EXPECT_EQ(MivoVector2(300, 200), d.Translation());
    EXPECT_EQ(int(BLEND_ONE), d.mDstBlend);

    // Scale 2 and a quarter turn: the stretch comes first, then the turn, then the place.
    g.mDraws.clear();
    fader.SetSize(64, 32);
    fader.DrawAt(&g, 10, 20, 90.0, 2.0f);
    ASSERT_EQ(1u, g.mDraws.size());
    EXPECT_NEAR(0.0f, g.mDraws[0].mMatrix.m[0], 1e-5f);
    EXPECT_NEAR(2.0f, std::fabs(g.mDraws[0].mMatrix.m[1]), 1e-5f);
    EXPECT_EQ(MivoVector2(10, 20), g.mDraws[0].Translation());

    // An image of no size is not stretched: no infinite or undefined scale reaches the draw.
    TFader empty("EMPTY");
    empty.SetValue(1.0f);
    empty.SetSize(10, 10);
    g.mDraws.clear();
    empty.DrawAt(&g, 5, 5, 0.0, 1.0f);
    ASSERT_EQ(1u, g.mDraws.size());
    EXPECT_FLOAT_EQ(1.0f, g.mDraws[0].mMatrix.m[0]);

    // A value of exactly 0 skips even the draw call.
    g.mDraws.clear();
    fader.SetValue(0.0f);
    fader.DrawAt(&g, 10, 20, 0.0, 1.0f);
    EXPECT_TRUE(g.mDraws.empty());
}

TEST_F(FaderTest, UnloadedImageIsFetchedAgainAtTheNextDraw)
{
    TFader fader("GLOW");
    fader.SetValue(1.0f);
    const int loads = mWorld.Manager().mLoads;
    mWorld.Unload("GLOW");
    ASSERT_EQ(1u, DrawOf(fader).size());
    EXPECT_EQ(loads + 1, mWorld.Manager().mLoads);
}

// ---------------------------------------------------------------- TFaderInf

// Fade-in 1 s, hold high 0.5 s, fade-out 1 s, hold low 0.5 s.
std::shared_ptr<TFaderInf> CycleFader()
{
    auto fader = std::make_shared<TFaderInf>("GLOW");
    fader->SetFadeInTime(1.0f);
    fader->SetFadeOutTime(1.0f);
    fader->mWaitTimeHigh = 0.5f;
    fader->mWaitTimeLow = 0.5f;
    return fader;
}

// The values after each of n steps of dt.
std::vector<float> Steps(TFaderInf& fader, int n, float dt)
{
    std::vector<float> values;
    for (int i = 0; i < n; ++i) {
        fader.Update(dt);
        values.push_back(fader.GetValue());
    }
    return values;
}

TEST_F(FaderTest, LoopingFaderRisesHoldsFallsHoldsAndRepeatsEveryThreeSeconds)
{
    auto fader = CycleFader();
    // Sampled every quarter second for two cycles. A new phase's value is first set at the update after the
    // turn, so the second cycle starts one sample late.
    struct Sample {
        bool mFadingIn;
        float mTimer;
    };
    std::vector<float> values;
    std::vector<Sample> samples;
    for (int i = 0; i < 36; ++i) {
        fader->Update(0.25f);
        values.push_back(fader->GetValue());
        samples.push_back({fader->IsFadingIn(), fader->GetTimer()});
    }
    const std::vector<float> expected = {0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 0.5f, 0.25f, 0, 0, 0,
                                         0,     0.5f, 0.75f, 1, 1, 1, 1, 0.5f, 0.25f, 0, 0, 0};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], values[i], 1e-5f) << "step " << i;
    for (size_t i = 0; i + 12 < samples.size(); ++i) {
        EXPECT_EQ(samples[i].mFadingIn, samples[i + 12].mFadingIn) << "step " << i;
        EXPECT_NEAR(samples[i].mTimer, samples[i + 12].mTimer, 1e-5f) << "step " << i;
    }
    EXPECT_TRUE(fader->IsRunning());
}

TEST_F(FaderTest, WithOneCycleTheFaderStopsAtTheMinimumAndFinishesOnce)
{
    auto fader = CycleFader();
    fader->SetLoop(false);
    fader->SetCycles(1);
    int finishes = 0;
    fader->SetFinishFunction([&finishes] { ++finishes; });
    const std::vector<float> values = Steps(*fader, 20, 0.25f);
    EXPECT_NEAR(1.0f, values[5], 1e-5f);
    EXPECT_FLOAT_EQ(0.0f, values.back());
    EXPECT_EQ(1, finishes);
    EXPECT_FALSE(fader->IsRunning());
    EXPECT_TRUE(fader->IsPaused());
    // The finish came at the end of the low hold: 1 + 0.5 + 1 + 0.5 s.
    auto timed = CycleFader();
    timed->SetLoop(false);
    timed->SetCycles(1);
    float at = 0.0f;
    timed->SetFinishFunction([&at] { at = 1.0f; });
    float elapsed = 0.0f;
    while (at == 0.0f && elapsed < 10.0f) {
        timed->Update(0.25f);
        elapsed += 0.25f;
    }
    EXPECT_FLOAT_EQ(3.25f, elapsed);

    // A paused or stopped fader neither updates nor, when stopped, draws.
    fader->mRunning = false;
    fader->SetPaused(false);
    fader->Update(0.25f);
    EXPECT_FLOAT_EQ(0.0f, fader->GetValue());
    fader->SetValue(1.0f);
    EXPECT_TRUE(DrawOf(*fader).empty());
    fader->mRunning = true;
    EXPECT_EQ(1u, DrawOf(*fader).size());
}

TEST_F(FaderTest, AdvancePlacesTheFaderInsideItsCycle)
{
    auto fader = CycleFader();
    fader->SetPaused(true);
    fader->Advance(4.0f);
    EXPECT_TRUE(fader->IsRunning());
    EXPECT_TRUE(fader->IsFadingIn());
    EXPECT_FLOAT_EQ(1.0f, fader->GetTimer());
    EXPECT_FLOAT_EQ(1.0f, fader->GetValue());

    // 2 s into a cycle is half-way through the fade-out.
    fader->Advance(5.0f);
    EXPECT_FALSE(fader->IsFadingIn());
    EXPECT_FLOAT_EQ(0.5f, fader->GetTimer());
    EXPECT_FLOAT_EQ(0.5f, fader->GetValue());

    // Fade times of 0.001 s or less become 0.001 s; an empty cycle counts as 0.0001 s.
    TFaderInf empty;
    empty.SetFadeInTime(0.0f);
    empty.SetFadeOutTime(-3.0f);
    EXPECT_FLOAT_EQ(0.001f, empty.GetFadeInTime());
    EXPECT_FLOAT_EQ(0.001f, empty.GetFadeOutTime());
    empty.Advance(7.0f);
    EXPECT_FALSE(std::isnan(empty.GetValue()));
}

TEST_F(FaderTest, SetDirectionTurnsFromWhereTheValueStandsAndEndsAfterThatPhase)
{
    auto fader = CycleFader();
    fader->Start();
    fader->Update(0.25f);
    ASSERT_FLOAT_EQ(0.25f, fader->GetValue());
    fader->SetDirection(false);
    EXPECT_FALSE(fader->IsLooping());
    EXPECT_FLOAT_EQ(0.75f, fader->GetTimer());
    fader->Update(0.125f);
    EXPECT_FLOAT_EQ(0.125f, fader->GetValue());
    // The minimum after a quarter of the fade-out time.
    fader->Update(0.125f);
    EXPECT_FLOAT_EQ(0.0f, fader->GetValue());
    EXPECT_TRUE(fader->IsRunning());
    // Then the low hold, and it stops.
    Steps(*fader, 3, 0.25f);
    EXPECT_FALSE(fader->IsRunning());
    EXPECT_FLOAT_EQ(0.0f, fader->GetValue());

    // Without a range the fader counts as at its maximum.
    TFaderInf flat("GLOW");
    flat.SetMinValue(0.5f);
    flat.SetMaxValue(0.5f);
    flat.Start();
    flat.SetDirection(false);
    EXPECT_FLOAT_EQ(0.0f, flat.GetTimer());
    flat.Update(0.1f);
    EXPECT_FLOAT_EQ(0.5f, flat.GetValue());
}

TEST_F(FaderTest, RequestDirectionEndsAfterTheCurrentPhaseOrOneMore)
{
    auto same = CycleFader();
    same->Start();
    same->Update(0.5f);
    same->RequestDirection(true);
    EXPECT_EQ(0, same->GetCycles());
    Steps(*same, 4, 0.5f);
    EXPECT_FALSE(same->IsRunning());
    EXPECT_FLOAT_EQ(1.0f, same->GetValue());

    auto other = CycleFader();
    other->Start();
    other->Update(0.5f);
    other->RequestDirection(false);
    EXPECT_EQ(1, other->GetCycles());
    Steps(*other, 8, 0.5f);
    EXPECT_FALSE(other->IsRunning());
    EXPECT_FLOAT_EQ(0.0f, other->GetValue());

    // Only while running: a paused fader keeps its loop.
    auto paused = CycleFader();
    paused->SetPaused(true);
    paused->RequestDirection(false);
    paused->SetDirection(false);
    EXPECT_TRUE(paused->IsLooping());
    EXPECT_TRUE(paused->IsFadingIn());
}

// ---------------------------------------------------------------- TFaderSin

TEST_F(FaderTest, SineFaderFollowsHalfASineBetweenItsBounds)
{
    TFaderSin fader("GLOW");
    EXPECT_TRUE(fader.IsAdditive());
    const float pi = 3.14159265f;
    fader.Update(0.0f);
    EXPECT_NEAR(0.5f, fader.GetValue(), 1e-5f);
    fader.Update(pi / 2.0f);
    EXPECT_NEAR(1.0f, fader.GetValue(), 1e-5f);
    fader.Update(pi);
    EXPECT_NEAR(0.0f, fader.GetValue(), 1e-5f);

    // Between bounds 0.2 and 0.6, with a second product: the sum is clamped before it is scaled.
    TFaderSin bounded("GLOW");
    bounded.SetMinValue(0.2f);
    bounded.SetMaxValue(0.6f);
    bounded.SetParams({0.0f, 0.0f, 2.0f}, 3);
    bounded.SetParams({0.0f, pi / 2.0f, 1.0f}, 2);
    bounded.SetParams({5.0f, 5.0f, 5.0f}, 4);
    EXPECT_FLOAT_EQ(0.0f, bounded.GetParams(0).mPhase);
    bounded.Update(0.0f);
    EXPECT_NEAR(0.6f, bounded.GetValue(), 1e-5f);

    // Disabled: neither updated nor drawn.
    bounded.SetEnabled(false);
    bounded.Update(pi);
    EXPECT_FLOAT_EQ(0.0f, bounded.GetTime());
    EXPECT_TRUE(DrawOf(bounded).empty());
}

// ---------------------------------------------------------------- TWidgetFader

TEST_F(FaderTest, WidgetFaderShowsItsWidgetWhileItHasAValue)
{
    auto cover = std::make_shared<TWidgetFader>("COVER");
    cover->SetValue(0.1f);
    EXPECT_TRUE(cover->mVisible);
    EXPECT_FALSE(cover->mDisabled);
    cover->SetValue(0.0f);
    EXPECT_FALSE(cover->mVisible);
    EXPECT_TRUE(cover->mDisabled);

    cover->SetValue(1.0f);
    cover->SetSize(1024, 768);
    EXPECT_EQ(1024, cover->Widget::mWidth);
    EXPECT_EQ(768, cover->Widget::mHeight);
    CapturingGraphics g;
    cover->Draw(static_cast<Graphics*>(&g));
    ASSERT_EQ(1u, g.mDraws.size());
    EXPECT_EQ(MivoVector2(512, 384), g.mDraws[0].Translation());
    EXPECT_FLOAT_EQ(64.0f, g.mDraws[0].mMatrix.m[0]);

    // Its clone is a plain fader.
    std::unique_ptr<TFader> copy(cover->Clone());
    EXPECT_EQ(typeid(TFader), typeid(*copy));
    EXPECT_FLOAT_EQ(1.0f, copy->GetValue());
}

// ---------------------------------------------------------------- cFaderControler2

TEST_F(FaderTest, ControllerFadesAtTheRateWorkedOutAtTheStart)
{
    TCommandManager manager;
    auto fader = std::make_shared<TFader>("GLOW");
    fader->SetValue(0.25f);
    const auto command = cFaderControler2::Start(fader, manager, true, 1.5f, 0.0f);
    ASSERT_TRUE(command);
    ASSERT_TRUE(command->mUpdateFunction);
    manager.Update(0.5f);
    EXPECT_FLOAT_EQ(0.5f, fader->GetValue());
    manager.Update(0.5f);
    manager.Update(0.5f);
    EXPECT_FLOAT_EQ(1.0f, fader->GetValue());
    EXPECT_TRUE(manager.GetCommands().empty());

    // To a target after a delay, and by an amount.
    cFaderControler2::StartTo(fader, manager, 0.5f, 1.0f, 1.0f);
    manager.Update(1.0f);
    EXPECT_FLOAT_EQ(1.0f, fader->GetValue());
    manager.Update(1.0f);
    EXPECT_FLOAT_EQ(0.5f, fader->GetValue());
    cFaderControler2::StartBy(fader, manager, -1.0f, 2.0f, 0.0f);
    manager.Update(1.0f);
    EXPECT_FLOAT_EQ(0.0f, fader->GetValue());
    manager.Update(1.0f);
}

TEST_F(FaderTest, ControllerRunsOnHarmlesslyWhenItsFaderDies)
{
    TCommandManager manager;
    auto fader = std::make_shared<TFader>("GLOW");
    const auto command = cFaderControler2::Start(fader, manager, true, 2.0f, 0.0f);
    manager.Update(0.5f);
    EXPECT_FLOAT_EQ(0.25f, fader->GetValue());
    // The controller does not keep the fader alive.
    std::weak_ptr<TFader> watch = fader;
    fader.reset();
    EXPECT_TRUE(watch.expired());
    manager.Update(1.0f);
    EXPECT_EQ(1u, manager.GetCommands().size());
    manager.Update(1.0f);
    EXPECT_TRUE(manager.GetCommands().empty());

    // A start on a fader that is gone: an ordinary command that runs out its time.
    for (const auto& start : {cFaderControler2::Start(watch, manager, true, 1.0f, 0.5f),
                              cFaderControler2::StartTo(watch, manager, 1.0f, 1.0f, 0.5f),
                              cFaderControler2::StartBy(watch, manager, 1.0f, 1.0f, 0.5f)}) {
        ASSERT_TRUE(start);
        EXPECT_FALSE(start->mUpdateFunction);
        EXPECT_FLOAT_EQ(1.0f, start->mDuration);
        EXPECT_FLOAT_EQ(0.5f, start->mDelay);
    }
    manager.Update(2.0f);
    EXPECT_TRUE(manager.GetCommands().empty());
}

TEST_F(FaderTest, ControllerWithoutDurationSetsTheEndValueAtOnce)
{
    TCommandManager manager;
    auto fader = std::make_shared<TFader>("GLOW");
    fader->SetValue(0.3f);
    for (float duration : {0.0f, -1.0f}) {
        const auto command = cFaderControler2::Start(fader, manager, true, duration, 0.0f);
        ASSERT_TRUE(command);
        EXPECT_FLOAT_EQ(1.0f, fader->GetValue());
        cFaderControler2::StartTo(fader, manager, 0.4f, duration, 0.0f);
        EXPECT_FLOAT_EQ(0.4f, fader->GetValue());
        cFaderControler2::StartBy(fader, manager, -0.1f, duration, 0.0f);
        EXPECT_FLOAT_EQ(0.3f, fader->GetValue());
        manager.Update(0.0f);
        manager.Update(0.5f);
        EXPECT_FLOAT_EQ(0.3f, fader->GetValue());
        EXPECT_FALSE(std::isnan(fader->GetValue()));
    }
    EXPECT_TRUE(manager.GetCommands().empty());
}

} // namespace
} // namespace Mivo
