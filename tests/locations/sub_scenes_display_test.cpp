// Every sub-scene of every location and the memory board in the game's OpenGL frame under X, the searches' too:
// each made by the location factory and switched to as the game switches, its first frame after the set-up read.
// Each frame shows a picture over the game area (no cover left over it, no black screen) and no two sub-scenes
// show the same picture.
#include "ChapterLocationFixture.h"

#include "game/core/BaseObject.h"
#include "game/core/HOSubgame.h"
#include "game/core/Hint.h"
#include "game/core/Item.h"
#include "game/core/LocationSave.h"
#include "game/frontend/LocationFactory.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationB.h"
#include "game/locations/LocationD.h"
#include "game/locations/LocationE.h"
#include "game/locations/LocationF.h"
#include "game/locations/LocationG.h"
#include "game/locations/LocationH.h"
#include "game/locations/LocationI.h"
#include "game/locations/LocationJ.h"
#include "game/locations/LocationK.h"
#include "game/locations/LocationL.h"
#include "game/minigames/MemoBoard.h"
#include "game/profile/PlayerProfile.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/WidgetFader.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <typeinfo>

namespace Mivo {
namespace {

using sSubGame = TakeUseGamesBase::sSubGame;
using Switch = std::function<void(TLocationBase&, sSubGame*)>;

// The location's own sub-scene switch, the one its arrows and doors call.
template <class T, void (T::*Go)(sSubGame*)>
Switch Through()
{
    return [](TLocationBase& location, sSubGame* target) { (static_cast<T&>(location).*Go)(target); };
}

const Switch kPlainSwitch = [](TLocationBase& location, sSubGame* target) { location.SwitchSubGame(target); };

struct sLocationRow {
    const char* mClassName;
    Switch mSwitch;
    // Profile flags set before the location comes: its intro cutscene seen, so the location itself shows.
    std::vector<const char*> mFlags;
};

const std::vector<sLocationRow>& Rows()
{
    static const std::vector<sLocationRow> rows = {
        {TLocationA::kClassName, kPlainSwitch, {TLocationA::kCutsceneDone}},
        {TLocationB::kClassName, kPlainSwitch, {}},
        {TMemoBoard::kClassName, nullptr, {}},
        {TLocationD::kClassName, Through<TLocationD, &TLocationD::SwitchToSubScene>(), {}},
        {TLocationE::kClassName, Through<TLocationE, &TLocationE::SwitchToSubScene>(), {}},
        {TLocationF::kClassName, kPlainSwitch, {}},
        {TLocationG::kClassName,
         [](TLocationBase& location, sSubGame* target) { static_cast<TLocationG&>(location).GoToSubGame(*target); },
         {}},
        {TLocationH::kClassName, Through<TLocationH, &TLocationH::GoToSubScene>(), {}},
        {TLocationI::kClassName, kPlainSwitch, {}},
        {TLocationJ::kClassName, kPlainSwitch, {}},
        {TLocationK::kClassName, Through<TLocationK, &TLocationK::ChangeSubGame>(), {}},
        {TLocationL::kClassName, kPlainSwitch, {TLocationL::kIntroFlag}},
    };
    return rows;
}

// The game area read: the whole width, above the HUD's compass, its hint label and its inventory strip, which
// every frame shows alike.
constexpr int kAreaBottom = 480;
// The grid the frames are compared on.
constexpr int kGridStep = 16;
// Two frames agreeing on this share of the grid show one picture.
constexpr float kSameShare = 0.9f;

struct sFrame {
    std::string mName;
    // The grid's pixels, 0xRRGGBB.
    std::vector<uint32_t> mGrid;
    // Distinct colours over the game area.
    size_t mColours = 0;
    // The most frequent colour and its share of the game area.
    uint32_t mMain = 0;
    float mMainShare = 0.0f;
    // The screen's cover was shown when the frame was drawn.
    bool mCovered = false;
};

bool Near(uint32_t a, uint32_t b, int tolerance = 6)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)) > tolerance)
            return false;
    return true;
}

float SameShare(const sFrame& a, const sFrame& b)
{
    if (a.mGrid.size() != b.mGrid.size() || a.mGrid.empty())
        return 0.0f;
    size_t same = 0;
    for (size_t i = 0; i < a.mGrid.size(); ++i)
        same += Near(a.mGrid[i], b.mGrid[i]) ? 1 : 0;
    return static_cast<float>(same) / static_cast<float>(a.mGrid.size());
}

