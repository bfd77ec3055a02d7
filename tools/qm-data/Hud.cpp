// The HUD's data. Layout of "properties\Menu.xml" on the 1024x768 screen: the layout bars "E" and "S" fill the
// bottom 100 rows (different colours); the notebook, question and trophies buttons sit left at y 718, the compass
// with the hint button in the middle, the menu button right; the timer bar "Progress" is 400 wide, left-aligned at
// (312, 690); the menu page and the yes/no question are centred on the screen.
#include "tools/qm-data/Hud.h"

#include "tools/qm-data/Captions.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"
#include "game/core/HudTexts.h"
#include "game/core/QuestionScreen.h"

namespace Mivo {
namespace DataGen {

const char* const kHudScene = "properties/Menu.xml";

namespace {

const char* const kGroup = "CommonGame1";
const char* const kImageFolder = "images";
const char* const kPagesFolder = "properties/QuestionHints/";
constexpr int kStripFrames = 4;

struct HudPicture {
    std::vector<std::string> mIds; // more than one: the ids share the picture
    const char* mFile;             // below "images/hud/"
    int mWidth;
    int mHeight;
    Shape mShape;
    int mFrames; // more than one: an animated strip
};

std::vector<HudPicture> Pictures()
{
    return {
        // Buttons: the normal look, and one picture for hover and press.
        {{"IMAGE_GUI_NOTE"}, "Note", 64, 64, Shape::Rectangle, 1},
        {{"IMAGE_GUI_NOTE_H"}, "NoteOver", 64, 64, Shape::Rectangle, 1},
        {{"IMAGE_GUI_HAT"}, "Hat", 64, 64, Shape::Diamond, 1},
        {{"IMAGE_GUI_HAT_H"}, "HatOver", 64, 64, Shape::Diamond, 1},
        {{"IMAGE_GUI_CIRCLE_CENTER"}, "CircleCenter", 64, 64, Shape::Ellipse, 1},
        {{"IMAGE_GUI_QUESTION"}, "Question", 56, 56, Shape::Ellipse, 1},
        {{"IMAGE_GUI_QUESTION_H"}, "QuestionOver", 56, 56, Shape::Ellipse, 1},
        // As wide as the end tab's slide: it lies just outside the right edge, and wholly inside once slid in.
        {{"IMAGE_GUI_MINIGAME_END_B"}, "MinigameEnd", kHudEndTabWidth, 56, Shape::Rectangle, 1},
        {{"IMAGE_GUI_MINIGAME_END_BO", "IMAGE_GUI_MINIGAME_END_BP"}, "MinigameEndOver", kHudEndTabWidth, 56,
         Shape::Rectangle, 1},
        {{"IMAGE_GUI_MENU_B", "IMAGE_GUI_MENU_B_ON"}, "MenuButton", 96, 48, Shape::Rectangle, 1},
        {{"IMAGE_GUI_MENU_B_PRESS"}, "MenuButtonPressed", 96, 48, Shape::Rectangle, 1},
        {{"IMAGE_GUI_IGM_CONTINUE"}, "Continue", 220, 60, Shape::Rectangle, 1},
        {{"IMAGE_GUI_IGM_CONTINUE_O", "IMAGE_GUI_IGM_CONTINUE_P"}, "ContinueOver", 220, 60, Shape::Rectangle, 1},
        {{"IMAGE_GUI_IGM_SETTINGS"}, "Settings", 220, 60, Shape::Rectangle, 1},
        {{"IMAGE_GUI_IGM_SETTINGS_O", "IMAGE_GUI_IGM_SETTINGS_P"}, "SettingsOver", 220, 60, Shape::Rectangle, 1},
        // The exit button shares its pictures with the settings dialog's, which declares them.
        {{"IMAGE_MM_OK_SIGN"}, "OkSign", 80, 80, Shape::Ellipse, 1},
        {{"IMAGE_MM_OK_SIGN_H", "IMAGE_MM_OK_SIGN_O"}, "OkSignOver", 80, 80, Shape::Ellipse, 1},
        {{"IMAGE_MM_FAIL_SIGN"}, "FailSign", 80, 80, Shape::Diamond, 1},
        {{"IMAGE_MM_FAIL_SIGN_H", "IMAGE_MM_FAIL_SIGN_O"}, "FailSignOver", 80, 80, Shape::Diamond, 1},
        // The layouts, the timer bar and the menu's panels.
        {{"IMAGE_GUI_HUD_E"}, "LayoutE", 1024, 100, Shape::Bar, 1},
        {{"IMAGE_GUI_HUD_S"}, "LayoutS", 1024, 100, Shape::Bar, 1},
        {{"IMAGE_GUI_PROGRESS"}, "Progress", kHudProgressWidth, 24, Shape::Bar, 1},
        {{"IMAGE_GUI_MENU_PANEL"}, "MenuPanel", 420, 360, Shape::Panel, 1},
        {{"IMAGE_GUI_MENU_MARK"}, "MenuMark", 32, 32, Shape::Diamond, 1},
        {{"IMAGE_GUI_YESNO_PANEL"}, "YesNoPanel", 420, 220, Shape::Panel, 1},
        {{"IMAGE_GUI_TROPHY_FRAME"}, "TrophyFrame", 360, 160, Shape::Panel, 1},
        {{"IMAGE_GUI_TROPHY_FADE"}, "TrophyFade", 8, 8, Shape::Rectangle, 1},
        // The compass.
        {{"IMAGE_GUI_COMPASS"}, "Compass", 120, 120, Shape::Ellipse, 1},
        {{"IMAGE_GUI_COMPASS_GLOW"}, "CompassGlow", 140, 140, Shape::Ellipse, 1},
        {{"IMAGE_GUI_COMPASS_SEGMENT"}, "CompassSegment", 36, 36, Shape::Diamond, 1},
        {{"IMAGE_GUI_WHEEL"}, "Wheel", 48, 48, Shape::Diamond, 1},
        {{"IMAGE_GUI_TORCH"}, "Torch", 40, 64, Shape::Ellipse, 1},
        {{"IMAGE_GUI_HINT_READY"}, "HintReady", 160, 28, Shape::Rectangle, 1},
        // The notebook icon's animations.
        {{"IMAGE_GUI_NOTE_OPEN"}, "NoteOpen", 64 * kStripFrames, 64, Shape::Rectangle, kStripFrames},
        {{"IMAGE_GUI_NOTE_CLOSED"}, "NoteClosed", 64 * kStripFrames, 64, Shape::Rectangle, kStripFrames},
        {{"IMAGE_GUI_NOTE_FLASH"}, "NoteFlash", 64, 64, Shape::Rectangle, 1},
        // The mode change's animations.
        {{"IMAGE_GUI_MODE_C"}, "ModeC", 40 * kStripFrames, 40, Shape::Ellipse, kStripFrames},
        {{"IMAGE_GUI_MODE_RC"}, "ModeRC", 40 * kStripFrames, 40, Shape::Diamond, kStripFrames},
        {{"IMAGE_GUI_MODE_EE"}, "ModeEE", 72 * kStripFrames, 60, Shape::Rectangle, kStripFrames},
        {{"IMAGE_GUI_MODE_ES"}, "ModeES", 72 * kStripFrames, 60, Shape::Rectangle, kStripFrames},
        {{"IMAGE_GUI_MODE_SE"}, "ModeSE", 72 * kStripFrames, 60, Shape::Rectangle, kStripFrames},
        // One picture for every question page; a two-page set's tab where the page button takes its clicks.
        {{"IMAGE_GUI_QUESTION_PAGE"}, "QuestionPage", 640, 420, Shape::Panel, 1},
        {{"IMAGE_GUI_QUESTION_NEXT"}, "QuestionNext", 140, 40, Shape::Rectangle, 1},
        {{"IMAGE_GUI_QUESTION_FIRST"}, "QuestionFirst", 140, 40, Shape::Rectangle, 1},
    };
}

const char* const kSounds[] = {Snd::SND_COMMON_ON_TIME_END, Snd::SND_COMMON_HIGHLIGHT, Snd::SND_COMMON_NOTEBOOK_OPEN,
                               Snd::SND_COMMON_NEW_TROPHY};

struct Page {
    const char* mFile;
    const char* mText;
    const char* mWords;
    // Of a two-page set: the tab that turns to the other page.
    const char* mTab = nullptr;
};

const Page kPages[] = {
    {"Wheels.xml", "QUESTION_HINT_WHEELS", "Turn the wheels until every mark points at its notch in the colour of the sign in the middle."},
    {"Matching.xml", "QUESTION_HINT_MATCHING", "Two pictures on each board are alike: click one, then its twin."},
    {"Sliders.xml", "QUESTION_HINT_SLIDERS", "Push the blocks with their arrows: each slides until it hits something. Bring the key block out through the gap in the bottom edge."},
    {"Riddle.xml", "QUESTION_HINT_RIDDLE",
     "Read the riddle above the chest and spell its answer on the teeth of the lock: click a tooth to turn it to "
     "its next letter. The first letter is given. Four riddles open the chest."},
    {"HiddenMatchingEl.xml", "QUESTION_HINT_HIDDEN_MATCHING", "Golden lids hide symbols. Open two lids at a time: two equal symbols make a pair that stays open, others close again. Match every pair of both boards."},
    {"Order.xml", "QUESTION_HINT_ORDER", "Listen to the melody the icicles play, then click them in the same order. A wrong icicle starts the melody again."},
    {"Memo.xml", "QUESTION_HINT_MEMO",
     "Remember the hole each gem sits in, then press the board's button: the gems fall out. Carry every gem back "
     "into its own hole and press the button again. RESET shows the same holes once more."},
    {"Labirynth.xml", "QUESTION_HINT_LABIRYNTH",
     "Lay arrows on free squares and click them to turn them; press Start. The traveller walks straight on and "
     "turns on each arrow once. Pick up every key, then reach the exit."},
    {"Rotate.xml", "QUESTION_HINT_ROTATE", "Turn the pipes until the oil runs from the spout to the outlet."},
    {"Trap1.xml", "QUESTION_HINT_TRAP_1",
     "Lead her to the last, bright column with the arrows beside her or the arrow keys. She may not step into a "
     "statue's fire: push a statue with a rock into its line to stop it.",
     "IMAGE_GUI_QUESTION_NEXT"},
    {"Trap2.xml", "QUESTION_HINT_TRAP_2",
     "Lightning joins two crystals and closes the floor between them; fire that reaches a crystal breaks the pair. "
     "A statue pushed into the lightning breaks. Stuck? The lever starts the stage again.",
     "IMAGE_GUI_QUESTION_FIRST"},
};

using Attributes = SceneWriter::Attributes;

void Image(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, Attributes extra = {})
{
    Attributes attributes = At(name, x, y, std::move(extra));
    attributes.emplace_back("Path", image);
    scene.Empty("Image", attributes);
}

void Text(SceneWriter& scene, const std::string& name, const std::string& text, int x, int y,
          const char* font = "FONT_DEFAULT")
{
    scene.Empty("text", At(name, x, y, {{"sText", text}, {"sFont", font}}));
}

void Fader(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool looping)
{
    scene.Empty("InfFader", At(name, x, y,
                               {{"Path", image},
                                {"fFadeInTime", "0.5"},
                                {"fFadeOutTime", "0.5"},
                                {"Looping", looping ? "true" : "false"}}));
}

void Particle(SceneWriter& scene, const std::string& name, const std::string& particle, int x, int y)
{
    scene.Empty("particle", At(name, x, y, {{"Path", particle}, {"Paused", "true"}}));
}

// A host clip for a button, empty until the widget puts the button in.
void Host(SceneWriter& scene, const std::string& name, int x, int y, Attributes extra = {})
{
    scene.Empty("clip", At(name, x, y, std::move(extra)));
}

void Wheel(SceneWriter& scene, const std::string& name, int x, int y)
{
    scene.Open("rotator", At(name, x, y, {{"fRotationSpeed", "0"}, {"bEnabled", "1"}}));
    Image(scene, "Picture", "IMAGE_GUI_WHEEL", 0, 0);
    scene.Close();
}

SceneWriter HudScene()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    scene.Empty("var", {{"name", "TrophyTutorial"}, {"value", HudTexts::kCommonTrophyTutorial.mId}});
    scene.Close();
    scene.Open("root");

