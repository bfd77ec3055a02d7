// The showcase and animation scenes of the test pack, their two actor pictures and their texts. Places the
// display tests look at: the sheet's blue cell at (150, 150), the half-faded picture at (350, 150), the
// wrapped text from (100, 300), the frame around (700, 400); everything else lies below y = 560. The
// animation's actor covers (100, 100)-(140, 140) at frame 0, (400, 100)-(440, 140) at frame 30 and
// (400, 400)-(440, 440) at frame 60.
#include "tools/qm-data/ShowcaseScenes.h"

#include "tools/qm-data/Images.h"
#include "tools/qm-data/Manifests.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "game/core/SoundIds.h"

namespace Mivo {
namespace DataGen {

// Const objects at namespace scope have internal linkage by default. The extern declarations in
// ShowcaseScenes.h, included above, are what let other files link to these five, so they must stay
// outside the unnamed namespace below.
const char* const kShowcaseScene = "properties/test/Showcase.xml";
const char* const kAnimationScene = "properties/test/AnimationScene.xml";
const char* const kShowcaseManifest = "properties/test/Showcase_res.xml";
const char* const kShowcaseGroup = "ShowcaseTest";
const char* const kShowcaseTexts = "properties/test/ShowcaseTexts.xml";

namespace {

// Scenes of the structure test that the showcase includes and merges.
const char* const kLibraryFile = "properties/test/SceneLibrary.xml";
// Merged in three places, under variables, library and root, while the library file is included in
// two, library and root. AddShowcaseScenes writes neither file, so both paths have to match the
// structure test's own.
const char* const kMergedScene = "properties/test/SceneMerged.xml";

// Serves both as the manifest section's folder and as the start of each picture's path. It has no
// closing slash because AddShowcaseScenes puts one in.
const char* const kFolder = "images/test";

using Attributes = SceneWriter::Attributes;

// The texts the scenes name by id.
const PropertyRows kTexts = {
    {"TEST_SHOWCASE_TITLE", "Showcase"},
    {"TEST_ANIMATION_CAPTION_1", "The actor sets out"},
    {"TEST_ANIMATION_CAPTION_2", "The actor arrives"},
};

// Opens and closes its own section, so the caller must stand directly inside the scene element,
// and the writer is back at that level afterwards. The other helpers that fill the showcase keep
// the same balance.
void Variables(SceneWriter& scene)
{
    scene.Open("variables");
    scene.Empty("var", {{"name", "ShowcaseVersion"}, {"value", "1"}});
    // The item "Key" in OtherElements names this struct in its def attribute, so the two names
    // must change together. Hint carries its text id behind an L# prefix, as the text "Title"
    // does; the ids on the HoItem stand bare.
    scene.Empty("struct", {{"name", "ShowcaseKeyDef"},
                           {"Lay", "IMAGE_TEST_ACTOR"},
                           {"Icon", "IMAGE_TEST_ACTOR"},
                           {"Tex", "IMAGE_TEST_ACTOR_ALT"},
                           {"PickSound", Snd::SND_COMMON_CLICK},
                           {"Hint", "L#TEST_SHOWCASE_TITLE"}});
    scene.Empty("merge", {{"scene", kMergedScene}});
    scene.Close();
}

// Holds the templates that root draws on: Showcase imports "Badge" by this clip's name and calls
// the copy "Badge1". Renaming the clip here without changing the import's id breaks that link.
void Library(SceneWriter& scene)
{
    scene.Open("library");
    scene.Open("clip", {{"name", "Badge"}, {"transx", "5"}});
    scene.Empty("FilledRect", {{"name", "Face"}, {"width", "12"}, {"height", "12"}, {"color", "0xFF4080FF"}});
    scene.Close();
    scene.Empty("include", {{"name", kLibraryFile}});
    scene.Empty("merge", {{"scene", kMergedScene}});
    scene.Close();
}

// The four places the display test looks at.
void ShownContents(SceneWriter& scene)
{
    // The third cell (blue), held; its child stays with it.
    scene.Open("Image", {{"name", "Sheet"},
                         {"Path", "IMAGE_CONTENT_SHEET"},
                         {"transx", "150"},
                         {"transy", "150"},
                         {"iStartFrame", "2"},
                         {"Paused", "true"},
                         {"cell", "0"},
                         {"row", "0"},
                         {"ReversedAnim", "false"},
                         {"Filtering", "1"},
                         {"UseAlpha", "1"}});
    scene.Empty("clip", {{"name", "SheetChild"}});
    scene.Close();
    // A white picture faded to one half.
    scene.Empty("Fader", {{"name", "Half"},
                          {"Path", "IMAGE_CONTENT_FADER"},
                          {"transx", "350"},
                          {"transy", "150"},
                          {"fMinFade", "0"},
                          {"fMaxFade", "0.5"}});
    // The sentence stands in the attribute itself, not behind a text id. Left and top alignment
    // make (100, 300) the corner of the box, so 300 by 200 units end at (400, 500): left of the
    // frame and above the y = 560 line where the other elements begin. WordWrap and width hold the
    // same 300 and should move together.
    scene.Empty("text", {{"name", "Wrapped"},
                         {"sText", "Pack the lamp, the key and the old map before the tide turns"},
                         {"sFont", "FONT_DEFAULT"},
                         {"WordWrap", "300"},
                         {"width", "300"},
                         {"height", "200"},
                         {"align", "left"},
                         {"valign", "top"},
                         {"transx", "100"},
                         {"transy", "300"}});
    // Border and corners only: the fill is transparent.
    scene.Empty("Frame", {{"name", "Framed"},
                          {"width", "200"},
                          {"height", "100"},
                          {"borderIm", "IMAGE_CONTENT_FRAME_BORDER"},
                          {"cornerIm", "IMAGE_CONTENT_FRAME_CORNER"},
                          {"color", "0x00000000"},
                          {"transx", "700"},
                          {"transy", "400"}});
}

// Modifiers, faders and the remaining picture elements, below y = 560 or hidden.
void MovingContents(SceneWriter& scene)
{
    // The waver, rotator and scaler each wrap a small rectangle, so that the modifier has
    // something to act on. Between them bEnabled is written as "true", "1" and "false", which
    // covers both the word and the digit form of a flag.
    scene.Open("waver", {{"name", "Wave"},
                         {"transx", "60"},
                         {"transy", "600"},
                         {"fWaveSpeedX", "3"},
                         {"fWaveSpeedY", "2"},
                         {"fWaveScaleX", "5"},
                         {"fWaveScaleY", "4"},
                         {"fXDampingScaleFact", "0.1"},
                         {"fYDampingScaleFact", "0.2"},
                         {"fRotDampingScaleFact", "0.3"},
                         {"fRotateSpeed", "1"},
                         {"fRotateScale", "10"},
                         {"bEnabled", "true"}});
    scene.Empty("FilledRect", {{"name", "Flag"}, {"width", "10"}, {"height", "10"}, {"color", "0xFFC08040"}});
    scene.Close();
    scene.Open("rotator", {{"name", "Spin"},
                           {"transx", "120"},
                           {"transy", "600"},
                           {"fRotationSpeed", "90"},
                           {"fRotationMinSpeed", "30"},
                           {"fRotationDampingFact", "0.5"},
                           {"bEnabled", "1"}});
    // The one rectangle in this file without a color attribute, so it relies on the reader's
    // default colour.
    scene.Empty("FilledRect", {{"name", "Blade"}, {"width", "16"}, {"height", "4"}});
    scene.Close();
    scene.Open("scaler", {{"name", "Pulse"},
                          {"transx", "180"},
                          {"transy", "600"},
                          {"fScaleSpeedX", "2"},
                          {"fScaleSpeedY", "2"},
                          {"fScaleX", "0.2"},
                          {"fScaleY", "0.1"},
                          {"fXDampingScaleFact", "0.05"},
                          {"fYDampingScaleFact", "0.05"},
                          {"bEnabled", "false"}});
    scene.Empty("FilledRect", {{"name", "Heart"}, {"width", "8"}, {"height", "8"}, {"color", "0xFFFF0000"}});
    scene.Close();
    // Top alignment puts the upper edge at y = 580, so the 64-unit square ends at 644 and keeps
    // clear of the places the display test looks at.
    scene.Empty("ImageEx", {{"name", "Scroll"},
                            {"Path", "IMAGE_CONTENT_SCROLL"},
                            {"align", "left"},
                            {"valign", "top"},
                            {"fUPan", "0.25"},
                            {"fVPan", "0"},
                            {"width", "64"},
                            {"height", "64"},
                            {"transx", "240"},
                            {"transy", "580"}});
    // XML names are case-sensitive, so bAdditive, Additive and additive are three separate
    // attributes and may share one element. With right and bottom alignment the picture grows left
    // and up from (480, 700); it must be less than 140 units high to stay below y = 560.
    scene.Empty("Image", {{"name", "Glow"},
                          {"Path", "IMAGE_CONTENT_FADER_GLOW"},
                          {"align", "right"},
                          {"valign", "bottom"},
                          {"bAdditive", "0"},
                          {"Additive", "false"},
                          {"additive", "true"},
                          {"color", "0xFF80FF80"},
                          {"transx", "480"},
                          {"transy", "700"}});
    scene.Empty("FilledRect", {{"name", "Plate"}, {"width", "40"}, {"height", "20"}, {"transx", "540"},
                               {"transy", "600"}, {"color", "0xFF808080"}});
    // The three wait times hold different values, 0.1, 0.2 and 0.3, and the single fWaitTime lies
    // outside the low-to-high range, so a reader that confuses them gives a visibly different
    // number.
    scene.Empty("InfFader", {{"name", "Breathe"},
                             {"Path", "IMAGE_CONTENT_FADER_GLOW"},
                             {"fFadeInTime", "0.5"},
                             {"fFadeOutTime", "0.75"},
                             {"fWaitTimeLow", "0.1"},
                             {"fWaitTimeHigh", "0.2"},
                             {"fWaitTime", "0.3"},
                             {"fMinFade", "0.1"},
                             {"fMaxFade", "0.9"},
                             {"fBeginTime", "0.25"},
                             {"Cycles", "4"},
                             {"bFadeInFirst", "true"},
                             {"Looping", "true"},
                             {"bAdditive", "1"},
                             {"color", "0xFFFFE0A0"},
                             {"transx", "620"},
                             {"transy", "640"}});
    // The coefficients come in triples numbered 0 to 3. The last two triples are all zero but are
    // still written out, so that each of the twelve names occurs in the file.
    scene.Empty("SinFader", {{"name", "Shimmer"}, {"Path", "IMAGE_CONTENT_FADER"}, {"fMinFade", "0.2"},
                             {"fMaxFade", "0.8"},    {"A0", "2"},  {"B0", "0"},  {"C0", "1"},  {"A1", "0.5"},
                             {"B1", "1"},             {"C1", "2"},  {"A2", "0"},  {"B2", "0"},  {"C2", "0"},
                             {"A3", "0"},             {"B3", "0"},  {"C3", "0"},  {"transx", "720"},
                             {"transy", "640"},       {"scale", "0.5"}});
    // PointsCount must equal the number of PX/PY pairs, which are numbered from 0: a count of 4
    // goes with PX0 to PX3. Measured from (800, 600) the points span y 560 to 640, and a Bezier
    // curve never leaves the hull of its points, so the route cannot rise into the tested area.
    scene.Empty("BezierPath", {{"name", "Route"},
                               {"PointsCount", "4"},
                               {"PX0", "0"},
                               {"PY0", "0"},
                               {"PX1", "40"},
                               {"PY1", "-40"},
                               {"PX2", "80"},
                               {"PY2", "40"},
                               {"PX3", "120"},
                               {"PY3", "0"},
                               {"fTime", "2"},
                               {"color", "0xFF00FF00"},
                               {"transx", "800"},
                               {"transy", "600"}});
    // AddShowcaseScenes supplies only the two actor pictures. This particle id and the
    // IMAGE_CONTENT_ ids above are not among them, so they must be defined by other content loaded
    // with the scene.
    scene.Empty("particle", {{"name", "Sparkle"},
                             {"Path", "PARTICLE_COMMON_GLIMMERING"},
                             {"transx", "900"},
                             {"transy", "620"},
                             {"scale", "2"},
                             {"bInfinite", "true"},
                             {"bMoveParticles", "false"},
                             {"optional", "true"},
                             {"delay", "0.5"}});
}

// Every spelling of the attributes all clips share, on clips that show nothing or lie below y = 560.
void CommonAttributes(SceneWriter& scene)
{
    // This clip and the next give seven scale spellings the values 2 to 8, none used twice, so a
    // value found after loading points back to the spelling it came from. Keep them distinct when
    // adding another.
    scene.Empty("clip", {{"name", "Scales"}, {"scale", "2"}, {"ScaleX", "3"}, {"ScaleY", "4"}, {"transy", "700"}});
    scene.Empty("clip", {{"name", "LowerScales"}, {"scaleX", "5"}, {"scaleY", "6"}, {"scalex", "7"}, {"scaley", "8"}});
    scene.Empty("clip", {{"name", "Turned"}, {"rotate", "45"}, {"bFlipH", "true"}, {"bFlipV", "1"}, {"id", "turned"}});
    scene.Empty("clip", {{"name", "Centred"}, {"ScreenAlign", "center"}, {"ScreenVAlign", "center"}});
    // The offsets are negative because x grows to the right and y downwards: from the lower right
    // corner, -40 on both axes leads back onto the screen.
    scene.Empty("clip", {{"name", "Corner"}, {"ScreenAlign", "right"}, {"ScreenVAlign", "bottom"},
                         {"transx", "-40"}, {"transy", "-40"}});
    scene.Empty("clip", {{"name", "Marked"}, {"bDrawCenter", "true"}, {"CenterColor", "0xFFFF00FF"},
                         {"drawAbsolute", "false"}, {"absoluteSize", "true"}, {"color", "0xFFFFFFFF"},
                         {"visible", "true"}, {"group", "1"}});
    // Takes the opposite values of "Marked" for drawAbsolute and visible, with visible written as
    // a digit instead of a word.
    scene.Empty("clip", {{"name", "Overlay"}, {"drawAbsolute", "true"}, {"visible", "0"}});
}

// Items of take-and-use scenes, typed values, a sound, a graph and a small animation, all hidden.
void OtherElements(SceneWriter& scene)
{
    // Hiding this clip is enough for the item, the HoItem and the text inside it; none of them
    // carries a visible attribute of its own.
    scene.Open("clip", {{"name", "Room"}, {"visible", "false"}});
    scene.Empty("item", {{"name", "Key"}, {"type", "key"}, {"def", "ShowcaseKeyDef"}, {"bEnabled", "true"},
                         {"bNoMaskCollision", "false"}});
    scene.Empty("HoItem", {{"name", "Coin"},
                           {"Path", "IMAGE_TEST_ACTOR"},
                           {"PickUpSnd", Snd::SND_COMMON_HO_FINISH},
                           {"HoList", "ShowcaseList"},
                           {"UnhiddenImg", "IMAGE_TEST_ACTOR_ALT"},
                           {"InvNameID", "TEST_SHOWCASE_TITLE"},
                           {"HintID", "TEST_SHOWCASE_TITLE"},
                           {"bEnabled", "1"}});
    scene.Empty("text", {{"name", "Title"}, {"sText", "L#TEST_SHOWCASE_TITLE"}});
    scene.Close();
    scene.Open("clip", {{"name", "Values"}});
    // Hexadecimal for 16. A reader that parses decimal only would stop at the x and get 0, so this
    // value shows whether the prefix is understood.
    scene.Empty("int", {{"name", "Count"}, {"value", "0x10"}});
    scene.Empty("float", {{"name", "Ratio"}, {"value", "1.5"}});
    scene.Empty("bool", {{"name", "Ready"}, {"value", "true"}});
    scene.Empty("string", {{"name", "Label"}, {"value", "showcase"}});
    scene.Close();
    scene.Empty("SoundXAudio", {{"name", "Bell"}, {"path", Snd::SND_COMMON_CLICK}, {"volume", "0.5"}});
    // The path is the four-letter word null, an ordinary string to the writer, and not a missing
    // attribute.
    scene.Empty("SoundXAudio", {{"name", "Silent"}, {"path", "null"}});
    // "Gate" names its neighbour "Well" before that node is declared, so links can be resolved
    // only once all nodes have been read. The link is written in one direction only. Weight is not
    // the distance: the nodes lie 50 units apart, from (0, 0) to (30, 40), yet the weight is 1.
    scene.Open("graph", {{"name", "Walkway"}});
    scene.Open("node", {{"name", "Gate"}, {"id", "gate"}, {"transx", "0"}, {"transy", "0"}, {"group", "1"}});
    scene.Empty("neighbour", {{"name", "Well"}, {"weight", "1"}, {"group", "1"}});
    scene.Close();
    scene.Empty("node", {{"name", "Well"}, {"transx", "30"}, {"transy", "40"}});
    scene.Close();
    // Three names tie this animation together: jumpto matches the named frame "Open", and the
    // timeline's Id "Lid" matches the clip "Lid" inside "PIVOT_Lid". A rename has to reach each of
    // them.
    scene.Open("Animation", {{"name", "Blink"}, {"visible", "false"}, {"jumpto", "Open"}});
    scene.Open("clip", {{"name", "PIVOT_Lid"}}).Empty("clip", {{"name", "Lid"}}).Close();
    scene.Open("Timelines", {{"Id", "BlinkTimelines"}});
    scene.Open("Timeline", {{"Id", "Lid"}});
    scene.Open("KeyFrame").Empty("Time", {{"value", "0"}}).Empty("Show", {{"value", "true"}}).Close();
    scene.Open("KeyFrame").Empty("Time", {{"value", "30"}}).Empty("Show", {{"value", "false"}}).Close();
    scene.Close();
    // Named frames go inside Timelines, beside the Timeline elements, so the closes at the end
    // leave NamedFrames, then Timelines, then Animation.
    scene.Open("NamedFrames");
    scene.Empty("NamedFrame", {{"Name", "Open"}, {"Time", "0"}, {"Command", "play"}});
    // Its parameter leads from frame 40, past the last keyframe at 30, back to "Open" at frame 0.
    scene.Empty("NamedFrame", {{"Name", "Again"},
                               {"Time", "40"},
                               {"Command", "goto"},
                               {"CommandParams", "Open"},
                               {"delay", "90"},
                               {"random_delay", "false"}});
    scene.Close();
    scene.Close();
    scene.Close();
}

// Writes the sections in file order: properties, variables, library, root. The helpers add to
// whatever element is open, so a missing or extra Close in one of them shifts everything written
// later; the writer records the imbalance and AddScene then refuses the scene.
SceneWriter Showcase()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("properties").Empty("Row", {{"Key", "skipped"}}).Close();
    Variables(scene);
    Library(scene);
    scene.Open("root", {{"name", "ignored"}});
    ShownContents(scene);
    MovingContents(scene);
    CommonAttributes(scene);
    OtherElements(scene);
    scene.Empty("import", {{"id", "Badge"}, {"name", "Badge1"}, {"transx", "960"}, {"transy", "600"}});
    scene.Empty("include", {{"name", kLibraryFile}});
    scene.Empty("merge", {{"scene", kMergedScene}});
    scene.Close();
    scene.Close();
    return scene;
}

// A track is a self-closing child of the KeyFrame its caller has open; the element's name selects
// the track and the attributes hold its value. An empty list gives a track without a value.
void Track(SceneWriter& scene, const char* name, const Attributes& attributes)
{
    scene.Empty(name, attributes);
}

// One keyframe of the actor: the place of its top-left corner and the tracks that keep it plain.
void ActorKeyFrame(SceneWriter& scene, const char* time, const char* interpolation, const char* x, const char* y,
                   const char* image)
{
    // Writes no Pivot track. The actor's first and last keyframes need one, so AnimationScene
    // spells those out instead of calling this.
    scene.Open("KeyFrame");
    Track(scene, "Time", {{"value", time}});
    Track(scene, "Interpolation", {{"value", interpolation}});
    Track(scene, "Position", {{"x", x}, {"y", y}});
    Track(scene, "Rotation", {{"value", "0"}});
    Track(scene, "Scale", {{"x", "1"}, {"y", "1"}});
    Track(scene, "Opacity", {{"value", "1"}});
    Track(scene, "Show", {{"value", "true"}});
    Track(scene, "ImagePath", {{"value", image}});
    scene.Close();
}

// Each animated part appears twice under one name: as a child of a "PIVOT_" clip and as the Id of
// a timeline, for "Actor", "Caption" and "Chime". The clips come first, then Timelines with the
// tracks and the named frames, and last a graph beside the animation.
SceneWriter AnimationScene()
{
    SceneWriter scene;
    scene.Open("scene").Open("root");
    scene.Open("Animation", {{"name", "Anim"}, {"jumpto", "Start"}});
    scene.Open("clip", {{"name", "PIVOT_Actor"}}).Empty("Image", {{"name", "Actor"}, {"Path", "IMAGE_TEST_ACTOR"}});
    scene.Close();
    scene.Open("clip", {{"name", "PIVOT_Caption"}})
        .Empty("text", {{"name", "Caption"}, {"sText", "TEST_ANIMATION_CAPTION_1"}});
    scene.Close();
    scene.Open("clip", {{"name", "PIVOT_Chime"}})
        .Empty("SoundXAudio", {{"name", "Chime"}, {"path", Snd::SND_COMMON_CLICK}, {"volume", "0.8"}});
    scene.Close();

    scene.Open("Timelines", {{"Id", "AnimTimelines"}});
    scene.Open("Timeline", {{"Id", "Actor"}});
    // The pivot at the picture's centre; the places are reached one frame before their keyframes.
    scene.Open("KeyFrame");
    Track(scene, "Time", {{"value", "0"}});
    Track(scene, "Interpolation", {{"value", "0"}});
    Track(scene, "Position", {{"x", "100"}, {"y", "100"}});
    // Half of the 40 x 40 picture that AddShowcaseScenes paints, so the two sizes must change
    // together. Position still gives the top-left corner: (100, 100) plus 40 ends at (140, 140).
    Track(scene, "Pivot", {{"x", "20"}, {"y", "20"}});
    Track(scene, "Rotation", {{"value", "0"}});
    Track(scene, "Scale", {{"x", "1"}, {"y", "1"}});
    Track(scene, "Opacity", {{"value", "1"}});
    Track(scene, "Show", {{"value", "1"}});
    Track(scene, "ImagePath", {{"value", "IMAGE_TEST_ACTOR"}});
    scene.Close();
    // Since a place is reached one frame early, keyframe 31 has the actor at (400, 100) on frame
    // 30, and keyframe 61 has it at (400, 400) on frame 60. Writing 30 and 60 here would move the
    // arrivals to 29 and 59, away from the frames the display tests look at.
    ActorKeyFrame(scene, "31", "2", "400", "100", "IMAGE_TEST_ACTOR");
    ActorKeyFrame(scene, "61", "2", "400", "400", "IMAGE_TEST_ACTOR_ALT");
    // Held from frame 90: turned, doubled, half faded and hidden.
    scene.Open("KeyFrame");
    // Hexadecimal for 90 (5 x 16 + 10), the one keyframe time not written in decimal.
    Track(scene, "Time", {{"value", "0x5A"}});
    Track(scene, "Interpolation", {{"value", "1"}});
    Track(scene, "Position", {{"x", "700"}, {"y", "400"}});
    Track(scene, "Pivot", {{"x", "0"}, {"y", "0"}});
    // Half of pi, a quarter turn in radians.
    Track(scene, "Rotation", {{"value", "1.5707964"}});
    Track(scene, "Scale", {{"x", "2"}, {"y", "2"}});
    Track(scene, "Opacity", {{"value", "0.5"}});
    // Show is written as "1", "true" and "false" over the actor's keyframes. This last one has no
    // ImagePath track, unlike those before it.
    Track(scene, "Show", {{"value", "false"}});
    scene.Close();
    scene.Close();

    // Both keyframes repeat the same position, so only the text and its colour change at frame 60,
    // from white to yellow. The first text is also the one the caption's clip starts with.
    scene.Open("Timeline", {{"Id", "Caption"}});
    scene.Open("KeyFrame");
    Track(scene, "Time", {{"value", "0"}});
    Track(scene, "Position", {{"x", "100"}, {"y", "650"}});
    Track(scene, "Text", {{"value", "TEST_ANIMATION_CAPTION_1"}});
    Track(scene, "TextColor", {{"value", "0xFFFFFFFF"}});
    scene.Close();
    scene.Open("KeyFrame");
    Track(scene, "Time", {{"value", "60"}});
    Track(scene, "Position", {{"x", "100"}, {"y", "650"}});
    Track(scene, "Text", {{"value", "TEST_ANIMATION_CAPTION_2"}});
    Track(scene, "TextColor", {{"value", "0xFFFFFF00"}});
    scene.Close();
    scene.Close();

    // A sound's state plays or stops on its keyframe when the next keyframe carries a sound track.
    scene.Open("Timeline", {{"Id", "Chime"}});
    scene.Open("KeyFrame");
    Track(scene, "Time", {{"value", "10"}});
    Track(scene, "File", {{"value", Snd::SND_COMMON_CLICK}});
    Track(scene, "State", {{"value", "2"}});
    Track(scene, "Volume", {{"value", "1"}});
    scene.Close();
    scene.Open("KeyFrame");
    Track(scene, "Time", {{"value", "20"}});
    // This lone Volume track is what lets the state set at frame 10 take effect, since the
    // following keyframe must carry a sound track. Removing it would silence that change.
    Track(scene, "Volume", {{"value", "0.5"}});
    scene.Close();
    scene.Open("KeyFrame");
    Track(scene, "Time", {{"value", "40"}});
    Track(scene, "File", {{"value", Snd::SND_COMMON_HO_START}});
    // Takes effect because the keyframe at 50 follows with sound tracks. That one is the last,
    // with none after it, so it triggers nothing itself.
    Track(scene, "State", {{"value", "4"}});
    Track(scene, "Volume", {{"value", "0.5"}});
    scene.Close();
    scene.Open("KeyFrame");
    Track(scene, "Time", {{"value", "50"}});
    // A State track with no value attribute at all, which the reader has to accept.
    Track(scene, "State", {});
    Track(scene, "Volume", {{"value", "1"}});
    scene.Close();
    scene.Close();

    // Every command after the frames the display test looks at.
    scene.Open("NamedFrames");
    scene.Empty("NamedFrame", {{"Name", "Start"}, {"Time", "0"}, {"Command", "play"}});
    // The first command after the start lies at 62, just past the actor's keyframe at 61, so
    // nothing disturbs frames 0, 30 and 60. Every jump leads forward to a frame named in this
    // list: 62 to 64, 64 to 70, and 100 to 110, where playback stops. CommandParams must match a
    // Name exactly.
    scene.Empty("NamedFrame", {{"Name", "Fork"}, {"Time", "62"}, {"Command", "goto"}, {"CommandParams", "Skip"}});
    scene.Empty("NamedFrame", {{"Name", "Skip"},
                               {"Time", "64"},
                               {"Command", "gotoandplay"},
                               {"CommandParams", "Rest"},
                               {"delay", "30"},
                               {"random_delay", "true"}});
    scene.Empty("NamedFrame", {{"Name", "Rest"}, {"Time", "70"}, {"Command", "play"}});
    scene.Empty("NamedFrame",
                {{"Name", "Halt"}, {"Time", "100"}, {"Command", "gotoandstop"}, {"CommandParams", "Pause"}});
    scene.Empty("NamedFrame", {{"Name", "Pause"}, {"Time", "110"}, {"Command", "stop"}, {"delay", "60"}});
    scene.Close();
    scene.Close();
    scene.Close();

    // The nodes repeat the actor's places at frames 0, 30 and 60 and link them one way, from
    // "Start" through "Turn" to "End". Moving a keyframe means moving its node too.
    scene.Open("graph", {{"name", "ActorPath"}});
    scene.Open("node", {{"name", "Start"}, {"transx", "100"}, {"transy", "100"}});
    scene.Empty("neighbour", {{"name", "Turn"}, {"weight", "1"}});
    scene.Close();
    scene.Open("node", {{"name", "Turn"}, {"transx", "400"}, {"transy", "100"}});
    scene.Empty("neighbour", {{"name", "End"}, {"weight", "1"}});
    scene.Close();
    scene.Empty("node", {{"name", "End"}, {"transx", "400"}, {"transy", "400"}});
    scene.Close();
    scene.Close().Close();
    return scene;
}

} // namespace

// Adds the pictures first, then the manifest, the texts and the two scenes, and stops at the first
// refusal with its reason in error. Files added before that point are not taken back out, so a
// false result can leave the folder partly filled.
bool AddShowcaseScenes(DataFolder& out, std::string* error)
{
    // Two 40 x 40 actors: green, and magenta for the picture a keyframe swaps in.
    ManifestWriter manifest;
    // Opens the section that both pictures are listed in, so it has to come before the loop.
    manifest.BeginSection(kShowcaseGroup, kFolder);
    // Colours are alpha, red, green, blue from the top byte down: 0xFF20C040 is opaque with green,
    // C0, as its strongest part.
    const struct {
        const char* mId;
        const char* mFile;
        uint32_t mColour;
    } actors[] = {{"IMAGE_TEST_ACTOR", "Actor", 0xFF20C040u}, {"IMAGE_TEST_ACTOR_ALT", "ActorAlt", 0xFFFF00FFu}};
    for (const auto& actor : actors) {
        // The manifest takes the path without an extension, while the archive file gets one:
        // "images/test/Actor" is listed and "images/test/Actor.png" is written.
        const std::string path = std::string(kFolder) + "/" + actor.mFile;
        manifest.Add("Image", actor.mId, path);
        if (!out.Add(Archive::Test, path + ".png", EncodePng(PixelBuffer(40, 40, actor.mColour))))
            return Fail(error, out.GetError());
    }
    // The writer keeps its error until asked, so one check after the loop covers both entries. It
    // must come before Xml() is used, or a faulty manifest could reach the archive.
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    if (!out.AddText(Archive::Test, kShowcaseManifest, manifest.Xml()) ||
        !out.AddText(Archive::Test, kShowcaseTexts, WorkbookXml("ShowcaseTexts", kTexts)))
        return Fail(error, out.GetError());
    // AddScene fills in error itself, so its result is passed straight on. The animation scene is
    // built and added only when the showcase was accepted.
    return AddScene(out, Archive::Test, kShowcaseScene, Showcase(), error) &&
           AddScene(out, Archive::Test, kAnimationScene, AnimationScene(), error);
}

} // namespace DataGen
} // namespace Mivo