class SubScenesDisplayTest : public ChapterLocationFixture {
protected:
    bool UseOpenGl() const override { return true; }

    // Runs until the screen is on top with its saved state served and, for a location, its first sub-scene
    // built; then until its cover has lifted, for a few seconds at most (a cover left is the frame's fault).
    bool WaitSetUp(TakeUseGamesBase& screen, bool hasSubScenes)
    {
        bool up = false;
        for (int i = 0; i < 2000 && !up; ++i) {
            Step();
            if (!App().IsLoadingSettled())
                WaitForLoading();
            up = App().GetTopScreen().get() == &screen && !screen.IsLoadRequested() &&
                 (!hasSubScenes ||
                  (screen.GetCurrentSubGame() != nullptr && !screen.GetCurrentSubGame()->mObjects.empty()));
        }
        for (int i = 0; up && i < 500 && screen.GetCover() && screen.GetCover()->mVisible; ++i)
            Step();
        return up;
    }

    // The next frame drawn and read over the game area; empty grid without a frame.
    sFrame ReadFrame(const TGameBaseWidget& screen, const std::string& name)
    {
        Step();
        sFrame frame;
        frame.mName = name;
        frame.mCovered = screen.GetCover() && screen.GetCover()->mVisible;
        int width = 0;
        int height = 0;
        const std::vector<uint32_t> pixels = FramePixels(width, height);
        if (pixels.empty())
            return frame;
        std::map<uint32_t, size_t> counts;
        const int bottom = std::min(kAreaBottom, height);
        for (int y = 0; y < bottom; ++y)
            for (int x = 0; x < width; ++x)
                ++counts[pixels[static_cast<size_t>(y * width + x)]];
        frame.mColours = counts.size();
        for (const auto& [colour, count] : counts)
            if (static_cast<float>(count) > frame.mMainShare) {
                frame.mMain = colour;
                frame.mMainShare = static_cast<float>(count);
            }
        frame.mMainShare /= static_cast<float>(bottom * width);
        for (int y = kGridStep / 2; y < bottom; y += kGridStep)
            for (int x = kGridStep / 2; x < width; x += kGridStep)
                frame.mGrid.push_back(pixels[static_cast<size_t>(y * width + x)]);
        return frame;
    }

    // A first arrival may show a cutscene over the location: the sub-scene's first frame comes once it left.
    bool BackOnTop(TakeUseGamesBase& location)
    {
        for (int i = 0; i < 6000 && App().GetTopScreen().get() != &location; ++i) {
            Step();
            if (!App().IsLoadingSettled())
                WaitForLoading();
        }
        return App().GetTopScreen().get() == &location;
    }

    void RemoveLocationSave()
    {
        const std::wstring path = GetLocationSavePath(*GetCurrentProfile());
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove(std::filesystem::path(path), ignored);
    }

    // Every sub-scene of the location, its own in their order and then its searches, switched to and read.
    void ReadSubScenes(TLocationBase& location, const Switch& go, std::vector<sFrame>& frames,
                       std::vector<std::string>& faults)
    {
        const std::string className = location.GetClassName();
        const std::vector<sSubGame*> own = location.GetOwnSubGames();
        const std::vector<std::string>& files = location.GetDesc().mSceneFiles;
        for (size_t i = 0; i < own.size(); ++i) {
            const std::string name = className + " " + (i < files.size() ? files[i] : std::to_string(i));
            if (location.GetCurrentSubGame() != own[i]) {
                go(location, own[i]);
                if (location.GetCurrentSubGame() != own[i]) {
                    faults.push_back(name + ": the switch did not make it current");
                    continue;
                }
            }
            sFrame frame = ReadFrame(location, name);
            if (App().GetTopScreen().get() != &location) {
                if (!BackOnTop(location)) {
                    faults.push_back(name + ": what its arrival showed over the location never left");
                    continue;
                }
                frame = ReadFrame(location, name);
            }
            frames.push_back(frame);
            if (mOnSubScene)
                mOnSubScene(location, name, faults);
        }
        for (HOSubgame* search : location.GetSearches()) {
            const std::string name = className + " search " + search->GetName();
            sSubGame* back = location.GetCurrentSubGame();
            location.EnterSearch(*search);
            for (int i = 0; i < 300 && location.GetCurrentSubGame() != &search->GetSubGame(); ++i)
                Step();
            if (location.GetCurrentSubGame() != &search->GetSubGame()) {
                faults.push_back(name + ": entering it did not make it current");
                continue;
            }
            frames.push_back(ReadFrame(location, name));
            if (mOnSubScene)
                mOnSubScene(location, name, faults);
            if (back != nullptr)
                location.LeaveSearch(*search, *back);
        }
        // Every sub-scene the location registered is one of those.
        const std::vector<HOSubgame*>& searches = location.GetSearches();
        for (size_t i = 0; i < location.GetSubGames().size(); ++i) {
            sSubGame* registered = location.GetSubGames()[i];
            const auto isIt = [registered](HOSubgame* search) { return &search->GetSubGame() == registered; };
            const bool listed = std::find(own.begin(), own.end(), registered) != own.end() ||
                                std::any_of(searches.begin(), searches.end(), isIt);
            if (!listed)
                faults.push_back(className + " registered sub-scene " + std::to_string(i) + ": not reached");
        }
    }

