// Controllers: what each per-frame member does to its target, the names and forms their bindings are saved
// with, the round trip of a controller with its target, and the scale controller's second name on loading.
#include "scene/Controlers.h"

#include "bindings/FunctionInfoRecord.h"
#include "bindings/StoredPtr.h"
#include "scene/Fader.h"
#include "scene/Transform.h"
#include "support/BindingRoundTrip.h"

#include <boost/serialization/string.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace Mivo {
namespace {

using nsFunctionInfo::Bind;
using std::placeholders::_1;

TEST(ControlerTest, EachAppliesItsRateTimesTheStepToItsTarget)
{
    // Each expected value is the start value plus rate times step: 0.5 + (-0.4 * 0.5) = 0.3.
    auto fader = std::make_shared<TFader>();
    fader->SetValue(0.5f);
    cFaderControler(-0.4f, fader).mUpdate(0.5f);
    EXPECT_FLOAT_EQ(0.3f, fader->GetValue());
    // The fader keeps its value inside its range.
    cFaderControler(4.0f, fader).mUpdate(1.0f);
    // Unclamped, the step would give 0.3 + 4.0 = 4.3. The clamp yields exactly 1, so an exact
    // comparison works here.
    EXPECT_EQ(1.0f, fader->GetValue());

    // One transform serves the next three controllers, so each check relies on the others leaving
    // its own component alone. It starts with no translation or rotation and a scale of 1.
    auto transform = std::make_shared<TTransform>();
    cMoveControler(MivoVector2(10.0f, -4.0f), transform).mUpdate(0.5f);
    EXPECT_EQ(MivoVector2(5.0f, -2.0f), transform->GetTranslation());
    cRotationControler(-90.0f, transform).mUpdate(1.0f);
    // Turning by -90 from 0 is reported as 270: the angle is read back wrapped into positive
    // degrees.
    EXPECT_NEAR(270.0f, transform->GetRotation(), 1e-3f);
    cScaleControler(MivoVector2(1.0f, -0.5f), transform).mUpdate(0.5f);
    // 1 + 1 * 0.5 = 1.5 and 1 - 0.5 * 0.5 = 0.75: the rate is added to the scale, not multiplied
    // into it.
    EXPECT_EQ(MivoVector2(1.5f, 0.75f), transform->GetScale());

    // A controller read back without a target does nothing.
    cMoveControler().mUpdate(1.0f);
    cFaderControler().mUpdate(1.0f);
}

// Binds the controller's member as the starters do and round-trips it; the restored binding must step the
// restored controller's own target.
template <class Controler, class Rate, class Target>
SavedBindingHead RoundTrip(const Rate& rate, const std::shared_ptr<Target>& target,
                           const std::function<void(const Target&)>& check)
{
    auto controller = std::make_shared<Controler>(rate, target);
    const std::function<void(float)> binding = Bind(&Controler::mUpdate, controller, _1);
    // The callback returns void, as the ASSERT macros require. A failed ASSERT leaves only the
    // callback, so the head is still returned to the caller.
    return RoundTripBinding(binding, controller,
                            [&](const std::function<void(float)>& loaded, const std::shared_ptr<Controler>& restored) {
                                ASSERT_TRUE(loaded);
                                ASSERT_TRUE(restored->mTarget);
                                // The restored target must be a new object. If it were the
                                // original, the check below could not tell which controller the
                                // binding had stepped.
                                EXPECT_NE(target, restored->mTarget);
                                EXPECT_EQ(controller->mRate, restored->mRate);
                                // The step of 0.5 is fixed here, so the checks passed in must
                                // expect the target's start value plus half the rate.
                                loaded(0.5f);
                                check(*restored->mTarget);
                            });
}

TEST(ControlerTest, SavedBindingsCarryTheirNamesAndRebindTheRestoredController)
{
    // The originals are never stepped here, so one transform can serve three round trips, each
    // starting from translation (3, 4), rotation 0 and scale 1.
    auto fader = std::make_shared<TFader>();
    fader->SetValue(0.25f);
    auto transform = std::make_shared<TTransform>();
    transform->SetTranslation(3.0f, 4.0f);

    // The lambdas are wrapped in std::function explicitly because the template deduces Target from
    // that parameter, which it cannot do from a bare lambda. The order of the entries must match
    // the names below.
    const SavedBindingHead heads[] = {
        RoundTrip<cFaderControler>(1.0f, fader, std::function<void(const TFader&)>([](const TFader& f) {
                                       EXPECT_FLOAT_EQ(0.75f, f.GetValue());
                                   })),
        RoundTrip<cMoveControler>(MivoVector2(2.0f, -2.0f), transform,
                                  std::function<void(const TTransform&)>([](const TTransform& t) {
                                      // (3, 4) + (2, -2) * 0.5 = (4, 3).
                                      EXPECT_EQ(MivoVector2(4.0f, 3.0f), t.GetTranslation());
                                  })),
        RoundTrip<cRotationControler>(20.0f, transform, std::function<void(const TTransform&)>([](const TTransform& t) {
                                          EXPECT_NEAR(10.0f, t.GetRotation(), 1e-4f);
                                      })),
        RoundTrip<cScaleControler>(MivoVector2(1.0f, 0.0f), transform,
                                   std::function<void(const TTransform&)>([](const TTransform& t) {
                                       EXPECT_EQ(MivoVector2(1.5f, 1.0f), t.GetScale());
                                   })),
    };
    const char* names[] = {"cFaderControler::mUpdate", "cMoveControler::mUpdate", "cRotationControler::mUpdate",
                           "cScaleControler::mUpdate"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(0, heads[i].mFlag);
        EXPECT_EQ(names[i], heads[i].mName);
        EXPECT_EQ(nsFunctionInfo::BindShared, heads[i].mKind);
        EXPECT_EQ(nsFunctionInfo::kBoundSizeSharedPtr, heads[i].mSize);
    }
}

TEST(ControlerTest, ScaleControlerLoadsUnderItsSecondName)
{
    auto transform = std::make_shared<TTransform>();
    auto controller = std::make_shared<cScaleControler>(MivoVector2(0.0f, 2.0f), transform);
    // The binding is written by hand, since saving a real one would store the first name. The
    // order must be what LoadFunction reads: flag, head, then the bound controller.
    std::ostringstream out(std::ios::binary);
    {
        // The inner block destroys the archive before the stream's contents are taken, so that
        // everything is written out. Both archives must agree on no_header, or the reader would
        // misplace the first bytes.
        boost::archive::binary_oarchive ar(out, boost::archive::no_header);
        // The type matters as much as the value: a binary archive stores the raw bytes, so a wider
        // integer would shift everything after it.
        const uint8_t flag = 0;
        ar << flag;
        nsFunctionInfo::WriteBindingHead(ar, "cScaleControler::mUpdate2", nsFunctionInfo::BindShared,
                                         nsFunctionInfo::kBoundSizeSharedPtr);
        ar << controller;
    }

    sStoredPtrScope scope;
    std::istringstream in(out.str(), std::ios::binary);
    boost::archive::binary_iarchive ar(in, boost::archive::no_header);
    std::function<void(float)> loaded;
    ASSERT_TRUE(nsFunctionInfo::LoadFunction(ar, loaded));
    ASSERT_TRUE(loaded);
    // The same member: a binding saved again carries the first name.
    const nsFunctionInfo::sFunWrapperImpl<void(float)> wrapper(&loaded);
    // The lookup goes by the bound callable, not by the name just read, so it shows which name a
    // later save would use.
    const nsFunctionInfo::cFunctionInfoBase* record = nsFunctionInfo::cFunctionInfoBase::FindByTarget(wrapper);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ("cScaleControler::mUpdate", record->GetName());
    loaded(0.25f);
    // target() gives null unless the stored callable has exactly this type, so the assertion below
    // also checks the form of the binding. The call object is the test's only way to the restored
    // controller.
    const auto* call = loaded.target<nsFunctionInfo::sMemberCall<void (cScaleControler::*)(float),
                                                                 std::shared_ptr<cScaleControler>, true>>();
    ASSERT_NE(nullptr, call);
    // Only y has a rate: 1 + 2 * 0.25 = 1.5, while x stays at 1.
    EXPECT_EQ(MivoVector2(1.0f, 1.5f), call->mObject->mTarget->GetScale());
}

} // namespace
} // namespace Mivo
