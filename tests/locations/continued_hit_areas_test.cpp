// A location continued from its save takes clicks where the one left did: each object keeps its picture's hit shape,
// its place, its picture, whether it is shown, hit while hidden or disabled, and its place in the stacking, so the
// same point of the screen goes to the same object before the leave and after the continue.
#include "WalkthroughRunner.h"
#include "minigames/TrapPlayer.h"

#include "game/core/Inventory.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationE.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using ContinuedBase = ChapterLocationPlayer<TrapPlayer<GameFixture>>;

enum class eArrival {
    // A first start: the menu asks for a name (the camp).
    NameFrame,
    // The main menu's Play on a profile standing in the location.
    Play,
    // From the factory over the menu, as at the hand-over from the location before.
    Factory,
};

struct sLeavePoint {
    const char* mScript;
    eArrival mArrival;
    // Where the player leaves: a mark of the script, the script's own quit-and-continue when empty, or the moment
    // the location has been built when null.
    const char* mMark;
    const char* mName;
};

void PrintTo(const sLeavePoint& point, std::ostream* out)
{
    *out << point.mName;
}

// What decides an object's part in the hit test, and what the player sees of it.
struct sObjectLook {
    bool mButton = false;
    bool mShaped = false;
    std::string mMask;
    bool mVisible = false;
    bool mShown = false;
    bool mActive = false;
    bool mUnblocked = false;
    bool mHitWhenHidden = false;
    bool mDisabled = false;
    std::string mPicture;
    int mOverCursor = -1;
    // An item's state and the picture it draws.
    int mState = -1;
    std::string mDrawn;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    const WidgetContainer* mParent = nullptr;
    // Its button's place among its parent's children, from the bottom.
    int mStacked = -1;
};

struct sSceneLook {
    // By sub-scene and name ("2 Coin"); an item in the inventory by "inventory NAME".
    std::map<std::string, sObjectLook> mObjects;
    // Each object button by the object's key.
    std::map<const Widget*, std::string> mButtons;
};