    // The layouts and the timer bar.
    scene.Open("clip", At("E", 0, 0));
    Image(scene, "Bar", "IMAGE_GUI_HUD_E", 0, 668, {{"align", "left"}, {"valign", "top"}});
    scene.Close();
    scene.Open("clip", At("S", 0, 0));
    Image(scene, "Bar", "IMAGE_GUI_HUD_S", 0, 668, {{"align", "left"}, {"valign", "top"}});
    scene.Close();
    Image(scene, "Progress", "IMAGE_GUI_PROGRESS", 312, 630, {{"align", "left"}, {"valign", "top"}});

    // The mode change's animations along the bar.
    for (int i = 1; i <= 13; ++i) {
        Image(scene, "C_" + std::to_string(i), "IMAGE_GUI_MODE_C", 40 + 78 * (i - 1), 650, {{"Paused", "true"}});
        Image(scene, "RC_" + std::to_string(i), "IMAGE_GUI_MODE_RC", 40 + 78 * (i - 1), 690, {{"Paused", "true"}});
    }
    for (const char* strip : {"EE", "ES", "SE"})
        for (int i = 1; i <= 12; ++i)
            Image(scene, std::string(strip) + "_" + std::to_string(i), std::string("IMAGE_GUI_MODE_") + strip,
                  44 + 85 * (i - 1), 718, {{"Paused", "true"}});

