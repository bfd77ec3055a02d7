// What the chapter locations' writers share: labelled placeholder pictures of a group (own files, or regions of
// the group's atlas), tone sounds, item definitions and the minigame pointer's templates.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/Manifests.h"
#include "tools/qm-data/Scenes.h"

namespace Mivo {
namespace DataGen {

struct LocationPicture {
    std::string mId;
    int mWidth;
    int mHeight;
    Shape mShape;
    // In the group's atlas rather than a file of its own.
    bool mInAtlas = false;
    // Not 0: a flat picture of this colour (0xAARRGGBB) that a display test can find, instead of the labelled one.
    uint32_t mFlatColour = 0;
    // Not empty: the words written on it instead of its id (a search object's list entry).
    std::string mLabel{};
    // A frame: only its outline, and its words on a plate in its middle, are drawn.
    bool mOutline = false;
    // With mOutline: the plate stands in the frame's top-left corner instead, leaving its middle open (filled with
    // mFlatColour where that is not 0).
    bool mPlateInCorner = false;
    // With mOutline: the words on a plate along the top edge instead, the middle left open for what the scene
    // draws there (and a display test reads).
    bool mPlateAtTop = false;
    // With mPlateAtTop: the middle filled with the frame's colour, a top outline's hit image (see AddFoundTopOutline).
    bool mFilled = false;
    // With mPlateAtTop: the plate along the bottom edge instead (a lesson's arrow comes down onto the middle).
    bool mPlateAtBottom = false;
    // Drawn in its shape and colour only, as DrawnWithoutWords pictures are: scenery no click uses, or a part of
    // the scene an object's outline names where it stands.
    bool mPlain = false;
    // With mLabel: a rectangle of its colour (mFlatColour, else its id's) with the words on a band along its top,
    // its middle left as it was for what lies over it there (an outline's plate) or what a display test reads.
    bool mBand = false;
    // Areas (left, top, width, height in its own pixels) left clear: holes in a hit image, where a thing standing
    // inside its place takes its own clicks even while it takes none.
    std::vector<std::array<int, 4>> mClearAreas{};
    // Not 0: the lit look of the picture of the same shape and words, its fill this colour (see PaintLit).
    uint32_t mLit = 0;
    // Not 0: a glow of this colour around the box mHaloBox (left, top, width, height in its own pixels), clear
    // over the box, so the words of what stands there stay as they are (see PaintHalo).
    uint32_t mHaloColour = 0;
    std::array<int, 4> mHaloBox{};
    // With mOutline: the words on a plate inside its right end instead, one line high, the rest of the middle left
    // open for what is set into it (with mFilled, the hit image).
    bool mPlateAtRight = false;
    // Boxes (left, top, width, height in its own pixels) its words keep clear of: the ways of the arrows and
    // pointers that slide in and bob over it (see PointerWayOver). Not empty: its words stand on the captions'
    // plate beside them.
    std::vector<std::array<int, 4>> mWordsClearOf{};
    // Not 0: a soft shade of this colour (0xRRGGBB) in its shape, half clear, without words (see PaintShade): a
    // shadow, or scenery that moves over the scene (a fish in its jump), which no click uses.
    uint32_t mShade = 0;
};

struct LocationGroup {
    std::string mGroup;
    // Below "images/".
    std::string mFolder;
    // Empty: every picture is a file.
    std::string mAtlas;
    std::vector<LocationPicture> mPictures;
    std::vector<std::string> mSounds;
};

// Whether the picture is an item's icon, its picture in the inventory strip (its id ends in "_ICON").
bool IsItemIcon(const std::string& id);
// Whether a scene picture is drawn in its shape and colour only: a part of the scene an object's outline names, or a
// thing too small for a word.
bool DrawnWithoutWords(const std::string& id);
// What a minigame pointer says ("IMAGE_D_PTR", "IMAGE_MK_PTR_SIDE_OVER"), as the camp's do.
constexpr const char* kPointerWords = "Look";
bool IsMinigamePointer(const std::string& id);
// The pictures (the label is the id without "IMAGE_") and the sounds of the group, declared in the manifest.
bool AddLocationGroup(ManifestWriter& manifest, DataFolder& out, const LocationGroup& group, std::string* error);

// An item's definition: its pictures in the scene, the inventory and the cursor, its sounds.
void LocationItemDef(SceneWriter& scene, const std::string& name, const std::string& picture,
                     const std::string& pickSound, const std::string& dropSound, const std::string& hint);
// An object's definition: its size and the text its click shows.
void LocationObjectDef(SceneWriter& scene, const std::string& name, int width, int height, const std::string& hint);
// A location scene's library: the carried item's glow, the four minigame pointers' templates (up and down show
// `upDown`, the sideways ones `side`), then the named arrows' templates (name, picture).
void LocationLibrary(SceneWriter& scene, const std::string& glow, const std::string& upDown, const std::string& side,
                     const std::vector<std::pair<std::string, std::string>>& arrows = {});
// A thing a player must find that the scene draws nothing else for (a chest, a gate, a way on, a region of the
// background): a picture of its size with its name in words, which its definition names as its hit image and its
// clip draws. It is whole, not an outline: an item is used on what lies under it by the picture's mask.
// Objects of one definition share it, as their definition is their hit image.
std::string FoundPictureId(const std::string& prefix, const std::string& def);
// The words a player reads for an object's or definition's name: "H1ThinStalDef" is "Thin Stalactite", "E1GotoE2"
// "To E2".
std::string FoundWords(const std::string& name);
// The definition's picture added to the pictures, once.
// A frame (an outline with the name inside) leaves what changes under it in sight; nothing can be used on its
// open middle.
void AddFoundPicture(std::vector<LocationPicture>& pictures, const std::string& prefix, const std::string& def,
                     int width, int height, bool inAtlas = false, Shape shape = Shape::Rectangle);
// The outline's picture: a frame, with the words on a plate in its middle.
PixelBuffer PaintOutline(int width, int height, const std::string& words);
// As an outline over what the scene draws in the object's place (a region of the background, a thing whose
// picture changes): its name on a plate in the middle, where it is clicked and an item is used on it.
void AddFoundOutline(std::vector<LocationPicture>& pictures, const std::string& prefix, const std::string& def,
                     int width, int height);
// A rectangle of the colour with the words on a band along its top, its middle left free for what is set on it.
PixelBuffer PaintBanded(int width, int height, uint32_t colour, const std::string& id, const std::string& words);
// How far down from its top PaintBanded's band reaches.
int BandHeight(int width, int height, const std::string& words);
// A definition and the words the game's texts call its objects by.
using FoundWordsRow = std::pair<const char*, const char*>;
// The group's pictures written with the rows' words (id, words), an item's "_ICON" and "_TEX" pictures with its
// own; empty words draw the picture in its shape and colour only.
void SayPictures(LocationGroup& group, const std::vector<FoundWordsRow>& rows);
// The definition's words in the rows, else FoundWords of it.
std::string WordsFor(const std::vector<FoundWordsRow>& rows, const std::string& def);
// The definition's picture, once added, written with the words instead.
void NameFound(std::vector<LocationPicture>& pictures, const std::string& prefix, const std::string& def,
               const std::string& words);
// The outline with its words on the captions' plate in its top-left corner (a line or two, at most a third of its
// height): its middle stays open, where the scene shows what the object holds or how it stands now.
// An inside colour not 0 fills the middle: the colour of what the frame stands on, so it looks open and yet takes
// the press over all its place.
PixelBuffer PaintCornerOutline(int width, int height, const std::string& words, uint32_t inside = 0);
// AddFoundOutline's picture with its words in the corner, named by the words given.
void AddFoundCornerOutline(std::vector<LocationPicture>& pictures, const std::string& prefix, const std::string& def,
                           int width, int height, const std::string& words, uint32_t inside = 0);
// As AddFoundOutline, its words (the game's, not the definition's) on a plate along its top edge, and beside it
// its hit image: the same picture filled, so the whole of the object takes the press (a player clicks into the
// outline, on what the scene draws there) while only its frame and words are drawn.
void AddFoundTopOutline(std::vector<LocationPicture>& pictures, const std::string& prefix, const std::string& def,
                        int width, int height, const std::string& words, bool atBottom = false);
// AddFoundTopOutline's two pictures under the ids given (a new look for an object whose old picture saves of
// earlier builds still name).
void AddTopOutline(std::vector<LocationPicture>& pictures, const std::string& id, const std::string& hitId, int width,
                   int height, const std::string& words, bool atBottom = false);
// The end outline's picture: a frame with its words on a plate inside its right end; filled, the hit image.
PixelBuffer PaintEndOutline(int width, int height, const std::string& words, bool filled);
// A drawn end outline and its filled hit image under the ids given.
void AddEndOutline(std::vector<LocationPicture>& pictures, const std::string& id, const std::string& hitId, int width,
                   int height, const std::string& words);
// The top outline's hit image.
std::string FoundHitPictureId(const std::string& prefix, const std::string& def);
// The top outline's picture: a frame with its words on a plate inside its top edge (or bottom edge); filled, the
// hit image.
PixelBuffer PaintTopOutline(int width, int height, const std::string& words, bool filled, bool atBottom = false);
// The object's definition as LocationObjectDef writes it, with the picture as its hit image.
void FoundObjectDef(SceneWriter& scene, const std::string& def, int width, int height, const std::string& hint,
                    const std::string& picture);
// The object's clip at (x, y), drawing the picture.
void FoundObjectClip(SceneWriter& scene, const std::string& name, int x, int y, const std::string& picture);
// The three ids of an item's pictures.
std::vector<LocationPicture> ItemPictures(const std::string& picture, Shape shape);
// A fader at (x, y): shown when it fades in first, else gone when it has run.
void LocationFader(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool fadeIn);
void LocationImage(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y);
// The places every location scene has, in their drawing order: its item container, the gears, the HUD, the
// inventory strip over the HUD's bar and the carried item over everything.
void LocationHudPlaces(SceneWriter& scene);

// A flat picture of a colour with its name written on a band at its top, for the camp and the temple entrance.
struct LabelledPicture {
    std::string mId;
    int mWidth;
    int mHeight;
    uint32_t mColour;
    bool mOwnFile;
    // Below the image folder.
    std::string mFile;
    // Not empty: the words on its band instead of its id's short name (what the game's texts call it).
    std::string mWords;
    // The band along its foot, only as tall as its words: for a picture whose top stands behind another.
    bool mWordsAtFoot = false;
    // Not empty: a part of it left open, where what the scene draws behind shows and takes the clicks (a socket
    // in a figure, which answers no more once it is filled).
    struct Opening {
        int mX = 0;
        int mY = 0;
        int mWidth = 0;
        int mHeight = 0;
    };
    Opening mOpening{};
    // With mOpening: a glow around what stands in the opening, without words (see PaintHalo).
    bool mHalo = false;
};

// A minigame pointer or a way's arrow of the size, standing at (x, y), slides in from 100 px below its place and
// bobs some 40 px about it: the box it passes over, in the own pixels of a picture of the size standing with its
// middle at (middleX, middleY).
std::array<int, 4> PointerWayOver(int x, int y, int width, int height, int middleX, int middleY, int pictureWidth,
                                  int pictureHeight);
// Writes the words on the captions' plate in the part of the picture clear of the boxes: a band along its top or
// foot, or a column at its left or right side, the first that holds them at scale 2, else at scale 1. False, and
// reported in CutLabels(), where none holds them.
bool WriteWordsClearOf(PixelBuffer& picture, const std::string& words, const std::vector<std::array<int, 4>>& boxes);
// The picture's words kept clear of a pointer's way: added to its boxes.
void KeepWordsClear(std::vector<LocationPicture>& pictures, const std::string& id, const std::array<int, 4>& way);

// Each picture declared in the manifest's open section and written as a file of its own or onto the atlas.
bool AddLabelledPictures(ManifestWriter& manifest, DataFolder& out, AtlasBuilder& atlas, const std::string& folder,
                         const std::vector<LabelledPicture>& pictures, std::string* error);
// An image at (x, y) in its parent.
void PlacedImage(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y,
                 bool visible = true);
// An item's definition whose pick and drop sound the common click.
void ClickItemDef(SceneWriter& scene, const std::string& name, const std::string& picture);
// The text with its ASCII letters in capitals (ids are made from names).
std::string Upper(const std::string& text);
// A minigame pointer's or arrow's template: its picture under "OUT", and the picture's "_OVER" look, hidden,
// under "OVER".
void PointerTemplate(SceneWriter& scene, const std::string& name, const std::string& picture);
// The location's search scene of the letter: its finds (label, picture), their places from (x, y), the rows
// rowStep apart.
SceneWriter SearchScene(const std::string& letter, const std::vector<std::pair<const char*, const char*>>& finds,
                        int x, int y, int rowStep);
// The location's critical moment: its picture and its text, four seconds.
SceneWriter CriticalMomentScene(const std::string& letter);

// The group's pictures of the ids drawn as soft shades of their colours (0xRRGGBB): scenery no click uses.
void ShadePictures(LocationGroup& group, const std::vector<std::pair<std::string, uint32_t>>& shades);

// The words written on each location picture by its id (empty for none), as AddLocationGroup painted them.
std::map<std::string, std::string>& LocationPictureWords();
// A search's object as its scene names it: the picture it lies as and the text id its list entry shows. A player
// finds the object by reading the entry on it, so the two must say the same.
struct SearchEntry {
    std::string mPicture;
    std::string mTextId;
};
std::vector<SearchEntry>& SearchEntries();
// The place a picture's id names ('E' for "IMAGE_E1_GATE", 'F' for "IMAGE_MF_BOWL"); 0 for none.
char PlaceOfPicture(const std::string& id);
// The place of a picture AddLocationGroup painted: its id's, else its group's ("MacroH3"); 0 for none.
char PlaceOfLocationPicture(const std::string& id);
// Whether the words written on a picture are made from its id and not the game's: each of them is spelled out in the
// id (its "IMAGE_", place and digits aside), and one is not a word of the texts given as they spell it (the case of
// its first letter aside). "GATE" on "IMAGE_E1_GATE" is the id's; "Gate" is the word of E's "The left gate.".
bool WordsFromTheId(const std::string& id, const std::string& words, const std::string& texts);
// The names a place's rows give its objects and items, as words ("E1Tree1" is "Tree 1"): the game's words for them
// as much as its texts'.
void NoteRowNames(char place, const std::vector<std::string>& names);
// The location pictures (as "id \"words\"") whose words are made from their ids, judged against their place's texts
// (every text for a picture of no place).
std::vector<std::string> IdMadeLabels();

// The words a minigame board, the HUD or the front end writes on a picture of its own, with the texts sheets that
// say what the game calls its things (a board's workbook, "Common" for the HUD's): the generator judges them as it
// judges a location's.
struct BoardWords {
    std::vector<std::string> mSheets;
    std::string mWords;
};
std::map<std::string, BoardWords>& BoardPictureWords();
// Notes the words written on the picture; its words, so a painter can take them in one go.
const std::string& NoteBoardWords(const std::vector<std::string>& sheets, const std::string& id,
                                  const std::string& words);
// A board's picture: its shape in the colour of its id, its words on a plate in the middle (none: scenery no click
// uses, drawn without words), noted for the check.
PixelBuffer PaintBoardPicture(const std::vector<std::string>& sheets, const std::string& id, int width, int height,
                              Shape shape, const std::string& words);
// The board, HUD and front-end pictures (as "id \"words\"") whose words are made from their ids, judged against
// their sheets' texts.
std::vector<std::string> IdMadeBoardLabels();
void NoteSearchEntry(const std::string& picture, const std::string& textId);
// The lines written on pictures (see PixelFont::WrittenLines) with a word that no noted picture says: words painted
// past NoteBoardWords and AddLocationGroup, which the id-word checks never saw. Every worded picture goes through
// one of those two, so this is empty.
std::vector<std::string> UnjudgedWords();
// The location pictures painted as outlines (a frame, open in its middle).
std::set<std::string>& OutlinePictures();
// The outlines a scene names as an object's hit image that carry no words: a player sees a frame and cannot tell
// what it is.
std::vector<std::string> WordlessClickedOutlines();

} // namespace DataGen
} // namespace Mivo
