// The clip contents that carry particle systems and widgets: colours and transforms from their clips,
// copies, the step of managed systems, drawing, and their saved forms in a stand-in scene's save.
#include "bindings/StoredPtr.h"
#include "resources/ExportKeys.h"
#include "scene/Clip.h"
#include "scene/ParticleContents.h"
#include "scene/Scene.h"
#include "scene/WidgetContents.h"
#include "scene/pyxParticleManager.h"
#include "scene/pyxParticleSystem.h"
#include "support/BatchGraphics.h"
#include "support/ParticleResources.h"
#include "support/StandInImage.h"
#include "support/StandInScene.h"
#include "widgets/Widget.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace Mivo {
namespace {

using PYX::pyxParticleSystem;
using test::ParticleResources;

// Checks how particle systems and widgets behave once a clip content wraps them. Setting a clip's
// colour or transform passes the value straight to the content, which hands it to its system or
// widget; Update and Draw travel the same way from the root clip. A system may also belong to a
// scene's particle manager, and then the two must share the work so that it is stepped and drawn
// once per frame. The saving tests write contents to an archive, read them back and check which
// state returns and which is dropped. Systems come from resources that the fixture loads before
// each test.
constexpr float kStep = pyxParticleSystem::kStep;

// Counts its own draws.
class CountingWidget : public Widget {
public:
    // Leaves the graphics pointer alone, so tests can draw this widget with null.
    void Draw(Graphics*) override { ++mDraws; }
    int mDraws = 0;
};

class ParticleContentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Added under a bare name, but loaded with a prefix: ENDLESS becomes PARTICLE_ENDLESS.
        mResources.Add("ENDLESS", ParticleResources::Burst(-1.0f, 1.0f, 30.0f));
        mResources.Add("BURST", ParticleResources::Burst(1.0f, 2.0f, 30.0f), true);
        ASSERT_TRUE(mResources.Load()) << mResources.GetError();
    }
    // The current scene is global state, so it is cleared here to keep one test's scene from
    // reaching the next.
    void TearDown() override { SetCurrentScene(nullptr); }

    // Gives a system that already emits but that no manager holds. A failed load comes back as
    // null for the caller to check. The texture is lent by address from the fixture, which
    // outlives the systems a test body keeps in its locals.
    std::shared_ptr<pyxParticleSystem> Load(const char* id)
    {
        std::shared_ptr<pyxParticleSystem> system = ISceneOwner::LoadParticleSystem(id, 0.0f, 0.0f);
        if (system) {
            system->SetTexture(&mTexture);
            system->Fire();
        }
        return system;
    }

    ParticleResources mResources;
    StandInImage mTexture{8, 8, "spark"};
};

TEST_F(ParticleContentsTest, ControlerTakesItsClipsColourAndTransform)
{
    const auto system = Load("PARTICLE_ENDLESS");
    const auto root = Clip::CreateNamed("_root");
    const auto clip = root->AddChildWithContent(std::make_shared<TParticleControler>(system, false), "Sparks");
    // The alpha byte 0x80 is 128, so the system gets 128 / 255, about 0.502, and the full colour
    // bytes become 1. No Update is needed between setting and reading.
    clip->SetColorARGB(0x80FFFFFFu);
    float r, g, b, a;
    system->GetClipColor(r, g, b, a);
    EXPECT_FLOAT_EQ(128.0f / 255.0f, a);
    EXPECT_EQ(1.0f, r);

    // Without move particles only the emitter follows the clip.
    system->Update(0.2f);
    // GetParticle(0) below needs a living particle, so an empty system has to stop the test here.
    ASSERT_GT(system->GetAliveCount(), 0);
    clip->SetTranslation(300.0f, 200.0f);
    EXPECT_EQ(MivoVector2(300.0f, 200.0f), system->GetTransform().GetTranslation());
    EXPECT_EQ(MivoVector2(0.0f, 0.0f), system->GetParticle(0).mBirthTransform.GetTranslation());

    const auto moving = Load("PARTICLE_ENDLESS");
    // Stepped before it is attached, so that a particle already exists when the clip moves. With
    // move particles on, its birth transform follows the clip to (50, 60) instead of staying at
    // the origin.
    moving->Update(0.2f);
    const auto other = root->AddChildWithContent(std::make_shared<TParticleUpdatable>(moving, true), "Moving");
    other->SetTranslation(50.0f, 60.0f);
    EXPECT_EQ(MivoVector2(50.0f, 60.0f), moving->GetParticle(0).mBirthTransform.GetTranslation());
}

