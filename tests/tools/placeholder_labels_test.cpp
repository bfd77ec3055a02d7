// The words the data generator writes on its placeholders: whole words only, inside the shape they are written on
// (a round or pointed picture keeps them off its edges), and a place's prefix left out of an item's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Captions.h"
#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/GameData.h"
#include "tools/qm-data/HiddenMatching.h"
#include "tools/qm-data/Labyrinth.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/MemoBoardData.h"
#include "tools/qm-data/Order.h"
#include "tools/qm-data/Riddle.h"
#include "tools/qm-data/Rotate.h"
#include "tools/qm-data/Sliders.h"
#include "tools/qm-data/TrapData.h"
#include "tools/qm-data/TwoMatching.h"
#include "tools/qm-data/Wheels.h"
#include "tools/qm-data/Manifests.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/PixelFont.h"
#include "tools/qm-data/SceneD.h"
#include "tools/qm-data/SceneE.h"
#include "tools/qm-data/SceneF.h"
#include "tools/qm-data/SceneI.h"
#include "tools/qm-data/SceneK.h"
#include "tools/qm-data/Scenes.h"
#include "game/locations/LocationFRows.h"
#include "game/core/ItemRows.h"
#include "game/locations/LocationKRows.h"

using namespace Mivo::DataGen;

namespace {

struct LabelCase {
    const char* mId;
    int mWidth;
    int mHeight;
    Shape mShape;
    std::vector<std::string> mLines;
};

// How many pixels a label adds to its bare shape off the shape's fill: on its outline or where the shape is not drawn.
// A caption's plate may cover the outline (its letters stand on the plate), never the clear pixels around the shape.
int PixelsOffTheFill(const PixelBuffer& labelled, const PixelBuffer& bare, bool plated)
{
    const uint32_t fill = bare.Get(bare.mWidth / 2, bare.mHeight / 2);
    int off = 0;
    for (int y = 0; y < bare.mHeight; ++y)
        for (int x = 0; x < bare.mWidth; ++x) {
            const uint32_t under = bare.Get(x, y);
            if (labelled.Get(x, y) != under && (plated ? (under >> 24) == 0 : under != fill))
                ++off;
        }
    return off;
}

TEST(PlaceholderLabels, WordsStayWholeAndInsideTheirShape)
{
    const LabelCase cases[] = {
        // Once "RESE / T" and "SYMB / OL 4".
        {"RESET", 72, 72, Shape::Diamond, {"RESET"}},
        {"IMAGE_MINIGAME_SLIDERS_RESET", 72, 72, Shape::Ellipse, {"MINIGAME", "SLIDERS", "RESET"}},
        {"SYMBOL_4", 80, 80, Shape::Ellipse, {"SYMBOL", "4"}},
        // Once "MF BOWL", running out of its icon.
        {"IMAGE_MF_BOWL_ICON", 48, 48, Shape::Diamond, {"BOWL"}},
        {"IMAGE_MH_ARROW_L", 64, 104, Shape::Arrow, {"ARROW", "L"}},
        {"IMAGE_ROTATE_SPOUT", 80, 60, Shape::Rectangle, {"ROTATE", "SPOUT"}},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.mId);
        const size_t cutBefore = CutLabels().size();
        int scale = 0;
        const std::vector<std::string> lines = PlaceholderLines(c.mWidth, c.mHeight, c.mShape, {c.mId}, scale);
        EXPECT_EQ(lines, c.mLines);
        EXPECT_EQ(CutLabels().size(), cutBefore);
        // A pointer's words may stand anywhere on its picture.
        if (c.mShape != Shape::Arrow) {
            EXPECT_EQ(PixelsOffTheFill(PaintPlaceholder(c.mWidth, c.mHeight, c.mShape, {c.mId}),
                                       PaintButton(c.mWidth, c.mHeight, c.mShape, c.mId, ""), false),
                      0)
                << "at scale " << scale;
        }
    }
}

TEST(PlaceholderLabels, AWordWiderThanItsPictureIsReported)
{
    const size_t before = CutLabels().size();
    int scale = 0;
    PlaceholderLines(20, 12, Shape::Rectangle, {"PIPELINE"}, scale);
    ASSERT_EQ(CutLabels().size(), before + 1);
    EXPECT_NE(CutLabels().back().find("PIPELINE"), std::string::npos);
    CutLabels().resize(before);
}

// A word whose ink is one pixel wider than its picture loses its last column: "MACHETE" (41 pixels of ink at the
// smallest scale) was once written on the 40-pixel machetes of D to J. Each place that writes words is checked: the
// placeholders, a flat picture's band (the camp's and the entrance's, LabelledFlat), a caption and an outline's
// corner plate.
TEST(PlaceholderLabels, AWordOnePixelTooWideIsReportedWhereverItIsWritten)
{
    const struct {
        const char* mWhere;
        const char* mWords;
        int mWidth;
        int mHeight;
        bool mCut;
    } cases[] = {
        {"placeholder", "MACHETE", 40, 40, true},
        {"placeholder", "MACHETE", 41, 40, false},
        {"placeholder", "Machete", 44, 40, false},
        {"band", "Machete", 40, 24, true},
        {"band", "Machete", 41, 24, false},
        // A line taller than its picture loses its letters' feet.
        {"band", "Key", 40, 8, true},
        {"band", "Key", 40, 11, false},
        {"caption", "Machete", 40, 24, true},
        {"caption", "Machete", 41, 24, false},
        // An outline's words on the plate in its corner.
        {"corner", "Machete", 40, 60, true},
        {"corner", "Machete", 41, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mWhere) + " " + c.mWords + " on " + std::to_string(c.mWidth) + " x " +
                     std::to_string(c.mHeight));
        const size_t before = CutLabels().size();
        const std::string where = c.mWhere;
        if (where == "placeholder") {
            int scale = 0;
            PlaceholderLines(c.mWidth, c.mHeight, Shape::Rectangle, {c.mWords}, scale);
        } else if (where == "band") {
            // Through the writer of the camp's pictures, as a flat picture is painted.
            DataFolder out;
            ManifestWriter manifest;
            manifest.BeginSection("TestBand", "images");
            AtlasBuilder atlas("properties/atlases/TestBand_atlas.xml", "properties/atlases/textures", 256, 256);
            std::string error;
            ASSERT_TRUE(AddLabelledPictures(manifest, out, atlas, "images/test",
                                            {{"IMAGE_T_THING", c.mWidth, c.mHeight, 0xFF806040u, true, "Thing",
                                              c.mWords}},
                                            &error))
                << error;
        } else if (where == "corner") {
            PaintCornerOutline(c.mWidth, c.mHeight, c.mWords);
        } else {
            PixelBuffer picture(c.mWidth, c.mHeight, 0);
            DrawCaption(picture, {c.mWords, c.mWidth / 2, 0, c.mWidth});
        }
        EXPECT_EQ(CutLabels().size(), before + (c.mCut ? 1u : 0u));
        CutLabels().resize(before);
    }
}

