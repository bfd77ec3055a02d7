// The inventory strip in the game's OpenGL frame under X, in the temple entrance and in H: an item clicked where
// its picture lies flies into the HUD's strip and shows there over the bar, a click on it there puts it on the
// cursor, the hint that points at it starts its trail at its cell, and what the strip holds stays in sight while
// the in-game menu and its questions are up.
#include "LocationHFixture.h"
#include "TempleEntranceFixture.h"

#include "graphics/Image.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "tools/qm-data/Hud.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

namespace Mivo {
namespace {

struct sPoint {
    int mX = 0;
    int mY = 0;
};

// The HUD's strip: twelve cells of 60 units at its clip in the scenes, 64 high.
constexpr int kStripLeft = DataGen::kInventoryX;
constexpr int kStripTop = DataGen::kInventoryY;
constexpr int kStripRight = DataGen::kInventoryX + 12 * 60;
constexpr int kStripBottom = DataGen::kInventoryY + 64;

// The checks on any chapter-location player with OpenGL.
template <class Base>
class InventoryStripChecks : public Base {
protected:
    bool UseOpenGl() const override { return true; }

    // The colour most of a placeholder's opaque pixels have (its flat shape), as 0xRRGGBB; empty without pixels.
    static std::optional<uint32_t> PlaceholderColour(const std::shared_ptr<TImageExRenderable>& picture)
    {
        Image* image = picture ? picture->GetImage() : nullptr;
        if (image == nullptr)
            return std::nullopt;
        const int w = image->GetPixelWidth();
        const int h = image->GetPixelHeight();
        if (w <= 0 || h <= 0)
            return std::nullopt;
        std::vector<uint32_t> bits(static_cast<size_t>(w * h));
        if (!image->GetBits(bits.data(), w * h * 4))
            return std::nullopt;
        std::map<uint32_t, int> counts;
        for (const uint32_t argb : bits)
            if ((argb >> 24) == 0xFFu)
                ++counts[argb & 0xFFFFFFu];
        if (counts.empty())
            return std::nullopt;
        auto best = counts.begin();
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it->second > best->second)
                best = it;
        return best->first;
    }

    // A frame on; the read after it draws the frame it reads.
    void NextFrame() { this->Step(); }