TEST_F(ParticleContentsTest, RenderableAndControlerDrawTheirSystem)
{
    const auto system = Load("PARTICLE_ENDLESS");
    system->Update(0.1f);
    test::BatchGraphics g;
    TParticleRenderable(system).Draw(&g, MivoTransform2D::MakeTranslation(500.0f, 500.0f));
    TParticleControler(system, false).Draw(&g, MivoTransform2D());
    TParticleUpdatable(system, false).Draw(&g, MivoTransform2D());
    // Three contents are drawn but two batches result: the updatable one only steps its system and
    // draws nothing.
    EXPECT_EQ(2u, g.mBatches.size());
    // The sprite's x stays near 0 although the renderable was handed a translation of 500. The
    // tolerance of 3 leaves room for the spread of newly born particles.
    EXPECT_NEAR(0.0f, g.mBatches[0].mSprites[0].mMatrix.m[6], 3.0f) << "the matrix is not used";

    // Contents without a system do nothing.
    TParticleControler empty(nullptr, true);
    empty.Draw(&g, MivoTransform2D());
    empty.Update(1.0f);
    empty.SetColor(Color(1, 2, 3, 4));
    empty.SetTransform(MivoTransform2D());
    EXPECT_EQ(2u, g.mBatches.size());
}

TEST_F(ParticleContentsTest, ClonesOfClipsWithParticleAndWidgetContents)
{
    const auto system = Load("PARTICLE_ENDLESS");
    const auto widget = std::make_shared<CountingWidget>();
    const auto root = Clip::CreateNamed("_root");
    root->AddChildWithContent(std::make_shared<TParticleRenderable>(system), "Renderable");
    root->AddChildWithContent(std::make_shared<TParticleUpdatable>(system, true), "Updatable");
    root->AddChildWithContent(std::make_shared<TWidgetControler>(widget), "WidgetControler");
    root->AddChildWithContent(std::make_shared<TWidgetUpdatable>(widget), "WidgetUpdatable");
    root->AddChildWithContent(std::make_shared<TParticleControler>(system, true), "Controler");

    const auto copy = root->Clone();
    // The clips themselves are copied, but these three contents are not, so the copies are left
    // with null content.
    for (const char* name : {"Renderable", "Updatable", "WidgetControler"})
        EXPECT_FALSE(copy->FindChild(name)->GetContent()) << name;
    const auto widgetCopy = std::dynamic_pointer_cast<TWidgetUpdatable>(copy->FindChild("WidgetUpdatable")->GetContent());
    ASSERT_TRUE(widgetCopy);
    // An updatable content's copy points at the same widget, whereas a particle controler's copy
    // gets a system of its own.
    EXPECT_EQ(widget, widgetCopy->GetWidget());

    const auto controler = std::dynamic_pointer_cast<TParticleControler>(copy->FindChild("Controler")->GetContent());
    ASSERT_TRUE(controler);
    EXPECT_TRUE(controler->GetMoveParticles());
    ASSERT_TRUE(controler->GetSystem());
    EXPECT_NE(system, controler->GetSystem());
    EXPECT_EQ("PARTICLE_ENDLESS", controler->GetSystem()->mName);
    // The original has not been stepped since Load, so its count stays 0 unless the copy still
    // shares its state.
    controler->Update(0.5f);
    EXPECT_EQ(0, system->GetAliveCount()) << "the copy emits on its own";
    EXPECT_GT(controler->GetSystem()->GetAliveCount(), 0);
}

