// Minigame pointers and change-location arrows on the test location: the area by direction, the slide-in and
// the dying bob, cursors and hover texts of the objects they stand for, a second show, a launcher of its own,
// and the saved forms read back into the live location.
#include "game/core/BaseObjectTable.h"
#include "bindings/FunctionInfo.h"
#include "bindings/StoredPtr.h"
#include "game/core/MinigamePointer.h"
#include "resources/ExportKeys.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/SceneVar.h"
#include "scene/TransModifiers.h"
#include "support/OutputCapture.h"
#include "support/TakeUseFixture.h"
#include "widgets/ButtonEx.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/void_cast.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Mivo {
namespace {

// Text key that a shown pointer puts on its own area and on the object it stands for. The tests
// compare both with this one value.
constexpr const char* kPointerText = "COMMON_MINIGAME_POINTER_CONTEXT";

// Starts the test location for each test and keeps its own references to the chest's pointer and
// the hall's arrow, so a test can show them straight away.
class MinigamePointerTest : public TakeUseFixture {
protected:
    void SetUp() override
    {
        TakeUseFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // StartLocation would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        StartLocation();
        mPointer = mLocation->GetChestPointer();
        mArrow = mLocation->GetHallArrow();
        // Both must exist, since the tests dereference them without checking again.
        ASSERT_TRUE(mPointer && mArrow);
    }
    void TearDown() override
    {
        // The fixture's references go before the base tears down, so they don't keep the pointer
        // and arrow alive past it.
        mPointer.reset();
        mArrow.reset();
        TakeUseFixture::TearDown();
    }

    Scene& Room() { return *mLocation->Room().mScene; }
    // A clip of the room for a pointer of the test's own, with its direction variable when given.
    void AddPointerClip(const std::string& name, const char* direction)
    {
        // The clip is built first and then hung under the root, because the pointer looks it up by
        // name when it is initialised.
        const std::shared_ptr<Clip> clip = Clip::Create(name, Room().GetShared());
        clip->SetTranslation(600.0f, 600.0f);
        ASSERT_TRUE(Room().GetClip("_root")->AddChild(clip));
        // A null direction adds no variable at all, which is a different case from a variable with
        // some value. The value is stored as a string, even though it reads as a number.
        if (direction != nullptr)
            Room().AddVar("_root." + name + ".Dir", std::make_shared<sVar>(std::string(direction)));
    }
    float ClipY(const std::shared_ptr<ClipBase>& clip) const { return clip->GetTranslation().y; }
    // False for a hidden clip and also for a path that doesn't exist, so an EXPECT_FALSE on it
    // doesn't prove that the clip is there.
    bool IsVisible(const std::string& path) { return Room().GetClip(path) && Room().GetClip(path)->IsVisible(); }
    static bool IsListed(TCommandManager& commands, const std::shared_ptr<TCommand>& command)
    {
        // Compares shared pointers, so it finds this very command and not an equal one.
        const auto& list = commands.GetCommands();
        return std::find(list.begin(), list.end(), command) != list.end();
    }

