// What a new player reads on the placeholders, in the game's OpenGL frame under X: the name frame asks for a name
// over its field and offers OK but no Cancel; the main menu's five entries carry their words; the options caption
// their sliders and boxes beside them; the quit question asks its question with Yes and No on its buttons, and
// nothing of the menu shows through it. Words are read from the frame's pixels: the data generator's pixel font
// (the game's fonts are made from it) matched glyph by glyph in the ink the words are written in. In the camp, three
// items carried show three names in their own cells of the strip, a message's words stay inside its frame, and the
// shed's critical moment writes its text on its picture.
#include "game/core/ActiveObject.h"
#include "game/core/BaseObject.h"
#include "game/core/Hint.h"
#include "game/core/Item.h"
#include "game/core/SettingsDialog.h"
#include "game/frontend/ChooseProfileWidget.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/TrophyRoom.h"
#include "game/locations/LocationA.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/Trophy.h"
#include "graphics/Image.h"
#include "scene/Transform.h"
#include "scene/TransformTree.h"
#include "support/GameFixture.h"
#include "base/TextUtils.h"
#include "base/Utils.h"
#include "tools/qm-data/FrontDoor.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/PixelFont.h"
#include "widgets/ButtonEx.h"
#include "widgets/Checkbox.h"
#include "widgets/EditWidget.h"
#include "widgets/Slider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

constexpr uint32_t kCaptionInk = DataGen::kCaptionInk & 0xFFFFFFu;
constexpr uint32_t kCaptionPlate = DataGen::kCaptionPlate & 0xFFFFFFu;
// The menu's entries write their words in white.
constexpr uint32_t kLabelInk = 0xFFFFFFu;

struct sRect {
    int mLeft;
    int mTop;
    int mRight; // exclusive
    int mBottom;

    bool Contains(const sRect& other) const
    {
        return other.mLeft >= mLeft && other.mTop >= mTop && other.mRight <= mRight && other.mBottom <= mBottom;
    }
};

std::ostream& operator<<(std::ostream& out, const sRect& r)
{
    return out << "(" << r.mLeft << ", " << r.mTop << ")-(" << r.mRight << ", " << r.mBottom << ")";
}

sRect RectOf(Widget& widget)
{
    const TPoint<int> at = widget.GetAbsPos();
    return {at.mX, at.mY, at.mX + widget.mWidth, at.mY + widget.mHeight};
}

// A rectangle of the given size centred on (x, y).
sRect Centred(int x, int y, int width, int height) { return {x - width / 2, y - height / 2, x + width / 2, y + height / 2}; }

bool Near(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)) > 40)
            return false;
    return true;
}

struct sFrame {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels;

    uint32_t At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < mWidth && y < mHeight ? mPixels[static_cast<size_t>(y * mWidth + x)] : 0u;
    }
};

// The words as the pixel font writes them at a scale: where its ink lies and where it does not.
struct sGlyphs {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<std::pair<int, int>> mInk;
    std::vector<std::pair<int, int>> mClear;
};

sGlyphs Glyphs(const std::string& words, int scale)
{
    sGlyphs glyphs;
    glyphs.mWidth = DataGen::PixelFont::TextWidth(words, scale);
    glyphs.mHeight = DataGen::PixelFont::TextHeight(scale);
    DataGen::PixelBuffer picture(glyphs.mWidth, glyphs.mHeight, 0);
    DataGen::PixelFont::DrawText(picture, 0, 0, words, scale, 1);
    for (int y = 0; y < glyphs.mHeight; ++y)
        for (int x = 0; x < glyphs.mWidth; ++x)
            (picture.Get(x, y) != 0 ? glyphs.mInk : glyphs.mClear).emplace_back(x, y);
    return glyphs;
}

// Where the words are written in the ink in the frame, wholly inside the area: the rectangle of their glyph cells.
// Each glyph's ink must be there (a few edge pixels may be blended) and the gaps between its strokes free of ink.
std::optional<sRect> FindWords(const sFrame& frame, const std::string& words, uint32_t ink, const sRect& area)
{
    for (int scale : {2, 1}) {
        const sGlyphs glyphs = Glyphs(words, scale);
        const size_t inkMisses = glyphs.mInk.size() / 20;
        const size_t clearMisses = glyphs.mClear.size() / 50;
        for (int y = area.mTop; y + glyphs.mHeight <= area.mBottom; ++y)
            for (int x = area.mLeft; x + glyphs.mWidth <= area.mRight; ++x) {
                size_t misses = 0;
                for (const auto& p : glyphs.mInk)
                    if (!Near(frame.At(x + p.first, y + p.second), ink) && ++misses > inkMisses)
                        break;
                if (misses > inkMisses)
                    continue;
                misses = 0;
                for (const auto& p : glyphs.mClear)
                    if (Near(frame.At(x + p.first, y + p.second), ink) && ++misses > clearMisses)
                        break;
                if (misses <= clearMisses)
                    return sRect{x, y, x + glyphs.mWidth, y + glyphs.mHeight};
            }
    }
    return std::nullopt;
}

