// Every sub-scene of every location and the memory board in the game's OpenGL frame under X, the searches' too:
// each made by the location factory and switched to as the game switches, its first frame after the set-up read.
// Each frame shows a picture over the game area (no cover left over it, no black screen) and no two sub-scenes
// show the same picture.
#include "ChapterLocationFixture.h"

#include "game/core/HOSubgame.h"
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
#include "scene/WidgetFader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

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

} // namespace
} // namespace Mivo