    std::shared_ptr<MinigamePointer> mPointer;
    std::shared_ptr<ChangeLocationPtr> mArrow;
};

TEST(MinigamePointerRegistrationTest, HandlerAndExportKeyAreRegistered)
{
    // Handlers are looked up by their full text name, so renaming a class or method must keep
    // these strings in step with its registration.
    EXPECT_NE(nsFunctionInfo::cFunctionInfoBase::FindByName("MinigamePointer::mMinigamePointerEnable"), nullptr);
    EXPECT_NE(nsFunctionInfo::cFunctionInfoBase::FindByName("TTestLocation::mChestClick"), nullptr);
    EXPECT_TRUE(IsExportKeyRegistered("MinigamePointer"));
}

TEST(MinigamePointerSettingsTest, NegativeCursorsAreStoredAsMinusOne)
{
    // The cursors are static and outlive a test, so the old values are kept and put back at the
    // end. Otherwise later tests in the same process could see -1.
    const int pointerCursor = MinigamePointer::GetTargetCursor();
    const int arrowCursor = ChangeLocationPtr::GetTargetCursor();
    MinigamePointer::SetTargetCursor(-7);
    ChangeLocationPtr::SetTargetCursor(-2);
    EXPECT_EQ(MinigamePointer::GetTargetCursor(), -1);
    EXPECT_EQ(ChangeLocationPtr::GetTargetCursor(), -1);
    MinigamePointer::SetTargetCursor(pointerCursor);
    ChangeLocationPtr::SetTargetCursor(arrowCursor);
}

TEST_F(MinigamePointerTest, TheGameSetsTheCursorsAndTheHoverText)
{
    // Nothing in this test sets these values. They are already in place once the fixture has
    // started the location.
    EXPECT_EQ(MinigamePointer::GetTargetCursor(), 13);
    EXPECT_EQ(ChangeLocationPtr::GetTargetCursor(), 14);
    EXPECT_EQ(MinigamePointer::GetTargetText(), kPointerText);
}

TEST_F(MinigamePointerTest, TheDirectionVariableChoosesTemplateAndArea)
{
    struct Case {
        const char* mName;
        const char* mDirection; // null: no variable
        int mWidth;
        int mHeight;
        const char* mPicture;
    };
    // Among these values the odd ones, 7 and 1, give the wide 104 by 64 area with the side
    // picture. The even ones, 2 and -2, give the tall 64 by 104 area with the up picture, and so
    // does a clip without the variable.
    const Case cases[] = {
        {"PtrSeven", "7", 104, 64, "IMAGE_TL_PTR_SIDE"},   {"PtrMinus", "-2", 64, 104, "IMAGE_TL_PTR_UP"},
        {"PtrNone", nullptr, 64, 104, "IMAGE_TL_PTR_UP"},  {"PtrOne", "1", 104, 64, "IMAGE_TL_PTR_SIDE"},
        {"PtrTwo", "2", 64, 104, "IMAGE_TL_PTR_UP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // The helper's ASSERT leaves only the helper, so this wrapper is what stops the test if
        // the clip couldn't be added.
        ASSERT_NO_FATAL_FAILURE(AddPointerClip(c.mName, c.mDirection));
        const std::shared_ptr<MinigamePointer> pointer = mLocation->AddMinigamePointer(c.mName, nullptr, false);
        ASSERT_TRUE(pointer);
        ASSERT_TRUE(pointer->GetPointerObject());
        EXPECT_EQ(pointer->GetPointerObject()->GetWidth(), c.mWidth);
        EXPECT_EQ(pointer->GetPointerObject()->GetHeight(), c.mHeight);
        EXPECT_FALSE(pointer->GetPointerObject()->IsGlimmering());
        const std::string path = std::string("_root.") + c.mName;
        // Looks the clip up again by path: the pointer must hold the clip now in the scene, not
        // the one the helper added.
        EXPECT_EQ(pointer->GetClip(), Room().GetClip(path)) << "the template's copy took the clip's place";
        const auto picture = Room().GetContentAs<TImageExRenderable>(path + ".OUT.Picture");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->GetResourceId(), c.mPicture);
        EXPECT_EQ(pointer->GetClip()->GetTranslationAbsolute().x, 600.0f) << "stands where the old clip stood";
    }
    // The test location's own: ".Dir" 7.
    EXPECT_EQ(mPointer->GetPointerObject()->GetWidth(), 104);
    EXPECT_EQ(mPointer->GetPointerObject()->GetHeight(), 64);
}

TEST_F(MinigamePointerTest, MissingClipOrTemplateRefusesAndASecondInitDoesNothing)
{
    // The missing names are the point.
    SetStrictLookups(false);
    // A missing clip gives back a null pointer, not a half-made object.
    EXPECT_FALSE(mLocation->AddMinigamePointer("NoSuchClip", mLocation->GetDoor(), true));
    EXPECT_FALSE(mLocation->AddChangeLocationPtr("ArrowToHall", "NoSuchTemplate", "", mLocation->GetToHall(), true));
    // The pointer was initialised with the location, so this call returns false, and the door
    // passed here must not replace the chest as its target.
    EXPECT_FALSE(mPointer->Init(mLocation->GetDoor(), true));
    EXPECT_EQ(mPointer->GetTarget(), mLocation->GetChest());

    // An inert pointer still swaps its target's cursor and text.
    auto inert = std::make_shared<MinigamePointer>(mLocation->GetSelfPtr(), "NoSuchClip");
    // Init reports the missing clip by returning false and leaves both the clip and the pointer
    // object null, so callers must check before using either.
    EXPECT_FALSE(inert->Init(mLocation->GetDoor(), false));
    EXPECT_FALSE(inert->GetClip());
    EXPECT_FALSE(inert->GetPointerObject());
}

TEST_F(MinigamePointerTest, ShownPointerSlidesInAndItsBobDiesAway)
{
    const std::shared_ptr<ClipBase> clip = mPointer->GetClip();
    // Read before the show, because showing moves the clip 100 pixels down at once. Every later
    // position is measured from here.
    const float start = ClipY(clip);
    EXPECT_FALSE(IsVisible("_root.PtrChest")) << "set up hidden";
    EXPECT_FALSE(mPointer->GetPointerObject()->IsActive());

    mPointer->mMinigamePointerEnable(true);
    EXPECT_TRUE(IsVisible("_root.PtrChest"));
    EXPECT_TRUE(mPointer->GetPointerObject()->IsActive());
    EXPECT_EQ(ClipY(clip), start + 100.0f) << "starts 100 pixels low";
    EXPECT_EQ(std::count(SoundLog().begin(), SoundLog().end(), "play SND_COMMON_MINIGAME_PTR"), 1);
    // While the slide runs the pointer holds its command and the clip has no modifier. When it
    // ends the command is dropped and the bob takes over, so the two never overlap here.
    ASSERT_TRUE(mPointer->GetSlideCommand());
    EXPECT_FALSE(clip->GetTransModifier()) << "no bob while it slides";

    // Just past the slide's 0.25 s, so the bob has only begun.
    RunFor(0.26f);
    EXPECT_NEAR(ClipY(clip), start, 0.01f) << "back after 0.25 s";
    EXPECT_FALSE(mPointer->GetSlideCommand()) << "dropped when it ended";
    const auto waver = std::dynamic_pointer_cast<TWaver>(clip->GetTransModifier());
    ASSERT_TRUE(waver);
    EXPECT_EQ(waver->mSpeedY, 10.0f);
    EXPECT_EQ(waver->GetWaveFactor(), 0.01f);

    // The bob passes through zero on each swing, so one sample could miss it. The largest offset
    // over a whole second is kept instead.
    float largest = 0.0f;
    const float until = Now() + 1.0f;
    while (Now() < until) {
        Step();
        largest = std::max(largest, std::fabs(waver->GetMatrix().GetTranslation().y));
    }
    EXPECT_GT(largest, 5.0f) << "it bobs";
    // With the second sampled above, this makes about 4.4 s of bobbing. By then the amplitude must
    // be exactly zero, not just small.
    RunFor(3.4f);
    EXPECT_LT(std::fabs(waver->GetMatrix().GetTranslation().y), 0.5f) << "still after about 4.4 s";
    EXPECT_EQ(waver->mAmplitudeY, 0.0f);
    // The bob lives in the modifier's matrix and not in the clip's own translation, so the clip
    // still stands at its start.
    EXPECT_NEAR(ClipY(clip), start, 0.01f);
}

TEST_F(MinigamePointerTest, ShowingSwapsTheTargetsCursorAndTextAndHidingRestoresThem)
{
    const std::shared_ptr<ActiveObject> chest = mLocation->GetChest();
    const std::shared_ptr<ButtonEx> button = chest->GetButton();
    ASSERT_TRUE(button);
    // Values unlike the pointer's own are set before the show, so a restored cursor or text can't
    // be mistaken for one that was left in place.
    button->SetOverCursor(1);
    chest->SetHoverText("TEST_CHEST_HOVER");

    // Twice in a row: hiding still brings back the chest's own cursor and text.
    for (int shows = 0; shows < 2; ++shows) {
        // The second show finds cursor 13 already on the button. If it saved that as the original,
        // hiding would bring back 13 instead of 1.
        mPointer->mMinigamePointerEnable(true);
        EXPECT_EQ(button->GetOverCursor(), 13);
        EXPECT_EQ(chest->GetHoverText(), kPointerText);
        EXPECT_TRUE(chest->GetEnterHandler() && chest->GetLeaveHandler());
    }
    const std::shared_ptr<ActiveObject> area = mPointer->GetPointerObject();
    EXPECT_EQ(area->GetButton()->GetOverCursor(), 13);
    EXPECT_EQ(area->GetHoverText(), kPointerText);

    // Hovering the chest or the pointer shows the pointer's look under the mouse.
    chest->GetEnterHandler()();
    EXPECT_TRUE(IsVisible("_root.PtrChest.OVER"));
    EXPECT_FALSE(IsVisible("_root.PtrChest.OUT"));
    area->GetLeaveHandler()();
    EXPECT_FALSE(IsVisible("_root.PtrChest.OVER"));
    EXPECT_TRUE(IsVisible("_root.PtrChest.OUT"));

    // One hide undoes both shows, so shows are not counted. It also clears the handlers lent to
    // the chest.
    mPointer->Show(false);
    EXPECT_EQ(button->GetOverCursor(), 1);
    EXPECT_EQ(chest->GetHoverText(), "TEST_CHEST_HOVER");
    EXPECT_FALSE(chest->GetEnterHandler());
    EXPECT_FALSE(chest->GetLeaveHandler());
    EXPECT_FALSE(area->IsActive());
    EXPECT_FALSE(IsVisible("_root.PtrChest"));
}

TEST_F(MinigamePointerTest, ClickingAShownPointerDoesWhatClickingTheTargetDoes)
{
    mPointer->mMinigamePointerEnable(true);
    // Lets the 0.25 s slide finish, so the position read next is where the pointer stays. The
    // click lands 4 pixels inside its corner.
    RunFor(1.0f);
    const MivoVector2 at = mPointer->GetClip()->GetTranslationAbsolute();
    Click(at.x + 4.0f, at.y + 4.0f);
    EXPECT_EQ(mLocation->GetChestClicks(), 1);
}

TEST_F(MinigamePointerTest, ALauncherPointerRunsItsLauncherAndChangesNoObject)
{
    ASSERT_NO_FATAL_FAILURE(AddPointerClip("PtrLauncher", "0"));
    const std::shared_ptr<ActiveObject> chest = mLocation->GetChest();
    // Taken before the launcher is made, so that any change it caused to the chest would show at
    // the end.
    const int chestCursor = chest->GetButton()->GetOverCursor();
    const std::string chestText = chest->GetHoverText();
    int launches = 0;
    // The lambda refers to the local counter, so it may run only while this test body does.
    const std::shared_ptr<MinigamePointer> launcher =
        mLocation->AddMinigameLauncher("PtrLauncher", [&launches](ActiveObject&) { ++launches; });
    ASSERT_TRUE(launcher);
    // Without a target there is nothing to swap or restore. Showing and hiding must work with null
    // here, and the click goes to the launcher alone.
    EXPECT_FALSE(launcher->GetTarget());
    EXPECT_FALSE(IsVisible("_root.PtrLauncher")) << "set up hidden";
    launcher->mMinigamePointerEnable(true);
    RunFor(1.0f);
    const MivoVector2 at = launcher->GetClip()->GetTranslationAbsolute();
    Click(at.x + 4.0f, at.y + 4.0f);
    EXPECT_EQ(launches, 1);
    launcher->mMinigamePointerEnable(false);
    EXPECT_EQ(chest->GetButton()->GetOverCursor(), chestCursor);
    EXPECT_EQ(chest->GetHoverText(), chestText);
    EXPECT_EQ(mLocation->GetChestClicks(), 0);
}

TEST_F(MinigamePointerTest, ASecondShowWithdrawsTheEarlierSlide)
{
    const std::shared_ptr<ClipBase> clip = mPointer->GetClip();
    const float start = ClipY(clip);
    TCommandManager& commands = mLocation->GetCommandManager();
    mPointer->mMinigamePointerEnable(true);
    // Stops partway through the 0.25 s slide, so the clip is neither at its start nor 100 pixels
    // low when the second show comes.
    RunFor(0.1f);
    const std::shared_ptr<TCommand> first = mPointer->GetSlideCommand();
    ASSERT_TRUE(first);
    // The location doesn't track the slide, so cancelling it there has no effect. The pointer
    // itself has to withdraw it.
    EXPECT_FALSE(mLocation->CancelTrackedCommand(first)) << "not a tracked command";

    mPointer->mMinigamePointerEnable(true);
    const std::shared_ptr<TCommand> second = mPointer->GetSlideCommand();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // The earlier slide is switched off at once but leaves the manager's list only by the next
    // step. Until then both may be listed, though just one is active.
    EXPECT_FALSE(first->mActive);
    // The offset is added to the remembered start, not to where the clip had got to. Otherwise
    // each repeated show would push the pointer further down.
    EXPECT_EQ(ClipY(clip), start + 100.0f) << "the new slide starts from the pointer's place";
    Step();
    EXPECT_FALSE(IsListed(commands, first));
    EXPECT_TRUE(IsListed(commands, second));
    RunFor(0.3f);
    EXPECT_NEAR(ClipY(clip), start, 0.01f);
    EXPECT_FALSE(mPointer->GetSlideCommand());
}

TEST_F(MinigamePointerTest, AnArrowSlidesInAndLeavesTheExitsCursorWhenHidden)
{
    const std::shared_ptr<ActiveObject> exit = mLocation->GetToHall();
    const std::shared_ptr<ButtonEx> button = exit->GetButton();
    ASSERT_TRUE(button);
    // The exit already has its own finger look before the arrow is shown, and the arrow's cursor
    // goes on top of that.
    EXPECT_TRUE(button->GetShowFingerFlag());
    EXPECT_FALSE(IsVisible("_root.ArrowToHall")) << "set up hidden";
    const std::shared_ptr<ClipBase> clip = mArrow->GetClip();
    ASSERT_EQ(clip, Room().GetClip("_root.ArrowToHall"));
    const float start = ClipY(clip);

    mArrow->Show(true);
    EXPECT_TRUE(IsVisible("_root.ArrowToHall"));
    EXPECT_EQ(ClipY(clip), start + 100.0f);
    EXPECT_EQ(button->GetOverCursor(), 14);
    EXPECT_EQ(std::count(SoundLog().begin(), SoundLog().end(), "play SND_COMMON_LOCATION_PTR"), 1);
    // The exit's enter handler changes the arrow's look, as the chest's does for its pointer.
    exit->GetEnterHandler()();
    EXPECT_TRUE(IsVisible("_root.ArrowToHall.OVER"));
    RunFor(0.26f);
    EXPECT_NEAR(ClipY(clip), start, 0.01f);
    EXPECT_TRUE(std::dynamic_pointer_cast<TWaver>(clip->GetTransModifier()));

    mArrow->Show(false);
    EXPECT_FALSE(IsVisible("_root.ArrowToHall"));
    // Unlike the chest, the exit keeps cursor 14 after the hide. Only the enter and leave handlers
    // are taken away.
    EXPECT_EQ(button->GetOverCursor(), 14);
    EXPECT_FALSE(exit->GetEnterHandler());
    EXPECT_FALSE(exit->GetLeaveHandler());
}

// ---- saved forms

// What a location save holds around the pointers: the location (as the archive's copy, which the load re-points
// to the live one), the room's scene and objects, the command manager, then the pointers.
class MinigamePointerSaveTest : public MinigamePointerTest {
protected:
    void SetUp() override
    {
        MinigamePointerTest::SetUp();
        // The location classes' link to their base, as the location save registers it for them.
        boost::serialization::void_cast_register<TTestLocation, TakeUseGamesBase>();
    }
    std::string Save()
    {
        std::ostringstream out(std::ios::binary);
        SaveWithoutUnregisteredHandlers([&] {
            // The archive carries no header, so nothing in the data identifies it. Save and load
            // must pass the same flag.
            boost::archive::binary_oarchive ar(out, boost::archive::no_header);
            // The location is saved through a pointer to its base, so the archive must know the
            // real type. Loading registers it at the same point, because class ids follow the
            // order of registration.
            ar.register_type<TTestLocation>();
            const std::shared_ptr<TakeUseGamesBase> self = mLocation->GetSelfPtr();
            TakeUseGamesBase* raw = mLocation.get();
            // Saved both as a shared and as a raw pointer, so that the load gets both forms of the
            // archive's copy to look for and replace.
            ar << self << raw;
            ar << mLocation->Room().mScene << mLocation->Room().mObjects;
            mLocation->SaveWidgetState(ar);
            // Written last, after the scene, objects and commands they refer to. The archive
            // tracks objects by address, so these links come back to the objects already read.
            ar << mPointer << mArrow;
        });
        return out.str();
    }
    void Load(const std::string& bytes)
    {
        // Opened before anything is read and still alive when the stored pointers are replaced
        // below.
        sStoredPtrScope scope;
        std::istringstream in(bytes, std::ios::binary);
        boost::archive::binary_iarchive ar(in, boost::archive::no_header);
        ar.register_type<TTestLocation>();
        std::shared_ptr<TakeUseGamesBase> self;
        TakeUseGamesBase* raw = nullptr;
        // Reads must follow the order of the writes in Save exactly, since the binary data has no
        // names to match by.
        ar >> self >> raw;
        TakeUseGamesBase::sSubGame& room = mLocation->Room();
        ar >> room.mScene >> room.mObjects;
        mLocation->LoadWidgetState(ar);
        ar >> mPointer >> mArrow;
        // Loading builds a second location. Links to it, shared here and raw in the next call, are
        // turned to the live one, or the restored pointers would act on the copy.
        ReplaceStoredSharedPtrs(self, mLocation->GetSelfPtr());
        ReplaceStoredRawPtrs(raw, static_cast<TakeUseGamesBase*>(mLocation.get()));
        mLocation->SetCurrentSubGame(&room);
    }
    // A location load starts from a reset location: the objects leave their table slots.
    void Drop()
    {
        // The test's own references go first, because they could keep objects alive and leave
        // their table slots taken after the reset.
        mPointer.reset();
        mArrow.reset();
        mLocation->mReset();
        for (int i = 0; i < BaseObjectTable::kSlotCount; ++i)
            ASSERT_EQ(BaseObjectTable::GetSlot(i), nullptr) << i;
    }
    std::shared_ptr<ActiveObject> FindObject(const std::string& name)
    {
        for (const std::shared_ptr<BaseObject>& object : mLocation->Room().mObjects) {
            // The first object with the name decides. The result is null when none matches, and
            // also when the match is not an ActiveObject.
            if (object && object->GetName() == name)
                return std::dynamic_pointer_cast<ActiveObject>(object);
        }
        return nullptr;
    }
};

TEST_F(MinigamePointerSaveTest, AShownPointerSurvivesASaveAndALoadIntoTheLiveLocation)
{
    // Set before the show, so the pointer holds 1 as the cursor to restore while it is being
    // saved.
    mLocation->GetChest()->GetButton()->SetOverCursor(1);
    mPointer->mMinigamePointerEnable(true);
    mArrow->Show(true);
    RunFor(0.1f); // mid-slide
    // Taken from the pointer and not the clip, which is partway through its slide and stands below
    // its start.
    const float start = mPointer->GetStartPosition().y;
    const std::string before = Stdout();
    const std::string bytes = Save();
    ASSERT_NO_FATAL_FAILURE(Drop());
    Load(bytes);
    ASSERT_TRUE(mPointer && mArrow);

    Scene& room = Room();
    EXPECT_EQ(mPointer->GetOwner(), mLocation->GetSelfPtr()) << "the owner is the live location";
    EXPECT_EQ(mArrow->GetOwner(), mLocation->GetSelfPtr());
    EXPECT_EQ(mPointer->GetScene().get(), &room);
    EXPECT_EQ(mPointer->GetClip(), room.GetClip("_root.PtrChest"));
    EXPECT_EQ(mArrow->GetClip(), room.GetClip("_root.ArrowToHall"));
    // These compare addresses: the restored pointer must share the room's objects, not hold copies
    // of its own.
    EXPECT_EQ(mPointer->GetTarget(), FindObject("Chest"));
    EXPECT_EQ(mPointer->GetPointerObject(), FindObject("PtrChest"));
    EXPECT_EQ(mArrow->GetTarget(), FindObject("ToHall"));
    EXPECT_EQ(mPointer->GetPath(), "_root.PtrChest");
    EXPECT_EQ(mArrow->GetTemplate(), "Arrow");
    EXPECT_EQ(mArrow->GetSound(), "SND_COMMON_LOCATION_PTR");
    EXPECT_EQ(mPointer->GetStartPosition().y, start);

    // The slide goes on in the live command manager and ends in place.
    const std::shared_ptr<TCommand> slide = mPointer->GetSlideCommand();
    ASSERT_TRUE(slide);
    EXPECT_TRUE(IsListed(mLocation->GetCommandManager(), slide));
    // With the 0.1 s before the save this makes 0.4 s, well past the slide's 0.25 s.
    RunFor(0.3f);
    EXPECT_NEAR(ClipY(mPointer->GetClip()), start, 0.01f);

    // The restored handlers act on the live location and the restored scene.
    const std::shared_ptr<ActiveObject> area = mPointer->GetPointerObject();
    area->GetEnterHandler()();
    EXPECT_TRUE(IsVisible("_root.PtrChest.OVER"));
    EXPECT_TRUE(area->ShowDescription());
    // The description call on the pointer's area reaches the chest's click handler in the live
    // location, where the count was still zero.
    EXPECT_EQ(mLocation->GetChestClicks(), 1);

    mPointer->mMinigamePointerEnable(false);
    // The chest's own cursor went through the save inside the pointer, so hiding after a load can
    // still restore it.
    EXPECT_EQ(mPointer->GetTarget()->GetButton()->GetOverCursor(), 1);
    EXPECT_FALSE(IsVisible("_root.PtrChest"));
    EXPECT_EQ(Stdout(), before) << "nothing printed by the save or the load";
}

} // namespace
} // namespace Mivo