class ContinuedHitAreasTest : public WalkthroughRunner<ContinuedBase>,
                              public ::testing::WithParamInterface<sLeavePoint> {
protected:
    bool StrictLookups() const override { return true; }
    void BeforeBoot() override
    {
        if (GetParam().mArrival != eArrival::NameFrame)
            WriteLastPlayer(1);
    }
    void SetUp() override
    {
        TLocationE::ResetProcessState();
        TLocationA::ResetAmbientFirstCalls();
        ContinuedBase::SetUp();
        if (HasFatalFailure())
            return;
        if (GetParam().mArrival == eArrival::NameFrame) {
            ASSERT_NE(WaitForBuiltMenu(), nullptr);
            return;
        }
        ASSERT_NE(SettledMenu(), nullptr);
        ASSERT_NE(UseProfile(1), nullptr);
    }

    // The location of the script brought to the leave point and on top.
    std::shared_ptr<TakeUseGamesBase> Arrive(const sLeavePoint& point)
    {
        const std::string className = std::string("TLocation") + point.mScript;
        if (point.mArrival == eArrival::Factory)
            EXPECT_NE(Start<TakeUseGamesBase>(className), nullptr);
        else if (point.mArrival == eArrival::Play)
            GetCurrentProfile()->SetCurrentLocation(className);
        if (HasFailure())
            return nullptr;
        if (point.mMark == nullptr)
            EXPECT_TRUE(point.mArrival == eArrival::Factory) << "only a started location is left as built";
        else if (*point.mMark == '\0')
            EXPECT_TRUE(PlayWalkthroughBefore(point.mScript, "quit-and-continue"));
        else
            EXPECT_TRUE(PlayWalkthroughTo(point.mScript, point.mMark));
        if (HasFailure())
            return nullptr;
        AnswerTrophies(*std::dynamic_pointer_cast<GamesBase>(App().GetTopScreen()), 3.0f);
        const auto location = std::dynamic_pointer_cast<TakeUseGamesBase>(App().GetTopScreen());
        EXPECT_NE(location, nullptr) << "the location is on top";
        if (location) {
            EXPECT_EQ(location->GetClassName(), className);
        }
        return location;
    }

    static void Look(const std::string& key, const std::shared_ptr<BaseObject>& object, sSceneLook& scene)
    {
        if (!object)
            return;
        std::string unique = key;
        for (int n = 2; scene.mObjects.count(unique) != 0; ++n)
            unique = key + " #" + std::to_string(n);
        sObjectLook& look = scene.mObjects[unique];
        look.mVisible = object->IsVisible();
        look.mShown = object->IsShown();
        look.mActive = object->IsActive();
        look.mUnblocked = object->IsUnblocked();
        if (const auto item = std::dynamic_pointer_cast<Item>(object)) {
            look.mState = item->GetState();
            look.mDrawn = item->GetImage() ? item->GetImage()->GetResourceId() : std::string();
        }
        const std::shared_ptr<ButtonEx> button = object->GetButton();
        look.mButton = static_cast<bool>(button);
        if (!button)
            return;
        scene.mButtons[button.get()] = unique;
        look.mShaped = button->mUseHitMask && !button->mHitMaskImageId.empty();
        look.mMask = look.mShaped ? button->mHitMaskImageId : std::string();
        look.mHitWhenHidden = button->GetHitTestWhenHidden();
        look.mDisabled = button->mDisabled;
        look.mPicture = button->mButtonImageId;
        look.mOverCursor = button->GetOverCursor();
        const TPoint<int> corner = button->GetAbsPos();
        look.mX = corner.mX;
        look.mY = corner.mY;
        look.mWidth = button->mWidth;
        look.mHeight = button->mHeight;
        look.mParent = button->mParent;
        if (button->mParent != nullptr) {
            int at = 0;
            for (const Widget* child : button->mParent->GetChildren()) {
                if (child == button.get())
                    look.mStacked = at;
                ++at;
            }
        }
    }

    static sSceneLook LookAt(const TakeUseGamesBase& location)
    {
        sSceneLook scene;
        const std::vector<TakeUseGamesBase::sSubGame*>& subGames = location.GetSubGames();
        for (size_t i = 0; i < subGames.size(); ++i) {
            if (subGames[i] == nullptr)
                continue;
            std::set<const BaseObject*> seen;
            std::vector<std::shared_ptr<BaseObject>> objects = subGames[i]->mObjects;
            if (subGames[i]->mContainer)
                for (const std::shared_ptr<BaseObject>& object : subGames[i]->mContainer->GetObjectList())
                    objects.push_back(object);
            for (const std::shared_ptr<BaseObject>& object : objects)
                if (object && seen.insert(object.get()).second)
                    Look(std::to_string(i) + " " + object->GetName(), object, scene);
        }
        if (const std::shared_ptr<Inventory> inventory = location.GetInventory())
            for (const Inventory::sGroup& group : inventory->GetGroups())
                for (const std::shared_ptr<Item>& item : group.mItems)
                    Look("inventory " + (item ? item->GetName() : std::string()), item, scene);
        return scene;
    }

    // The differences of one object, "field: before -> after".
    static std::vector<std::string> Differences(const sObjectLook& a, const sObjectLook& b)
    {
        std::vector<std::string> out;
        const auto flag = [&](const char* name, bool x, bool y) {
            if (x != y)
                out.push_back(std::string(name) + ": " + (x ? "yes" : "no") + " -> " + (y ? "yes" : "no"));
        };
        const auto text = [&](const char* name, const std::string& x, const std::string& y) {
            if (x != y)
                out.push_back(std::string(name) + ": \"" + x + "\" -> \"" + y + "\"");
        };
        flag("button", a.mButton, b.mButton);
        flag("shaped", a.mShaped, b.mShaped);
        text("hit picture", a.mMask, b.mMask);
        flag("visible", a.mVisible, b.mVisible);
        flag("shown", a.mShown, b.mShown);
        flag("active", a.mActive, b.mActive);
        flag("unblocked", a.mUnblocked, b.mUnblocked);
        flag("hit when hidden", a.mHitWhenHidden, b.mHitWhenHidden);
        flag("disabled", a.mDisabled, b.mDisabled);
        text("picture", a.mPicture, b.mPicture);
        if (a.mOverCursor != b.mOverCursor)
            out.push_back("cursor: " + std::to_string(a.mOverCursor) + " -> " + std::to_string(b.mOverCursor));
        if (a.mState != b.mState)
            out.push_back("state: " + std::to_string(a.mState) + " -> " + std::to_string(b.mState));
        text("drawn picture", a.mDrawn, b.mDrawn);
        if (a.mX != b.mX || a.mY != b.mY || a.mWidth != b.mWidth || a.mHeight != b.mHeight) {
            std::ostringstream place;
            place << "place: " << a.mX << "," << a.mY << " " << a.mWidth << "x" << a.mHeight << " -> " << b.mX << ","
                  << b.mY << " " << b.mWidth << "x" << b.mHeight;
            out.push_back(place.str());
        }
        flag("in a widget container", a.mParent != nullptr, b.mParent != nullptr);
        return out;
    }

    static bool Overlap(const sObjectLook& a, const sObjectLook& b)
    {
        return a.mX < b.mX + b.mWidth && b.mX < a.mX + a.mWidth && a.mY < b.mY + b.mHeight &&
               b.mY < a.mY + a.mHeight;
    }

    // Whose object button the hit test finds at each point of a grid over the screen; "" for none, "-" for a widget
    // that is no object's.
    std::vector<std::string> HitsOverTheScreen(const sSceneLook& scene)
    {
        std::vector<std::string> hits;
        const std::shared_ptr<WidgetManager> manager = App().GetWidgetManager();
        if (!manager)
            return hits;
        for (int y = 0; y < kScreenHeight; y += kGrid)
            for (int x = 0; x < kScreenWidth; x += kGrid) {
                const Widget* hit = manager->GetWidgetAt(x, y, nullptr, nullptr);
                const auto found = scene.mButtons.find(hit);
                hits.push_back(hit == nullptr ? std::string() : found != scene.mButtons.end() ? found->second : "-");
            }
        return hits;
    }

    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;
    static constexpr int kGrid = 4;
};