class PlaceholderWordsDisplayTest : public GameFixture {
protected:
    bool UseOpenGl() const override { return true; }

    sFrame Frame()
    {
        Step();
        sFrame frame;
        frame.mPixels = FramePixels(frame.mWidth, frame.mHeight);
        return frame;
    }

    // The settled menu once the first start's name frame has taken the name; null when it does not.
    std::shared_ptr<TMenuScreen> MenuAfterNaming(const char* name)
    {
        const std::shared_ptr<TMenuScreen> menu = SettledMenu();
        if (!menu)
            return nullptr;
        TypeText(name);
        PressKey(13);
        if (!WaitUntil([&] { return !menu->IsCreateFrameOpen(); }))
            return nullptr;
        RunFor(1.5f);
        return menu;
    }

    // Steps through the seconds, waiting out any loading; only the last frame is drawn.
    void Settle(float seconds)
    {
        for (int i = 1; i < static_cast<int>(seconds / GetStep()); ++i) {
            Step();
            if (!App().IsLoadingSettled())
                WaitForLoading();
        }
    }

    // The words in the ink inside the area; a failure naming them when they are not there.
    void ExpectWords(const sFrame& frame, const std::string& words, uint32_t ink, const sRect& area,
                     const std::string& where)
    {
        EXPECT_TRUE(FindWords(frame, words, ink, area).has_value())
            << "\"" << words << "\" cannot be read on " << where << " " << area;
    }

    // Nothing but the panel's own colours, its words and its buttons inside it: what it covers does not show.
    void ExpectOpaque(const sFrame& frame, const sRect& panel, const std::vector<sRect>& buttons,
                      const std::string& what)
    {
        const uint32_t fill = frame.At(panel.mLeft + 12, (panel.mTop + panel.mBottom) / 2);
        const uint32_t rim = frame.At(panel.mLeft + 1, (panel.mTop + panel.mBottom) / 2);
        int foreign = 0;
        for (int y = panel.mTop; y < panel.mBottom; ++y)
            for (int x = panel.mLeft; x < panel.mRight; ++x) {
                bool onButton = false;
                for (const sRect& b : buttons)
                    onButton = onButton || (x >= b.mLeft && x < b.mRight && y >= b.mTop && y < b.mBottom);
                const uint32_t p = frame.At(x, y);
                if (!onButton && p != fill && p != rim && p != kCaptionInk && p != kCaptionPlate)
                    ++foreign;
            }
        // Blended pixels along the rim's inner edge and the plates' edges are allowed, nothing more.
        EXPECT_LT(foreign, (panel.mRight - panel.mLeft + panel.mBottom - panel.mTop) * 2)
            << foreign << " pixels of something else show inside " << what << " " << panel;
    }
};

