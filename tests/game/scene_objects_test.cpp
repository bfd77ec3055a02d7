// Scene objects in the running game: table slots, ids and names, copies, hit tests through the widget manager
// and through ContainsPoint, hiding, blocking and deactivating, hover texts, presses, item states, the on-used
// animations, and the objects container.
#include "game/core/BaseObjectTable.h"
#include "base/ICursorManager.h"
#include "base/System.h"
#include "bindings/BoundCall.h"
#include "game/core/Hint.h"
#include "game/core/ObjectsContainer.h"
#include "scene/Clip.h"
#include "scene/CommandManager.h"
#include "scene/Scene.h"
#include "scene/TransformTree.h"
#include "support/SceneObjectsFixture.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Mivo {
namespace {

// Builds hotspots and items with the fixture's helpers, drives them by pointer moves and clicks or
// by calling their event methods directly, and then reads the result back. Direct calls stand in
// where the pointer is elsewhere or a disabled button would get no click. Results are read from
// state shared by the objects: the slot table, the widget manager's children, the two hint boxes
// and the sound log. The log keeps growing until ClearSoundLog, so the counts are running totals
// and the order of steps inside a test matters. Slots are held for as long as an object lives, so
// the tests keep their shared pointers and reset them on purpose.
class SceneObjectsTest : public SceneObjectsFixture {
protected:
    // Counts log lines equal to the whole string, so the caller passes the verb as well, as in
    // "play SND_SOT_CLICK".
    size_t Count(const std::string& line) const
    {
        return static_cast<size_t>(std::count(SoundLog().begin(), SoundLog().end(), line));
    }
    // Hover texts go to the message line; descriptions are the scene's messages, in its hint box.
    std::string MessageText() const { return mScreen->GetMessageHint()->GetText(); }
    std::string DescriptionText() const { return mScreen->GetHintHint()->GetText(); }
    // The hint can keep its text after its time has run out, so whether a message is visible is
    // judged by the clock and not by the text.
    bool MessageShowing() const
    {
        const std::shared_ptr<Hint> hint = mScreen->GetMessageHint();
        return hint->IsTimed() && hint->GetElapsed() < hint->GetEnd();
    }
    // A point away from every object.
    void MoveAway() { MoveTo(900.0f, 100.0f); }
    // Searches the manager's direct children by id and touches no scene object, so it can still be
    // asked after the owner of the button has been destroyed.
    bool HasButton(int id)
    {
        for (Widget* widget : App().GetWidgetManager()->GetChildren())
            if (auto* button = dynamic_cast<ButtonWidget*>(widget); button != nullptr && button->mId == id)
                return true;
        return false;
    }
};

// Degrees into (-180, 180].
float Turned(float degrees)
{
    while (degrees > 180.0f)
        degrees -= 360.0f;
    while (degrees <= -180.0f)
        degrees += 360.0f;
    return degrees;
}

TEST_F(SceneObjectsTest, ObjectsTakeSlotsInOrderUntilTheTableIsFull)
{
    // Holds every object so that no slot is freed during the loop; 300 objects against 256 slots
    // leave 44 without one.
    std::vector<std::shared_ptr<BaseObject>> objects;
    for (int i = 0; i < 300; ++i) {
        auto object = std::make_shared<ActiveObject>(nullptr, nullptr, GetScene());
        object->SetOwner(mScreen.get());
        // The objects are constructed directly here, and the checks below read a button id from
        // each, so the button is asked for explicitly.
        object->EnsureButton(false);
        objects.push_back(object);
    }
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(objects[i]->GetIndex(), i);
        ASSERT_EQ(objects[i]->GetButton()->mId, 1000 + i);
        ASSERT_EQ(BaseObject::GetByIndex(i), objects[i].get());
    }
    // Running out of slots is not an error: the object exists with index -1, and the same id
    // formula gives its button 1000 - 1 = 999, which all such objects share.
    for (int i = 256; i < 300; ++i) {
        EXPECT_EQ(objects[i]->GetIndex(), -1);
        EXPECT_EQ(objects[i]->GetButton()->mId, 999);
    }
    // The number in the default name is padded to two digits, so 0 gives 00, while 255 and -1 are
    // written as they are.
    EXPECT_EQ(objects[0]->GetName(), "BaseObject00");
    EXPECT_EQ(objects[1]->GetName(), "BaseObject01");
    EXPECT_EQ(objects[255]->GetName(), "BaseObject255");
    EXPECT_EQ(objects[256]->GetName(), "BaseObject-1");