TEST_P(ContinuedHitAreasTest, EveryObjectTakesTheClicksItTookBeforeTheLeave)
{
    std::shared_ptr<TakeUseGamesBase> location = Arrive(GetParam());
    ASSERT_NE(location, nullptr);
    // What moves by itself (a bobbing pointer) is in another phase of its way after the continue: its place and
    // the points it takes are not compared.
    std::set<std::string> moving;
    sSceneLook before = LookAt(*location);
    for (int i = 0; i < 4; ++i) {
        RunFor(0.15f);
        sSceneLook later = LookAt(*location);
        for (const auto& [key, look] : later.mObjects)
            if (const auto found = before.mObjects.find(key);
                found != before.mObjects.end() && (found->second.mX != look.mX || found->second.mY != look.mY))
                moving.insert(key);
        before = std::move(later);
    }
    const std::vector<std::string> hitsBefore = HitsOverTheScreen(before);
    ASSERT_FALSE(before.mObjects.empty());

    location = QuitAndContinue(location);
    ASSERT_NE(location, nullptr);
    AnswerTrophies(*location, 3.0f);
    const sSceneLook after = LookAt(*location);
    const std::vector<std::string> hitsAfter = HitsOverTheScreen(after);

    for (const auto& [key, look] : before.mObjects) {
        const auto found = after.mObjects.find(key);
        if (found == after.mObjects.end()) {
            ADD_FAILURE() << key << " is gone";
            continue;
        }
        sObjectLook continued = found->second;
        if (moving.count(key) != 0) {
            continued.mX = look.mX;
            continued.mY = look.mY;
        }
        // A found item, out of the hit test for good, flew to its list entry as its icon; the save keeps no such
        // picture (its bytes stay as they were), so after a continue it shows its state's picture there.
        if (look.mState == 0 && !look.mShown && look.mDisabled && !look.mHitWhenHidden) {
            continued.mPicture = look.mPicture;
            continued.mDrawn = look.mDrawn;
            continued.mX = look.mX;
            continued.mY = look.mY;
            continued.mWidth = look.mWidth;
            continued.mHeight = look.mHeight;
        }
        for (const std::string& difference : Differences(look, continued))
            ADD_FAILURE() << key << " " << difference;
    }
    for (const auto& entry : after.mObjects)
        EXPECT_NE(before.mObjects.count(entry.first), 0u) << entry.first << " came with the continue";

    // Of two overlapping buttons in one container that take clicks, the one that lay over the other still does.
    // (The objects of the sub-scenes not shown, and the found ones, take none.)
    const auto takesClicks = [](const sObjectLook& look) {
        return look.mButton && !look.mDisabled && (look.mVisible || look.mHitWhenHidden);
    };
    for (const auto& [key, look] : before.mObjects)
        for (const auto& [other, otherLook] : before.mObjects) {
            if (key >= other || look.mParent == nullptr || look.mParent != otherLook.mParent ||
                !Overlap(look, otherLook) || !takesClicks(look) || !takesClicks(otherLook))
                continue;
            const auto a = after.mObjects.find(key);
            const auto b = after.mObjects.find(other);
            if (a == after.mObjects.end() || b == after.mObjects.end() || a->second.mParent == nullptr ||
                a->second.mParent != b->second.mParent)
                continue;
            EXPECT_EQ(look.mStacked < otherLook.mStacked, a->second.mStacked < b->second.mStacked)
                << key << " and " << other << " changed places in the stacking";
        }

    // The same points go to the same objects. A point where either side finds a widget of no object (a message, the
    // HUD) is left out: the objects are what is compared.
    ASSERT_EQ(hitsBefore.size(), hitsAfter.size());
    std::map<std::pair<std::string, std::string>, int> moved;
    std::map<std::pair<std::string, std::string>, std::pair<int, int>> firstAt;
    for (size_t i = 0; i < hitsBefore.size(); ++i) {
        if (hitsBefore[i] == hitsAfter[i] || hitsBefore[i] == "-" || hitsAfter[i] == "-" ||
            moving.count(hitsBefore[i]) != 0 || moving.count(hitsAfter[i]) != 0)
            continue;
        const std::pair<std::string, std::string> pair(hitsBefore[i], hitsAfter[i]);
        if (moved[pair]++ == 0)
            firstAt[pair] = {static_cast<int>(i % (kScreenWidth / kGrid)) * kGrid,
                             static_cast<int>(i / (kScreenWidth / kGrid)) * kGrid};
    }
    for (const auto& [pair, count] : moved)
        ADD_FAILURE() << count << " points of the grid went to \"" << pair.first << "\" and now go to \""
                      << pair.second << "\", the first at (" << firstAt[pair].first << ", " << firstAt[pair].second
                      << ")";
}