TEST_F(PlaceholderWordsDisplayTest, ANewPlayerReadsTheNameFrameTheMenuTheOptionsAndTheQuitQuestion)
{
    // The first start opens the name frame, without Cancel.
    const std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsCreateFrameOpen());
    {
        const sFrame frame = Frame();
        const sRect panel = Centred(512, 384, 520, 240);
        const std::optional<sRect> prompt = FindWords(frame, "Type your name", kCaptionInk, panel);
        ASSERT_TRUE(prompt.has_value()) << "the name frame asks for no name";
        const sRect field = RectOf(*menu->GetNameEdit());
        EXPECT_LE(prompt->mBottom, field.mTop) << "the prompt stands above the field " << field;
        EXPECT_FALSE(FindWords(frame, "Cancel", kCaptionInk, {0, 0, 1024, 768}).has_value())
            << "the first name frame offers Cancel";
    }
    // OK comes with a name.
    TypeText("Ann");
    RunFor(0.3f);
    ExpectWords(Frame(), "OK", kCaptionInk, RectOf(*menu->GetOkButton()), "the name frame's OK");
    PressKey(13);
    ASSERT_TRUE(WaitUntil([&] { return !menu->IsCreateFrameOpen(); }));
    RunFor(1.5f);

    // The menu's entries, each with its words on its own button.
    {
        const sFrame frame = Frame();
        const struct {
            const std::shared_ptr<ButtonEx>& mButton;
            const char* mWords;
        } entries[] = {{menu->GetPlayButton(), "Play"},
                       {menu->GetSettingsButton(), "Options"},
                       {menu->GetQuitButton(), "Quit"},
                       {menu->GetTrophiesButton(), "Trophies"},
                       {menu->GetCreditsButton(), "Credits"}};
        for (const auto& entry : entries) {
            ASSERT_NE(entry.mButton, nullptr) << entry.mWords;
            ExpectWords(frame, entry.mWords, kLabelInk, RectOf(*entry.mButton), std::string("the entry ") + entry.mWords);
        }
    }

    // The options: a caption on each control's row, left of it, the slider's value on its track clear of them.
    ASSERT_TRUE(ClickButton(menu->GetSettingsButton()));
    const std::shared_ptr<SettingsDialog> dialog = menu->GetSettingsDialog();
    ASSERT_TRUE(WaitUntil([&] { return dialog->mVisible; }));
    RunFor(0.5f);
    {
        const sFrame frame = Frame();
        const sRect panel = Centred(512, 384, 600, 450);
        ExpectWords(frame, "Options", kCaptionInk, panel, "the options");
        const struct {
            Widget& mControl;
            const char* mCaption;
        } rows[] = {{*dialog->GetMusicSlider(), "Music"},
                    {*dialog->GetSoundSlider(), "Sounds"},
                    {*dialog->GetCursorBox(), "Game cursor"},
                    {*dialog->GetDisplayBox(), "In a window"}};
        for (const auto& row : rows) {
            const sRect control = RectOf(row.mControl);
            const sRect beside = {panel.mLeft, control.mTop - 6, control.mLeft, control.mBottom + 6};
            ExpectWords(frame, row.mCaption, kCaptionInk, beside, std::string("the row of ") + row.mCaption);
        }
    }
    ASSERT_TRUE(ClickButton(dialog->GetExitButton()));
    ASSERT_TRUE(WaitUntil([&] { return !dialog->mVisible; }));
    RunFor(0.5f);

    // The quit question asks, and answers on its buttons; the menu does not show through it.
    ASSERT_TRUE(ClickButton(menu->GetQuitButton()));
    ASSERT_TRUE(WaitUntil([&] { return menu->IsQuitQuestionShown(); }));
    RunFor(0.5f);
    {
        const sFrame frame = Frame();
        const sRect panel = Centred(512, 384, 420, 220);
        const sRect yes = RectOf(*menu->GetYesButton());
        const sRect no = RectOf(*menu->GetNoButton());
        EXPECT_TRUE(panel.Contains(yes) && panel.Contains(no)) << "the answers lie on the question " << yes << no;
        ExpectWords(frame, "Quit the game?", kCaptionInk, panel, "the quit question");
        ExpectWords(frame, "Yes", kCaptionInk, yes, "the quit question's Yes");
        ExpectWords(frame, "No", kCaptionInk, no, "the quit question's No");
        ExpectOpaque(frame, panel, {yes, no}, "the quit question");
    }
}

// Where a slider's bar and thumb are drawn along its middle row, in the frame's x.
struct sSliderSeen {
    int mBarLeft = 1 << 20;
    int mBarRight = -1; // inclusive
    int mThumbLeft = 1 << 20;
    int mThumbRight = -1;
};

sSliderSeen SeenSlider(const sFrame& frame, const sRect& slider, uint32_t bar, uint32_t thumb)
{
    sSliderSeen seen;
    const int y = (slider.mTop + slider.mBottom) / 2;
    for (int x = slider.mLeft - 20; x < slider.mRight + 20; ++x) {
        const uint32_t p = frame.At(x, y);
        if (Near(p, bar)) {
            seen.mBarLeft = std::min(seen.mBarLeft, x);
            seen.mBarRight = std::max(seen.mBarRight, x);
        } else if (Near(p, thumb)) {
            seen.mThumbLeft = std::min(seen.mThumbLeft, x);
            seen.mThumbRight = std::max(seen.mThumbRight, x);
        }
    }
    return seen;
}