    // The compass with its glow, recharge segments, hint-ready text, particles and wheels.
    scene.Open("clip", At("Compass", kHudCompassX, kHudCompassY));
    Image(scene, "Dial", "IMAGE_GUI_COMPASS", 0, 0);
    Fader(scene, "Glow", "IMAGE_GUI_COMPASS_GLOW", 0, 0, true);
    scene.Close();
    scene.Open("clip", At("CompassIm", kHudCompassX, kHudCompassY));
    scene.Open("clip", At("Load", 0, 0));
    const int corners[kHudCompassSegments][2] = {{-40, -40}, {40, -40}, {40, 40}, {-40, 40}};
    for (int i = 0; i < kHudCompassSegments; ++i)
        Fader(scene, std::to_string(i + 1), "IMAGE_GUI_COMPASS_SEGMENT", corners[i][0], corners[i][1], false);
    scene.Close();
    scene.Close();
    Host(scene, "Hint", kHudCompassX, kHudCompassY);
    // The caption's letters reach about 20 units below its point: it clears the compass's wheels (their tops at
    // 524) even while it pops up.
    scene.Open("clip", At("HintText", kHudCompassX + 20, kHudCompassY - 98));
    Text(scene, "Text", HudTexts::kCommonHintReady.mId, 0, 0);
    scene.Close();
    // Only the fader's value is used (it fades the caption); its picture would cover the caption's letters, so it
    // is kept off the screen.
    Fader(scene, "HintRefFader", "IMAGE_GUI_HINT_READY", -100, -100, true);
    Particle(scene, "HintParticleA", "PARTICLE_COMMON_GLIMMERING", kHudCompassX, kHudCompassY);
    Particle(scene, "HintParticleB", "PARTICLE_COMMON_GLIMMERING", kHudCompassX, kHudCompassY);
    // At the compass's corners, the set that spins when the menu opens too: the HUD is drawn over everything, so
    // a wheel in the middle of the screen would stand over the scene's boards and dialogs.
    // The left ones a little closer, so they stay on the screen.
    Wheel(scene, "Wheel1_1", kHudCompassX - 40, kHudCompassY - 48);
    Wheel(scene, "Wheel1_2", kHudCompassX + 46, kHudCompassY - 48);
    Wheel(scene, "Wheel3_1", kHudCompassX - 40, kHudCompassY + 48);
    Wheel(scene, "Wheel3_2", kHudCompassX + 46, kHudCompassY + 48);
    scene.Open("clip", At("HoleParticles", 0, 0));
    Particle(scene, "1", "PARTICLE_COMMON_GLIMMERING", 0, 0);
    Particle(scene, "2", "PARTICLE_COMMON_OBSERVABLE", 0, 0);
    scene.Close();