    // A freed slot is the next one taken; the table is looked up by name after a slot.
    objects[7].reset();
    EXPECT_EQ(BaseObject::GetByIndex(7), nullptr);
    EXPECT_FALSE(BaseObject::IsValidIndex(7));
    // Slots 0 to 6 and 8 to 255 are still held, so 7 is the only one this object can get.
    auto again = ActiveObject::Create("Again", "_root", GetScene());
    EXPECT_EQ(again->GetIndex(), 7);
    // The search begins behind the given slot. A start of -5 covers the whole table and finds 3, a
    // start of 3 skips slot 3 itself and finds nothing, and a start of 0 reaches 7.
    EXPECT_EQ(BaseObject::FindIndexByName(-5, "BaseObject03"), 3);
    EXPECT_EQ(BaseObject::FindIndexByName(3, "BaseObject03"), -1);
    EXPECT_EQ(BaseObject::FindIndexByName(0, "Again"), 7);
    EXPECT_EQ(BaseObject::GetByIndex(256), nullptr);
    EXPECT_EQ(BaseObject::GetByIndex(-1), nullptr);
}

TEST_F(SceneObjectsTest, ACopyLeavesTheOriginalsSlotButtonAndClipContent)
{
    std::shared_ptr<ActiveObject> hotspot = MakeHotspot("Hotspot", 40, 40);
    const std::shared_ptr<ClipBase> clip = GetScene()->GetClip("_root.Hotspot");
    ASSERT_TRUE(clip->GetContent());
    EXPECT_EQ(clip->GetContent(), hotspot->GetRenderContent());
    ButtonEx* button = hotspot->GetButton().get();
    ASSERT_NE(button->mParent, nullptr);
    {
        // A stack copy, so its destructor runs at the closing brace. The copy shares index and
        // button with the original, and the checks after the block show that its end released
        // neither of them, nor the clip's content.
        const ActiveObject copy(*hotspot);
        EXPECT_EQ(copy.GetIndex(), hotspot->GetIndex());
        EXPECT_EQ(copy.GetButton(), hotspot->GetButton());
    }
    EXPECT_EQ(BaseObject::GetByIndex(hotspot->GetIndex()), hotspot.get());
    EXPECT_EQ(clip->GetContent(), hotspot->GetRenderContent());
    EXPECT_NE(button->mParent, nullptr);
    EXPECT_TRUE(ClickWidget(hotspot->GetButtonId()));

    // The owner's own end does all three.
    const int index = hotspot->GetIndex();
    EXPECT_TRUE(HasButton(1000 + index));
    hotspot.reset();
    EXPECT_EQ(BaseObject::GetByIndex(index), nullptr);
    EXPECT_FALSE(clip->GetContent());
    EXPECT_FALSE(HasButton(1000 + index));
}

TEST_F(SceneObjectsTest, ContainsPointCountsTheEdgesInside)
{
    // Odd sizes show the rounding: half of 101 is taken as 50, so the button starts at 150 and x
    // from 150 to 250 is inside, while 149 and 251 are outside. Vertically, 280 is inside and 321
    // is not.
    const std::shared_ptr<ActiveObject> wide = MakeHotspot("Hotspot", 101, 41);
    const float x = 200.0f, y = 300.0f;
    EXPECT_EQ(wide->GetButton()->mX, x - 50.0f);
    struct Case {
        float mX, mY;
        bool mInside;
    };
    for (const Case& c : {Case{x - 50, y, true}, Case{x + 50, y, true}, Case{x + 51, y, false},
                          Case{x - 51, y, false}, Case{x, y - 20, true}, Case{x, y + 21, false}})
        EXPECT_EQ(wide->ContainsPoint(c.mX, c.mY), c.mInside) << c.mX << ", " << c.mY;

    wide->mSetActive(false);
    EXPECT_FALSE(wide->ContainsPoint(x, y)) << "an inactive object contains nothing";
}