    // The row's screen made by the factory, shown over the menu, set up and read, then taken off again; the
    // screen, which should be gone by then.
    std::weak_ptr<GamesBase> Visit(const sLocationRow& row, std::vector<sFrame>& frames,
                                   std::vector<std::string>& faults)
    {
        for (const char* flag : row.mFlags)
            GetCurrentProfile()->SetBool(flag, true);
        // A location reads the save only of its own class.
        RemoveLocationSave();
        const std::shared_ptr<GamesBase> made = LocationFactory::Create(row.mClassName, &App());
        const auto screen = std::dynamic_pointer_cast<TakeUseGamesBase>(made);
        if (!screen) {
            faults.push_back(std::string(row.mClassName) + ": the factory makes no such screen");
            return made;
        }
        const auto location = std::dynamic_pointer_cast<TLocationBase>(made);
        Show(made);
        const size_t before = frames.size();
        if (!WaitSetUp(*screen, location != nullptr))
            faults.push_back(std::string(row.mClassName) + ": not set up");
        else if (location)
            ReadSubScenes(*location, row.mSwitch, frames, faults);
        else
            frames.push_back(ReadFrame(*screen, row.mClassName));
        if (frames.size() == before)
            faults.push_back(std::string(row.mClassName) + ": no sub-scene read");
        App().PopScreen();
        return made;
    }

    // Runs in each sub-scene once its frame is read, with the faults to add to.
    using SubSceneCheck = std::function<void(TLocationBase&, const std::string&, std::vector<std::string>&)>;
    SubSceneCheck mOnSubScene;

    // Every location visited with the check run in each of its sub-scenes; how many faults, one a line in `all`.
    size_t CheckEverySubScene(const SubSceneCheck& check, std::string& all)
    {
        mOnSubScene = check;
        // The observation lesson, which D2's first click starts, was had in an earlier place: its pointer stays out
        // of the rooms looked at here.
        ProfileAddCompletedGame("ObservationTutorial");
        std::vector<sFrame> frames;
        std::vector<std::string> faults;
        for (const sLocationRow& row : Rows()) {
            Visit(row, frames, faults);
            RunFor(0.3f);
        }
        for (const std::string& fault : faults)
            all += "\n  " + fault;
        return faults.size();
    }

    // ---- what a player's clicks meet at the drawn edges of the arrows and objects

    using Points = std::vector<TPoint<int>>;

    // Where the frame shows the clip: the pixels that change when it is left out of one drawing (no time passes
    // between the two).
    Points DrawnPoints(ClipBase& clip)
    {
        const SeenFrame with = DrawFrameNow();
        clip.SetVisible(false);
        const SeenFrame without = DrawFrameNow();
        clip.SetVisible(true);
        Points points;
        if (with.mPixels.size() != without.mPixels.size())
            return points;
        for (int y = 0; y < with.mHeight; ++y)
            for (int x = 0; x < with.mWidth; ++x)
                if (!Near(*with.At(x, y), *without.At(x, y), 2))
                    points.emplace_back(x, y);
        return points;
    }