// A flat picture's band (the camp's, the entrance's): a name on one line, or wrapped between its words where the
// picture's upper half holds the lines; a word wider than the picture is reported, not silently cut.
TEST(PlaceholderLabels, BandNamesWrapBetweenWordsOrAreReportedCut)
{
    const struct {
        const char* mName;
        int mWidth;
        int mHeight;
        std::vector<std::string> mLines;
        bool mCut;
    } cases[] = {
        {"Travel chest", 90, 60, {"Travel chest"}, false},
        {"Chest key", 48, 48, {"Chest", "key"}, false},
        {"Chest key", 56, 24, {"Chest key"}, false},
        // Two lines would cover the picture's middle.
        {"Chest key", 48, 24, {"Chest ke"}, true},
        // Once "SPATULA1" on a 40 wide spatula, read as "SPAT1".
        {"Spatula", 40, 20, {"Spatul"}, true},
        {"STATUES2", 40, 80, {"STATU2"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mName) + " on " + std::to_string(c.mWidth) + " x " + std::to_string(c.mHeight));
        const size_t before = CutLabels().size();
        EXPECT_EQ(BandLines(c.mWidth, c.mHeight, c.mName), c.mLines);
        EXPECT_EQ(CutLabels().size(), before + (c.mCut ? 1u : 0u));
        for (const std::string& line : BandLines(c.mWidth, c.mHeight, c.mName))
            EXPECT_LE(PixelFont::TextWidth(line, 1), c.mWidth);
        CutLabels().resize(before);
    }
}

// Whether the word is written on the picture in the pixel font at some scale and place: every ink pixel of the
// word one colour, and every other pixel of its box beside an ink pixel another colour.
bool Writes(const PixelBuffer& picture, const std::string& word)
{
    for (int scale = 1; scale <= 4; ++scale) {
        const int w = PixelFont::TextWidth(word, scale);
        const int h = PixelFont::TextHeight(scale);
        PixelBuffer mask(w, h, 0);
        PixelFont::DrawText(mask, 0, 0, word, scale, 0xFFFFFFFFu);
        for (int y = 0; y + h <= picture.mHeight; ++y)
            for (int x = 0; x + w <= picture.mWidth; ++x) {
                std::optional<uint32_t> ink;
                bool same = true;
                for (int v = 0; v < h && same; ++v)
                    for (int u = 0; u < w && same; ++u) {
                        const uint32_t p = picture.Get(x + u, y + v);
                        if (mask.Get(u, v) == 0)
                            continue;
                        if (!ink)
                            ink = p;
                        same = p == *ink && (p >> 24) != 0;
                    }
                bool apart = same;
                for (int v = 0; v < h && apart; ++v)
                    for (int u = 0; u < w && apart; ++u) {
                        if (mask.Get(u, v) != 0)
                            continue;
                        const bool beside = mask.Get(u - 1, v) != 0 || mask.Get(u + 1, v) != 0 ||
                                            mask.Get(u, v - 1) != 0 || mask.Get(u, v + 1) != 0;
                        apart = !beside || picture.Get(x + u, y + v) != *ink;
                    }
                if (same && apart)
                    return true;
            }
    }
    return false;
}

// A round or pointed picture is narrower than its box away from its middle: a word that fits the box's width can
// stand out of the shape's fill there, its letters lost on the scene behind or on the outline. Such a label goes
// into narrower lines between its words, or is reported; a label that is not reported has every letter on the fill.
// G1's pointer said "Look" in its outline's dark blue, half off its narrow fill, on a dark wall: unreadable. A
// pointer's words stand on the captions' plate, whatever lies around it.
TEST(PlaceholderLabels, APointersWordsReadOnAnyBackground)
{
    const LabelCase cases[] = {
        {"IMAGE_G_PTR", 64, 104, Shape::Arrow, {"Look"}},
        {"IMAGE_G_PTR_SIDE", 104, 64, Shape::Arrow, {"Look"}},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.mId);
        const size_t cutBefore = CutLabels().size();
        const PixelBuffer labelled = PaintPlaceholder(c.mWidth, c.mHeight, c.mShape, c.mLines);
        EXPECT_EQ(CutLabels().size(), cutBefore);
        const PixelBuffer bare = PaintButton(c.mWidth, c.mHeight, c.mShape, c.mLines.front(), "");
        int plate = 0;
        for (int y = 0; y < bare.mHeight; ++y)
            for (int x = 0; x < bare.mWidth; ++x) {
                const uint32_t pixel = labelled.Get(x, y);
                if (pixel == bare.Get(x, y))
                    continue;
                plate += pixel == kCaptionPlate;
                ASSERT_TRUE(pixel == kCaptionPlate || pixel == kCaptionInk) << "at " << x << ", " << y;
            }
        EXPECT_GT(plate, 0);
        EXPECT_TRUE(Writes(labelled, c.mLines.front()));
    }
}