TEST_F(ParticleContentsTest, WidgetsAreCentredOnTheirClip)
{
    struct Case {
        int mWidth, mHeight;
        float mX, mY;
    };
    // The position is the clip's minus half the size: 300 - 100 / 2 = 250 and 200 - 40 / 2 = 180.
    // Odd sizes keep their half, 300 - 50.5 = 249.5, with no rounding to whole pixels.
    for (const Case& c : {Case{100, 40, 250.0f, 180.0f}, Case{101, 41, 249.5f, 179.5f}}) {
        const auto widget = std::make_shared<CountingWidget>();
        // The size has to be set before the clip moves, because the centring is worked out when
        // the transform arrives.
        widget->Resize(IRect(0, 0, c.mWidth, c.mHeight));
        const auto root = Clip::CreateNamed("_root");
        const auto clip = root->AddChildWithContent(std::make_shared<TWidgetUpdatable>(widget), "Button");
        clip->SetTranslation(300.0f, 200.0f);
        EXPECT_EQ(c.mX, widget->mX);
        EXPECT_EQ(c.mY, widget->mY);
        // The widget's transform keeps the clip's own point; only mX and mY are shifted by half
        // the size.
        EXPECT_EQ(MivoVector2(300.0f, 200.0f), widget->mTransform.GetTranslation());
    }

    // A controler watches its widget: it draws and moves it while it lives, and can keep it alive.
    auto widget = std::make_shared<CountingWidget>();
    widget->Resize(IRect(0, 0, 10, 10));
    // Lets the checks read the widget without adding an owner. It must not be used once the hold
    // is released below.
    CountingWidget* raw = widget.get();
    TWidgetControler controler(widget);
    controler.SetTransform(MivoTransform2D::MakeTranslation(20.0f, 30.0f));
    EXPECT_EQ(15.0f, raw->mX);
    controler.Draw(nullptr, MivoTransform2D());
    EXPECT_EQ(1, raw->mDraws);
    controler.SetDrawWidget(false);
    controler.Draw(nullptr, MivoTransform2D());
    EXPECT_EQ(1, raw->mDraws);
    controler.SetDrawWidget(true);
    // The hold has to be taken while the widget still lives. After the reset it is the only owner,
    // so releasing it destroys the widget and GetWidget gives null.
    controler.SetHoldWidget(true);
    widget.reset();
    ASSERT_TRUE(controler.GetWidget()) << "held";
    controler.SetHoldWidget(false);
    EXPECT_FALSE(controler.GetWidget());
    // With the widget gone, moving and drawing must simply do nothing.
    controler.SetTransform(MivoTransform2D::MakeTranslation(1.0f, 1.0f));
    controler.Draw(nullptr, MivoTransform2D());
}