TEST_F(SceneObjectsTest, HiddenBlockedAndInactiveObjectsTakeNoClicks)
{
    const std::shared_ptr<ActiveObject> hotspot = MakeHotspot("Hotspot", 60, 60);
    int clicks = 0;
    hotspot->SetClickHandler([&clicks](ActiveObject&) { ++clicks; });
    Click(200.0f, 300.0f);
    EXPECT_EQ(clicks, 1);

    // Hidden twice but shown once further down: hiding is a flag and not a count, or the last
    // click would not arrive.
    hotspot->SetHidden(true);
    hotspot->SetHidden(true);
    EXPECT_FALSE(hotspot->GetButton()->GetHitTestWhenHidden());
    Click(200.0f, 300.0f);
    EXPECT_EQ(clicks, 1) << "a hidden object catches no click";

    // Blocked while still hidden, so that showing it has to take the other reason for being
    // disabled into account.
    hotspot->SetBlocked(true);
    hotspot->SetHidden(false);
    EXPECT_TRUE(hotspot->GetButton()->mDisabled) << "showing a blocked object leaves it disabled";
    hotspot->SetBlocked(false);
    EXPECT_FALSE(hotspot->GetButton()->mDisabled);
    hotspot->mSetActive(false);
    EXPECT_TRUE(hotspot->GetButton()->mDisabled);
    hotspot->mSetActive(true);
    Click(200.0f, 300.0f);
    EXPECT_EQ(clicks, 2);
}

TEST_F(SceneObjectsTest, HoverTextComesAndGoesAndDeactivatingEndsTheHoverFirst)
{
    const std::shared_ptr<ActiveObject> hotspot = MakeHotspot("Hotspot", 60, 60);
    hotspot->SetHoverText("TEST_HOVER");
    std::vector<std::string> log;
    hotspot->SetEnterHandler([&log] { log.push_back("enter"); });
    hotspot->SetLeaveHandler([&log] { log.push_back("leave"); });
    MoveTo(200.0f, 300.0f);
    EXPECT_TRUE(hotspot->IsHovered());
    EXPECT_EQ(MessageText(), "TEST_HOVER");
    EXPECT_TRUE(MessageShowing());

    // The pointer stays over the hotspot, so the leave can come only from the deactivation itself.
    hotspot->mSetActive(false);
    EXPECT_FALSE(hotspot->IsHovered());
    EXPECT_FALSE(MessageShowing()) << "the hover text ends before the object goes inactive";
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave"}));

    // Leaving ends our text; another object's text that replaced ours meanwhile stays.
    hotspot->mSetActive(true);
    // The pointer is taken off and brought back to get a fresh enter after the reactivation.
    MoveAway();
    MoveTo(200.0f, 300.0f);
    EXPECT_TRUE(MessageShowing());
    MoveAway();
    EXPECT_FALSE(MessageShowing());
    MoveTo(200.0f, 300.0f);
    const std::shared_ptr<ActiveObject> other = MakeHotspot("Lock", 60, 60);
    other->SetHoverText("TEST_OTHER");
    // Called directly because the pointer must stay on the first hotspot; its text is replaced
    // while it is still hovered, and the move away then ends only the first one's hover.
    other->OnMouseEnter();
    MoveAway();
    EXPECT_EQ(MessageText(), "TEST_OTHER");
    EXPECT_TRUE(MessageShowing());
    EXPECT_FALSE(hotspot->IsHovered());
}