// A pointer sliding in from below and bobbing over a thing passes over a box of it: the thing's words stand clear
// of that box, along its top or foot or at a side, or are reported where none of these holds them.
TEST(PlaceholderLabels, WordsStandClearOfAPointersWay)
{
    struct WayCase {
        const char* mWords;
        int mWidth;
        int mHeight;
        std::vector<std::array<int, 4>> mWays;
        bool mHeld;
    };
    const WayCase cases[] = {
        // An arrow at a tall way's foot: the words above it.
        {"Passage to the left", 90, 160, {PointerWayOver(60, 436, 48, 48, 60, 380, 90, 160)}, true},
        // An arrow at a wide way's right end: the words left of it.
        {"Passage further in", 140, 90, {PointerWayOver(563, 110, 48, 48, 520, 110, 140, 90)}, true},
        // A pointer above a frame whose top it reaches: the words along its foot.
        {"Face with a riddle", 140, 180, {PointerWayOver(280, 170, 64, 104, 250, 300, 140, 180)}, true},
        // A pointer standing on a thing no wider than itself: nowhere.
        {"Casket", 70, 50, {PointerWayOver(560, 250, 64, 104, 560, 330, 70, 50)}, false},
    };
    for (const WayCase& c : cases) {
        SCOPED_TRACE(c.mWords);
        PixelBuffer picture(c.mWidth, c.mHeight, 0xFF406080u);
        const size_t cutBefore = CutLabels().size();
        EXPECT_EQ(WriteWordsClearOf(picture, c.mWords, c.mWays), c.mHeld);
        EXPECT_EQ(CutLabels().size(), cutBefore + (c.mHeld ? 0 : 1));
        if (!c.mHeld)
            continue;
        const std::string words = c.mWords;
        EXPECT_TRUE(Writes(picture, words.substr(0, words.find(' '))));
        int ink = 0;
        for (int y = 0; y < picture.mHeight; ++y)
            for (int x = 0; x < picture.mWidth; ++x) {
                if (picture.Get(x, y) != kCaptionInk)
                    continue;
                ++ink;
                for (const std::array<int, 4>& way : c.mWays)
                    EXPECT_FALSE(x >= way[0] && y >= way[1] && x < way[0] + way[2] && y < way[1] + way[3])
                        << "ink at " << x << ", " << y << " under the way";
            }
        EXPECT_GT(ink, 0);
    }
}

TEST(PlaceholderLabels, ALabelThatStandsOutOfItsShapesFillIsReported)
{
    const struct {
        Shape mShape;
        int mWidth;
        int mHeight;
        const char* mWords;
        std::vector<std::string> mLines;
        bool mReported;
        // On the captions' plate, which hides the outline under the letters.
        bool mPlated;
    } cases[] = {
        {Shape::Rectangle, 40, 20, "HINGE", {"HINGE"}, false, false},
        {Shape::Rectangle, 31, 20, "HINGE", {"HINGE"}, false, false},
        // As wide as the picture: its first and last columns would stand on the outline.
        {Shape::Rectangle, 29, 20, "HINGE", {"HINGE"}, false, true},
        {Shape::Ellipse, 48, 24, "HINGE", {"HINGE"}, false, false},
        {Shape::Ellipse, 32, 16, "HINGE", {"HINGE"}, true, false},
        {Shape::Diamond, 60, 40, "HINGE", {"HINGE"}, false, false},
        // Within the width, but the diamond's rows at the letters' height are narrower, and a plate would stand
        // out of its corners.
        {Shape::Diamond, 40, 20, "HINGE", {"HINGE"}, true, false},
        {Shape::Diamond, 36, 36, "HINGE", {"HINGE"}, true, false},
        // One line fits the width, not the diamond; two lines between the words do.
        {Shape::Diamond, 48, 48, "OIL CAN", {"OIL CAN"}, false, false},
        {Shape::Diamond, 44, 44, "OIL CAN", {"OIL", "CAN"}, false, false},
        {Shape::Ellipse, 50, 40, "RUSTY HINGE", {"RUSTY", "HINGE"}, false, false},
        // Two lines do not fit its height.
        {Shape::Bar, 60, 16, "RUSTY HINGE", {"RUSTY", "HINGE"}, true, false},
        // An outline's open middle is narrower than its box by the frame: the word goes on a plate over the frame.
        {Shape::Frame, 48, 48, "RELIEF", {"RELIEF"}, false, false},
        {Shape::Frame, 40, 40, "RELIEF", {"RELIEF"}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mWords) + " on " + std::to_string(c.mWidth) + " x " + std::to_string(c.mHeight) +
                     " shape " + std::to_string(int(c.mShape)));
        const size_t before = CutLabels().size();
        int scale = 0;
        EXPECT_EQ(PlaceholderLines(c.mWidth, c.mHeight, c.mShape, {c.mWords}, scale), c.mLines);
        ASSERT_EQ(CutLabels().size(), before + (c.mReported ? 1u : 0u));
        if (c.mReported) {
            EXPECT_NE(CutLabels().back().find("(out of its "), std::string::npos) << CutLabels().back();
        }
        CutLabels().resize(before);
        const PixelBuffer labelled = PaintPlaceholder(c.mWidth, c.mHeight, c.mShape, {c.mWords});
        CutLabels().resize(before);
        if (c.mReported)
            continue;
        const PixelBuffer bare = PaintButton(c.mWidth, c.mHeight, c.mShape, c.mWords, "");
        // A frame's words stand in its open middle.
        if (c.mShape != Shape::Frame) {
            EXPECT_EQ(PixelsOffTheFill(labelled, bare, c.mPlated), 0);
        }
        EXPECT_EQ(std::count(labelled.mPixels.begin(), labelled.mPixels.end(), kCaptionPlate) > 0, c.mPlated);
        for (const std::string& line : c.mLines)
            EXPECT_TRUE(Writes(labelled, line)) << line;
    }
}

// A round or pointed button's words stand on their plate inside the shape: in lines as narrow as its fill needs, or
// reported where none holds them.
TEST(PlaceholderLabels, AButtonsPlateStaysOnItsShape)
{
    const struct {
        Shape mShape;
        int mWidth;
        int mHeight;
        const char* mWords;
        bool mReported;
    } cases[] = {
        {Shape::Diamond, 72, 72, "Mix anew", false},
        {Shape::Diamond, 56, 56, "Stage", false},
        {Shape::Ellipse, 60, 40, "Rusty hinge", false},
        {Shape::Ellipse, 96, 48, "Notebook", false},
        {Shape::Rectangle, 80, 30, "Mix anew", false},
        {Shape::Diamond, 24, 24, "Notebook", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mWords) + " on " + std::to_string(c.mWidth) + " x " + std::to_string(c.mHeight) +
                     " shape " + std::to_string(int(c.mShape)));
        const size_t before = CutLabels().size();
        const PixelBuffer labelled = PaintButton(c.mWidth, c.mHeight, c.mShape, "key", c.mWords);
        EXPECT_EQ(CutLabels().size() > before, c.mReported);
        CutLabels().resize(before);
        if (!c.mReported) {
            EXPECT_EQ(PixelsOffTheFill(labelled, PaintButton(c.mWidth, c.mHeight, c.mShape, "key", ""), true), 0);
            std::istringstream words(c.mWords);
            for (std::string word; words >> word;)
                EXPECT_TRUE(Writes(labelled, word)) << word;
        }
    }
}