    // The drawn point furthest each way (the four corners and the middles of the four sides), a few px in where the
    // clip shows there too; the first is the drawn point nearest the middle.
    static Points EdgesOf(const Points& drawn)
    {
        Points edges;
        if (drawn.empty())
            return edges;
        long sumX = 0, sumY = 0;
        int left = drawn.front().mX, right = left, top = drawn.front().mY, bottom = top;
        for (const TPoint<int>& p : drawn) {
            sumX += p.mX;
            sumY += p.mY;
            left = std::min(left, p.mX);
            right = std::max(right, p.mX);
            top = std::min(top, p.mY);
            bottom = std::max(bottom, p.mY);
        }
        const int cx = static_cast<int>(sumX / static_cast<long>(drawn.size()));
        const int cy = static_cast<int>(sumY / static_cast<long>(drawn.size()));
        const auto shown = [&](int x, int y) {
            return std::any_of(drawn.begin(), drawn.end(), [&](const TPoint<int>& p) { return p.mX == x && p.mY == y; });
        };
        const TPoint<int>* middle = &drawn.front();
        for (const TPoint<int>& p : drawn)
            if (std::abs(p.mX - cx) + std::abs(p.mY - cy) < std::abs(middle->mX - cx) + std::abs(middle->mY - cy))
                middle = &p;
        edges.push_back(*middle);
        const int bandX = std::max(3, (right - left) / 8);
        const int bandY = std::max(3, (bottom - top) / 8);
        constexpr int kInset = 3;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0)
                    continue;
                const TPoint<int>* best = nullptr;
                long reach = 0;
                for (const TPoint<int>& p : drawn) {
                    if ((dx == 0 && std::abs(p.mX - cx) > bandX) || (dy == 0 && std::abs(p.mY - cy) > bandY))
                        continue;
                    const long r = long(p.mX - cx) * dx + long(p.mY - cy) * dy;
                    if (best == nullptr || r > reach) {
                        best = &p;
                        reach = r;
                    }
                }
                if (best == nullptr)
                    continue;
                const TPoint<int> in(best->mX - kInset * dx, best->mY - kInset * dy);
                edges.push_back(shown(in.mX, in.mY) ? in : *best);
            }
        return edges;
    }

    static std::string At(const TPoint<int>& p)
    {
        return "(" + std::to_string(p.mX) + ", " + std::to_string(p.mY) + ")";
    }

    // The object of the sub-scene whose button the widget is; null for any other widget.
    static BaseObject* ObjectOf(sSubGame& subGame, Widget* widget)
    {
        if (widget == nullptr)
            return nullptr;
        for (const std::shared_ptr<BaseObject>& object : subGame.mObjects)
            if (object && object->GetButton().get() == widget)
                return object.get();
        return nullptr;
    }

    std::string Describe(sSubGame& subGame, Widget* widget)
    {
        if (widget == nullptr)
            return "nothing";
        if (BaseObject* object = ObjectOf(subGame, widget))
            return "\"" + object->GetName() + "\"";
        std::string what = std::string("a widget of kind ") + typeid(*widget).name();
        if (const auto* button = dynamic_cast<const ButtonWidget*>(widget))
            what += " (button " + std::to_string(button->mId) + " " + button->mButtonImageId + ")";
        return what;
    }

    // Every arrow of the sub-scene shown now takes the player's press up to its drawn edges, all of them for the one
    // object it stands over, and a click on it goes there; every object a player can click takes the press up to
    // the drawn edges of its picture, or another object of the room in front of it does.
    void CheckDrawnEdges(TLocationBase& location, const std::string& name, std::vector<std::string>& faults)
    {
        sSubGame* subGame = location.GetCurrentSubGame();
        if (subGame == nullptr || !subGame->mScene || App().GetTopScreen().get() != &location)
            return;
        // Arrows slide in and bob a while; the frames compared are drawn without time passing anyway.
        RunFor(2.0f);
        // A message or highlight shown on arrival is clicked away first, as a player does.
        for (int i = 0; i < 3 && location.GetPanelHint() && location.GetPanelHint()->IsActive(); ++i) {
            Click(940.0f, 450.0f);
            RunFor(1.0f);
        }
        if (!EndHighlightByClick(location))
            faults.push_back(name + ": its arrival's highlight cannot be clicked away");
        RunFor(0.5f);
        WidgetManager& manager = *App().GetWidgetManager();

        std::vector<std::pair<std::string, TPoint<int>>> arrowsToClick;
        const std::shared_ptr<ClipBase> root = subGame->mScene->GetRoot();
        for (const std::shared_ptr<ClipBase>& clip : root ? root->GetChildren() : ClipBase::Children()) {
            const std::string& clipName = clip->GetName();
            if (!clip->IsVisible() || (clipName.rfind("Arrow", 0) != 0 && clipName.rfind("Macro", 0) != 0))
                continue;
            const Points edges = EdgesOf(DrawnPoints(*clip));
            if (edges.empty())
                continue;
            ++mArrowsSeen;
            const std::string what = name + " arrow " + clipName;
            BaseObject* target = ObjectOf(*subGame, manager.GetWidgetAt(edges[0].mX, edges[0].mY, nullptr, nullptr));
            if (target == nullptr) {
                faults.push_back(what + ": at its middle " + At(edges[0]) + " the hit test gives " +
                                 Describe(*subGame, manager.GetWidgetAt(edges[0].mX, edges[0].mY, nullptr, nullptr)));
                continue;
            }
            for (const TPoint<int>& p : edges) {
                Widget* there = manager.GetWidgetAt(p.mX, p.mY, nullptr, nullptr);
                if (ObjectOf(*subGame, there) != target)
                    faults.push_back(what + ": drawn at " + At(p) + " where the hit test gives " +
                                     Describe(*subGame, there) + ", not \"" + target->GetName() + "\"");
            }
            if (clipName.rfind("Arrow", 0) == 0)
                arrowsToClick.emplace_back(what, edges[0]);
        }

        for (const std::shared_ptr<BaseObject>& object : subGame->mObjects) {
            const std::shared_ptr<ButtonEx> button = object ? object->GetButton() : nullptr;
            if (!button || !(button->mVisible || button->mHitTestWhenHidden) || button->mDisabled ||
                !button->mMouseVisible || !object->GetClip() ||
                !object->GetClip()->IsVisible())
                continue;
            const Points drawn = DrawnPoints(*object->GetClip());
            if (drawn.empty() || drawn.size() > 1024u * 768u / 2u)
                continue;
            ++mObjectsSeen;
            for (const TPoint<int>& p : EdgesOf(drawn)) {
                Widget* there = manager.GetWidgetAt(p.mX, p.mY, nullptr, nullptr);
                // Another object of the sub-scene in front of it takes the press there: the room's own order
                // (a trigger over an item it guards).
                if (ObjectOf(*subGame, there) != nullptr)
                    continue;
                faults.push_back(name + " object \"" + object->GetName() + "\": drawn at " + At(p) +
                                 " where the hit test gives " + Describe(*subGame, there));
            }
        }

        // A player's click on each arrow: the sub-scene changes.
        for (const auto& [what, at] : arrowsToClick) {
            sSubGame* before = location.GetCurrentSubGame();
            if (App().GetTopScreen().get() != &location)
                break;
            Click(static_cast<float>(at.mX), static_cast<float>(at.mY));
            RunFor(1.5f);
            if (location.GetCurrentSubGame() == before && App().GetTopScreen().get() == &location)
                faults.push_back(what + ": a click at " + At(at) + " went nowhere");
            BackOnTop(location);
            if (location.GetCurrentSubGame() != before)
                break;
        }
    }

    // Every object of the sub-scene a player can click now (a thing to find, a region, a slot, a way on) has a
    // picture of its own, which the frame shows where the object takes the click.
    void CheckOwnPictures(TLocationBase& location, const std::string& name, std::vector<std::string>& faults)
    {
        sSubGame* subGame = location.GetCurrentSubGame();
        if (subGame == nullptr || App().GetTopScreen().get() != &location)
            return;
        RunFor(1.0f);
        const SeenFrame frame = DrawFrameNow();
        for (const std::shared_ptr<BaseObject>& object : subGame->mObjects) {
            const std::shared_ptr<ButtonEx> button = object ? object->GetButton() : nullptr;
            // Items lying about are drawn by their own pictures, faint or not: the search's and the story's.
            if (!button || dynamic_cast<Item*>(object.get()) != nullptr || !object->IsActive() ||
                !object->GetClip() || !object->GetClip()->IsVisible() || !HitPointOf(*button))
                continue;
            ++mTargetsSeen;
            if (StillBare(location.GetClassName(), object->GetName()))
                continue;
            const std::string what = name + " object \"" + object->GetName() + "\"";
            if (!Pictures().HasPicture(*button)) {
                faults.push_back(what + ": no picture of its own");
                continue;
            }
            const TPoint<int> corner = button->GetAbsPos();
            if (!SeenPointOf(*button, frame, corner.mX + button->mWidth / 2, corner.mY + button->mHeight / 2))
                faults.push_back(what + ": its picture " + button->mButtonImageId + " shows nowhere it takes the click");
        }
    }

    // What still has no picture of its own that the frame shows where it is clicked: the minigame pointers, drawn
    // by their pointer's template; the entrance's children's trace, drawn only once the story reveals it, and its
    // green eye, a dark hollow. None may join them.
    static bool StillBare(const std::string& location, const std::string& object)
    {
        static const std::pair<const char*, const char*> kBare[] = {
            {"TLocationB", "ChildrenTrace"}, {"TLocationB", "Eye_Green"}, {"TLocationG", "M1"},
            {"TLocationH", "M1"},            {"TLocationH", "M2"},        {"TLocationI", "M1"},
            {"TLocationK", "M1"},
        };
        for (const auto& [where, what] : kBare)
            if (location == where && object == what)
                return true;
        return false;
    }

    int mArrowsSeen = 0;
    int mObjectsSeen = 0;
    int mTargetsSeen = 0;
};