    static bool Near(uint32_t a, uint32_t b)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)) > 10)
                return false;
        return true;
    }

    // The centre of the first 7 x 7 square mostly of the colour (a label may cross it) inside the rectangle of the last frame; empty when none.
    std::optional<sPoint> FindDrawn(uint32_t colour, int x0, int y0, int x1, int y1)
    {
        int width = 0;
        int height = 0;
        const std::vector<uint32_t> frame = this->FramePixels(width, height);
        const auto at = [&](int x, int y) { return frame[static_cast<size_t>(y * width + x)]; };
        x0 = std::max(x0, 3);
        y0 = std::max(y0, 3);
        x1 = std::min(x1, width - 4);
        y1 = std::min(y1, height - 4);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                if (!Near(at(x, y), colour))
                    continue;
                int matching = 0;
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx)
                        matching += Near(at(x + dx, y + dy), colour) ? 1 : 0;
                if (matching >= 40)
                    return sPoint{x, y};
            }
        return std::nullopt;
    }

    // A click where the item's picture lies in the scene, near its place: it flies into the inventory.
    void TakeFromScene(TLocationBase& location, const std::string& name)
    {
        const std::shared_ptr<Item> item = this->FindItem(location, name);
        ASSERT_NE(item, nullptr) << name;
        const std::optional<uint32_t> colour = PlaceholderColour(item->GetImage());
        ASSERT_TRUE(colour.has_value()) << name << " has a picture with pixels";
        NextFrame();
        const MivoVector2 place = item->GetPosition();
        const std::optional<sPoint> drawn =
            FindDrawn(*colour, static_cast<int>(place.x) - 60, static_cast<int>(place.y) - 60,
                      static_cast<int>(place.x) + 60, static_cast<int>(place.y) + 60);
        ASSERT_TRUE(drawn.has_value()) << name << " drawn near " << place.x << ", " << place.y;
        this->Click(static_cast<float>(drawn->mX), static_cast<float>(drawn->mY));
        this->RunFor(2.0f);
        ASSERT_TRUE(location.GetInventory()->HasItem(item->GetIndex())) << name << " taken by a click where it lies";
    }

    // Where the item's icon shows inside the HUD's strip in the last frame; a failure when it shows nowhere there.
    std::optional<sPoint> DrawnInStrip(TLocationBase& location, const std::string& name)
    {
        const std::shared_ptr<Item> item = this->Held(location, name);
        EXPECT_NE(item, nullptr) << name << " in the inventory";
        if (!item)
            return std::nullopt;
        const std::optional<uint32_t> colour = PlaceholderColour(item->GetIconImage());
        EXPECT_TRUE(colour.has_value()) << name << " has an icon with pixels";
        if (!colour)
            return std::nullopt;
        NextFrame();
        const std::optional<sPoint> drawn = FindDrawn(*colour, kStripLeft, kStripTop, kStripRight, kStripBottom);
        EXPECT_TRUE(drawn.has_value()) << name << "'s icon (" << std::hex << *colour << std::dec
                                       << ") is drawn in the strip; the item stands at " << item->GetPosition().x
                                       << ", " << item->GetPosition().y;
        return drawn;
    }

    // The item seen in the strip, clicked there onto the cursor, and put back with a right click.
    void TakeFromStripAndPutBack(TLocationBase& location, const std::string& name)
    {
        const std::optional<sPoint> drawn = DrawnInStrip(location, name);
        ASSERT_TRUE(drawn.has_value());
        const std::shared_ptr<Item> item = this->Held(location, name);
        this->Click(static_cast<float>(drawn->mX), static_cast<float>(drawn->mY));
        this->RunFor(0.3f);
        ASSERT_EQ(location.GetCarried(), item) << name << " taken from the strip by a click where it shows";
        this->Click(512.0f, 300.0f, 1);
        this->RunFor(2.0f);
        ASSERT_TRUE(this->InInventory(location, name)) << name << " back in the strip";
        EXPECT_TRUE(DrawnInStrip(location, name).has_value()) << name << " shows again";
    }

    // The in-game menu's exit and its Yes, then the main menu's Play: the location continued from its save.
    template <class T>
    std::shared_ptr<T> QuitAndPlay(std::shared_ptr<T>& location)
    {
        const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
        EXPECT_NE(hud, nullptr);
        if (!hud)
            return nullptr;
        this->PressKey(this->kEscape);
        this->RunFor(0.5f);
        EXPECT_TRUE(hud->IsMenuOpen());
        EXPECT_TRUE(this->ClickButton(hud->GetExitButton()));
        this->RunFor(0.5f);
        EXPECT_TRUE(this->ClickButton(hud->GetYesButton()));
        const std::shared_ptr<TMenuScreen> menu = this->template WaitForTop<TMenuScreen>();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        location.reset();
        this->RunFor(1.0f);
        EXPECT_TRUE(this->ClickButton(menu->GetPlayButton()));
        const std::shared_ptr<T> again = this->template WaitForTop<T>(20.0f);
        if (again) {
            EXPECT_TRUE(this->WaitBuilt(*again));
        }
        return again;
    }

    // The HUD's hint button clicked: the trail that circles an inventory item starts at the item's cell, where
    // its icon shows.
    void HintTrailStartsAtCell(TLocationBase& location, const std::string& name)
    {
        const std::optional<sPoint> drawn = DrawnInStrip(location, name);
        ASSERT_TRUE(drawn.has_value());
        const std::shared_ptr<ClipBase> root = location.GetCurrentSubGame()->mScene->GetClip("_root");
        ASSERT_NE(root, nullptr);
        std::set<const ClipBase*> before;
        for (const std::shared_ptr<ClipBase>& child : root->GetChildren())
            before.insert(child.get());
        const std::shared_ptr<TMenuWidget> hud = location.GetMenu();
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(this->ClickButton(hud->GetHintButton()));
        std::shared_ptr<ClipBase> trail;
        for (const std::shared_ptr<ClipBase>& child : root->GetChildren())
            if (before.count(child.get()) == 0 && child->IsDrawAbsolute() &&
                std::dynamic_pointer_cast<TParticleControler>(child->GetContent()))
                trail = child;
        ASSERT_NE(trail, nullptr) << "the hint for " << name << " shows a trail over the strip";
        const MivoVector2 at = trail->GetTranslationAbsolute();
        const float distance = std::hypot(at.x - static_cast<float>(drawn->mX), at.y - static_cast<float>(drawn->mY));
        // It circles the cell at 35 units.
        EXPECT_LT(distance, 80.0f) << "the trail starts at " << at.x << ", " << at.y << ", the icon shows at "
                                   << drawn->mX << ", " << drawn->mY;
    }
};

using TempleEntranceStripTest = InventoryStripChecks<TempleEntranceFixture>;