// The pointing frame of the lessons shows a mouse in the middle of the camp: a drawn mouse with the button to
// press, never the picture's id ("GUI MOUSE2" once).
TEST(PlaceholderLabels, TheLessonsMouseShowsNoId)
{
    ASSERT_TRUE(Writes(PaintPlaceholder(64, 64, Shape::Rectangle, {"IMAGE_GUI_MOUSE2"}), "MOUSE2"));
    std::vector<PixelBuffer> mice;
    for (const char* id : {"IMAGE_GUI_MOUSE1", "IMAGE_GUI_MOUSE2", "IMAGE_GUI_MOUSE3"}) {
        SCOPED_TRACE(id);
        const PixelBuffer mouse = PaintGamePicture({id}, 64, 64, Shape::Rectangle);
        for (const char* word : {"GUI", "MOUSE1", "MOUSE2", "MOUSE3", "MOUSE"})
            EXPECT_FALSE(Writes(mouse, word)) << word;
        int opaque = 0;
        for (const uint32_t p : mouse.mPixels)
            opaque += (p >> 24) != 0 ? 1 : 0;
        EXPECT_GT(opaque, 64 * 64 / 4) << "no mouse drawn";
        mice.push_back(mouse);
    }
    // Each icon lights its own button.
    EXPECT_NE(mice[1].mPixels, mice[2].mPixels);
    EXPECT_NE(mice[0].mPixels, mice[1].mPixels);
}

// A player reads a search's list and looks for the picture saying the same: the generator's last check fails on a
// search object painted with other words (G2's objects once read ELEM1 .. ELEM10 under Shell, Feather, ...) and
// names it.
TEST(PlaceholderLabels, ASearchObjectSaysItsListEntry)
{
    const std::map<std::string, std::string> words = LocationPictureWords();
    const std::vector<SearchEntry> entries = SearchEntries();
    const std::map<std::string, std::string> texts = WrittenProperties();
    DataFolder out;
    ManifestWriter manifest;
    LocationGroup group{"TestSearch", "test/search", "", {}, {}};
    group.mPictures.push_back({"IMAGE_T_HO_ELEM1", 40, 40, Shape::Ellipse});
    LocationPicture named{"IMAGE_T_HO_ELEM2", 40, 40, Shape::Ellipse};
    named.mLabel = "Shell";
    group.mPictures.push_back(named);
    std::string error;
    ASSERT_TRUE(AddLocationGroup(manifest, out, group, &error)) << error;
    WorkbookXml("Texts", {{"T_HO_ELEM1", "Feather"}, {"T_HO_ELEM2", "Shell"}});
    SearchEntries().clear();
    NoteSearchEntry("IMAGE_T_HO_ELEM2", "T_HO_ELEM2");
    EXPECT_TRUE(SearchObjectsSayTheirEntries(&error)) << error;
    NoteSearchEntry("IMAGE_T_HO_ELEM1", "T_HO_ELEM1");
    error.clear();
    EXPECT_FALSE(SearchObjectsSayTheirEntries(&error));
    EXPECT_NE(error.find("IMAGE_T_HO_ELEM1 says \"ELEM1\""), std::string::npos) << error;
    EXPECT_NE(error.find("\"Feather\""), std::string::npos) << error;
    EXPECT_EQ(error.find("IMAGE_T_HO_ELEM2"), std::string::npos) << error;
    // An entry with no text or no picture is told too.
    SearchEntries().clear();
    NoteSearchEntry("IMAGE_T_HO_NONE", "T_HO_ELEM2");
    EXPECT_FALSE(SearchObjectsSayTheirEntries(&error));
    LocationPictureWords() = words;
    SearchEntries() = entries;
    WrittenProperties() = texts;
}

} // namespace