    // The notebook, question, trophies and menu buttons with the notebook's icon animations.
    Host(scene, "Note", kHudNoteX, kHudBarY);
    Image(scene, "NoteOpen", "IMAGE_GUI_NOTE_OPEN", kHudNoteX, kHudBarY, {{"Paused", "true"}});
    Image(scene, "NoteClosed", "IMAGE_GUI_NOTE_CLOSED", kHudNoteX, kHudBarY, {{"Paused", "true"}});
    Fader(scene, "NoteFader", "IMAGE_GUI_NOTE_FLASH", kHudNoteX, kHudBarY, true);
    Particle(scene, "ObsParticleA", "PARTICLE_COMMON_TRACE", kHudNoteX, kHudBarY);
    Particle(scene, "ObsParticleB", "PARTICLE_COMMON_TRACE", kHudNoteX, kHudBarY);
    Host(scene, "Question", kHudQuestionX, kHudBarY);
    Host(scene, "Reset", kHudTrophiesX, kHudBarY);
    Host(scene, "Menu", kHudMenuX, kHudBarY);
    // The torch the camp hands over, shown from then on above the trophies button.
    Image(scene, "Torch", "IMAGE_GUI_TORCH", kHudTorchX, kHudTorchY);

    // The minigame's exit button (top right) and its end button, a tab that slides out of the right edge.
    scene.Open("clip", At("ExMin", 950, 40, {{"visible", "false"}}));
    Host(scene, "Button", 0, 0);
    // Its picture is the end tab's, which carries no words of its own. The tab is no wider than it slides in, and
    // "Leave" in the default letters is wider than that: the counters' smaller letters keep it on the button.
    Text(scene, "ExitText", HudTexts::kCommonMinigameExit.mId, 0, 0, "FONT_ITEM_COUNT");
    scene.Close();
    scene.Open("clip", At("MinigameEndButt", 1024 + kHudEndTabWidth / 2, 560));
    scene.Open("clip", At("ButtonClip", 0, 0));
    Host(scene, "Button", 0, 0);
    Text(scene, "FinishText", HudTexts::kCommonMinigameFinish.mId, 0, 0);
    Text(scene, "SkipText", HudTexts::kCommonMinigameSkip.mId, 0, 0);
    scene.Close();
    scene.Close();