TEST_F(SubScenesDisplayTest, EverySubSceneShowsAPictureOfItsOwn)
{
    std::vector<sFrame> frames;
    std::vector<std::string> faults;
    for (const sLocationRow& row : Rows()) {
        const std::weak_ptr<GamesBase> old = Visit(row, frames, faults);
        RunFor(0.3f);
        EXPECT_TRUE(old.expired()) << row.mClassName << " left";
    }

    for (const sFrame& frame : frames) {
        if (frame.mGrid.empty())
            faults.push_back(frame.mName + ": no frame to read");
        else if (frame.mColours <= 1)
            faults.push_back(frame.mName + ": one colour over the game area");
        if (frame.mCovered)
            faults.push_back(frame.mName + ": its cover still shown");
    }
    // The closest pair is printed: how far the frames are from being taken for one.
    float closest = 0.0f;
    std::string closestPair;
    for (size_t i = 0; i < frames.size(); ++i)
        for (size_t j = i + 1; j < frames.size(); ++j) {
            const float share = SameShare(frames[i], frames[j]);
            if (share >= kSameShare)
                faults.push_back(frames[i].mName + " and " + frames[j].mName + " show the same picture");
            if (share > closest) {
                closest = share;
                closestPair = frames[i].mName + " and " + frames[j].mName;
            }
        }

    std::ostringstream all;
    for (const std::string& fault : faults)
        all << "\n  " << fault;
    std::ostringstream seen;
    for (const sFrame& frame : frames)
        seen << "\n  " << frame.mName << ": " << frame.mColours << " colours, main " << std::hex << frame.mMain
             << std::dec << " on " << static_cast<int>(frame.mMainShare * 100.0f) << "%";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all.str() << "\nframes:" << seen.str();
    std::printf("%zu sub-scenes read:%s\nclosest: %s, %d%% of the grid alike\n", frames.size(), seen.str().c_str(),
                closestPair.c_str(), static_cast<int>(closest * 100.0f));
}