namespace {

// A player reads what a thing is for from the words on it: the minigame pointers of D, F and I showed a bare
// triangle (I's the only way into its board) while the camp's say "Look", E's rocks read "Rock 01" and "Rock 02"
// while their texts say "A rock." and "Another rock.", and E's peeking animals were bare discs.
TEST(PlaceholderLabels, PointersAndRocksSayTheGamesWords)
{
    const std::map<std::string, std::string> words = LocationPictureWords();
    LocationPictureWords().clear();
    DataFolder out;
    ManifestWriter manifest;
    std::string error;
    using Adder = bool (*)(ManifestWriter&, DataFolder&, std::string*);
    for (const Adder add : {Adder(AddLocationD), Adder(AddLocationE), Adder(AddLocationF), Adder(AddLocationI),
                            Adder(AddLocationK)})
        ASSERT_TRUE(add(manifest, out, &error)) << error;
    int pointers = 0;
    for (const auto& [id, said] : LocationPictureWords())
        if (id.find("_PTR") != std::string::npos) {
            ++pointers;
            EXPECT_EQ(said, "Look") << id;
        }
    EXPECT_GE(pointers, 10);
    const struct {
        const char* mPrefix;
        const char* mDef;
        const char* mWords;
    } rocks[] = {
        {"E1", "E1Rock01Def", "Rock"},
        {"E1", "E1Rock02Def", "Rock"},
        {"E2", "E2Rock01Def", "Rock"},
        {"E2", "E2Rock03Def", "Small rock"},
    };
    for (const auto& rock : rocks)
        EXPECT_EQ(LocationPictureWords()[FoundPictureId(rock.mPrefix, rock.mDef)], rock.mWords) << rock.mDef;
    // The heads that peek out in E1 and E2 were bare cyan discs.
    EXPECT_EQ(LocationPictureWords()["IMAGE_E1_HEAD"], "Animal");
    LocationPictureWords() = words;
}

// The trap board I opens showed bare circles, a long bar and bare poles: each piece says what it is, in its
// lessons' words, and keeps its colour in its middle.
TEST(PlaceholderLabels, TheTrapsPiecesSayWhatTheyAre)
{
    const std::map<std::string, BoardWords> words = BoardPictureWords();
    BoardPictureWords().clear();
    DataFolder out;
    ManifestWriter manifest;
    std::string error;
    ASSERT_TRUE(AddTrapMiniGame(manifest, out, &error)) << error;
    const struct {
        const char* mId;
        const char* mWords;
    } pieces[] = {
        {"IMAGE_MINIGAME_TRAP_STATUE_1", "Statue"},   {"IMAGE_MINIGAME_TRAP_STATUE_2", "Rock"},
        {"IMAGE_MINIGAME_TRAP_STATUE_3", "Obstacle"}, {"IMAGE_MINIGAME_TRAP_STATUE_4", "Fire"},
        {"IMAGE_MINIGAME_TRAP_STATUE_5", "Crystal"},  {"IMAGE_MINIGAME_TRAP_STEP_ANIM", "Her"},
        {"IMAGE_MINIGAME_TRAP_PUSH_ANIM", "Her"},     {"IMAGE_MINIGAME_TRAP_BOLT_1", "Lightning"},
        {"IMAGE_MINIGAME_TRAP_BOLT_2", "Lightning"},   {"IMAGE_MINIGAME_TRAP_POLE", "Stage"},
    };
    for (const auto& piece : pieces)
        EXPECT_EQ(BoardPictureWords()[piece.mId].mWords, piece.mWords) << piece.mId;
    BoardPictureWords() = words;
}

// K1's four bowls each give one essence, and only the fire opens the way on: each bowl says which essence it gives
// (they read "Bowl 1" .. "Bowl 4", and a new player found the fire only by trying them one at a time).
TEST(PlaceholderLabels, KsBowlsSayTheEssenceEachGives)
{
    for (int i = 0; i < 4; ++i) {
        char def[32];
        std::snprintf(def, sizeof def, Mivo::KRows::kEssences.mDef, Mivo::KRows::kEssences.mFirst + i);
        // "FireEssence": the element its bowl must name.
        std::string element = Mivo::KRows::kEssenceItems[i].mName;
        element = element.substr(0, element.find("Essence"));
        const std::string said = KOutlineWords(def);
        EXPECT_EQ(said, element + " essence") << def;
    }
}

// K's machete and essences read by the names its texts give them, as everywhere else (the strip said "Fire" where
// the bowl and the texts say "Fire essence"), on pictures wide enough for the words; the pictures that saves of
// earlier builds name stay, at their size.
TEST(PlaceholderLabels, KsItemsSayTheirNames)
{
    const struct {
        const char* mDef;
        const char* mWords;
        std::vector<const char*> mOld;
    } cases[] = {
        {Mivo::ItemRows::kMachete.mDef, "Machete", {"IMAGE_MK_MACHETE"}},
        {Mivo::KRows::kEssenceItems[0].mDef, "Fire essence", {"IMAGE_MK_ESSENCE_FIRE"}},
        {Mivo::KRows::kEssenceItems[1].mDef, "Water essence", {"IMAGE_MK_ESSENCE_WATER"}},
        {Mivo::KRows::kEssenceItems[2].mDef, "Air essence", {"IMAGE_MK_ESSENCE_AIR"}},
        {Mivo::KRows::kEssenceItems[3].mDef, "Earth essence", {"IMAGE_MK_ESSENCE_EARTH"}},
    };
    const std::map<std::string, std::string> words = LocationPictureWords();
    const auto sheets = WrittenSheetTexts();
    const auto texts = WrittenProperties();
    DataFolder out;
    ManifestWriter manifest;
    std::string error;
    const size_t cutBefore = CutLabels().size();
    ASSERT_TRUE(AddLocationK(manifest, out, &error)) << error;
    EXPECT_EQ(CutLabels().size(), cutBefore);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mDef);
        const std::regex def("<struct[^>]*name=\"" + std::string(c.mDef) + "\"[^>]*>");
        int defs = 0;
        for (const char* scene : Mivo::KRows::kSceneFiles) {
            const DataFolder::File* file = out.Find(scene);
            ASSERT_NE(file, nullptr) << scene;
            const std::string text(file->mData.begin(), file->mData.end());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), def); it != std::sregex_iterator(); ++it) {
                ++defs;
                const std::string element = it->str();
                for (const char* look : {"Lay", "Icon", "Tex"}) {
                    std::smatch picture;
                    ASSERT_TRUE(
                        std::regex_search(element, picture, std::regex(std::string(" ") + look + "=\"([^\"]+)\"")))
                        << scene << ": " << element;
                    EXPECT_EQ(LocationPictureWords()[picture[1]], c.mWords) << scene << ": " << look << " " << picture[1];
                }
            }
        }
        EXPECT_GT(defs, 0);
        for (const char* old : c.mOld)
            for (const char* suffix : {"", "_ICON", "_TEX"})
                EXPECT_EQ(LocationPictureWords().count(std::string(old) + suffix), 1u)
                    << old << suffix << " kept for saves of earlier builds";
    }
    LocationPictureWords() = words;
    WrittenSheetTexts() = sheets;
    WrittenProperties() = texts;
}

// What a picture's words are judged as: made from its id ("GATE" on IMAGE_E1_GATE), or the game's word for the thing
// (its place's texts spell it so, a capital first letter aside), or words of their own that the id does not spell.
TEST(PlaceholderLabels, WordsSpelledFromTheIdAreToldFromTheGamesWords)
{
    const struct {
        const char* mId;
        const char* mWords;
        const char* mTexts;
        bool mFromTheId;
    } cases[] = {
        {"IMAGE_E1_GATE", "GATE", "The left gate.", true},
        {"IMAGE_E1_GATE", "Gate", "The left gate.", false},
        {"IMAGE_E1_BACKGROUND", "BACKGROUND", "The left gate.", true},
        {"IMAGE_E1_BACKGROUND", "Background", "The left gate.", true},
        {"IMAGE_E1_BACKGROUND", "Gates", "The way back to the gates.", false},
        {"IMAGE_E1_MARK", "Mark", "Marks on the ground.", true},
        // Digits and the place are not words: "BAT1" is the id's "Bat", "Stairs 1 B" keeps a "B" the texts lack.
        {"IMAGE_E_BAT1", "BAT1", "A stone bat.", true},
        {"IMAGE_E_BAT1", "Bat", "A stone bat.", false},
        {"IMAGE_MF_FIND_F1STAIRS1B", "Stairs 1 B", "The stairs are solid stone.", true},
        {"IMAGE_MF_FIND_F1STAIRS1B", "Stairs 1", "The stairs are solid stone.", false},
        // Joined words of the id count as its words too.
        {"IMAGE_E4_FIND_E4STONESHELF1", "Stone Shelf 1", "Birds on a shelf.", true},
        {"IMAGE_E4_FIND_E4STONESHELF1", "Stone Shelf 1", "A stone shelf.", false},
        {"IMAGE_MF_GOLD_KEY_A", "Short key", "", false},
        {"IMAGE_MF_GOLD_KEY_A", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mId) + " \"" + c.mWords + "\" with \"" + c.mTexts + "\"");
        EXPECT_EQ(WordsFromTheId(c.mId, c.mWords, c.mTexts), c.mFromTheId);
    }
}