    // The menu page.
    scene.Open("clip", At("MenuSquare", 0, 0, {{"visible", "false"}}));
    // Hung from its top-left corner, so it dims the whole screen.
    scene.Empty("FilledRect", {{"name", "Dim"},
                               {"width", "1024"},
                               {"height", "768"},
                               {"align", "left"},
                               {"valign", "top"},
                               {"color", "0x80000000"}});
    scene.Close();
    scene.Open("clip", At("MenuImg", 512, 384, {{"visible", "false"}}));
    Image(scene, "Panel", "IMAGE_GUI_MENU_PANEL", 0, 0);
    scene.Close();
    const struct {
        const char* mName;
        int mY;
    } entries[] = {{"continue", 300}, {"settings", 384}, {"exit", 468}};
    for (const auto& entry : entries) {
        // Continue's picture is the main menu's plain entry: its words are written on it, shown with it.
        if (std::string(entry.mName) == "continue") {
            scene.Open("clip", At(entry.mName, 512, entry.mY, {{"visible", "false"}}));
            Text(scene, "Label", HudTexts::kCommonContinue.mId, 0, -8);
            scene.Close();
        } else {
            Host(scene, entry.mName, 512, entry.mY, {{"visible", "false"}});
        }
        scene.Open("clip", At(std::string(entry.mName) + "Im", 372, entry.mY, {{"visible", "false"}}));
        Image(scene, "Mark", "IMAGE_GUI_MENU_MARK", 0, 0);
        scene.Close();
    }