// The options' volume sliders: a thumb at 100 stands at its bar's end, one at 0 at its start, and a click at either
// end of the bar takes the thumb there and the volume with it.
TEST_F(PlaceholderWordsDisplayTest, TheOptionsThumbsStandAtTheEndsOfTheirBarsAndGoWhereTheBarIsClicked)
{
    const std::shared_ptr<TMenuScreen> menu = MenuAfterNaming("Ann");
    ASSERT_NE(menu, nullptr);
    App().SetMusicVolume(1.0f);
    App().SetSfxVolume(0.0f);
    ASSERT_TRUE(ClickButton(menu->GetSettingsButton()));
    const std::shared_ptr<SettingsDialog> dialog = menu->GetSettingsDialog();
    ASSERT_TRUE(WaitUntil([&] { return dialog->mVisible; }));
    RunFor(0.5f);
    const sRect musicRect = RectOf(*dialog->GetMusicSlider());
    const sRect soundRect = RectOf(*dialog->GetSoundSlider());
    ASSERT_EQ(musicRect.mLeft, soundRect.mLeft) << "the two bars stand one above the other";
    constexpr int kNear = 3;

    // The colours: the bar's a third of the way along, clear of the thumbs and the value; the thumb's at 0 where its
    // middle stands, the slider's fixed margin plus half its width.
    const sFrame first = Frame();
    const int midY = (musicRect.mTop + musicRect.mBottom) / 2;
    const uint32_t bar = first.At(musicRect.mLeft + (musicRect.mRight - musicRect.mLeft) * 3 / 10, midY);
    const int width = musicRect.mRight - musicRect.mLeft;
    const int margin = static_cast<int>((1.0f - SettingsDialog::kThumbScale) * static_cast<float>(width) / 2.0f);
    const uint32_t thumb = first.At(soundRect.mLeft + margin + 12, (soundRect.mTop + soundRect.mBottom) / 2);
    ASSERT_FALSE(Near(bar, thumb)) << "the bar and the thumb told apart";
    sSliderSeen music = SeenSlider(first, musicRect, bar, thumb);
    sSliderSeen sound = SeenSlider(first, soundRect, bar, thumb);
    ASSERT_GE(music.mThumbRight, 0) << "no thumb drawn on the music bar " << musicRect;
    ASSERT_GE(sound.mThumbRight, 0) << "no thumb drawn on the sounds bar " << soundRect;
    // Each thumb hides one end of its bar: the music's shows the bar's start, the sounds' its end.
    const int barLeft = music.mBarLeft;
    const int barRight = sound.mBarRight;
    ASSERT_LT(barLeft, barRight) << "no bar drawn";
    EXPECT_NEAR(music.mThumbRight, barRight, kNear)
        << "the music thumb at 100 ends at " << music.mThumbRight << ", its bar at " << barRight;
    EXPECT_NEAR(sound.mThumbLeft, barLeft, kNear)
        << "the sounds thumb at 0 starts at " << sound.mThumbLeft << ", its bar at " << barLeft;

    // A click at each end of the other bar takes its thumb and volume there.
    const int soundY = (soundRect.mTop + soundRect.mBottom) / 2;
    const int musicY = (musicRect.mTop + musicRect.mBottom) / 2;
    Click(static_cast<float>(barRight - 1), static_cast<float>(soundY));
    RunFor(0.3f);
    EXPECT_GE(App().GetSfxVolume(), 0.97f) << "a click at the bar's end";
    sound = SeenSlider(Frame(), soundRect, bar, thumb);
    EXPECT_NEAR(sound.mThumbRight, barRight, kNear) << "the sounds thumb after the click at the bar's end";
    Click(static_cast<float>(barLeft + 1), static_cast<float>(musicY));
    RunFor(0.3f);
    EXPECT_LE(App().GetMusicVolume(), 0.03f) << "a click at the bar's start";
    music = SeenSlider(Frame(), musicRect, bar, thumb);
    EXPECT_NEAR(music.mThumbLeft, barLeft, kNear) << "the music thumb after the click at the bar's start";
}