TEST_F(SceneObjectsTest, PressesShowTheDescriptionPlayTheClickAndRunTheHandlers)
{
    const std::shared_ptr<ActiveObject> hotspot = MakeHotspot("Hotspot", 60, 60);
    hotspot->SetDescription("TEST_DESCRIPTION");
    hotspot->SetClickSound("SND_SOT_CLICK");
    std::vector<std::string> log;
    hotspot->SetClickHandler([&log](ActiveObject& o) { log.push_back("click " + o.GetName()); });
    hotspot->SetRightClickHandler([&log](ActiveObject& o) { log.push_back("right " + o.GetName()); });

    Click(200.0f, 300.0f, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"right Hotspot"}));
    EXPECT_TRUE(SoundLog().empty()) << "a right click plays nothing";
    EXPECT_NE(DescriptionText(), "TEST_DESCRIPTION");

    Click(200.0f, 300.0f);
    EXPECT_EQ(log.back(), "click Hotspot");
    EXPECT_EQ(DescriptionText(), "TEST_DESCRIPTION");
    EXPECT_EQ(Count("play SND_SOT_CLICK"), 1u);

    // Blocked: the description and the handler, but no sound.
    log.clear();
    ClearSoundLog();
    hotspot->SetBlocked(true);
    // Both methods are called directly, as a click through the widget manager would stop at the
    // disabled button. Together the two calls add the two log entries expected below.
    EXPECT_TRUE(hotspot->ShowDescription());
    hotspot->OnMouseDown();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(SoundLog().empty());

    // Inactive: nothing, and no use.
    hotspot->mSetActive(false);
    EXPECT_FALSE(hotspot->ShowDescription());
    EXPECT_FALSE(hotspot->Click());
    // A null item is enough: the handler returns UseDone without looking at it, so the two results
    // differ only by the active flag.
    std::shared_ptr<Item> none;
    hotspot->SetUseHandler([](ActiveObject&, std::shared_ptr<Item>&) { return UseDone; });
    EXPECT_EQ(hotspot->UseItem(none), UseNotHandled);
    hotspot->mSetActive(true);
    EXPECT_EQ(hotspot->UseItem(none), UseDone);
}

TEST_F(SceneObjectsTest, AnItemLeavingTheCursorPlaysItsDropOnceAndIsDrawnByTheInventory)
{
    const std::shared_ptr<Item> key = MakeItem("Key");
    const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager();
    EXPECT_EQ(key->GetState(), Item::StateInScene);
    EXPECT_FALSE(key->IsDrawnByContainer());
    EXPECT_EQ(key->GetImage(), key->GetSceneImage());

    key->ChangeState(Item::StateCarried);
    EXPECT_EQ(Count("play SND_SOT_PICK"), 1u);
    EXPECT_FALSE(cursors->GetCursorVisible());
    EXPECT_FALSE(key->IsDrawnByContainer());
    EXPECT_EQ(key->GetImage(), key->GetIconImage());

    // No hover text while carried.
    key->SetHoverText("TEST_KEY");
    // Enter and leave are paired so that the hover is over before the state changes; the same
    // enter shows the text once the item is in the inventory.
    key->OnMouseEnter();
    EXPECT_NE(MessageText(), "TEST_KEY");
    key->OnMouseLeave();

    key->ChangeState(Item::StateInInventory);
    EXPECT_EQ(Count("play SND_SOT_DROP"), 1u);
    EXPECT_TRUE(cursors->GetCursorVisible());
    EXPECT_TRUE(key->IsDrawnByContainer());
    EXPECT_TRUE(key->GetButton()->IsZoomTransformed());
    // Setting the state it already has must not count as leaving the cursor again, so the total
    // stays at one.
    key->ChangeState(Item::StateInInventory);
    EXPECT_EQ(Count("play SND_SOT_DROP"), 1u);

    key->OnMouseEnter();
    EXPECT_EQ(MessageText(), "TEST_KEY");

    // Back into the scene's space.
    key->ChangeState(Item::StateInSlot);
    EXPECT_FALSE(key->GetButton()->IsZoomTransformed());
}

