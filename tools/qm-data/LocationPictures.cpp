// Placeholder pictures, sounds and common scene parts of the chapter locations.
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/Hud.h"

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/PixelFont.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/ItemRows.h"
#include "game/core/MinigamePointer.h"
#include "game/core/SoundIds.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace Mivo {
namespace DataGen {

namespace {

const char* const kTextureFolder = "properties/atlases/textures";
const char* const kSoundFolder = "sounds/locations";

// Strips a leading "IMAGE_", so "IMAGE_H1_GATE" gives "H1_GATE"; an id without the prefix comes
// back whole. The result serves both as the picture's file name and as its caption when it has no
// label.
std::string Label(const std::string& id)
{
    const std::string prefix = "IMAGE_";
    return id.compare(0, prefix.size(), prefix) == 0 ? id.substr(prefix.size()) : id;
}

// The place of each location picture AddLocationGroup painted.
std::map<std::string, char>& PicturePlaces()
{
    // Built at the first call and shared by all later ones, so the places noted while painting are
    // still there when IdMadeLabels runs.
    static std::map<std::string, char> places;
    return places;
}

// A picture's place: its id's, else its group's ("MacroH3" holds H's).
char PlaceOfGroupPicture(const std::string& group, const std::string& id)
{
    // The id is asked first because it names the place more closely than the group does. For
    // "MacroH3" the character after the five letters of "Macro" is 'H'; a group named just
    // "Macro", or anything else, gives 0 for no place.
    const std::string macro = "Macro";
    if (PlaceOfPicture(id) != 0)
        return PlaceOfPicture(id);
    return group.compare(0, macro.size(), macro) == 0 && group.size() > macro.size() ? group[macro.size()] : 0;
}

// What a placeholder without words of its own shows: its id's short name.
std::string IdWords(const std::string& id)
{
    std::string words = ShortName(id);
    std::replace(words.begin(), words.end(), '_', ' ');
    return words;
}

// The words of a text: its runs of letters.
std::vector<std::string> LetterWords(const std::string& text)
{
    // Digits and punctuation end a word just as spaces do, so "H1 gate" gives "H" and "gate".
    std::vector<std::string> words;
    std::string word;
    // The space added at the end closes the last word, which would otherwise be lost when the text
    // ends in a letter.
    for (const char c : text + " ") {
        // The cast matters: std::isalpha is undefined for a negative char, which a byte above 127
        // can be.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += c;
            continue;
        }
        if (!word.empty())
            words.push_back(word);
        word.clear();
    }
    return words;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A word as a text spells it, the case of its first letter aside ("Gate" is the texts' "gate", "GATE" is not).
std::string Spelling(std::string word)
{
    // Only the first letter is lowered, so "GATE" becomes "gATE" and does not match the texts'
    // "gate". An empty word is left alone, as it has no first letter.
    if (!word.empty())
        word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
    return word;
}

// Takes the largest of 12 pixels, a quarter of the height and the height of the lines, but never
// more than the picture itself. A picture 200 high gets a band of 50 unless its lines need more;
// at the foot the quarter is left out, so the same picture gets just its lines' height or 12.
int BandOf(int height, const std::vector<std::string>& lines, bool atFoot)
{
    const int linesHeight = int(lines.size()) * PixelFont::TextHeight(1) + 1;
    return std::min(height, std::max({12, atFoot ? 0 : height / 4, linesHeight}));
}

// The band holds the name in the captions' ink, so items read apart in the inventory's cells. At the foot it is
// only as tall as its lines, so that a picture whose top stands behind another still shows its words below it.
PixelBuffer LabelledFlat(int width, int height, uint32_t colour, const std::string& id, const std::string& words,
                         bool atFoot = false)
{
    // The height comes from how BandLines breaks the name, so the caption is then drawn from those
    // same lines joined by single spaces. Underscores turn to spaces first, which gives the
    // breaking somewhere to break.
    std::string name = words.empty() ? ShortName(id) : words;
    std::replace(name.begin(), name.end(), '_', ' ');
    const std::vector<std::string> lines = BandLines(width, height, name);
    const int band = BandOf(height, lines, atFoot);
    // The band is painted in a buffer of its own and copied row by row, so that only the band's
    // rows of the picture are replaced and the rest keeps the flat colour.
    PixelBuffer label = PaintButton(width, band, Shape::Rectangle, id, "");
    name.clear();
    for (const std::string& line : lines)
        name += (name.empty() ? "" : " ") + line;
    DrawCaption(label, {name, width / 2, 0, width});
    PixelBuffer picture(width, height, colour);
    const int top = atFoot ? height - band : 0;
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < width; ++x)
            picture.Set(x, top + y, label.Get(x, y));
    return picture;
}

} // namespace

// The id must be longer than the suffix, which also keeps the position handed to compare from
// wrapping below zero on a short id.
bool IsItemIcon(const std::string& id)
{
    const std::string suffix = "_ICON";
    return id.size() > suffix.size() && id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Ids are compared whole, so a listed picture does not cover its variants: "IMAGE_D1_EYE" says
// nothing about an id that adds a suffix to it. AddLocationGroup asks this only for pictures with
// no label and no outline, so a label given to a listed picture is still written.
bool DrawnWithoutWords(const std::string& id)
{
    // What an object's outline names where it stands (a door, a chest, a staircase, a face), or too small for a
    // word (a glow worm, a fragment, a circle of the wheel).
    static const char* const kParts[] = {
        "IMAGE_D1_GLOW_WORM", "IMAGE_D1_EYE",        "IMAGE_D2_FACE",       "IMAGE_D2_TEETH",
        "IMAGE_D2_EYES_BIG",  "IMAGE_D2_EYES_GLOW",  "IMAGE_D2_EYES_RED",   "IMAGE_G1_CLOSER",
        "IMAGE_G1_FACE",      "IMAGE_G1_TEETH",      "IMAGE_G1_FACE_EYES",  "IMAGE_G1_CIRCLE",
        "IMAGE_G2_LEVER_SET", "IMAGE_MH_STAL",       "IMAGE_MH_STALBACK",   "IMAGE_MH_STARS",
        "IMAGE_MH_CHEST_1",    "IMAGE_MH_CHEST_2",    "IMAGE_MH_CHEST_3",
        "IMAGE_MH_FRAGMENT",  "IMAGE_MH_STAIRS",     "IMAGE_MH_STAIRCASE",
        "IMAGE_L_DOORS_CLOSED", "IMAGE_L_MAT1",      "IMAGE_L_MAT2",        "IMAGE_J_PIECE_SET",
        "IMAGE_MF_GATE",      "IMAGE_MF_STAIRS",     "IMAGE_MF_STAIRS_SHADOW", "IMAGE_MF_CHEST",
        "IMAGE_MF_CHEST_CLOSED", "IMAGE_MF_CHEST_OPEN",
    };
    // The scenery of the camp, D, E and F that no click uses: what an outline names where it stands, the arrows on
    // ways that carry their own words, glows, eyes, marks and the critical moments' frames.
    static const char* const kScenery[] = {
        "IMAGE_A_BIRDS",      "IMAGE_D1_FIRE",      "IMAGE_D1_SHADOW",    "IMAGE_D1_TABLE",      "IMAGE_D2_BACKGROUND",
        "IMAGE_D2_DOORS_TOP", "IMAGE_D3_BACKGROUND", "IMAGE_D3_BUTTON_ON", "IMAGE_D3_CUBBY",     "IMAGE_D3_DOOR",
        "IMAGE_D_ARROW",      "IMAGE_D_ARROW_OVER", "IMAGE_D_MOMENT",     "IMAGE_E1_GATE",       "IMAGE_E1_BUTTON",
        "IMAGE_E1_SIGN",      "IMAGE_E1_STONES",    "IMAGE_E1_ROOT",      "IMAGE_E1_MARK",
        "IMAGE_E2_MARK",      "IMAGE_E3_MARK",      "IMAGE_E4_MARK",      "IMAGE_E5_MARK",       "IMAGE_E2_BALANCE",
        "IMAGE_E2_ROPE",      "IMAGE_E2_ROOT",      "IMAGE_E3_STATUE",    "IMAGE_E3_TABLE",      "IMAGE_E4_SHELF",
        "IMAGE_E4_FIGURE",    "IMAGE_E_GLOW",       "IMAGE_E_MOMENT",     "IMAGE_MF_EYES_GLOW",  "IMAGE_MF_FISH",
        "IMAGE_MF_GATE_KEY",  "IMAGE_MF_GLOW",      "IMAGE_MF_LOCKER",    "IMAGE_MF_MASK",       "IMAGE_MF_MOMENT",
        "IMAGE_MF_WEB",       "IMAGE_E1_BRANCH",
    };
    for (const char* part : kParts)
        if (id == part)
            return true;
    for (const char* part : kScenery)
        if (id == part)
            return true;
    return false;
}

// Each suffix is tested against the very end of the id, so the longer forms need their own
// entries: an id ending in "_PTR_SIDE_OVER" ends in neither "_PTR" nor "_PTR_OVER".
bool IsMinigamePointer(const std::string& id)
{
    for (const std::string suffix : {"_PTR", "_PTR_OVER", "_PTR_SIDE", "_PTR_SIDE_OVER"})
        if (id.size() > suffix.size() && id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    return false;
}

// Declares and paints a group's pictures, then writes the atlas and adds the sounds. It stops at
// the first failure with false, and what was added to the manifest, the folder and the shared
// notes before that stays there.
bool AddLocationGroup(ManifestWriter& manifest, DataFolder& out, const LocationGroup& group, std::string* error)
{
    const std::string folder = "images/" + group.mFolder;
    manifest.BeginSection(group.mGroup, folder);
    AtlasBuilder atlas(group.mAtlas, kTextureFolder, 1024, 1024);
    // Set when a first picture goes into the atlas; a group whose pictures all have files of their
    // own writes no atlas at all.
    bool atlasUsed = false;
    // Each record is copied, so the labels, widths and shapes changed below hold for this painting
    // only and the caller's group stays as it was.
    for (LocationPicture picture : group.mPictures) {
        // Remembers how many cut words were noted before this picture. With 3 entries before and 4
        // after, only the entry at index 3 gets this picture's id added at the end of the loop.
        const size_t cutBefore = CutLabels().size();
        // A pointer says what a click on it does, as the camp's do: a shape alone was passed by.
        if (picture.mLabel.empty() && IsMinigamePointer(picture.mId)) {
            picture.mLabel = kPointerWords;
            picture.mPlain = false;
        }
        // The machete's name is a pixel wider than the 40-px item pictures: every place's machete is a little wider,
        // round rather than pointed, so it reads by the name the texts give it.
        if (picture.mLabel.empty() && !picture.mOutline && ShortName(picture.mId) == Upper(ItemRows::kMachete.mName)) {
            picture.mLabel = ItemRows::kMachete.mName;
            // Widened before the manifest entry and the painting, so the declared size and the
            // pixels agree. A 40-pixel picture becomes 44 wide, while a 48-pixel icon keeps its
            // width.
            picture.mWidth = std::max(picture.mWidth, 44);
            if (picture.mShape == Shape::Diamond)
                picture.mShape = Shape::Ellipse;
        }
        // The path carries no extension; ".png" is added only where the picture is written as its
        // own file.
        const std::string path = folder + "/" + Label(picture.mId);
        // A picture of its own file declares its size: an object sized by it before it has loaded (its hit
        // image) takes its size at once.
        if (picture.mInAtlas && !group.mAtlas.empty())
            manifest.Add("Image", picture.mId, path);
        else
            manifest.Add("Image", picture.mId, path,
                         {{"W", std::to_string(picture.mWidth)}, {"H", std::to_string(picture.mHeight)}});
        // A shade is plain whatever else the record says. Otherwise a label or an outline ends the
        // plain case, so giving a listed picture words is enough to have them drawn.
        const bool plain = picture.mShade != 0 || (picture.mLabel.empty() && !picture.mOutline &&
                                                   (picture.mPlain || DrawnWithoutWords(picture.mId)));
        // An item's icon in the inventory strip: a stack's count is written on a box over its cell's lower left, so
        // the icon's words go on a band along its top, clear of it.
        const bool icon = !plain && !picture.mOutline && picture.mShape != Shape::SoftHole && IsItemIcon(picture.mId);
        // Filled in after plain is settled and before band is, because a band needs words; an icon
        // left without a label would otherwise be painted as an ordinary placeholder.
        if (icon && picture.mLabel.empty())
            picture.mLabel = IdWords(picture.mId);
        const bool band = (picture.mBand || icon) && !picture.mLabel.empty();
        // A soft hole is painted as a glow, without the words it is given.
        const bool glow = picture.mShape == Shape::SoftHole && !picture.mOutline && picture.mFlatColour == 0;
        // Keyed by id, like the words below: a picture painted again under the same id replaces
        // the earlier note.
        PicturePlaces()[picture.mId] = PlaceOfGroupPicture(group.mGroup, picture.mId);
        // A bare frame counts as an outline even without the outline flag. With a band or a flat
        // colour it is not open in the middle, so it is left out unless the flag is set.
        if (picture.mOutline || (picture.mShape == Shape::Frame && !band && picture.mFlatColour == 0))
            OutlinePictures().insert(picture.mId);
        // Notes the words the picture is to show, which the later checks judge, so these cases
        // have to follow the choice of painter below. A band shows its label; plain pictures,
        // glows and flat colours show none, save a corner outline; an outline shows its label even
        // if empty; what is left falls back to the words of its id.
        LocationPictureWords()[picture.mId] =
            band ? picture.mLabel
            : plain || glow || (picture.mFlatColour != 0 && !(picture.mOutline && picture.mPlateInCorner))
                ? std::string()
            : !picture.mLabel.empty() || picture.mOutline ? picture.mLabel
                                                          : IdWords(picture.mId);
        // The first case that fits wins, so the order counts. A corner outline has to come before
        // the flat colour, because it uses that colour to fill its inside; a flat colour in turn
        // comes before the plates at the right and top. A new kind of picture needs a case here
        // and a matching one in the words noted above.
        PixelBuffer pixels = picture.mShade != 0 ? PaintShade(picture.mWidth, picture.mHeight, picture.mShape, picture.mShade)
                             : picture.mHaloColour != 0
                                 ? PaintHalo(picture.mWidth, picture.mHeight, picture.mHaloBox[0], picture.mHaloBox[1],
                                             picture.mHaloBox[2], picture.mHaloBox[3], picture.mHaloColour)
                             : band ? PaintBanded(picture.mWidth, picture.mHeight,
                                                picture.mFlatColour != 0 ? picture.mFlatColour : ColourFor(picture.mId),
                                                picture.mId, picture.mLabel)
                             : plain ? PaintButton(picture.mWidth, picture.mHeight, picture.mShape, picture.mId, "")
                             : picture.mOutline && picture.mPlateInCorner
                                 ? PaintCornerOutline(picture.mWidth, picture.mHeight, picture.mLabel, picture.mFlatColour)
                             : picture.mFlatColour != 0 ? PixelBuffer(picture.mWidth, picture.mHeight, picture.mFlatColour)
                             : picture.mOutline && picture.mPlateAtRight
                                 ? PaintEndOutline(picture.mWidth, picture.mHeight, picture.mLabel, picture.mFilled)
                             : picture.mOutline && picture.mPlateAtTop
                                 ? PaintTopOutline(picture.mWidth, picture.mHeight, picture.mLabel, picture.mFilled,
                                                   picture.mPlateAtBottom)
                             : picture.mOutline  ? PaintOutline(picture.mWidth, picture.mHeight, picture.mLabel)
                             : picture.mLit != 0 ? PaintLit(picture.mWidth, picture.mHeight, picture.mShape,
                                                            {picture.mLabel.empty() ? Label(picture.mId) : picture.mLabel},
                                                            picture.mLit)
                                                 : PaintPlaceholder(picture.mWidth, picture.mHeight, picture.mShape,
                                                    {picture.mLabel.empty() ? Label(picture.mId) : picture.mLabel});
        // Words a pointer's way passes over stand beside it, on the picture drawn without them.
        const std::string written = LocationPictureWords()[picture.mId];
        // Repainting is needed only when there are words to move: a wordless picture with a
        // pointer over it keeps the pixels it has.
        if (!picture.mWordsClearOf.empty() && !written.empty()) {
            // The key is the label, or the id's short form when there is none, the same string the
            // ordinary placeholder is given as its words.
            const std::string colourKey = picture.mLabel.empty() ? Label(picture.mId) : picture.mLabel;
            // Starts over from a picture without words, since the first painting may have put them
            // right under the pointer. Each kind keeps its ground: a frame or its filled hit form,
            // the band picture's flat colour, or the plain shape.
            pixels = picture.mOutline ? PaintCaptioned(picture.mWidth, picture.mHeight,
                                                       picture.mFilled ? Shape::Rectangle : Shape::Frame, colourKey, {})
                     : band ? PixelBuffer(picture.mWidth, picture.mHeight,
                                          picture.mFlatColour != 0 ? picture.mFlatColour : ColourFor(picture.mId))
                            : PaintButton(picture.mWidth, picture.mHeight, picture.mShape, colourKey, "");
            // An outline filled with its colour stays filled.
            if (picture.mOutline && picture.mFlatColour != 0)
                for (int y = 0; y < pixels.mHeight; ++y)
                    for (int x = 0; x < pixels.mWidth; ++x)
                        if ((pixels.Get(x, y) >> 24) == 0)
                            pixels.Set(x, y, picture.mFlatColour);
            // The result can be dropped here: when no room is found the words are added to
            // CutLabels, and the loop below puts this picture's id on that entry.
            WriteWordsClearOf(pixels, written, picture.mWordsClearOf);
        }
        // Cleared last, after the words are in place, so these areas of x, y, width and height end
        // up fully transparent whatever was painted there.
        for (const std::array<int, 4>& area : picture.mClearAreas)
            pixels.FillRect(area[0], area[1], area[2], area[3], 0);
        // A cut word names its picture, so the place it belongs to is known.
        for (size_t cut = cutBefore; cut < CutLabels().size(); ++cut)
            CutLabels()[cut] += " (" + picture.mId + ")";
        // The same test as for the manifest entry above, and the two have to stay alike: a picture
        // declared with W and H is one that gets its own file. A picture marked for the atlas in a
        // group without an atlas name is written as a file too.
        if (picture.mInAtlas && !group.mAtlas.empty()) {
            atlas.Add(picture.mId, path, std::move(pixels));
            atlasUsed = true;
            continue;
        }
        if (!out.Add(Archive::Main, path + ".png", EncodePng(pixels)))
            return Fail(error, out.GetError());
    }
    // Written once all pictures are in. The atlas is handed the error string itself, so nothing is
    // added to it here.
    if (atlasUsed && !atlas.Write(out, Archive::Main, error))
        return false;
    // The sounds need a section of their own because their folder differs from the pictures'; the
    // group name stays the same.
    manifest.BeginSection(group.mGroup, kSoundFolder);
    for (const std::string& sound : group.mSounds)
        if (!AddToneSound(out, manifest, Archive::Main, kSoundFolder, sound, 0.25, error))
            return false;
    // The manifest's Add calls above are not checked one by one, so its error is asked for once,
    // after the last entry.
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    return true;
}

// Turns a pointer's path from scene coordinates into a box of x, y, width and height inside a
// picture, both placed by their middles. A 40 x 40 pointer at (300, 220) over a 200 x 100 picture
// at (300, 240) starts at x 80 and y 10 less the bob. The box reaches the bob above the pointer
// and the slide below it, ending here at 50 plus the slide.
std::array<int, 4> PointerWayOver(int x, int y, int width, int height, int middleX, int middleY, int pictureWidth,
                                  int pictureHeight)
{
    constexpr int kSlide = static_cast<int>(kPointerSlideDistance);
    constexpr int kBob = static_cast<int>(kPointerBobReach);
    return {x - width / 2 - (middleX - pictureWidth / 2), y - height / 2 - kBob - (middleY - pictureHeight / 2),
            width, height + kBob + kSlide};
}

// Joins the boxes into one blocked rectangle and tries the four rooms around it, first with large
// letters and then with small ones. It draws the words in the first room that holds them whole and
// returns true; when none does, it leaves the picture without them.
bool WriteWordsClearOf(PixelBuffer& picture, const std::string& words, const std::vector<std::array<int, 4>>& boxes)
{
    // Inside a frame's border, so the plate stays part of what takes the press.
    constexpr int kBorder = 3;
    const int width = picture.mWidth;
    const int height = picture.mHeight;
    // These start reversed, so the first box that touches the picture sets all four. With no such
    // box the first room is the whole inside of the border, and the words go along its top.
    int top = height - kBorder, foot = kBorder, left = width - kBorder, right = kBorder;
    for (const std::array<int, 4>& box : boxes) {
        // A box wholly outside the picture is passed over; otherwise it would stretch the blocked
        // rectangle and shrink rooms it does not touch.
        if (box[0] >= width || box[1] >= height || box[0] + box[2] <= 0 || box[1] + box[3] <= 0)
            continue;
        top = std::min(top, box[1]);
        foot = std::max(foot, box[1] + box[3]);
        left = std::min(left, box[0]);
        right = std::max(right, box[0] + box[2]);
    }
    struct Room {
        int mX, mY, mWidth, mHeight;
        // Where in it the words stand: 0 along its top, 1 in its middle, 2 along its foot.
        int mAt;
    };
    // The order is the preference: above, below, left, right. In a 200 x 100 picture with the box
    // {80, 10, 40, 50} the room above is 7 high, the one below starts at y 60 and is 37 high, and
    // those at the sides are 77 wide.
    const Room rooms[] = {
        {kBorder, kBorder, width - 2 * kBorder, top - kBorder, 0},
        {kBorder, foot, width - 2 * kBorder, height - kBorder - foot, 2},
        {kBorder, kBorder, left - kBorder, height - 2 * kBorder, 1},
        {right, kBorder, width - kBorder - right, height - 2 * kBorder, 1},
    };
    // The scale is the outer loop, so large letters in the least liked room win over small letters
    // in the best one.
    for (int scale = 2; scale >= 1; --scale)
        for (const Room& room : rooms) {
            // The plate reaches two font pixels beyond the letters on either side.
            const int across = room.mWidth - 4 * scale;
            // A box that reaches past an edge gives a room of negative size, which the first two
            // tests turn away before the words are measured against it. At least one letter must
            // fit across, and no word may need breaking.
            if (across < PixelFont::kAdvance * scale || room.mHeight < PixelFont::TextHeight(scale) ||
                !WordsWhole(words, across, scale))
                continue;
            const int tall = int(CaptionLines(words, across, scale).size()) * PixelFont::TextHeight(scale);
            if (tall > room.mHeight)
                continue;
            const int y = room.mAt == 0   ? room.mY
                          : room.mAt == 2 ? room.mY + room.mHeight - tall
                                          : room.mY + (room.mHeight - tall) / 2;
            DrawCaption(picture, {words, room.mX + room.mWidth / 2, y, across, scale});
            return true;
        }
    CutLabels().push_back(words + " on " + std::to_string(width) + " x " + std::to_string(height) +
                          " (under a pointer's way)");
    return false;
}

// Ways add up, so a picture under several pointers keeps its words clear of them all. An id not in
// the list changes nothing, and the call has to come before the group is painted.
void KeepWordsClear(std::vector<LocationPicture>& pictures, const std::string& id, const std::array<int, 4>& way)
{
    for (LocationPicture& picture : pictures)
        if (picture.mId == id)
            picture.mWordsClearOf.push_back(way);
}

// The band stands along the top here; only AddLabelledPictures can ask for one at the foot.
PixelBuffer PaintBanded(int width, int height, uint32_t colour, const std::string& id, const std::string& words)
{
    return LabelledFlat(width, height, colour, id, words);
}

// Uses the same measure as the painting, so a caller can place things below the band. The words
// should come with spaces rather than underscores, which the painting replaces before it breaks
// the lines and this does not.
int BandHeight(int width, int height, const std::string& words)
{
    return BandOf(height, BandLines(width, height, words), false);
}

// One row names an item's three pictures at once: the one lying about, its "_ICON" and its "_TEX".
// Rows are all tried, so the last matching one wins, and empty words make the picture plain while
// any others undo that.
void SayPictures(LocationGroup& group, const std::vector<FoundWordsRow>& rows)
{
    for (LocationPicture& picture : group.mPictures)
        for (const auto& [id, words] : rows) {
            const std::string item = id;
            if (picture.mId != item && picture.mId != item + "_ICON" && picture.mId != item + "_TEX")
                continue;
            picture.mLabel = words;
            picture.mPlain = picture.mLabel.empty();
        }
}

// Needs the exact id, unlike SayPictures, so an item's icon wants a row of its own. A shade other
// than 0 takes the place of every other way of painting and leaves the picture without words.
void ShadePictures(LocationGroup& group, const std::vector<std::pair<std::string, uint32_t>>& shades)
{
    for (LocationPicture& picture : group.mPictures)
        for (const auto& [id, colour] : shades)
            if (picture.mId == id)
                picture.mShade = colour;
}

std::map<std::string, std::string>& LocationPictureWords()
{
    static std::map<std::string, std::string> words;
    return words;
}

// Reads the part between "IMAGE_" and the next underscore and accepts the letters A to L.
// "IMAGE_H1_GATE" and "IMAGE_MH_STAL" both give 'H' and "IMAGE_D_ARROW" gives 'D', while a part
// such as "LAMP" is too long to be a place and gives 0.
char PlaceOfPicture(const std::string& id)
{
    const std::string prefix = "IMAGE_";
    if (id.compare(0, prefix.size(), prefix) != 0)
        return 0;
    // With no second underscore find returns npos, and the very large count that results makes
    // substr take all the rest: "IMAGE_H1" still gives "H1".
    const std::string part = id.substr(prefix.size(), id.find('_', prefix.size()) - prefix.size());
    const auto letter = [](char c) { return c >= 'A' && c <= 'L'; };
    // "E", "E1", and "MF"/"MH" for F's and H's halls.
    if (part.size() == 2 && part[0] == 'M' && letter(part[1]))
        return part[1];
    if (!part.empty() && part.size() <= 2 && letter(part[0]) &&
        (part.size() == 1 || std::isdigit(static_cast<unsigned char>(part[1]))))
        return part[0];
    return 0;
}

// True when each of the words can be found in the id and at least one of them is missing from the
// texts. Words that hold no letters, or of which even one is not in the id, are taken as written
// on purpose and give false.
bool WordsFromTheId(const std::string& id, const std::string& words, const std::string& texts)
{
    const std::vector<std::string> written = LetterWords(words);
    if (written.empty())
        return false;
    // The id's words are run together without gaps, so a label "Staircase" is found even where the
    // id has the two parts STAIR and CASE. Since the search is for a substring, short words match
    // easily.
    std::string idLetters;
    for (const std::string& part : LetterWords(ShortName(id)))
        idLetters += Lower(part);
    for (const std::string& word : written)
        if (idLetters.find(Lower(word)) == std::string::npos)
            return false;
    // Spelled out in the id: the game's word all the same where the place's texts use every one of them.
    std::vector<std::string> said;
    for (const std::string& word : LetterWords(texts))
        said.push_back(Spelling(word));
    // One word the texts do not use is enough to report the label. Spelling forgives only the
    // first letter's case, so a label in capitals is reported even where the texts have the word
    // in small letters.
    for (const std::string& word : written)
        if (std::find(said.begin(), said.end(), Spelling(word)) == said.end())
            return true;
    return false;
}

namespace {
std::map<char, std::string>& RowNameWords()
{
    static std::map<char, std::string> words;
    return words;
}
} // namespace

// Names pass through FoundWords first, so they are compared in the form the pictures show them.
// The newline keeps the last word of one name from joining the first of the next.
void NoteRowNames(char place, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        RowNameWords()[place] += FoundWords(name) + "\n";
}

char PlaceOfLocationPicture(const std::string& id)
{
    // Looked up with find rather than the index operator, which would add an empty entry for each
    // unknown id.
    const auto known = PicturePlaces().find(id);
    return known != PicturePlaces().end() ? known->second : PlaceOfPicture(id);
}

// Checks each noted label against the texts of its own place. It needs the groups painted, the
// sheets written and the row names noted before it is called.
std::vector<std::string> IdMadeLabels()
{
    // A copy, so the sheets' texts added below do not flow into the shared row names and pile up
    // there from call to call.
    std::map<char, std::string> texts = RowNameWords();
    std::string allTexts;
    for (const auto& [sheet, rows] : WrittenSheetTexts()) {
        // All sheets are gathered too, for pictures whose place is not known; they are judged by
        // the texts of the whole game.
        allTexts += rows;
        // A place's sheets are its letter, alone or with a sub-scene's number ("A", "E1", "F1").
        if (!sheet.empty() && sheet.find_first_not_of("0123456789", 1) == std::string::npos)
            texts[sheet[0]] += rows;
    }
    std::vector<std::string> labels;
    for (const auto& [id, words] : LocationPictureWords()) {
        // A place without any texts gives an empty string, and then every label that comes from
        // its id is reported.
        const char place = PlaceOfLocationPicture(id);
        if (WordsFromTheId(id, words, place != 0 ? texts[place] : allTexts))
            labels.push_back(id + " \"" + words + "\"");
    }
    return labels;
}

std::map<std::string, BoardWords>& BoardPictureWords()
{
    static std::map<std::string, BoardWords> words;
    return words;
}

// Noting the same id again replaces its sheets and words. The returned reference points into the
// map and stays good while others are added, as std::map does not move its entries, but a later
// note for the same id changes what it reads.
const std::string& NoteBoardWords(const std::vector<std::string>& sheets, const std::string& id,
                                  const std::string& words)
{
    BoardWords& noted = BoardPictureWords()[id];
    noted = {sheets, words};
    return noted.mWords;
}

// Notes the words before painting them, so a board picture painted here is always among those
// IdMadeBoardLabels judges.
PixelBuffer PaintBoardPicture(const std::vector<std::string>& sheets, const std::string& id, int width, int height,
                              Shape shape, const std::string& words)
{
    const std::string& said = NoteBoardWords(sheets, id, words);
    // A plate keeps a margin inside its shape; a word too wide for it is written edge to edge, as the placeholders
    // write theirs.
    const int room = shape == Shape::Ellipse || shape == Shape::Diamond ? width * 3 / 4 : width - 8;
    // Measured in the smallest letters and word by word, since lines can break only between words.
    // One word too wide sends the whole picture to the placeholder's painting.
    for (const std::string& word : LetterWords(said))
        if (PixelFont::TextWidth(word, 1) > room)
            return PaintPlaceholder(width, height, shape, {said});
    return PaintButton(width, height, shape, id, said);
}

// As IdMadeLabels, but each board names the sheets it belongs to instead of having its place read
// from its id. A sheet that was not written adds nothing.
std::vector<std::string> IdMadeBoardLabels()
{
    std::vector<std::string> labels;
    for (const auto& [id, noted] : BoardPictureWords()) {
        std::string texts;
        for (const std::string& sheet : noted.mSheets) {
            const auto rows = WrittenSheetTexts().find(sheet);
            if (rows != WrittenSheetTexts().end())
                texts += rows->second;
            // The names its place's rows give its items, as for a location's pictures.
            if (!sheet.empty() && RowNameWords().count(sheet[0]) != 0)
                texts += RowNameWords()[sheet[0]];
        }
        // A dialog's "OK" is the game's word whatever its texts say.
        if (WordsFromTheId(id, noted.mWords, texts + "OK\n"))
            labels.push_back(id + " \"" + noted.mWords + "\"");
    }
    return labels;
}

// Finds lines drawn by the font that neither set of notes accounts for, which is how a caption
// painted without being noted shows up. Call it after the painting and noting are finished, or
// lines noted later are listed too.
std::vector<std::string> UnjudgedWords()
{
    std::vector<std::string> judged;
    const auto take = [&judged](const std::string& words) {
        for (const std::string& word : LetterWords(words))
            judged.push_back(Lower(word));
    };
    for (const auto& [id, words] : LocationPictureWords())
        take(words);
    for (const auto& [id, noted] : BoardPictureWords())
        take(noted.mWords);
    // binary_search below needs the list in order; the words are lowered on both sides, so case
    // plays no part here.
    std::sort(judged.begin(), judged.end());
    std::vector<std::string> lines;
    for (const std::string& line : PixelFont::WrittenLines())
        for (const std::string& word : LetterWords(line))
            if (!std::binary_search(judged.begin(), judged.end(), Lower(word))) {
                if (std::find(lines.begin(), lines.end(), "\"" + line + "\"") == lines.end())
                    lines.push_back("\"" + line + "\"");
                // One unknown word is enough to list the line, and a line drawn many times is
                // listed once.
                break;
            }
    return lines;
}

std::set<std::string>& OutlinePictures()
{
    static std::set<std::string> pictures;
    return pictures;
}

std::vector<std::string> WordlessClickedOutlines()
{
    std::vector<std::string> outlines;
    // The outline test comes first: an outline has its words noted at the same time, so the index
    // operator finds an entry rather than adding one.
    for (const std::string& id : HitPictures())
        if (OutlinePictures().count(id) != 0 && LocationPictureWords()[id].empty())
            outlines.push_back(id);
    return outlines;
}

std::vector<SearchEntry>& SearchEntries()
{
    static std::vector<SearchEntry> entries;
    return entries;
}

void NoteSearchEntry(const std::string& picture, const std::string& textId)
{
    // The pair is what must be new: the same picture may stand under several text ids, and the
    // entries keep the order in which they were first noted.
    for (const SearchEntry& entry : SearchEntries())
        if (entry.mPicture == picture && entry.mTextId == textId)
            return;
    SearchEntries().push_back({picture, textId});
}

// The icon and texture ids are made from the picture's own by the same suffixes ItemPictures uses,
// so the two have to change together.
void LocationItemDef(SceneWriter& scene, const std::string& name, const std::string& picture,
                     const std::string& pickSound, const std::string& dropSound, const std::string& hint)
{
    scene.Empty("struct", {{"name", name},
                           {"Lay", picture},
                           {"Icon", picture + "_ICON"},
                           {"Tex", picture + "_TEX"},
                           {"PickSound", pickSound},
                           {"DropSound", dropSound},
                           {"Hint", hint}});
}

void LocationObjectDef(SceneWriter& scene, const std::string& name, int width, int height, const std::string& hint)
{
    scene.Empty("struct", {{"name", name},
                           {"Width", std::to_string(width)},
                           {"Height", std::to_string(height)},
                           {"Hint", hint}});
}

namespace {
// A definition's name without its "Def": what it defines.
std::string Defined(const std::string& def)
{
    // "GateDef" gives "Gate", while a name that is just "Def" stays whole, so the result is never
    // emptied by the cut.
    const std::string suffix = "Def";
    return def.size() > suffix.size() && def.compare(def.size() - suffix.size(), suffix.size(), suffix) == 0
               ? def.substr(0, def.size() - suffix.size())
               : def;
}
} // namespace

// The one place these ids are made: prefix "H1" and "GateDef" give "IMAGE_H1_FIND_GATE". The
// helpers that later name or change a found picture look it up by this same id, so they need the
// same prefix and definition name.
std::string FoundPictureId(const std::string& prefix, const std::string& def)
{
    return "IMAGE_" + prefix + "_FIND_" + Upper(Defined(def));
}

// Splits a definition's name into words and swaps the shorthands for what the texts say.
// "H1GateKeyDef" loses its "Def" and then its "H1", and "GateKey" becomes "Gate Key".
std::string FoundWords(const std::string& name)
{
    // The scene files' own spellings and shorthands, as the game's texts say them.
    static const std::pair<const char*, const char*> kSaid[] = {
        {"Goto", "To"},        {"Statute", "Statue"},   {"Postument", "Pedestal"}, {"Cuby", "Cubby"},
        {"Enterance", "Entrance"}, {"Baloon", "Balloon"}, {"Stals", "Stalactites"},  {"Stal", "Stalactite"},
        {"Trigg", ""},         {"Act", ""},             {"Butt", "Button"},        {"Elem", "Thing"},
    };
    std::string rest = Defined(name);
    // A scene's letter and number before the name ("H1", "E2") is where it stands, not what it is.
    if (rest.size() > 2 && std::isupper(static_cast<unsigned char>(rest[0])) &&
        std::isdigit(static_cast<unsigned char>(rest[1])) && std::isupper(static_cast<unsigned char>(rest[2])))
        rest.erase(0, 2);
    std::vector<std::string> words;
    std::string word;
    // Ends the word being gathered. The table is matched by whole word and exact case, and an
    // entry with an empty reply, such as "Trigg", drops the word from the name.
    const auto flush = [&] {
        if (word.empty())
            return;
        std::string said = word;
        for (const auto& [own, spoken] : kSaid)
            if (word == own) {
                said = spoken;
                break;
            }
        if (!said.empty())
            words.push_back(said);
        word.clear();
    };
    for (size_t i = 0; i < rest.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(rest[i]);
        const unsigned char before = i > 0 ? static_cast<unsigned char>(rest[i - 1]) : 0;
        if (c == '_' || c == ' ') {
            flush();
            continue;
        }
        // A new word at a capital after a small letter, and where letters and digits meet ("E2" stays one).
        const bool capital = std::isupper(c) && std::islower(before);
        // With the line below this sets numbers apart: "Gate2Key" breaks before the 2 and again
        // before the K and gives "Gate 2 Key".
        const bool digits = std::isdigit(c) && std::islower(before);
        const bool letters = std::isalpha(c) && std::isdigit(before) && !word.empty() && !std::isupper(word[0]);
        if (capital || digits || letters)
            flush();
        word += static_cast<char>(c);
    }
    flush();
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : " ") + w;
    // A name made only of dropped words, such as "TriggAct", comes back as it was given, so a name
    // that is not empty never gives an empty label.
    return text.empty() ? name : text;
}

// An id already in the list is left alone, so the first call's size, shape and label stand and
// later ones for the same definition do nothing.
void AddFoundPicture(std::vector<LocationPicture>& pictures, const std::string& prefix, const std::string& def,
                     int width, int height, bool inAtlas, Shape shape)
{
    const std::string id = FoundPictureId(prefix, def);
    for (const LocationPicture& picture : pictures)
        if (picture.mId == id)
            return;
    LocationPicture picture{id, width, height, shape, inAtlas};
    picture.mLabel = FoundWords(def);
    pictures.push_back(picture);
}

// Differs from LocationObjectDef in the HitImage, which names the picture itself and so ties the
// object to what is drawn for it.
void FoundObjectDef(SceneWriter& scene, const std::string& def, int width, int height, const std::string& hint,
                    const std::string& picture)
{
    scene.Empty("struct", {{"name", def},
                           {"Width", std::to_string(width)},
                           {"Height", std::to_string(height)},
                           {"Hint", hint},
                           {"HitImage", picture}});
}

void FoundObjectClip(SceneWriter& scene, const std::string& name, int x, int y, const std::string& picture)
{
    scene.Open("clip", At(name, x, y));
    scene.Empty("Image", {{"name", "Picture"}, {"Path", picture}});
    scene.Close();
}

// A frame with its words on a plate of the frame's colour in its middle; open elsewhere.
PixelBuffer PaintOutline(int width, int height, const std::string& words)
{
    // The placeholder is painted with its words first, and the loop below finds where they landed
    // by looking for opaque pixels inside the border of the otherwise open frame.
    PixelBuffer picture = PaintPlaceholder(width, height, Shape::Frame, {words});
    constexpr int kBorder = 3;
    constexpr int kMargin = 3;
    // Starts as an inside-out box, so the first opaque pixel sets all four sides, and right still
    // being -1 afterwards means none was found.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = kBorder; y < height - kBorder; ++y)
        for (int x = kBorder; x < width - kBorder; ++x)
            if ((picture.Get(x, y) >> 24) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) {
        // No words inside: a plate in the middle all the same.
        left = width / 2 - 4;
        right = width / 2 + 4;
        top = height / 2 - 4;
        bottom = height / 2 + 4;
    }
    // The words in the captions' ink on their plate: the outline's own darker shade on its colour did not read.
    const uint32_t fill = ColourFor(words);
    // Half of each colour channel with full alpha: 0xFFC08040 gives 0xFF604020. The mask drops the
    // bit each channel would pass down to its neighbour. It has to match the shade the placeholder
    // writes its letters in, or they would keep it instead of turning to ink.
    const uint32_t shade = 0xFF000000u | ((fill >> 1) & 0x7F7F7Fu);
    for (int y = std::max(0, top - kMargin); y <= std::min(height - 1, bottom + kMargin); ++y)
        for (int x = std::max(0, left - kMargin); x <= std::min(width - 1, right + kMargin); ++x) {
            // The plate's margin may reach over the border, so letters are recoloured only inside
            // it and the frame's own pixels stay as they are.
            const bool inside = x >= kBorder && y >= kBorder && x < width - kBorder && y < height - kBorder;
            if ((picture.Get(x, y) >> 24) == 0)
                picture.Set(x, y, kCaptionPlate);
            else if (inside && picture.Get(x, y) == shade)
                picture.Set(x, y, kCaptionInk);
        }
    return picture;
}

// An outline goes into a file of its own, not the atlas. If the id was already listed its size and
// shape stay, but it is marked as an outline all the same.
void AddFoundOutline(std::vector<LocationPicture>& pictures, const std::string& prefix, const std::string& def,
                     int width, int height)
{
    AddFoundPicture(pictures, prefix, def, width, height, false, Shape::Frame);
    for (LocationPicture& picture : pictures)
        if (picture.mId == FoundPictureId(prefix, def))
            picture.mOutline = true;
}

PixelBuffer PaintCornerOutline(int width, int height, const std::string& words, uint32_t inside)
{
    PixelBuffer picture = PaintCaptioned(width, height, Shape::Frame, words, {});
    // Filled before the plates are drawn, so the words stand on top, and only where the frame is
    // open. An inside of 0 leaves the middle transparent.
    if (inside != 0)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((picture.Get(x, y) >> 24) == 0)
                    picture.Set(x, y, inside);
    // Given a third of the height, so that the plates stay in the corner. The lines are then
    // broken with the scale chosen here, and both must use the same width.
    const int scale = CaptionScale(words, width, height / 3);
    const std::vector<std::string> lines = CaptionLines(words, width, scale);
    // Its plates stand in the picture's box; a word wider than the frame would be cut where its line wraps.
    if (!WordsWhole(words, width, 1))
        CutLabels().push_back(words + " on " + std::to_string(width) + " x " + std::to_string(height));
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, PixelFont::TextWidth(line, scale));
    // The plate's margin where the frame leaves room for it; a narrow frame's words start at its edge.
    const int left = std::max(0, std::min(2 * scale, (width - widest) / 2));
    int y = 0;
    for (const std::string& line : lines) {
        const int lineHeight = PixelFont::TextHeight(scale);
        // All plates are as wide as the widest line, with two font pixels on either side, so
        // several lines read as one block.
        picture.FillRect(left - 2 * scale, y, widest + 4 * scale, lineHeight, kCaptionPlate);
        PixelFont::DrawText(picture, left, y, line, scale, kCaptionInk);
        y += lineHeight;
    }
    return picture;
}

// The first matching row wins, even with empty words; a definition without a row gets the words
// FoundWords makes from its name.
std::string WordsFor(const std::vector<FoundWordsRow>& rows, const std::string& def)
{
    for (const auto& [name, words] : rows)
        if (def == name)
            return words;
    return FoundWords(def);
}

void NameFound(std::vector<LocationPicture>& pictures, const std::string& prefix, const std::string& def,
               const std::string& words)
{
    for (LocationPicture& picture : pictures)
        if (picture.mId == FoundPictureId(prefix, def))
            picture.mLabel = words;
}

// The outline has to be added first, because naming and marking both look it up by id. The inside
// colour travels in mFlatColour, which AddLocationGroup hands to PaintCornerOutline for pictures
// with a corner plate.
void AddFoundCornerOutline(std::vector<LocationPicture>& pictures, const std::string& prefix, const std::string& def,
                           int width, int height, const std::string& words, uint32_t inside)
{
    AddFoundOutline(pictures, prefix, def, width, height);
    NameFound(pictures, prefix, def, words);
    for (LocationPicture& picture : pictures)
        if (picture.mId == FoundPictureId(prefix, def)) {
            picture.mPlateInCorner = true;
            picture.mFlatColour = inside;
        }
}

std::string FoundHitPictureId(const std::string& prefix, const std::string& def)
{
    return FoundPictureId(prefix, def) + "_HIT";
}

void AddFoundTopOutline(std::vector<LocationPicture>& pictures, const std::string& prefix, const std::string& def,
                        int width, int height, const std::string& words, bool atBottom)
{
    AddTopOutline(pictures, FoundPictureId(prefix, def), FoundHitPictureId(prefix, def), width, height, words,
                  atBottom);
}

namespace {

// The outline, then its hit picture: the same frame filled, so its open middle takes the press too.
void AddOutlineWithHit(std::vector<LocationPicture>& pictures, const LocationPicture& drawn, const std::string& hitId)
{
    // The copy keeps the size, words and plate of the drawn outline, so the two pictures cover
    // each other exactly; only the id and the filling differ.
    LocationPicture hit = drawn;
    hit.mId = hitId;
    hit.mFilled = true;
    pictures.push_back(drawn);
    pictures.push_back(hit);
}

} // namespace

void AddTopOutline(std::vector<LocationPicture>& pictures, const std::string& id, const std::string& hitId, int width,
                   int height, const std::string& words, bool atBottom)
{
    // Only the drawn id is looked for, and when it is there the hit picture is skipped with it,
    // since the two are added as a pair.
    for (const LocationPicture& picture : pictures)
        if (picture.mId == id)
            return;
    LocationPicture drawn{id, width, height, Shape::Frame, false, 0, words};
    drawn.mOutline = true;
    drawn.mPlateAtTop = true;
    // The top flag stays set as well, because it is what selects PaintTopOutline; this one only
    // moves the band to the foot.
    drawn.mPlateAtBottom = atBottom;
    AddOutlineWithHit(pictures, drawn, hitId);
}

PixelBuffer PaintTopOutline(int width, int height, const std::string& words, bool filled, bool atBottom)
{
    // Just inside the frame's border, so the plate stays part of what takes the press.
    constexpr int kBorder = 3;
    PixelBuffer picture = PaintCaptioned(width, height, filled ? Shape::Rectangle : Shape::Frame, words, {});
    // In a band one large line high: words that do not fit it go small rather than down over the middle, where
    // an arrow or what the scene draws there stands.
    // A narrow picture lends its side borders to a word that would not fit between them.
    const int room = WordsWhole(words, width - 2 * kBorder, 1) ? std::max(1, width - 2 * kBorder) : width;
    // The words are drawn in a strip of their own, and only its opaque pixels are copied, so the
    // frame or filling shows beside the plate and nothing runs below the strip.
    PixelBuffer band(width, PixelFont::TextHeight(2), 0u);
    DrawCaption(band, {words, width / 2, 0, room});
    // At the foot, a strip 20 high in a picture 100 high starts at 77 and ends at the border.
    const int top = atBottom ? height - kBorder - band.mHeight : kBorder;
    for (int y = 0; y < band.mHeight; ++y)
        for (int x = 0; x < band.mWidth; ++x)
            if ((band.Get(x, y) >> 24) != 0)
                picture.Set(x, top + y, band.Get(x, y));
    return picture;
}

PixelBuffer PaintEndOutline(int width, int height, const std::string& words, bool filled)
{
    // Just inside the frame's border, so the plate stays part of what takes the press.
    constexpr int kBorder = 3;
    constexpr int kMargin = 2;
    PixelBuffer picture = PaintCaptioned(width, height, filled ? Shape::Rectangle : Shape::Frame, words, {});
    const int textWidth = PixelFont::TextWidth(words, 1);
    const int textHeight = PixelFont::TextHeight(1);
    // In a frame 120 wide with words 50 wide the plate is 54 wide and starts at x 63, with the
    // words at 65. Words too wide get a plate as wide as the space between the borders.
    const int plateWidth = std::min(width - 2 * kBorder, textWidth + 2 * kMargin);
    const int left = width - kBorder - plateWidth;
    // The words are one line in small letters and are never wrapped, so a frame too narrow or too
    // low for them is noted as cut and still painted.
    if (textWidth > width - 2 * kBorder || textHeight > height - 2 * kBorder)
        CutLabels().push_back(words + " on " + std::to_string(width) + " x " + std::to_string(height));
    picture.FillRect(left, kBorder, plateWidth, height - 2 * kBorder, kCaptionPlate);
    PixelFont::DrawText(picture, left + kMargin, (height - textHeight) / 2, words, 1, kCaptionInk);
    return picture;
}

// Unlike AddTopOutline it does not look for the id first, so it should be called once for each; a
// second call would list both pictures again.
void AddEndOutline(std::vector<LocationPicture>& pictures, const std::string& id, const std::string& hitId, int width,
                   int height, const std::string& words)
{
    LocationPicture drawn{id, width, height, Shape::Frame, false, 0, words};
    drawn.mOutline = true;
    drawn.mPlateAtRight = true;
    AddOutlineWithHit(pictures, drawn, hitId);
}

std::vector<LocationPicture> ItemPictures(const std::string& picture, Shape shape)
{
    return {{picture, 40, 40, shape, true}, {picture + "_ICON", 48, 48, shape, true}, {picture + "_TEX", 40, 40, shape, true}};
}

// Starts paused either way. One that fades in first begins hidden, and one that fades out first
// begins visible, so the picture already looks right before the fader is set going.
void LocationFader(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool fadeIn)
{
    scene.Empty("InfFader", {{"name", name},
                             {"Path", image},
                             {"fFadeInTime", "0.5"},
                             {"fFadeOutTime", "0.5"},
                             {"bFadeInFirst", fadeIn ? "true" : "false"},
                             {"Looping", "false"},
                             {"Paused", "true"},
                             {"visible", fadeIn ? "false" : "true"},
                             {"transx", std::to_string(x)},
                             {"transy", std::to_string(y)}});
}

void LocationImage(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y)
{
    scene.Empty("Image", {{"name", name}, {"Path", image}, {"transx", std::to_string(x)}, {"transy", std::to_string(y)}});
}

void LocationHudPlaces(SceneWriter& scene)
{
    // Drawn in this order: the items lying about, the gears a used item leaves, the HUD's bars, the inventory
    // strip on them, the carried item over everything.
    Clip(scene, "Items", 0, 0);
    Clip(scene, "Gears", 0, 0);
    Clip(scene, "Menu", 0, 0);
    Clip(scene, "Inventory", kInventoryX, kInventoryY);
    Clip(scene, "Picked", 0, 0);
}

// Only adds to the atlas; writing it is left to the caller, who can fill one atlas from several
// calls. Pictures with files of their own are written at once, and a failure there ends the call.
bool AddLabelledPictures(ManifestWriter& manifest, DataFolder& out, AtlasBuilder& atlas, const std::string& folder,
                         const std::vector<LabelledPicture>& pictures, std::string* error)
{
    for (const LabelledPicture& picture : pictures) {
        const std::string path = folder + "/" + picture.mFile;
        manifest.Add("Image", picture.mId, path);
        std::string words = picture.mWords.empty() ? ShortName(picture.mId) : picture.mWords;
        std::replace(words.begin(), words.end(), '_', ' ');
        const bool plain = DrawnWithoutWords(picture.mId) || picture.mHalo;
        // The underscores were replaced just as LabelledFlat does it, so the noted words are the
        // ones painted. A halo and a picture listed as wordless are noted with none.
        LocationPictureWords()[picture.mId] = plain ? std::string() : words;
        const LabelledPicture::Opening& open = picture.mOpening;
        PixelBuffer pixels = picture.mHalo ? PaintHalo(picture.mWidth, picture.mHeight, open.mX, open.mY, open.mWidth,
                                                       open.mHeight, picture.mColour)
                             : plain       ? PixelBuffer(picture.mWidth, picture.mHeight, picture.mColour)
                                           : LabelledFlat(picture.mWidth, picture.mHeight, picture.mColour, picture.mId,
                                                          picture.mWords, picture.mWordsAtFoot);
        // Cleared after the painting, so the opening cuts through colour and words alike; a halo
        // is painted around the same box and has it cleared too.
        pixels.FillRect(open.mX, open.mY, open.mWidth, open.mHeight, 0);
        if (picture.mOwnFile) {
            if (!out.Add(Archive::Main, path + ".png", EncodePng(pixels)))
                return Fail(error, out.GetError());
            continue;
        }
        atlas.Add(picture.mId, path, std::move(pixels));
    }
    return true;
}

void PlacedImage(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool visible)
{
    SceneWriter::Attributes attributes = At(name, x, y);
    // The attribute is written only to hide the image; without it the scene file says nothing
    // about visibility.
    if (!visible)
        attributes.emplace_back("visible", "0");
    attributes.emplace_back("Path", image);
    scene.Empty("Image", attributes);
}

void ClickItemDef(SceneWriter& scene, const std::string& name, const std::string& picture)
{
    scene.Empty("struct", {{"name", name},
                           {"Lay", picture},
                           {"Icon", picture + "_ICON"},
                           {"Tex", picture + "_TEX"},
                           {"PickSound", Snd::SND_COMMON_CLICK},
                           {"DropSound", Snd::SND_COMMON_CLICK}});
}

std::string Upper(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Two child clips stand for the pointer's states, with OVER hidden and OUT shown at the start. A
// picture given here needs a second one whose id ends in "_OVER".
void PointerTemplate(SceneWriter& scene, const std::string& name, const std::string& picture)
{
    scene.Open("clip", {{"name", name}});
    scene.Open("clip", {{"name", "OVER"}, {"visible", "0"}});
    scene.Empty("Image", {{"name", "Picture"}, {"Path", picture + "_OVER"}});
    scene.Close();
    scene.Open("clip", {{"name", "OUT"}});
    scene.Empty("Image", {{"name", "Picture"}, {"Path", picture}});
    scene.Close();
    scene.Close();
}

void LocationLibrary(SceneWriter& scene, const std::string& glow, const std::string& upDown, const std::string& side,
                     const std::vector<std::pair<std::string, std::string>>& arrows)
{
    scene.Open("library");
    scene.Empty("Image", {{"name", "PickedItemGlowTemplate"}, {"Path", glow}});
    scene.Empty("Image", {{"name", "PickedItemGlowTemplate2"}, {"Path", glow}});
    // Even directions, 0 and 2, use the upright picture, and the odd ones, 1 and 3, the side
    // picture, which makes the templates Minigame0 to Minigame3.
    for (int direction = 0; direction < 4; ++direction)
        PointerTemplate(scene, "Minigame" + std::to_string(direction), direction % 2 == 0 ? upDown : side);
    for (const auto& [name, picture] : arrows)
        PointerTemplate(scene, name, picture);
    scene.Close();
}

// Each find is a pair of its type and its picture. The variables and the root's clips are tied
// together by number, so "Element1Def" belongs to the clip "Element1".
SceneWriter SearchScene(const std::string& letter, const std::vector<std::pair<const char*, const char*>>& finds,
                        int x, int y, int rowStep)
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    const int count = static_cast<int>(finds.size());
    Var(scene, "ElementsCount", std::to_string(count));
    for (int i = 0; i < count; ++i) {
        // The scene counts its elements from 1 while the list here counts from 0.
        const std::string n = std::to_string(i + 1);
        // The list shows the name as a text id.
        Var(scene, "Element" + n + "Name", letter + "_HO_" + Upper(finds[i].first));
        // Given the same text id as the variable above, so the noted entries match what the
        // scene's list asks for.
        NoteSearchEntry(finds[i].second, letter + "_HO_" + Upper(finds[i].first));
        Var(scene, "Element" + n + "Type", finds[i].first);
        ClickItemDef(scene, "Element" + n + "Def", finds[i].second);
    }
    Var(scene, "ListColSize", "3");
    Var(scene, "ListColSpace", "160");
    Var(scene, "LocationStartHint", letter + "_HO_START");
    scene.Close();
    scene.Open("root");
    PlacedImage(scene, "Background", "IMAGE_" + letter + "_HO_BACKGROUND", 512, 384);
    // Every find has its own x, 140 apart, while the height steps through three rows and starts
    // again. From (100, 400) with a step of 60 the fifth stands at (660, 460).
    for (int i = 0; i < count; ++i)
        Clip(scene, "Element" + std::to_string(i + 1), x + 140 * i, y + rowStep * (i % 3));
    Clip(scene, "Items", 0, 0);
    Clip(scene, "Menu", 0, 0);
    Clip(scene, "List", 157, 690);
    scene.Close();
    scene.Close();
    return scene;
}

// Everything place-specific comes from the letter: for "H" the picture is "IMAGE_H_CRITICAL" and
// the text "H_CRITICAL_MOMENT", and both have to exist under those ids.
SceneWriter CriticalMomentScene(const std::string& letter)
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    Var(scene, "DisplayTime", "4");
    scene.Close();
    scene.Open("root");
    PlacedImage(scene, "Picture", "IMAGE_" + letter + "_CRITICAL", 512, 300);
    // Centred on the picture (600 x 300 about (512, 300)) and wrapped inside it, below its middle.
    scene.Empty("text", At("Text", 512, 400,
                           {{"sText", letter + "_CRITICAL_MOMENT"}, {"sFont", "FONT_DEFAULT"}, {"WordWrap", "560"}}));
    scene.Close();
    scene.Close();
    return scene;
}

} // namespace DataGen
} // namespace Mivo