// The arrows to the other sub-scenes shown on arrival and every object a player can click, in every sub-scene of
// every location: each takes a press up to the drawn edges of its picture.
TEST_F(SubScenesDisplayTest, ArrowsAndObjectsAnswerUpToTheirDrawnEdges)
{
    std::string all;
    const size_t faults = CheckEverySubScene(
        [this](TLocationBase& location, const std::string& name, std::vector<std::string>& found) {
            CheckDrawnEdges(location, name, found);
        },
        all);
    EXPECT_EQ(faults, 0u) << faults << " faults:" << all;
    EXPECT_GT(mArrowsSeen, 10);
    EXPECT_GT(mObjectsSeen, 50);
    std::printf("%d arrows and %d objects pressed at their drawn edges\n", mArrowsSeen, mObjectsSeen);
}

// What a player must act on in every sub-scene of every location as it first shows (its objects, regions,
// slots and ways on) is drawn by the data with a picture of its own, which the frame shows where it is clicked.
TEST_F(SubScenesDisplayTest, EveryTargetShowsAPictureOfItsOwn)
{
    std::string all;
    const size_t faults = CheckEverySubScene(
        [this](TLocationBase& location, const std::string& name, std::vector<std::string>& found) {
            CheckOwnPictures(location, name, found);
        },
        all);
    EXPECT_EQ(faults, 0u) << faults << " of " << mTargetsSeen << " targets:" << all;
    EXPECT_GT(mTargetsSeen, 100);
}

} // namespace
} // namespace Mivo