// The generator fails on a location picture with words made from its id and names it; a place whose pictures are
// still to be named is left out, and a picture of no place is judged against every text.
TEST(PlaceholderLabels, APictureWithItsIdsWordsIsToldByThePlacesTexts)
{
    const std::map<std::string, std::string> words = LocationPictureWords();
    const std::map<std::string, std::string> sheets = WrittenSheetTexts();
    DataFolder out;
    ManifestWriter manifest;
    LocationGroup group{"TestPictures", "test/t", "", {}, {}};
    group.mPictures.push_back({"IMAGE_E_TESTGATE", 80, 80, Shape::Rectangle});
    group.mPictures.push_back({"IMAGE_G_TESTGATE", 80, 80, Shape::Rectangle});
    group.mPictures.push_back({"IMAGE_TESTDOOR", 80, 80, Shape::Rectangle, false, 0, "Testdoor"});
    LocationPicture machete{"IMAGE_E_MACHETE", 40, 40, Shape::Rectangle};
    group.mPictures.push_back(machete);
    LocationPictureWords().clear();
    WrittenSheetTexts().clear();
    const size_t cutBefore = CutLabels().size();
    std::string error;
    ASSERT_TRUE(AddLocationGroup(manifest, out, group, &error)) << error;
    // The machete reads whole by the name its texts give it, on a picture widened for it.
    EXPECT_EQ(LocationPictureWords()["IMAGE_E_MACHETE"], "Machete");
    EXPECT_EQ(CutLabels().size(), cutBefore);
    WorkbookXml("E1", {{"E1_TEXT", "A testgate."}, {"E1_MACHETE", "The machete."}});
    WorkbookXml("Elsewhere", {{"OTHER", "Nothing here."}});
    EXPECT_EQ(IdMadeLabels(), (std::vector<std::string>{"IMAGE_E_TESTGATE \"TESTGATE\"", "IMAGE_G_TESTGATE \"TESTGATE\"",
                                                        "IMAGE_TESTDOOR \"Testdoor\""}));
    // A picture of no place is judged by every text; one of a place by its place's texts only.
    WorkbookXml("Elsewhere", {{"OTHER", "A testdoor."}});
    EXPECT_EQ(IdMadeLabels(),
              (std::vector<std::string>{"IMAGE_E_TESTGATE \"TESTGATE\"", "IMAGE_G_TESTGATE \"TESTGATE\""}));
    LocationPictureWords() = words;
    WrittenSheetTexts() = sheets;
}

// A board's, the HUD's or the front end's picture is judged by its own sheets' texts: the word must be spelled there
// as it is drawn, and another board's texts do not tell it.
TEST(PlaceholderLabels, ABoardsPictureWithItsIdsWordsIsToldByItsOwnTexts)
{
    const std::map<std::string, BoardWords> words = BoardPictureWords();
    const std::map<std::string, std::string> sheets = WrittenSheetTexts();
    BoardPictureWords().clear();
    WrittenSheetTexts().clear();
    const PixelBuffer reset = PaintBoardPicture({"TestBoard"}, "IMAGE_TESTBOARD_RESET", 72, 72, Shape::Diamond, "RESET");
    PaintBoardPicture({"TestBoard"}, "IMAGE_TESTBOARD_RESET_LOWER", 72, 72, Shape::Diamond, "Reset");
    PaintBoardPicture({"TestBoard"}, "IMAGE_TESTBOARD_KEY", 40, 40, Shape::Rectangle, "KEY");
    PaintBoardPicture({"TestBoard"}, "IMAGE_TESTBOARD_WHEEL", 40, 40, Shape::Rectangle, "Mix anew");
    PaintBoardPicture({"TestBoard"}, "IMAGE_TESTBOARD_TABLE", 40, 40, Shape::Rectangle, "");
    NoteBoardWords({"Common", "TestBoard"}, "IMAGE_TESTBOARD_SKIP", "Skip");
    WorkbookXml("TestBoard", {{"T1", "The RESET stone."}});
    WorkbookXml("OtherBoard", {{"T2", "A key. Skip it."}});
    WorkbookXml("Common", {{"T3", "Skip"}});
    EXPECT_EQ(IdMadeBoardLabels(), (std::vector<std::string>{"IMAGE_TESTBOARD_KEY \"KEY\"",
                                                             "IMAGE_TESTBOARD_RESET_LOWER \"Reset\""}));
    // The words are drawn in the captions' ink; a picture without words has none.
    const auto inked = [](const PixelBuffer& picture) {
        for (int y = 0; y < picture.mHeight; ++y)
            for (int x = 0; x < picture.mWidth; ++x)
                if (picture.Get(x, y) == kCaptionInk)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(reset));
    EXPECT_FALSE(inked(PaintBoardPicture({"TestBoard"}, "IMAGE_TESTBOARD_TABLE", 40, 40, Shape::Rectangle, "")));
    BoardPictureWords() = words;
    WrittenSheetTexts() = sheets;
}

// Words reach a picture through the painters, whichever file calls them: a picture painted straight, past
// PaintBoardPicture and the location groups, still has its words judged, as words nobody noted with an id and texts.
TEST(PlaceholderLabels, WordsPaintedPastTheNotedPathsAreReported)
{
    const std::map<std::string, BoardWords> boards = BoardPictureWords();
    const std::map<std::string, std::string> locations = LocationPictureWords();
    const std::vector<std::string> lines = PixelFont::WrittenLines();
    BoardPictureWords().clear();
    LocationPictureWords().clear();
    PixelFont::WrittenLines().clear();
    PaintBoardPicture({"TestBoard"}, "IMAGE_TESTBOARD_LEVER", 120, 40, Shape::Rectangle, "Lever");
    LocationPictureWords()["IMAGE_E_TESTHATCH"] = "Hatch";
    EXPECT_EQ(UnjudgedWords(), std::vector<std::string>());
    // Straight from a new board's file, with its id's words: the three painters that write words.
    PaintPlaceholder(200, 40, Shape::Rectangle, {"TESTBOARD WHEEL"});
    PaintButton(120, 40, Shape::Rectangle, "IMAGE_TESTBOARD_KNOB", "KNOB");
    PaintCornerOutline(120, 80, "Hatch TESTCRANK");
    // Words a noted picture says are judged wherever they stand.
    PaintButton(120, 40, Shape::Rectangle, "IMAGE_TESTBOARD_LEVER2", "Lever");
    EXPECT_EQ(UnjudgedWords(),
              (std::vector<std::string>{"\"TESTBOARD WHEEL\"", "\"KNOB\"", "\"Hatch TESTCRANK\""}));
    BoardPictureWords() = boards;
    LocationPictureWords() = locations;
    PixelFont::WrittenLines() = lines;
}