// The trophy room's two buttons share one picture: each carries its own words, and the one that reads "Close"
// closes the room. The list's thumb runs in a groove drawn behind it with "Scroll" under it, a click on the groove
// scrolls the list, and the third row, the last the list shows from its top, is drawn whole down to its progress
// frame's foot.
TEST_F(PlaceholderWordsDisplayTest, TheTrophyRoomsButtonsAndScrollBarSayWhatTheyDo)
{
    const std::shared_ptr<TMenuScreen> menu = MenuAfterNaming("Ann");
    ASSERT_NE(menu, nullptr);
    // The first row achieved, its bar full and its sign shown.
    const std::shared_ptr<ProgressTrophy> first = std::dynamic_pointer_cast<ProgressTrophy>(CurrentTrophyList().at(0));
    ASSERT_NE(first, nullptr);
    first->iTotal = first->iRequired;
    first->bFinished = true;
    ASSERT_TRUE(ClickButton(menu->GetTrophiesButton()));
    const std::shared_ptr<TTrophyRoom> room = WaitForTop<TTrophyRoom>(30.0f);
    ASSERT_NE(room, nullptr);
    Settle(1.5f);
    const sFrame frame = Frame();
    ExpectWords(frame, "Close", kLabelInk, RectOf(*room->GetExitButton()), "the trophy room's exit");
    ExpectWords(frame, "Page", kLabelInk, RectOf(*room->GetShowButton()), "the trophy room's page button");
    EXPECT_FALSE(FindWords(frame, "TROP", kCaptionInk, {0, 0, 1024, 768}).has_value()) << "an id on a button";

    // The scroll bar: its words under it, its groove above and below the thumb at the list's top.
    ASSERT_NE(room->GetSlider(), nullptr);
    const sRect bar = RectOf(*room->GetSlider());
    ExpectWords(frame, "Scroll", kCaptionInk, {bar.mLeft - 40, bar.mBottom, bar.mRight + 40, bar.mBottom + 40},
                "the list's scroll bar");
    const int middle = (bar.mLeft + bar.mRight) / 2;
    int groove = 0;
    int samples = 0;
    for (int y = bar.mTop + 60; y < bar.mBottom - 4; y += 8, ++samples)
        groove += Near(frame.At(middle, y), kCaptionPlate) ? 1 : 0;
    EXPECT_EQ(groove, samples) << "the thumb runs in no drawn groove below it";

    // The third row's progress frame, from the row images' own picture, ends inside the band the rows show in.
    const std::shared_ptr<TrophyBase> third = std::dynamic_pointer_cast<TrophyBase>(CurrentTrophyList().at(2));
    ASSERT_TRUE(std::dynamic_pointer_cast<ProgressTrophy>(third) != nullptr) << "the third row has no progress frame";
    std::unique_ptr<uint32_t[]> frameBits;
    int frameWidth = 0;
    int frameHeight = 0;
    ASSERT_TRUE(LoadImageBits("images/trophies/BarBackground.png", frameBits, &frameWidth, &frameHeight, false));
    const int foot = room->GetListTop() + 2 * 150 + 160 + frameHeight - 1;
    const int along = frameWidth / 2;
    EXPECT_TRUE(Near(frame.At(285 + along, foot), frameBits[static_cast<size_t>((frameHeight - 1) * frameWidth + along)]))
        << "the third row's progress frame is cut at y " << foot;

    // The first row's description reads whole beside its sign, and its full bar stays inside its frame: the
    // list's bare background left of the frame and above it.
    const int top = room->GetListTop();
    // Its end, after its last comma, runs over the sign's column (the list font spaces a comma's words apart
    // wider than the pixel font).
    const std::wstring description = first->GetDescription();
    const std::string end(description.begin() + static_cast<std::ptrdiff_t>(description.rfind(L", ") + 2),
                          description.end());
    const std::optional<sRect> words = FindWords(frame, end, 0x000000u, {285, top + 100, 740, top + 150});
    ASSERT_TRUE(words.has_value()) << "\"" << end << "\" cannot be read on the first row";
    std::unique_ptr<uint32_t[]> list;
    int listWidth = 0;
    int listHeight = 0;
    ASSERT_TRUE(LoadImageBits("images/trophyroom/List.png", list, &listWidth, &listHeight, false));
    ASSERT_EQ(listWidth, 1024);
    int outside = 0;
    for (int y = top + 155; y < top + 175; ++y)
        for (int x = 279; x < 600; ++x)
            if ((x < 285 || y < top + 160) && !Near(frame.At(x, y), list[static_cast<size_t>(y * listWidth + x)]))
                ++outside;
    EXPECT_EQ(outside, 0) << "the first row's bar stands out of its frame";
    // Nothing but the description's ink on the list's background along its line, over the sign's column.
    int covered = 0;
    for (int y = words->mTop; y < words->mBottom; ++y)
        for (int x = 650; x < 698; ++x)
            if (!Near(frame.At(x, y), 0x000000u) && !Near(frame.At(x, y), list[static_cast<size_t>(y * listWidth + x)]))
                ++covered;
    EXPECT_EQ(covered, 0) << "the first row's sign covers its description " << *words;

    // A click on the groove near its foot scrolls the list down to there.
    Click(static_cast<float>(middle), static_cast<float>(bar.mBottom - 12));
    EXPECT_TRUE(WaitUntil([&] { return room->GetListTop() < TTrophyRoom::ListTopForValue(90.0); }))
        << "the list stays at " << room->GetListTop();

    ASSERT_TRUE(ClickButton(room->GetExitButton()));
    EXPECT_TRUE(WaitUntil([&] { return App().GetTopScreen() == menu; })) << "the room stays";
}