    // The yes/no question.
    scene.Open("clip", At("YESNO", 0, 0, {{"visible", "false"}}));
    Image(scene, "Panel", "IMAGE_GUI_YESNO_PANEL", 512, 384);
    // Two texts: Exit leaves to the main menu, the window's close quits the game.
    scene.Open("clip", At("ExitText", 0, 0));
    Text(scene, "Question", HudTexts::kCommonExitQuestion.mId, 512, 330);
    scene.Close();
    scene.Open("clip", At("QuitText", 0, 0, {{"visible", "false"}}));
    Text(scene, "Question", HudTexts::kCommonQuitQuestion.mId, 512, 330);
    scene.Close();
    scene.Open("clip", At("YES_CLIP", 432, 420));
    Host(scene, "YesBtn", 0, 0);
    scene.Close();
    scene.Open("clip", At("NO_CLIP", 592, 420));
    Host(scene, "NoBtn", 0, 0);
    scene.Close();
    scene.Close();

    // The trophy popup and its fader (kept off the screen: only its value is used).
    scene.Open("clip", At("Trophy", 512, 200, {{"visible", "false"}}));
    Image(scene, "Frame1", "IMAGE_GUI_TROPHY_FRAME", 0, 0);
    Text(scene, "TrophyName", HudTexts::kCommonTrophies.mId, 0, 20);
    scene.Close();
    Fader(scene, "ControlFader", "IMAGE_GUI_TROPHY_FADE", -100, -100, false);

    scene.Close();
    scene.Close();
    return scene;
}

// A page: its picture centred on the screen with the rule's text on it.
SceneWriter PageScene(const Page& page)
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("root");
    Image(scene, "Page", "IMAGE_GUI_QUESTION_PAGE", 512, 384);
    // Wrapped inside the page's rim.
    scene.Empty("text", At("Rule", 512, 384, {{"sText", page.mText}, {"sFont", "FONT_DEFAULT"}, {"WordWrap", "560"}}));
    // The page button is a bare hit area below the page: the tab is what a player sees of it.
    if (page.mTab != nullptr)
        Image(scene, "PageTab", page.mTab, cQuestionScreen::kPageButtonX + cQuestionScreen::kPageButtonWidth / 2,
              cQuestionScreen::kPageButtonY + cQuestionScreen::kPageButtonHeight / 2);
    scene.Close();
    scene.Close();
    return scene;
}

} // namespace

bool AddHudImages(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection(kGroup, kImageFolder);
    for (const HudPicture& picture : Pictures()) {
        const std::string path = std::string(kImageFolder) + "/hud/" + picture.mFile;
        ManifestWriter::Attributes extra;
        if (picture.mFrames > 1)
            extra = {{"cols", std::to_string(picture.mFrames)}, {"rows", "1"}, {"anim", "loop"}, {"framedelay", "10"}};
        for (const std::string& id : picture.mIds)
            manifest.Add("Image", id, path, extra);
        if (!out.Add(Archive::Main, path + ".png",
                     EncodePng(PaintGamePicture(picture.mIds, picture.mWidth, picture.mHeight, picture.mShape))))
            return Fail(error, out.GetError());
    }
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    return true;
}

bool AddHudSounds(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection(kGroup, "sounds");
    for (const char* id : kSounds)
        if (!AddToneSound(out, manifest, Archive::Main, "sounds", id, 0.25, error))
            return false;
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    return true;
}

PropertyRows HudTexts()
{
    PropertyRows rows = TextRows(HudTexts::kHud);
    for (const Page& page : kPages)
        rows.emplace_back(page.mText, page.mWords);
    return rows;
}

bool AddHudScenes(DataFolder& out, std::string* error)
{
    if (!AddScene(out, Archive::Main, kHudScene, HudScene(), error))
        return false;
    for (const Page& page : kPages)
        if (!AddScene(out, Archive::Main, std::string(kPagesFolder) + page.mFile, PageScene(page), error))
            return false;
    return true;
}

} // namespace DataGen
} // namespace Mivo