// A frame a player clicks says what it is: an outline a scene names as an object's hit image must carry words; a
// bare frame no object takes clicks over is scenery.
TEST(PlaceholderLabels, AClickedOutlineWithoutWordsIsReported)
{
    const std::map<std::string, std::string> words = LocationPictureWords();
    const std::set<std::string> outlines = OutlinePictures();
    const std::set<std::string> hits = HitPictures();
    LocationPictureWords().clear();
    OutlinePictures().clear();
    HitPictures().clear();
    DataFolder out;
    ManifestWriter manifest;
    LocationGroup group{"TestOutlines", "test/o", "", {}, {}};
    for (const char* bare : {"IMAGE_E_TESTFRAME", "IMAGE_E_TESTRING"}) {
        group.mPictures.push_back({bare, 80, 80, Shape::Frame});
        group.mPictures.back().mPlain = true;
    }
    AddFoundOutline(group.mPictures, "E", "E1HatchDef", 80, 80);
    std::string error;
    ASSERT_TRUE(AddLocationGroup(manifest, out, group, &error)) << error;
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    FoundObjectDef(scene, "E1FrameDef", 80, 80, "", "IMAGE_E_TESTFRAME");
    FoundObjectDef(scene, "E1HatchDef", 80, 80, "", FoundPictureId("E", "E1HatchDef"));
    scene.Close().Close();
    // The test pack's scenes are not the game's.
    ASSERT_TRUE(AddScene(out, Archive::Test, "test/OutlinesTest.xml", scene, &error)) << error;
    EXPECT_EQ(WordlessClickedOutlines(), std::vector<std::string>());
    ASSERT_TRUE(AddScene(out, Archive::Main, "test/Outlines.xml", scene, &error)) << error;
    EXPECT_EQ(WordlessClickedOutlines(), std::vector<std::string>{"IMAGE_E_TESTFRAME"});
    LocationPictureWords() = words;
    OutlinePictures() = outlines;
    HitPictures() = hits;
}

// Each board lesson that sends the player to a thing names it by the words drawn on it.
TEST(PlaceholderLabels, TheBoardsLessonsNameTheirThingsByTheWordsOnThem)
{
    const std::map<std::string, BoardWords> words = BoardPictureWords();
    const std::map<std::string, std::string> sheets = WrittenSheetTexts();
    BoardPictureWords().clear();
    WrittenSheetTexts().clear();
    DataFolder out;
    ManifestWriter manifest;
    std::string error;
    using Adder = bool (*)(ManifestWriter&, DataFolder&, std::string*);
    for (const Adder add : {Adder(AddLabyrinth), Adder(AddWheelsData), Adder(AddTrapMiniGame), Adder(AddTwoMatching),
                            Adder(AddSliders), Adder(AddOrder), Adder(AddHiddenMatching), Adder(AddRiddleData),
                            Adder(AddMemoBoardData), Adder(AddRotateData)})
        ASSERT_TRUE(add(manifest, out, &error)) << error;
    const struct {
        const char* mLesson;
        const char* mPicture;
    } lessons[] = {
        {"LABIRYNTH_HINT_2", "IMAGE_LAB_KEY"},
        {"LABIRYNTH_HINT_3", "IMAGE_LAB_SQUARE"},
        {"LABIRYNTH_HINT_4", "IMAGE_LAB_START"},
        {"WHEELS2D_TUT_RESET", "IMAGE_WHEELS2D_RESET"},
        {"SLIDERS_TUT_RESET", "IMAGE_MINIGAME_SLIDERS_RESET"},
        {"SLIDERS_TUT_MOVE_BLOCK", "IMAGE_MINIGAME_SLIDERS_BLOCK_2"},
        {"MEMO_TUT_RESET", "IMAGE_RESET_BUTTON"},
        {"MEMO_TUT_LAUNCH", "IMAGE_ACCEPT_BUTTON"},
        {"TRAP_RESTART", "IMAGE_MINIGAME_TRAP_LEVER"},
        {"TRAP_TUTORIAL_3", "IMAGE_MINIGAME_TRAP_ARROW"},
        {"HIDDEN_MATCH_EL_TUTORIAL_2", "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_GOLDEN_PLATE"},
        {"HIDDEN_MATCH_EL_TUTORIAL_6", "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_STAGE_COUNTER"},
        {"TWOMATCHING_TUTORIAL_2", "IMAGE_MINIGAME_TWOMATCHING_ELEM_01"},
        {"ORDER_HINT_1", "IMAGE_ORDER_MELODY_1"},
        {"ANCIENT_CHEST_TUTORIAL_2", "IMAGE_DUNGEON_RIDDLE_TOOTH_01"},
        // The pipes' rules send the oil from the spout to the outlet: a player looks for both by those words.
        {"ROTATE_HINT_1", "IMAGE_ROTATE_SPOUT"},
        {"ROTATE_HINT_1", "IMAGE_ROTATE_TUBE_BASE"},
    };
    for (const auto& lesson : lessons) {
        SCOPED_TRACE(std::string(lesson.mLesson) + " / " + lesson.mPicture);
        const auto drawn = BoardPictureWords().find(lesson.mPicture);
        ASSERT_NE(drawn, BoardPictureWords().end());
        ASSERT_FALSE(drawn->second.mWords.empty());
        const auto text = WrittenProperties().find(lesson.mLesson);
        ASSERT_NE(text, WrittenProperties().end());
        // Every word drawn (its number aside) is a word of the lesson, spelled alike but for its first letter's case.
        EXPECT_FALSE(WordsFromTheId("IMAGE_" + drawn->second.mWords, drawn->second.mWords, text->second))
            << "draws \"" << drawn->second.mWords << "\", says \"" << text->second << "\"";
    }
    BoardPictureWords() = words;
    WrittenSheetTexts() = sheets;
}