bool Overlap(const sRect& a, const sRect& b)
{
    return a.mLeft < b.mRight && b.mLeft < a.mRight && a.mTop < b.mBottom && b.mTop < a.mBottom;
}

// The player chooser over the main menu: its four buttons lie on its own panel, clear of the menu's Trophies and
// Credits; the delete question stands around its Yes and No and names the player it deletes; the notice that a
// player cannot be read is wrapped inside the panel.
TEST_F(PlaceholderWordsDisplayTest, ThePlayerChooserKeepsToItsPanelAndAsksByName)
{
    const std::shared_ptr<TMenuScreen> menu = MenuAfterNaming("Ann");
    ASSERT_NE(menu, nullptr);
    const std::shared_ptr<ChooseProfileWidget> list = menu->GetProfileList();
    ASSERT_TRUE(ClickButton(menu->GetChangeProfileButton()));
    ASSERT_TRUE(WaitUntil([&] { return list->mVisible; }));
    ASSERT_TRUE(ClickButton(list->GetNewButton()));
    ASSERT_TRUE(WaitUntil([&] { return menu->IsCreateFrameOpen(); }));
    TypeText("Bo");
    PressKey(13);
    ASSERT_TRUE(WaitUntil([&] { return !menu->IsCreateFrameOpen(); }));
    RunFor(1.5f);
    ASSERT_TRUE(ClickButton(menu->GetChangeProfileButton()));
    ASSERT_TRUE(WaitUntil([&] { return list->mVisible; }));
    RunFor(0.5f);

    const sRect panel = Centred(512, DataGen::kProfilesListY, 600, DataGen::kProfilesListHeight);
    {
        const sFrame frame = Frame();
        const struct {
            const std::shared_ptr<ButtonEx>& mButton;
            const char* mWords;
            uint32_t mInk;
        } buttons[] = {{list->GetNewButton(), "New player", kLabelInk},
                       {list->GetDeleteButton(), "Delete", kLabelInk},
                       {list->GetOkButton(), "Yes", kCaptionInk},
                       {list->GetExitButton(), "No", kCaptionInk}};
        for (const auto& button : buttons) {
            const sRect at = RectOf(*button.mButton);
            EXPECT_TRUE(panel.Contains(at)) << button.mWords << " at " << at << " off the panel " << panel;
            for (const auto& under : {menu->GetTrophiesButton(), menu->GetCreditsButton()})
                EXPECT_FALSE(Overlap(at, RectOf(*under)))
                    << button.mWords << " at " << at << " over the menu's entry at " << RectOf(*under);
            ExpectWords(frame, button.mWords, button.mInk, at, std::string("the chooser's ") + button.mWords);
        }
    }

    // Bo's row, then Delete: the question asks about Bo, with its Yes and No on it.
    ASSERT_TRUE(ClickButton(list->GetRowButton(1)));
    ASSERT_TRUE(ClickButton(list->GetDeleteButton()));
    ASSERT_TRUE(list->IsQuestionOpen());
    RunFor(0.3f);
    {
        const sFrame frame = Frame();
        const sRect question =
            Centred(DataGen::kDeleteQuestionX, DataGen::kDeleteQuestionY, 400, DataGen::kDeleteQuestionHeight);
        const sRect yes = RectOf(*list->GetOkButton());
        const sRect no = RectOf(*list->GetExitButton());
        EXPECT_TRUE(question.Contains(yes) && question.Contains(no))
            << "Yes " << yes << " and No " << no << " off the question " << question;
        // Inside its rim too: the question's foot shows whole under its answers.
        constexpr int kRim = 4;
        const sRect inside = {question.mLeft + kRim, question.mTop + kRim, question.mRight - kRim,
                              question.mBottom - kRim};
        EXPECT_TRUE(inside.Contains(yes) && inside.Contains(no))
            << "Yes " << yes << " and No " << no << " on the rim of the question " << question;
        const uint32_t rim = frame.At(question.mLeft + 1, (question.mTop + question.mBottom) / 2);
        int hidden = 0;
        for (int y = question.mBottom - kRim; y < question.mBottom; ++y)
            for (int x = question.mLeft + kRim; x < question.mRight - kRim; ++x)
                hidden += Near(frame.At(x, y), rim) ? 0 : 1;
        EXPECT_EQ(hidden, 0) << hidden << " points of the question's foot hidden under its answers";
        EXPECT_TRUE(panel.Contains(question)) << question;
        ExpectWords(frame, "Delete this player?", kCaptionInk, question, "the delete question");
        const std::optional<sRect> name = FindWords(frame, "Bo", kCaptionInk, question);
        EXPECT_TRUE(name.has_value()) << "the question does not name Bo";
        if (name) {
            EXPECT_FALSE(Overlap(*name, yes) || Overlap(*name, no)) << "the name under the answers " << *name;
        }
        ExpectWords(frame, "Yes", kCaptionInk, yes, "the question's Yes");
        ExpectWords(frame, "No", kCaptionInk, no, "the question's No");
    }
    ASSERT_TRUE(ClickButton(list->GetExitButton()));
    ASSERT_FALSE(list->IsQuestionOpen());
    ASSERT_EQ(list->GetNames().size(), 2u) << "No keeps Bo";

    // Ann's file damaged while Bo plays: choosing her shows the notice, every letter of it on the panel.
    std::wstring folder = GetProfileFolder();
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    std::ofstream(WStringToUTF8(folder) + "Profile_01.xml", std::ios::binary | std::ios::trunc) << "<broken";
    ASSERT_TRUE(ClickButton(list->GetRowButton(0)));
    RunFor(0.5f);
    const sFrame before = Frame();
    ASSERT_TRUE(ClickButton(list->GetOkButton()));
    ASSERT_TRUE(list->IsLoadFailedShown());
    RunFor(0.3f);
    const sFrame after = Frame();
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < after.mHeight; ++y)
        for (int x = 0; x < after.mWidth; ++x)
            if (Near(after.At(x, y), 0xFFD040u) && !Near(before.At(x, y), 0xFFD040u))
                ++(x >= panel.mLeft + 4 && x < panel.mRight - 4 && y >= panel.mTop && y < panel.mBottom ? inside
                                                                                                        : outside);
    EXPECT_GT(inside, 100) << "no notice drawn";
    EXPECT_EQ(outside, 0) << "the notice's letters leave the panel " << panel;
}