// Each script's own quit and continue, the moments just after a build where outlines and gates have open parts, and
// G2's search left half done.
const sLeavePoint kLeavePoints[] = {
    {"A", eArrival::NameFrame, "", "A"},
    {"B", eArrival::Factory, "", "B"},
    {"D", eArrival::Play, "", "D"},
    {"E", eArrival::Play, "", "E"},
    {"F", eArrival::Factory, "", "F"},
    {"G", eArrival::Factory, "", "G"},
    {"G", eArrival::Factory, "@half-searched", "G_HalfSearched"},
    {"H", eArrival::Factory, "", "H"},
    {"I", eArrival::Factory, "", "I"},
    {"J", eArrival::Factory, "", "J"},
    {"K", eArrival::Factory, "", "K"},
    {"L", eArrival::Factory, "", "L"},
    {"F", eArrival::Factory, nullptr, "F_Built"},
    {"H", eArrival::Factory, nullptr, "H_Built"},
    {"L", eArrival::Factory, nullptr, "L_Built"},
};

INSTANTIATE_TEST_SUITE_P(Locations, ContinuedHitAreasTest, ::testing::ValuesIn(kLeavePoints),
                         [](const ::testing::TestParamInfo<sLeavePoint>& info) { return info.param.mName; });

} // namespace
} // namespace Mivo
