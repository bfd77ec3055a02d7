// The words of the front end's and the HUD's pictures. Buttons that several entries share stay plain: their
// scenes write each entry's words on them.
#include "tools/qm-data/Captions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "game/core/MenuWidget.h"
#include "game/core/SettingsDialog.h"
#include "tools/qm-data/FrontDoor.h"
#include "tools/qm-data/GameAppData.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/Notebook.h"
#include "tools/qm-data/PixelFont.h"
#include "tools/qm-data/Trophies.h"

namespace Mivo {
namespace DataGen {

namespace {

// A tick across the middle of a box, in the captions' ink.
void DrawTick(PixelBuffer& picture)
{
    const int w = picture.mWidth;
    const int h = picture.mHeight;
    const int t = std::max(2, w / 10);
    for (int i = 0; i <= w / 4; ++i)
        picture.FillRect(w / 5 + i, h / 2 + i - t / 2, t, t, kCaptionInk);
    for (int i = 0; i <= w / 2; ++i)
        picture.FillRect(w / 5 + w / 4 + i, h / 2 + w / 4 - i - t / 2, t, t, kCaptionInk);
}

// A cross through the middle of a box, in the captions' ink.
void DrawCross(PixelBuffer& picture)
{
    const int w = picture.mWidth;
    const int h = picture.mHeight;
    const int t = std::max(2, w / 10);
    for (int i = 0; i <= w / 2; ++i) {
        picture.FillRect(w / 4 + i - t / 2, h / 2 - w / 4 + i - t / 2, t, t, kCaptionInk);
        picture.FillRect(w / 4 + i - t / 2, h / 2 + w / 4 - i - t / 2, t, t, kCaptionInk);
    }
}

// The HUD's and the front end's words are told from the game's common texts, the notebook's, the team's names and
// the camp's, which names the torch it hands to the HUD.
const std::string& Said(const std::string& id, const std::string& words)
{
    return NoteBoardWords({"Common", "Notebook", "TeamNames", "A"}, id, words);
}

// A panel's caption line, centred across the panel with a margin.
Caption Across(const std::string& text, int width, int y) { return {text, width / 2, y, width - 24}; }

// The options dialog: its title, the sliders' captions left of their tracks and the boxes' left of their boxes,
// each on its control's row.
PixelBuffer OptionsPicture(int width, int height, Shape shape, const std::string& key)
{
    const int left = kOptionsX - width / 2;
    const int top = kOptionsY - height / 2;
    const int trackLeft = kOptionsX - kOptionsTrackWidth / 2 - left;
    const int sliderCaptionX = trackLeft / 2;
    const int boxLeft = kOptionsBoxX - left;
    const int boxCaptionX = boxLeft / 2 + 8;
    const int lineHeight = PixelFont::TextHeight(2);
    Said(key, "Options Music Sounds Game cursor In a window");
    return PaintCaptioned(width, height, shape, key,
                          {Across("Options", width, 16),
                           {"Music", sliderCaptionX, kOptionsMusicY - top + 1, trackLeft - 16},
                           {"Sounds", sliderCaptionX, kOptionsSoundY - top + 1, trackLeft - 16},
                           {"Game cursor", boxCaptionX, kOptionsCursorY - top + (32 - lineHeight) / 2, boxLeft - 40},
                           {"In a window", boxCaptionX, kOptionsWindowY - top + (32 - lineHeight) / 2, boxLeft - 40}});
}

// Panels with their question or prompt at the top, and the buttons' words on the buttons.
const std::map<std::string, std::vector<std::string>>& PanelTexts()
{
    static const std::map<std::string, std::vector<std::string>> texts = {
        {"IMAGE_MM_QUIT_QUESTION", {"Quit the game?"}},
        {"IMAGE_MM_DELETE_QUESTION", {"Delete this player?"}},
        {"IMAGE_MM_PROFILES_LIST", {"Choose your player", "Yes plays as them, No goes back"}},
        {"IMAGE_GUI_MENU_PANEL", {"Menu"}},
    };
    return texts;
}

const std::map<std::string, std::string>& ButtonWords()
{
    static const std::map<std::string, std::string> words = {
        {"IMAGE_MM_OK_SIGN", "Yes"},
        {"IMAGE_MM_OK_SIGN_H", "Yes"},
        {"IMAGE_MM_FAIL_SIGN", "No"},
        {"IMAGE_MM_FAIL_SIGN_H", "No"},
        {"IMAGE_OK_SIGN", "OK"},
        {"IMAGE_OK_SIGN_H", "OK"},
        {"IMAGE_FAIL_SIGN", "Cancel"},
        {"IMAGE_FAIL_SIGN_H", "Cancel"},
        {"IMAGE_GUI_IGM_SETTINGS", "Options"},
        {"IMAGE_GUI_IGM_SETTINGS_O", "Options"},
        {"IMAGE_GUI_IGM_EXIT", "Exit"},
        {"IMAGE_GUI_IGM_EXIT_O", "Exit"},
        {"IMAGE_GUI_IGM_EXIT_P", "Exit"},
        {"IMAGE_GUI_NOTE", "Notebook"},
        {"IMAGE_GUI_NOTE_H", "Notebook"},
        {"IMAGE_GUI_NOTE_FLASH", "Notebook"},
        {"IMAGE_GUI_CIRCLE_CENTER", "Hint"},
        {"IMAGE_GUI_HAT", "Trophies"},
        {"IMAGE_GUI_HAT_H", "Trophies"},
        {"IMAGE_GUI_QUESTION", "How to play"},
        {"IMAGE_GUI_QUESTION_H", "How to play"},
        {"IMAGE_GUI_MENU_B", "Menu"},
        {"IMAGE_GUI_MENU_B_PRESS", "Menu"},
        {"IMAGE_MM_NEW_GAME", "New game"},
        {"IMAGE_CUTSCENE_SKIP", "Skip"},
        {"IMAGE_CUTSCENE_SKIP_OVER", "Skip"},
        {"IMAGE_MM_NAME_TAKEN", "This name is taken"},
        {"IMAGE_MM_CHANGE_PRF", "Change player"},
        {"IMAGE_MM_CHANGE_PRF_OVER", "Change player"},
        {"IMAGE_MM_CHANGE_PRF_ON", "Change player"},
        {"IMAGE_OPTIONS_FULLSCREEN_DISABLE", "Full screen is not available"},
        {"IMAGE_OPTIONS_FULLSCREEN_WARNING", "Full screen cannot be used here"},
        {"IMAGE_GUI_HINT_READY", "Hint ready"},
        {"IMAGE_GUI_TORCH", "Torch"},
        {"IMAGE_CUTSCENE_SKIP", "Skip"},
        {"IMAGE_CUTSCENE_SKIP_OVER", "Skip"},
        {"IMAGE_CREDITS_SKIP", "Skip"},
        {"IMAGE_CUTSCENE_CLICK_TO_CONTINUE", "Click to continue"},
        {"IMAGE_CREDITS_CLICK_TO_CONTINUE", "Click to continue"},
        {"IMAGE_NOTE_EXIT", "Close"},
        {"IMAGE_GUI_QUESTION_NEXT", "Next page"},
        {"IMAGE_GUI_QUESTION_FIRST", "First page"},
        {"IMAGE_NOTE_ARROW_LEFT", "Back"},
        {"IMAGE_NOTE_ARROW_RIGHT", "Next"},
        // The title, the studio and the engine.
        {"IMAGE_MM_BACKGROUND", "Quillmere"},
        {"IMAGE_LOAD_SCR_BCKG_WITH_LOGO", "Quillmere"},
        {"IMAGE_TITLE_LOAD_SCR_BCKG_WITH_LOGO", "Quillmere"},
        {"IMAGE_CREDITS_TITLE", "Quillmere"},
        {"IMAGE_CUTSCENE_MAIN_MENU", "Quillmere"},
        {"IMAGE_LOAD_SCR_LOGO_BRENNICK", "Brennick"},
        {"IMAGE_SPLASH_STUDIO", "Brennick"},
        {"IMAGE_CREDITS_TEAM", "Brennick"},
        {"IMAGE_SPLASH_ENGINE", "Mivo"},
    };
    return words;
}

// Plain pictures: buttons that several entries share (their scenes write the words), the slider's track and thumb
// (the value is written on the track), the boxes, the end tab (its texts lie over it) and panels whose scenes
// write their texts.
bool IsPlain(const std::string& id)
{
    static const char* const plain[] = {
        "IMAGE_GUI_IGM_CONTINUE", "IMAGE_GUI_IGM_CONTINUE_O", "IMAGE_MM_PLAYER_BUTT",   "IMAGE_MM_PLAYER_BUTT_H",
        "IMAGE_MM_PLAYER_BUTT_O", "IMAGE_MM_PROFILES_BUTT",   "IMAGE_MM_PROFILES_BUTT_H", "IMAGE_MM_PROFILES_BUTT_O",
        "IMAGE_MM_SLIDERS_BCKG",  "IMAGE_MM_SLIDER_THUMB",    "IMAGE_MM_CHECKBOX_OFF",  "IMAGE_MM_CHECKBOX_ON",
        "IMAGE_GUI_MINIGAME_END_B", "IMAGE_GUI_MINIGAME_END_BO", "IMAGE_GUI_YESNO_PANEL", "IMAGE_GUI_TROPHY_FRAME",
        "IMAGE_GUI_QUESTION_PAGE", "IMAGE_MM_PLAYER_FRAME", "IMAGE_TROP_CVBUTT", "IMAGE_TROP_CVBUTT_H",
        "IMAGE_TROP_CVBUTT_O",
        // The cursors are shapes under the player's hand, and the trophies' fade a speck: no words to read.
        "IMAGE_GAME_CURSOR", "IMAGE_HAND_CURSOR", "IMAGE_DRAGGING_CURSOR", "IMAGE_GAME_MAGNIFY_CURSOR",
        "IMAGE_GAME_LEGS_CURSOR", "IMAGE_GUI_TROPHY_FADE",
        // The HUD's bars, compass and animation strips are scenery around the buttons: no words to read.
        "IMAGE_GUI_HUD_E", "IMAGE_GUI_HUD_S", "IMAGE_GUI_COMPASS", "IMAGE_GUI_COMPASS_GLOW", "IMAGE_GUI_COMPASS_SEGMENT",
        "IMAGE_GUI_WHEEL", "IMAGE_GUI_MENU_MARK", "IMAGE_GUI_MODE_C",
        "IMAGE_GUI_MODE_RC", "IMAGE_GUI_MODE_EE", "IMAGE_GUI_MODE_ES", "IMAGE_GUI_MODE_SE",
        // Frames, bars, glows, stars and backgrounds around what a player reads; the bookmarks' scenes write
        // their words; the heroine's portrait is a picture, not words.
        "IMAGE_MM_BAR", "IMAGE_MM_BUTTON_GLOW", "IMAGE_MM_FRAME_SIDE", "IMAGE_MM_FRAME_TOP", "IMAGE_MM_MENU_GLOW",
        "IMAGE_LOADING_SCREEN_LOAD_BAR", "IMAGE_LOADING_SCREEN_LOAD_BAR_BORDER",
        "IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR", "IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR_BORDER",
        "IMAGE_NOTE_BACKGROUND", "IMAGE_NOTE_ARROW_GLOW", "IMAGE_NOTE_MAP_GLOW", "IMAGE_NOTE_ICON_GLOW",
        "IMAGE_NOTE_BOOKMARK_MAP", "IMAGE_NOTE_BOOKMARK_NOTES", "IMAGE_NOTE_BOOKMARK_LETTERS",
        "IMAGE_TROP_BAR", "IMAGE_TROP_BAR_BKG", "IMAGE_TROP_LIST_BCKG", "IMAGE_TROP_LIST_LINE", "IMAGE_TROP_LIST_SLID",
        "IMAGE_TROP_SHOWCASE_BCKG", "IMAGE_GUI_POINTING_FRAME", "IMAGE_ARROW", "IMAGE_WOW_STAR",
        "IMAGE_CREDITS_STAR", "IMAGE_CUTSCENE_STAR", "IMAGE_CUTSCENE_BADGE", "IMAGE_GUI_KESA_FULL",
    };
    for (const char* name : plain)
        if (id == name)
            return true;
    // The map's marks of the places stand on their chapter's piece, which carries the words.
    return id.compare(0, 16, "IMAGE_NOTE_ICON_") == 0;
}

// A story cutscene's stand-in picture carries the words its captions use: "Cutscene 4".
std::string CutsceneWords(const std::string& id)
{
    const std::string prefix = "IMAGE_CUTSCENE_";
    if (id.compare(0, prefix.size(), prefix) != 0 || id.size() == prefix.size() ||
        !std::isdigit(static_cast<unsigned char>(id[prefix.size()])))
        return std::string();
    size_t end = prefix.size();
    while (end < id.size() && std::isdigit(static_cast<unsigned char>(id[end])))
        ++end;
    return "Cutscene " + id.substr(prefix.size(), end - prefix.size());
}

// The trophy popup's frame: a gold cup in its upper half, over the line where the popup writes the trophy's
// title, so the popup shows what was won and not only its name.
PixelBuffer TrophyFramePicture(int width, int height, Shape shape, const std::string& id)
{
    PixelBuffer picture = PaintButton(width, height, shape, id, "");
    const uint32_t gold = 0xFFE8B830u;
    const uint32_t rim = 0xFF6A4A10u;
    const int cx = width / 2;
    const int top = 14;
    const int bowl = 36;
    // The bowl narrows from its rim down to the stem, the handles stand out at its sides.
    for (int y = 0; y < bowl; ++y) {
        const int half = 22 - y * 14 / bowl;
        picture.FillRect(cx - half - 1, top + y, 2 * half + 2, 1, rim);
        picture.FillRect(cx - half, top + y, 2 * half, 1, gold);
    }
    for (int side : {-1, 1}) {
        const int x = side < 0 ? cx - 34 : cx + 21;
        picture.FillRect(x, top + 4, 13, 3, gold);
        picture.FillRect(side < 0 ? x : x + 10, top + 4, 3, 18, gold);
        picture.FillRect(x, top + 19, 13, 3, gold);
    }
    picture.FillRect(cx - 4, top + bowl, 8, 14, gold);
    picture.FillRect(cx - 19, top + bowl + 14, 38, 8, rim);
    picture.FillRect(cx - 18, top + bowl + 15, 36, 6, gold);
    return picture;
}

// An options slider's bar: its thumb travels along the middle share of the slider only, so the bar is drawn
// there and nothing beyond it; a thumb at 0 stands at the bar's start, at 100 at its end.
PixelBuffer SliderTrackPicture(int width, int height, const std::string& id)
{
    PixelBuffer picture(width, height, 0);
    const int start = static_cast<int>(std::lround((1.0f - SettingsDialog::kThumbScale) * float(width) * 0.5f));
    const int end = width - start;
    const uint32_t fill = ColourFor(id);
    const int grooveHeight = std::min(height, 12);
    const int top = (height - grooveHeight) / 2;
    const uint32_t edge = 0xFF000000u | ((fill >> 1) & 0x7F7F7Fu);
    picture.FillRect(start, top, end - start, grooveHeight, edge);
    picture.FillRect(start + 1, top + 1, end - start - 2, grooveHeight - 2, fill);
    return picture;
}

// The trophy list's scroll bar: a dark groove where the slider's thumb runs, and "Scroll" under it.
PixelBuffer ScrollTrackPicture(int width, int height, Shape shape, const std::string& id)
{
    const std::string words = Said(id, "Scroll");
    const int wordsTop = TTrophyRoom::kSliderY + TTrophyRoom::kSliderHeight + 4 - kScrollTrackTop;
    PixelBuffer picture = PaintCaptioned(width, height, shape, id, {{words, width / 2, wordsTop, width - 4, 2}});
    const int left = TTrophyRoom::kSliderX - kScrollTrackLeft;
    const int top = TTrophyRoom::kSliderY - kScrollTrackTop;
    picture.FillRect(left - 2, top - 2, TTrophyRoom::kSliderWidth + 4, TTrophyRoom::kSliderHeight + 4, kCaptionInk);
    picture.FillRect(left, top, TTrophyRoom::kSliderWidth, TTrophyRoom::kSliderHeight, kCaptionPlate);
    return picture;
}

// A trophy row draws its progress bar 6 px left of and 5 px above its frame, and its sign at the height of the
// description's line: the bar's fill stands inside the frame (full at the picture's full width), and the sign's
// mark below the description, which runs on over the sign's column.
constexpr int kBarLeft = 6 + 4;
constexpr int kBarTop = 5 + 4;
constexpr int kSignTop = 14;

PixelBuffer TrophyBarPicture(int width, int height, Shape shape, const std::string& id)
{
    PixelBuffer picture(width, height, 0);
    picture.Blit(PaintButton(width - 2 - kBarLeft, height - kBarTop, shape, id, ""), kBarLeft, kBarTop, false);
    return picture;
}

PixelBuffer TrophySignPicture(int width, int height, Shape shape, const std::string& id)
{
    const int size = std::min(width, height - kSignTop);
    PixelBuffer mark = PaintButton(size, size, shape, id, "");
    if (id == "IMAGE_TROP_OK_SIGN")
        DrawTick(mark);
    else
        DrawCross(mark);
    PixelBuffer picture(width, height, 0);
    picture.Blit(mark, (width - size) / 2, kSignTop, false);
    return picture;
}

// The heroine's portrait: her head and shoulders inside the plain frame, so the panel reads as someone speaking.
// The frame's border and its orientation mark stay as every picture has them.
PixelBuffer PortraitPicture(int width, int height, Shape shape, const std::string& id)
{
    PixelBuffer picture = PaintButton(width, height, shape, id, "");
    const uint32_t skin = 0xFFE8C090u;
    const uint32_t hair = 0xFF402818u;
    const uint32_t shirt = 0xFF3C6E8Cu;
    const uint32_t line = 0xFF201810u;
    const float cx = (width - 1) / 2.0f;
    // The head in the upper half, the shoulders widening from the neck down to the frame's bottom.
    const float headY = height * 0.33f;
    const float rx = width * 0.22f;
    const float ry = height * 0.14f;
    const int neckTop = int(headY + ry) - 2;
    const int shouldersTop = int(headY + ry) + 8;
    for (int y = 3; y < height - 3; ++y)
        for (int x = 3; x < width - 3; ++x) {
            const float dx = x - cx;
            const float dy = y - headY;
            const float head = dx * dx / (rx * rx) + dy * dy / (ry * ry);
            // Hair over the crown and down the sides of the face.
            const float hairDy = y - (headY - ry * 0.25f);
            const float hairShape = dx * dx / ((rx + 3) * (rx + 3)) + hairDy * hairDy / ((ry + 4) * (ry + 4));
            const float spread = std::min(1.0f, float(y - shouldersTop) / (height * 0.18f));
            const float halfShoulders = width * 0.14f + spread * (cx - 5);
            if (y >= shouldersTop && std::abs(dx) <= halfShoulders) {
                const bool edge = std::abs(dx) > halfShoulders - 1.5f || y == shouldersTop;
                picture.Set(x, y, edge ? line : shirt);
            } else if (y >= neckTop && y < shouldersTop && std::abs(dx) <= width * 0.08f) {
                picture.Set(x, y, skin);
            } else if (head <= 1.0f) {
                const bool fringe = dy < -ry * 0.45f;
                picture.Set(x, y, head > 0.85f ? line : fringe ? hair : skin);
            } else if (hairShape <= 1.0f && y < headY + ry * 0.6f) {
                picture.Set(x, y, hair);
            }
        }
    // Eyes and a mouth, so it reads as a face at a glance.
    const int eyeY = int(headY - ry * 0.1f);
    for (int side : {-1, 1})
        picture.FillRect(int(cx + side * rx * 0.4f) - 1, eyeY, 3, 3, line);
    picture.FillRect(int(cx) - 5, int(headY + ry * 0.5f), 10, 2, 0xFFA04040u);
    // The game draws her with her left edge at x 100 and her foot 55 above the screen's bottom, over the right part
    // of the HUD's "How to play" button (56 wide): that corner of the picture stays clear, so the button's words
    // stay in sight while she speaks.
    constexpr int kPortraitLeft = 100;
    constexpr int kPortraitFoot = 768 - 55;
    const int notchWidth = kHudQuestionX + 28 + 2 - kPortraitLeft;
    const int notchHeight = kPortraitFoot - (kHudBarY - 28) + 2;
    // Its outline stays whole, a line only: the atlas tells a turned picture by its corners.
    if (notchWidth > 0 && notchHeight > 0)
        picture.FillRect(1, height - notchHeight, notchWidth - 1, notchHeight - 1, 0);
    return picture;
}

// The pointing frame's mouse: a drawn mouse with the button to press lit, no words (the frame says nothing a
// player should read as a name). Icon 0 (MOUSE2) is a click, icon 1 (MOUSE3) the other button, icon 2 (MOUSE1) no
// button.
PixelBuffer MousePicture(int width, int height, int litButton)
{
    PixelBuffer picture(width, height, 0);
    const uint32_t body = 0xFFD8D8D0u;
    const uint32_t edge = 0xFF303038u;
    const uint32_t lit = 0xFFE04030u;
    const int left = width / 4;
    const int right = width - width / 4;
    const int top = 2;
    const int bottom = height - 2;
    const int split = top + (bottom - top) * 2 / 5;
    const float cx = (left + right - 1) / 2.0f;
    const float rx = (right - left) / 2.0f;
    const float corner = rx;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            // Round at the top and at the bottom, straight between.
            const float dy = y < top + corner ? top + corner - y : (y >= bottom - corner ? y - (bottom - corner) : 0.0f);
            const float dx = x - cx;
            const float d = dx * dx / (rx * rx) + dy * dy / (corner * corner);
            if (d > 1.0f)
                continue;
            const bool rim = d > 0.80f || y == split || (y < split && std::abs(dx) < 1.0f);
            const bool inLit = y < split && ((litButton == 0 && dx < 0.0f) || (litButton == 1 && dx > 0.0f));
            picture.Set(x, y, rim ? edge : inLit ? lit : body);
        }
    return picture;
}

} // namespace

std::vector<std::string>& IdLabels()
{
    static std::vector<std::string> ids;
    return ids;
}

PixelBuffer PaintGamePicture(const std::vector<std::string>& ids, int width, int height, Shape shape)
{
    const std::string id = ids.empty() ? std::string() : ids.front();
    // The message frame lays its side and corner pictures centred on its edges: only a thin line along the middle
    // and a small knot at the corner, so they stay off the text inside.
    if (id == "IMAGE_GUI_FRAME_BORDER_UPPER" || id == "IMAGE_GUI_FRAME_CORNER_UPPER_RIGHT") {
        PixelBuffer picture(width, height, 0);
        const uint32_t colour = ColourFor(id);
        if (id == "IMAGE_GUI_FRAME_BORDER_UPPER")
            picture.FillRect(0, height / 2 - 2, width, 4, colour);
        else
            picture.FillRect(width / 2 - 5, height / 2 - 5, 10, 10, colour);
        return picture;
    }
    // A search list lays the crossing-out bar over a found entry's letters (the lower twelve rows of their
    // fourteen; each row of the font is two pixels tall): one bright stroke as thick as a row of the font, seen at a
    // glance, on the row of the small letters that holds no horizontal stroke of any letter (the fourth of their
    // five). Through the rows above it, it would hide the middle bar of a "B", which then reads as a "D", and the
    // bar of an "e".
    if (id == "IMAGE_GUI_CRUSH_LINE") {
        PixelBuffer picture(width, height, 0);
        constexpr int kScale = 2;
        constexpr int kLetterPixelsAbove = 14 - 12;
        constexpr int kStrokelessRow = 5;
        picture.FillRect(0, kStrokelessRow * kScale - kLetterPixelsAbove, width, kScale, kCrushLineColour);
        // The orientation mark, as every picture has it.
        picture.FillRect(0, 0, 2, 2, 0xFFFFFFFFu);
        return picture;
    }
    if (id == "IMAGE_GUI_MOUSE1" || id == "IMAGE_GUI_MOUSE2" || id == "IMAGE_GUI_MOUSE3")
        return MousePicture(width, height, id == "IMAGE_GUI_MOUSE2" ? 0 : id == "IMAGE_GUI_MOUSE3" ? 1 : -1);
    if (id == "IMAGE_GUI_TROPHY_FRAME")
        return TrophyFramePicture(width, height, shape, id);
    if (id == "IMAGE_OPTIONS_BCKG")
        return OptionsPicture(width, height, shape, id);
    if (id == "IMAGE_TROP_LIST_TRACK")
        return ScrollTrackPicture(width, height, shape, id);
    if (id == "IMAGE_MM_SLIDERS_BCKG")
        return SliderTrackPicture(width, height, id);
    if (id == "IMAGE_MM_CREATE_PROFILE") {
        // The prompt above the name field, and the field's box where the typed name goes.
        PixelBuffer picture =
            PaintCaptioned(width, height, shape, id, {Across(Said(id, "Type your name"), width, 24)});
        const int fieldX = width / 2 - 180;
        const int fieldY = height / 2 - 40;
        // Light, as the field writes the name in dark letters.
        picture.FillRect(fieldX - 4, fieldY - 4, 368, 58, kCaptionInk);
        picture.FillRect(fieldX - 2, fieldY - 2, 364, 54, 0xFFF8F4E8u);
        return picture;
    }
    // The notebook's animations play over its button: each frame carries the button's word.
    if ((id == "IMAGE_GUI_NOTE_OPEN" || id == "IMAGE_GUI_NOTE_CLOSED") && height > 0 && width % height == 0) {
        PixelBuffer strip(width, height, 0);
        for (int x = 0; x < width; x += height)
            strip.Blit(PaintButton(height, height, shape, id, Said(id, "Notebook")), x, 0, false);
        return strip;
    }
    // The minigame timer bar runs down to the Skip tab; it says so on its left end, which it always shows, from
    // its left edge: the rules' page tab stands over the rest of that end while the rules are open.
    if (id == "IMAGE_GUI_PROGRESS") {
        const int shown = TMenuWidget::kProgressShownAlways;
        const std::string words = Said(id, "Time until Skip");
        const int scale = PixelFont::TextWidth(words, 2) <= shown - 12 && PixelFont::TextHeight(2) <= height - 4 ? 2 : 1;
        return PaintCaptioned(width, height, shape, id,
                              {{words, 8 + PixelFont::TextWidth(words, scale) / 2,
                                (height - PixelFont::TextHeight(scale)) / 2, shown - 12, scale}});
    }
    const auto panel = PanelTexts().find(id);
    if (panel != PanelTexts().end()) {
        std::vector<Caption> captions;
        int y = 16;
        std::string said;
        for (const std::string& text : panel->second) {
            said += (said.empty() ? "" : " ") + text;
            captions.push_back(Across(text, width, y));
            y += PixelFont::TextHeight(2) * 3 / 2;
        }
        Said(id, said);
        return PaintCaptioned(width, height, shape, id, captions);
    }
    const auto words = ButtonWords().find(id);
    if (words != ButtonWords().end())
        return PaintButton(width, height, shape, id, Said(id, words->second));
    // A soft glow has no words whatever its id.
    if (shape == Shape::SoftHole)
        return PaintPlaceholder(width, height, shape, ids);
    if (id == "IMAGE_TROP_OK_SIGN" || id == "IMAGE_TROP_FAIL_SIGN")
        return TrophySignPicture(width, height, shape, id);
    if (id == "IMAGE_TROP_BAR")
        return TrophyBarPicture(width, height, shape, id);
    if (IsPlain(id)) {
        if (id == "IMAGE_GUI_KESA_FULL")
            return PortraitPicture(width, height, shape, id);
        PixelBuffer picture = PaintButton(width, height, shape, id, "");
        if (id == "IMAGE_MM_CHECKBOX_ON")
            DrawTick(picture);
        // The pointer's head at the top-left corner, and its tail down to the right.
        if (id == "IMAGE_GAME_CURSOR" && shape == Shape::Arrow) {
            const uint32_t fill = picture.Get(width / 4, height / 4);
            for (int y = height / 3; y < height - 1; ++y)
                for (int x = width / 3; x < width - 1; ++x)
                    if (std::abs(x - y) <= std::max(2, width / 10))
                        picture.Set(x, y, fill);
        }
        return picture;
    }
    // A map piece carries its chapter's name along its top, clear of the marks below it.
    if (const std::string title = NotebookPieceTitle(id); !title.empty())
        return PaintCaptioned(width, height, shape, id, {Across(Said(id, title), width, 6)});
    if (const std::string title = TrophyIconTitle(id); !title.empty())
        return PaintButton(width, height, shape, id, Said(id, title));
    if (const std::string words = CutsceneWords(id); !words.empty())
        return PaintButton(width, height, shape, id, Said(id, words));
    IdLabels().push_back(id);
    return PaintPlaceholder(width, height, shape, ids);
}

} // namespace DataGen
} // namespace Mivo