// The pixels a text's letters turned white between two frames within the area, counted outside the box and all.
struct sLetters {
    int mOutside = 0;
    int mAll = 0;
    // Their bounding box (inclusive).
    int mLeft = 1 << 20;
    int mTop = 1 << 20;
    int mRight = -1;
    int mBottom = -1;
};

sLetters NewLetters(const sFrame& before, const sFrame& after, const sRect& area, const sRect& box)
{
    sLetters letters;
    for (int y = std::max(0, area.mTop); y < std::min(after.mHeight, area.mBottom); ++y)
        for (int x = std::max(0, area.mLeft); x < std::min(after.mWidth, area.mRight); ++x) {
            if (!Near(after.At(x, y), 0xFFFFFFu) || Near(before.At(x, y), 0xFFFFFFu))
                continue;
            ++letters.mAll;
            letters.mLeft = std::min(letters.mLeft, x);
            letters.mTop = std::min(letters.mTop, y);
            letters.mRight = std::max(letters.mRight, x);
            letters.mBottom = std::max(letters.mBottom, y);
            if (x < box.mLeft || x >= box.mRight || y < box.mTop || y >= box.mBottom)
                ++letters.mOutside;
        }
    return letters;
}

TEST_F(PlaceholderWordsDisplayTest, TheCampsItemsReadApartAndItsTextsStayInTheirFrames)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame("TLocationA");
    GetCurrentProfile()->SetBool(TLocationA::kCutsceneDone, true);
    auto camp = std::dynamic_pointer_cast<TLocationA>(LocationFactory::Create("TLocationA", &App()));
    ASSERT_NE(camp, nullptr);
    Show(camp);
    Settle(2.0f);
    const std::shared_ptr<Hint> entry = camp->GetPanelHint();
    if (entry && entry->IsShowing() && entry->GetText() == "A_START") {
        Click(512.0f, 300.0f);
        Settle(1.0f);
    }

    // Three items carried: each shows its own name in its own cell of the strip, in the words of the game (the
    // chest key's on two lines).
    const struct {
        const char* mName;
        const char* mDef;
        const char* mShown;
    } items[] = {{"ChestKey", "ChestKeyDef", "Chest"}, {"ShedKey", "ShedKeyDef", "Shed"}, {"Machete", "MacheteDef", "Machete"}};
    std::vector<std::shared_ptr<Item>> carried;
    for (const auto& item : items) {
        std::shared_ptr<Item> given;
        ASSERT_TRUE(camp->GiveItem({item.mName, item.mName, item.mDef}, given)) << item.mName;
        carried.push_back(given);
    }
    Settle(2.0f);
    {
        const sFrame frame = Frame();
        const sRect strip = {DataGen::kInventoryX, DataGen::kInventoryY, DataGen::kInventoryX + 12 * 60,
                             DataGen::kInventoryY + 64};
        for (size_t i = 0; i < carried.size(); ++i) {
            const MivoVector2 at = carried[i]->GetTransform() ? carried[i]->GetTransform()->GetTranslationAbsolute()
                                                               : carried[i]->GetPosition();
            const sRect cell = Centred(static_cast<int>(at.x), static_cast<int>(at.y), 60, 64);
            const std::optional<sRect> name = FindWords(frame, items[i].mShown, kCaptionInk, strip);
            EXPECT_TRUE(name.has_value()) << items[i].mShown << " cannot be read in the strip " << strip;
            if (name) {
                EXPECT_TRUE(cell.Contains(*name)) << items[i].mShown << " at " << *name << " is not in its cell " << cell;
            }
        }
    }

    // A message's words lie inside its frame.
    const sFrame quiet = Frame();
    camp->ShowMessage("A_EMPTYTENTHINT", 0, 0.0f);
    Settle(0.5f);
    {
        const sFrame frame = Frame();
        // The frame as drawn: round the text's box, a margin off its lines.
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
        ASSERT_TRUE(camp->GetHintHint()->GetDrawnBox(x, y, width, height));
        ASSERT_GT(width, 0.0f);
        const sRect box = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                           static_cast<int>(std::lround(x + width)), static_cast<int>(std::lround(y + height))};
        const sRect around = {box.mLeft - 60, box.mTop - 30, box.mRight + 60, box.mBottom + 30};
        const sLetters letters = NewLetters(quiet, frame, around, box);
        EXPECT_GT(letters.mAll, 50) << "no message drawn";
        EXPECT_EQ(letters.mOutside, 0) << "the message's letters leave its frame " << box;
        // The frame's corner and side pictures, read at a corner and at the top edge's middle, keep off the letters.
        const uint32_t corner = frame.At(box.mLeft, box.mTop);
        const uint32_t side = frame.At((box.mLeft + box.mRight) / 2, box.mTop);
        int covering = 0;
        for (int py = letters.mTop; py <= letters.mBottom; ++py)
            for (int px = letters.mLeft; px <= letters.mRight; ++px) {
                const uint32_t p = frame.At(px, py);
                covering += p == corner || p == side ? 1 : 0;
            }
        EXPECT_EQ(covering, 0) << "the frame's pictures reach over its text: " << std::hex << corner << " " << side;
    }
    camp->CloseMessageLayers();
    Settle(1.0f);

    // The shed opened with its key: the critical moment's words stand on its picture (600 x 300 about (512, 300)).
    BaseObject* shedObject = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, "shed"));
    ASSERT_NE(shedObject, nullptr);
    const auto shed = std::dynamic_pointer_cast<ActiveObject>(shedObject->GetSelfObject());
    ASSERT_NE(shed, nullptr);
    const sFrame closed = Frame();
    ASSERT_EQ(shed->GetUseHandler()(*shed, carried[1]), UseDone);
    Settle(1.5f);
    {
        const sFrame frame = Frame();
        const sRect picture = Centred(512, 300, 600, 300);
        const sLetters letters = NewLetters(closed, frame, {0, 0, 1024, 660}, picture);
        EXPECT_GT(letters.mAll, 100) << "no text on the critical moment's picture";
        EXPECT_EQ(letters.mOutside, 0) << "the critical moment's text leaves its picture " << picture;
    }
}

} // namespace
} // namespace Mivo