// A click on a thing of F's wall says what it is, in the words drawn on it: each says something of its own.
TEST(PlaceholderLabels, FsObjectsSayWhatEachOneIs)
{
    DataFolder out;
    ManifestWriter manifest;
    std::string error;
    ASSERT_TRUE(AddLocationF(manifest, out, &error)) << error;
    const auto said = [](int row) {
        const auto text = WrittenProperties().find(std::string(FRows::kF1[row].mName) + "_HINT");
        return text == WrittenProperties().end() ? std::string() : text->second;
    };
    const struct {
        int mRow;
        const char* mWords;
    } rows[] = {
        {FRows::F1Stairs1A, "Stairs 1"}, {FRows::F1Stairs2B, "Stairs 2"}, {FRows::F1Stairs3A, "Stairs 3"},
        {FRows::F1Locker1, "locker"},    {FRows::F1Locker2, "locker"},    {FRows::F1MaskHook1, "Mask 1"},
        {FRows::F1MaskHook3, "Mask 3"},  {FRows::F1Web, "cobweb"},        {FRows::F1Figure, "figure"},
        {FRows::F1Chest, "chest"},       {FRows::F1Gate, "gate"},
    };
    for (const auto& row : rows)
        EXPECT_NE(said(row.mRow).find(row.mWords), std::string::npos)
            << FRows::kF1[row.mRow].mName << " says \"" << said(row.mRow) << "\"";
    std::map<std::string, std::string> saidBy;
    for (int row = 0; row < FRows::kF1Count; ++row) {
        const auto [first, fresh] = saidBy.emplace(said(row), FRows::kF1[row].mName);
        EXPECT_TRUE(fresh) << FRows::kF1[row].mName << " says what " << first->second << " says: " << first->first;
    }
}

} // namespace

namespace {

// What a place draws over a thing (its glow, its lit look, the outline of the axis a wheel is set on) leaves the
// words the thing is read by as they are: every pixel of the thing's words and their plate shows through.
TEST(PlaceholderLabels, WhatIsDrawnOverAThingLeavesItsWordsInSight)
{
    const struct {
        const char* mWhat;
        PixelBuffer mUnder;
        PixelBuffer mOver;
        // The over picture's corner in the under picture's pixels.
        int mX;
        int mY;
    } cases[] = {
        {"a pressed button lit", PaintPlaceholder(36, 36, Shape::Rectangle, {"Button 3"}),
         PaintLit(36, 36, Shape::Rectangle, {"Button 3"}, 0xFFFFE070u), 0, 0},
        {"a wheel on its axis", PaintPlaceholder(50, 50, Shape::Ellipse, {"Wheel"}),
         PaintTopOutline(50, 50, "Axis", false), 0, 0},
        {"an eye's glow", PaintPlaceholder(50, 50, Shape::Rectangle, {"Green eye"}),
         PaintHalo(64, 64, 7, 7, 50, 50, 0xFFFFFFE0u), -7, -7},
    };
    for (const auto& c : cases) {
        int words = 0;
        int covered = 0;
        for (int y = 0; y < c.mUnder.mHeight; ++y)
            for (int x = 0; x < c.mUnder.mWidth; ++x) {
                const uint32_t under = c.mUnder.Get(x, y);
                if (under != kCaptionInk && under != kCaptionPlate && under != 0xFF000000u && under != 0xFFFFFFFFu)
                    continue;
                ++words;
                const uint32_t over = c.mOver.Get(x - c.mX, y - c.mY);
                covered += (over >> 24) != 0 && over != under ? 1 : 0;
            }
        EXPECT_GT(words, 20) << c.mWhat << ": no words found on it";
        EXPECT_EQ(covered, 0) << c.mWhat << ": " << covered << " of the " << words << " pixels of its words covered";
    }
    // The glow still shows around the eye, and fades out before its own edges.
    const PixelBuffer halo = PaintHalo(64, 64, 7, 7, 50, 50, 0xFFFFFFE0u);
    EXPECT_GE(halo.Get(32, 6) >> 24, 200u);
    EXPECT_EQ(halo.Get(0, 0) >> 24, 0u);
}

} // namespace

// K1's hidden doors are opened by boards their pointers lead to: each pointer slides in from below and bobs beside
// its door, its way nowhere over the door, whose words run along its top (the pointers stood above the doors, and
// their way passed over those words).
TEST(PlaceholderLabels, KsDoorPointersSlideInBesideTheirDoors)
{
    DataFolder out;
    ManifestWriter manifest;
    std::string error;
    ASSERT_TRUE(AddLocationK(manifest, out, &error)) << error;
    const DataFolder::File* file = nullptr;
    for (const DataFolder::File& candidate : out.GetFiles())
        if (candidate.mPath.size() >= 11 && candidate.mPath.compare(candidate.mPath.size() - 11, 11, "SceneK1.xml") == 0)
            file = &candidate;
    ASSERT_NE(file, nullptr);
    const std::string xml(file->mData.begin(), file->mData.end());
    const auto placeOf = [&xml](const std::string& name) -> std::optional<std::array<int, 2>> {
        const std::regex clip("name=\"" + name + "\" transx=\"(-?\\d+)\" transy=\"(-?\\d+)\"");
        std::smatch found;
        if (!std::regex_search(xml, found, clip))
            return std::nullopt;
        return std::array<int, 2>{std::stoi(found[1]), std::stoi(found[2])};
    };
    const struct {
        const char* mPointer;
        const char* mDoor;
    } cases[] = {{"M2", "K1SecretDoor1"}, {"M3", "K1SecretDoor2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mPointer);
        const auto pointer = placeOf(c.mPointer);
        const auto door = placeOf(c.mDoor);
        ASSERT_TRUE(pointer && door);
        // The door's own box, 100 x 100 about its place, in the pointer's way's coordinates.
        const std::array<int, 4> way = PointerWayOver((*pointer)[0], (*pointer)[1], 64, 104, (*door)[0], (*door)[1], 100, 100);
        const bool over = way[0] < 100 && way[1] < 100 && way[0] + way[2] > 0 && way[1] + way[3] > 0;
        EXPECT_FALSE(over) << "the way (" << way[0] << ", " << way[1] << "), " << way[2] << " x " << way[3]
                           << " of the door's own pixels";
    }
}