TEST_F(SceneObjectsTest, TheHammerAnimationTurnsTheItemAndLeavesNoNodesAndNoRotation)
{
    const std::shared_ptr<Item> key = MakeItem("Key");
    key->SetOnUsed(nsFunctionInfo::Bind(&ItemsUseAnimations::mHammerAnim, std::placeholders::_1,
                                        std::placeholders::_2));
    key->CallOnUsed();
    const std::shared_ptr<TTransformTree> transform = key->GetTransform();
    ASSERT_EQ(transform->GetChildCount(), 1);
    // Keeping this pointer lets the rotation be read after the node has been taken out of the
    // tree. The offsets of 40 and -40 cancel when nothing is turned, so the pair moves the pivot
    // sideways without shifting the item.
    const std::shared_ptr<TTransformTree> outer = transform->GetChild(0);
    EXPECT_EQ(outer->GetTranslation().x, 40.0f);
    ASSERT_EQ(outer->GetChildCount(), 1);
    EXPECT_EQ(outer->GetChild(0)->GetTranslation().x, -40.0f);

    RunFor(0.2f);
    EXPECT_NEAR(Turned(outer->GetRotation()), -24.0f, 1.5f) << "the first step turns backwards";
    // Brings the total to 0.98 s, just short of the end; the next 0.04 s crosses it.
    RunFor(0.78f);
    EXPECT_EQ(transform->GetChildCount(), 1);
    RunFor(0.04f);
    EXPECT_EQ(transform->GetChildCount(), 0) << "the nodes go at 1.0 s";
    EXPECT_NEAR(Turned(outer->GetRotation()), 0.0f, 0.01f);

    // Set only after the hammer's nodes are gone, so the single child counted below belongs to the
    // machete's animation. The times 0.78 s and 0.82 s bracket its end.
    key->SetOnUsed(nsFunctionInfo::Bind(&ItemsUseAnimations::mMacheteAnim, std::placeholders::_1,
                                        std::placeholders::_2));
    key->CallOnUsed();
    RunFor(0.78f);
    EXPECT_EQ(transform->GetChildCount(), 1);
    RunFor(0.04f);
    EXPECT_EQ(transform->GetChildCount(), 0) << "the machete's go at 0.8 s";
}

TEST_F(SceneObjectsTest, TheContainerBlocksItsObjectsAndTakesOnlyActiveEntries)
{
    ObjectsContainer container;
    const std::shared_ptr<ActiveObject> a = MakeHotspot("Hotspot", 20, 20);
    const std::shared_ptr<ActiveObject> b = MakeHotspot("Lock", 20, 20);
    const std::shared_ptr<Item> c = MakeItem("Key");
    EXPECT_FALSE(container.AddObject(nullptr));
    for (const std::shared_ptr<BaseObject>& object : std::vector<std::shared_ptr<BaseObject>>{a, b, c})
        ASSERT_TRUE(container.AddObject(object));

    // Both states are set before the container is blocked, so unblocking has to enable only the
    // first object and leave the other two disabled for their own reasons.
    b->SetHidden(true);
    c->mSetActive(false);
    container.SetBlocked(true);
    for (const std::shared_ptr<BaseObject>& object : std::vector<std::shared_ptr<BaseObject>>{a, b, c})
        EXPECT_TRUE(object->GetButton()->mDisabled) << object->GetName();
    container.SetBlocked(false);
    EXPECT_FALSE(a->GetButton()->mDisabled);
    EXPECT_TRUE(b->GetButton()->mDisabled) << "hidden";
    EXPECT_TRUE(c->GetButton()->mDisabled) << "inactive";

    // A refused take returns null and leaves the entry in the list, as the size shows.
    EXPECT_FALSE(container.TakeObject(c->GetIndex()));
    EXPECT_EQ(container.GetObjectList().size(), 3u);
    // Duplicates are accepted, making the list a, b, c, a. Taking by index removes just the first
    // match, which leaves b, c, a.
    container.AddObject(a);
    EXPECT_EQ(container.TakeObject(a->GetIndex()), a);
    ObjectsContainer::ObjectList left;
    container.GetObjects(left);
    EXPECT_EQ(left, (ObjectsContainer::ObjectList{b, c, a})) << "later entries move up";
}

} // namespace
} // namespace Mivo