TEST_F(ParticleContentsTest, ManagedSystemsAreSteppedOncePerFrame)
{
    test::StandInScene scene;
    const auto managed = scene.SpawnParticles("PARTICLE_ENDLESS", 0.0f, 0.0f, false);
    const auto own = Load("PARTICLE_ENDLESS");
    ASSERT_TRUE(managed && own);
    // Spawning through the scene bypasses the Load helper, so the texture is set here.
    managed->SetTexture(&mTexture);
    scene.GetRoot()->AddChildWithContent(std::make_shared<TParticleControler>(managed, false), "Managed");
    scene.GetRoot()->AddChildWithContent(std::make_shared<TParticleControler>(own, false), "Own");
    for (int frame = 0; frame < 5; ++frame)
        scene.Update(kStep);
    // The sound clock serves as a step counter. If the manager and the controler both stepped the
    // managed system, it would read 10 steps instead of 5.
    EXPECT_FLOAT_EQ(5 * kStep, managed->GetSoundClock());
    EXPECT_FLOAT_EQ(5 * kStep, own->GetSoundClock());

    // Each is drawn once: the managed one by its clip, not again by the manager.
    test::BatchGraphics g;
    scene.Draw(&g);
    EXPECT_EQ(2u, g.mBatches.size());

    // A copy of the clip holds a copy of the system that no manager holds: its controler steps it.
    const auto copy = scene.GetRoot()->FindChild("Managed")->Clone();
    copy->SetName("Copy");
    ASSERT_TRUE(scene.GetRoot()->AddChild(copy));
    const auto copied = std::dynamic_pointer_cast<TParticleControler>(copy->GetContent())->GetSystem();
    ASSERT_TRUE(copied);
    EXPECT_FALSE(copied->mManaged);
    scene.Update(kStep);
    // The copy takes over the clock at 5 steps and adds one of its own. Were it marked as managed,
    // its controler would leave the stepping to a manager that does not hold it, and the clock
    // would stand still.
    EXPECT_FLOAT_EQ(6 * kStep, copied->GetSoundClock());
    EXPECT_FLOAT_EQ(6 * kStep, managed->GetSoundClock());
}

TEST_F(ParticleContentsTest, SavedSceneRespawnsItsSystemsByName)
{
    test::StandInScene scene;
    const auto managed = scene.SpawnParticles("PARTICLE_ENDLESS", 0.0f, 0.0f, false);
    ASSERT_TRUE(managed);
    const auto sparks = scene.GetRoot()->AddChildWithContent(std::make_shared<TParticleControler>(managed, true), "Sparks");
    sparks->SetTranslation(300.0f, 200.0f);
    sparks->SetColorARGB(0x80FFFFFFu);
    // These values differ from a fresh system's, so finding them after the load shows that they
    // were saved and not merely left at their defaults.
    managed->SetScale(2.5f);
    managed->SetTint(1.0f, 0.5f, 0.25f, 0.75f);
    managed->Stop(false);

    // A second system outside the manager, with another set of flags, shows that each controler
    // restores its own state and that being unmanaged survives too.
    const auto own = Load("PARTICLE_BURST");
    own->SetSoftStop(true);
    own->FinishEmission();
    own->SetPaused(true);
    own->mOptional = true;
    scene.GetRoot()->AddChildWithContent(std::make_shared<TParticleControler>(own, false), "Dust");
    scene.GetRoot()->AddChildWithContent(std::make_shared<TParticleControler>(nullptr, false), "Nothing");
    scene.GetRoot()->AddChildWithContent(std::make_shared<TParticleRenderable>(own), "Drawn");
    scene.GetRoot()->AddChildWithContent(std::make_shared<TWidgetControler>(std::make_shared<Widget>()), "Widget");
    scene.mParticles->Update(kStep);

    const std::string bytes = scene.Save();
    // The archive stores the registered class names as text, and loading uses them to pick the
    // class to create behind a base pointer.
    for (const char* key : {"Mivo::TParticleControler", "Mivo::TParticleRenderable", "Mivo::TWidgetControler"})
        EXPECT_NE(std::string::npos, bytes.find(key)) << key;
    scene.Load(bytes);

    const auto loaded = scene.mScene->GetContentAs<TParticleControler>("_root.Sparks");
    ASSERT_TRUE(loaded);
    const auto system = loaded->GetSystem();
    ASSERT_TRUE(system);
    // The old system is still held by this test, so its address cannot have been reused and the
    // comparison is meaningful.
    EXPECT_NE(managed, system) << "made anew by name";
    EXPECT_EQ("PARTICLE_ENDLESS", system->mName);
    EXPECT_TRUE(system->mManaged);
    EXPECT_TRUE(loaded->GetMoveParticles());
    // A count of one, together with Holds, means that loading replaced the old system in the
    // manager instead of adding a second beside it.
    EXPECT_EQ(1, scene.mParticles->GetCount());
    EXPECT_TRUE(scene.mParticles->Holds(system));
    EXPECT_FALSE(scene.mParticles->IsDrawn(system)) << "its clip draws it";
    EXPECT_EQ(MivoVector2(300.0f, 200.0f), system->GetTransform().GetTranslation());
    EXPECT_EQ(2.5f, system->GetScale());
    float r, g, b, a;
    system->GetTint(r, g, b, a);
    EXPECT_EQ(0.5f, g);
    EXPECT_EQ(0.75f, a);
    // The clip's colour is kept apart from the tint: alpha is 0.75 in the tint and 128 / 255 here,
    // and both come back.
    system->GetClipColor(r, g, b, a);
    EXPECT_FLOAT_EQ(128.0f / 255.0f, a);
    EXPECT_EQ(pyxParticleSystem::kStopped, system->GetAge());
    EXPECT_TRUE(system->IsFinishing());
    // Living particles are not restored; only the system's settings and its stopped state return.
    EXPECT_EQ(0, system->GetAliveCount());
    EXPECT_FALSE(system->IsSoftStop());

    const auto dust = scene.mScene->GetContentAs<TParticleControler>("_root.Dust")->GetSystem();
    ASSERT_TRUE(dust);
    EXPECT_EQ("PARTICLE_BURST", dust->mName);
    EXPECT_FALSE(dust->mManaged);
    EXPECT_FALSE(scene.mParticles->Holds(dust));
    EXPECT_TRUE(dust->IsPaused());
    EXPECT_TRUE(dust->IsSoftStop());
    EXPECT_TRUE(dust->IsFinishing());
    EXPECT_TRUE(dust->mOptional);

    // A controler saved without a system loads as one without a system, and its clip and content
    // still exist.
    EXPECT_FALSE(scene.mScene->GetContentAs<TParticleControler>("_root.Nothing")->GetSystem());
    EXPECT_FALSE(scene.mScene->GetContentAs<TParticleRenderable>("_root.Drawn")->GetSystem()) << "not saved";
    EXPECT_FALSE(scene.mScene->GetContentAs<TWidgetControler>("_root.Widget")->GetWidget()) << "not saved";
}