TEST_F(TempleEntranceStripTest, AnItemTakenShowsInTheStripIsTakenFromThereAndItsHintStartsAtItsCell)
{
    std::shared_ptr<TLocationB> b = Start();
    ASSERT_NE(b, nullptr);
    WaitForMessageGone(*b);
    AnswerTrophies(*b);
    ASSERT_NO_FATAL_FAILURE(TakeFromScene(*b, "StoneL"));
    ASSERT_NO_FATAL_FAILURE(TakeFromStripAndPutBack(*b, "StoneL"));

    // The loose items, the statue's stone: the next hint is the stone's use on the tooth's place.
    for (const char* name : {"BlCrys", "Rock", "Stick"})
        ASSERT_NO_FATAL_FAILURE(TakeFromScene(*b, name));
    ASSERT_NO_FATAL_FAILURE(ClickOn("UseStatue_ShowTooth"));
    RunFor(2.0f);
    ASSERT_NO_FATAL_FAILURE(TakeFromScene(*b, "StoneK"));
    WaitForMessageGone(*b);
    ASSERT_NO_FATAL_FAILURE(HintTrailStartsAtCell(*b, "StoneK"));

    // Continued from its save, the entrance shows what it holds in the strip, and it is taken from there.
    RunFor(3.0f);
    b = QuitAndPlay(b);
    ASSERT_NE(b, nullptr) << "Play continued the entrance";
    WaitForMessageGone(*b);
    AnswerTrophies(*b);
    ASSERT_NO_FATAL_FAILURE(TakeFromStripAndPutBack(*b, "StoneK"));
    ASSERT_NO_FATAL_FAILURE(TakeFromStripAndPutBack(*b, "StoneL"));
}

using LocationHStripTest = InventoryStripChecks<LocationHFixture>;

TEST_F(LocationHStripTest, AnItemTakenShowsInTheStripIsTakenFromThereAndItsHintStartsAtItsCell)
{
    std::shared_ptr<TLocationH> h = Start();
    ASSERT_NE(h, nullptr);
    ClickAway();
    // The machete the build gives shows in the strip.
    EXPECT_TRUE(DrawnInStrip(*h, "Machete").has_value());
    ASSERT_NO_FATAL_FAILURE(TakeFromScene(*h, "Key"));
    ASSERT_NO_FATAL_FAILURE(TakeFromStripAndPutBack(*h, "Key"));

    // The loose stones taken too: the next hint is the machete's use on the thin stalactite.
    for (const char* name : {"Stone1", "Stone2"})
        ASSERT_NO_FATAL_FAILURE(TakeFromScene(*h, name));
    ASSERT_NO_FATAL_FAILURE(HintTrailStartsAtCell(*h, "Machete"));
}

// The menu's questions stand over the scene; the HUD's bar under the strip is not drawn again over the items. An
// item on the pointer when the menu opens goes back into the strip and shows there too.
TEST_F(LocationHStripTest, WhatTheStripHoldsStaysInSightUnderTheMenuAndItsQuestions)
{
    std::shared_ptr<TLocationH> h = Start();
    ASSERT_NE(h, nullptr);
    ClickAway();
    ASSERT_NO_FATAL_FAILURE(TakeFromScene(*h, "Key"));
    const std::optional<sPoint> key = DrawnInStrip(*h, "Key");
    ASSERT_TRUE(key.has_value());
    Click(static_cast<float>(key->mX), static_cast<float>(key->mY));
    RunFor(0.3f);
    ASSERT_NE(h->GetCarried(), nullptr) << "the key on the pointer";

    const std::shared_ptr<TMenuWidget> hud = h->GetMenu();
    ASSERT_NE(hud, nullptr);
    PressKey(kEscape);
    RunFor(2.0f);
    ASSERT_TRUE(hud->IsMenuOpen());
    EXPECT_EQ(h->GetCarried(), nullptr) << "the key went back";
    ASSERT_TRUE(InInventory(*h, "Key"));
    // The menu's page dims the whole scene, the strip with it; its exit's question does not.
    ASSERT_TRUE(ClickButton(hud->GetExitButton()));
    RunFor(0.5f);
    for (const char* name : {"Machete", "Key"})
        EXPECT_TRUE(DrawnInStrip(*h, name).has_value()) << name << " under the exit's question";
    ASSERT_TRUE(ClickButton(hud->GetNoButton()));
    RunFor(0.5f);
    ASSERT_FALSE(hud->IsMenuOpen());

    // The window's close asks the same question.
    CloseWindow();
    RunFor(0.5f);
    ASSERT_TRUE(hud->IsMenuOpen());
    for (const char* name : {"Machete", "Key"})
        EXPECT_TRUE(DrawnInStrip(*h, name).has_value()) << name << " under the close's question";
    ASSERT_TRUE(ClickButton(hud->GetNoButton()));
    RunFor(0.5f);
    EXPECT_FALSE(hud->IsMenuOpen());
}

} // namespace
} // namespace Mivo