TEST_F(ParticleContentsTest, WithoutACurrentSceneTheSystemIsNotMade)
{
    const auto system = Load("PARTICLE_ENDLESS");
    std::ostringstream out(std::ios::binary);
    {
        // The inner block ends the archive before its bytes are taken, so that whatever it still
        // buffers has reached the stream.
        boost::archive::binary_oarchive ar(out);
        // Saved through a pointer to the base class, so the archive has to record the real class
        // for the cast after loading to succeed.
        const std::shared_ptr<TClipContent> content = std::make_shared<TParticleControler>(system, true);
        ar << content;
    }
    SetCurrentScene(nullptr);
    sStoredPtrScope scope;
    std::istringstream in(out.str(), std::ios::binary);
    boost::archive::binary_iarchive ar(in);
    std::shared_ptr<TClipContent> content;
    ar >> content;
    const auto controler = std::dynamic_pointer_cast<TParticleControler>(content);
    ASSERT_TRUE(controler);
    // A system is made by name through the current scene. Without one the load still succeeds: the
    // system stays null, while the controler's own flag is read as usual.
    EXPECT_FALSE(controler->GetSystem());
    EXPECT_TRUE(controler->GetMoveParticles());
}

TEST(ParticleContentKeysTest, AreRegistered)
{
    // These strings are part of the saved format. Renaming or dropping one would make existing
    // saves that contain it unreadable.
    for (const char* key : {"Mivo::TParticleControler", "Mivo::TParticleRenderable", "Mivo::TParticleUpdatable",
                            "Mivo::TWidgetUpdatable", "Mivo::TWidgetControler", "Mivo::TRenderableParticleSystem"})
        EXPECT_TRUE(IsExportKeyRegistered(key)) << key;
}

} // namespace
} // namespace Mivo
