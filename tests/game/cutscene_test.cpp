// Cutscenes on the booted game: the description reader's table, the generated cutscenes, frame timing, fades,
// moves and zooms, skip ranges, the Skip button, keys, the finish, the "/cutscene" start, and the splash
// sequence on the generated file and on files of the tests' own.
#include "base/PakInterface.h"
#include "base/System.h"
#include "base/TextUtils.h"
#include "game/core/MenuWidget.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/SplashScreen.h"
#include "platform/WindowEvent.h"
#include "resources/PakWriter.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/ObjectDefs.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "sound/MusicInterface.h"
#include "support/CutsceneAtlases.h"
#include "support/GameFixture.h"
#include "support/TempFolder.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace Mivo {
namespace {

// Overlay for the cutscenes that Make builds and for those read from the game data; the Skip
// button and the click prompt are clips of this scene.
const char* const kOverlay = "properties\\SceneCutscene.xml";

// Cutscene bodies start as strings and become files, because a Cutscene takes a file name. Make
// leaves the file unread, so a test can call PreLoadMap itself and look at its result; Play goes
// on to show the cutscene and step the game once.
class CutsceneTest : public GameFixture {
protected:
    std::shared_ptr<Cutscene> Make(const std::string& body)
    {
        // The counter gives each call a file of its own, scene0.xml and then scene1.xml, so a test
        // with several cutscenes does not overwrite a description that is still to be read.
        const std::string file = mFolder.Write("scene" + std::to_string(mFiles++) + ".xml", body);
        return std::make_shared<Cutscene>(&App(), file, kOverlay);
    }

    // Shown, with its set-up run.
    std::shared_ptr<Cutscene> Play(const std::string& body)
    {
        std::shared_ptr<Cutscene> cutscene = Make(body);
        Show(cutscene);
        Step();
        return cutscene;
    }

    // Follows the cutscene's own clock, not the game's. It stops after a whole step, so the clock
    // ends at t or slightly past it; tests therefore sample a little to either side of a change. A
    // clock already past t makes no step, so calls on one cutscene need rising times.
    void RunUntilClock(const Cutscene& cutscene, float t)
    {
        // The limit on steps turns a clock that stands still into a failed expectation afterwards
        // instead of a test that hangs.
        for (int i = 0; i < 100000 && cutscene.GetClock() < t; ++i)
            Step();
    }

    bool OnStack(const std::shared_ptr<Widget>& screen)
    {
        for (int i = 0; i < App().GetScreenCount(); ++i)
            if (App().GetTopScreen() == screen)
                return true;
        return App().GetWidgetManager()->HasWidget(screen.get());
    }

    // Holds the descriptions Make writes. As a member it lasts for the whole test, so a file is
    // still there when it is read long after Make has returned.
    test::TempFolder mFolder;
    int mFiles = 0;
};

// Adds only the root element. Cases about a wrong root or a file that breaks off write out their
// whole text instead.
std::string Wrap(const std::string& inside)
{
    return "<cutscene>" + inside + "</cutscene>";
}

// One row of the reader's table. The check runs after a failed read too, since the error text and
// the frames read so far remain to be looked at; it is null where the result alone matters.
struct ReaderCase {
    const char* name;
    std::string body;
    bool result;
    std::function<void(Cutscene&)> check;
};

// Each row is written to a file and read with PreLoadMap, without being shown: the return value is
// compared first, then the row's check looks at the objects built. Reading a missing file and
// reading one object twice do not fit the table and follow it.
TEST_F(CutsceneTest, ReaderTable)
{
    // A picture that is known to load, so a row about a misplaced or well-placed move cannot fail
    // because of its image.
    const std::string image = "<image name=\"IMAGE_CUTSCENE_STAR\"/>";
    const ReaderCase cases[] = {
        {"first element scene", "<scene><frame/></scene>", false,
         [](Cutscene& c) {
             EXPECT_NE(c.GetReadError().find("'scene'"), std::string::npos) << c.GetReadError();
             // The messages use one byte for a Polish letter, here 0xB3 as in Windows-1250, so
             // they are compared as bytes and are not valid UTF-8.
             EXPECT_NE(c.GetReadError().find("Oczekiwa\xb3"), std::string::npos);
             EXPECT_TRUE(c.GetFrames().empty());
         }},
        {"move directly in a frame", Wrap("<frame>" + image + "</frame><frame><move speedX=\"1\"/></frame>"), false,
         [](Cutscene& c) {
             EXPECT_EQ(c.GetReadError(), "Nieoczekiwana sekcja 'move'");
             // Two frames were opened and one is counted: a frame joins the list only when it has
             // been read to its end, so the one holding the stray move is not in it.
             EXPECT_EQ(c.GetFrames().size(), 1u) << "the complete frame stays";
         }},
        {"move in a clip", Wrap("<frame><clip><move speedX=\"5\"/>" + image + "</clip></frame>"), true,
         [](Cutscene& c) {
             // A clip sits in its frame's item list as a general item; the cast is needed to reach
             // its moves.
             auto clip = std::dynamic_pointer_cast<Cutscene::ClipCutscene>(c.GetFrames()[0]->mItems[0]);
             ASSERT_NE(clip, nullptr);
             ASSERT_EQ(clip->mMoves.size(), 1u);
             EXPECT_EQ(clip->mMoves[0].mSpeedX, 5.0f);
             // A clip is itself a frame with items of its own, and the qualified name picks that
             // list. The move went to mMoves, so only the image is counted here.
             EXPECT_EQ(clip->Frame::mItems.size(), 1u);
         }},
        {"fadingTime and transx win",
         Wrap("<frame><image name=\"IMAGE_CUTSCENE_STAR\" fadingTime=\"0.7\" fadeInTime=\"2\" fadeOutTime=\"3\" "
              "positionX=\"10\" transx=\"300\" positionY=\"20\"/></frame>"),
         true,
         [](Cutscene& c) {
             // fadingTime sets both fades to 0.7, whatever fadeInTime (2) and fadeOutTime (3) say,
             // and transx replaces the 10 of positionX. positionY has no rival in this row and
             // keeps its 20. The position must reach the transform as well as mX.
             const auto& item = c.GetFrames()[0]->mItems[0];
             EXPECT_EQ(item->mFadeInTime, 0.7f);
             EXPECT_EQ(item->mFadeOutTime, 0.7f);
             EXPECT_EQ(item->mX, 300.0f);
             EXPECT_EQ(item->mTransform->GetTranslation().x, 300.0f);
             EXPECT_EQ(item->mTransform->GetTranslation().y, 20.0f);
         }},
        {"L# stripped only from longer values",
         Wrap("<frame><text sText=\"L#TEAM_ART\"/><text sText=\"TEAM_ART\"/><text sText=\"L#\"/></frame>"), true,
         [](Cutscene& c) {
             // "L#TEAM_ART" loses its first two characters and finds the same string as plain
             // "TEAM_ART". A value of just "L#" would have nothing left after the cut, so it stays
             // as it is.
             const auto& texts = c.GetFrames()[0]->mTexts;
             ASSERT_EQ(texts.size(), 3u);
             EXPECT_EQ(texts[0]->mContent->GetTextId(), "TEAM_ART");
             EXPECT_EQ(texts[0]->mContent->GetText(), texts[1]->mContent->GetText());
             EXPECT_NE(texts[0]->mContent->GetText(), L"TEAM_ART") << "the string table's text is shown";
             EXPECT_EQ(texts[2]->mContent->GetTextId(), "L#");
         }},
        {"additive true fails", Wrap("<frame><image name=\"IMAGE_CUTSCENE_STAR\" additive=\"true\"/></frame>"), false,
         nullptr},
        {"additive 1 reads", Wrap("<frame><image name=\"IMAGE_CUTSCENE_STAR\" additive=\"1\"/></frame>"), true, nullptr},
        {"looping true and 1",
         Wrap("<frame><sound id=\"SND_CUTSCENE_CHIME\" looping=\"true\"/><Sound id=\"x\" looping=\"1\"/>"
              "<sound id=\"y\" looping=\"false\"/></frame>"),
         true,
         [](Cutscene& c) {
             // The second element is spelt Sound with a capital, so three items show that both
             // spellings are read. For looping, "true" and "1" both count as set, whereas additive
             // accepts "1" and rejects "true".
             const auto& items = c.GetFrames()[0]->mItems;
             ASSERT_EQ(items.size(), 3u);
             EXPECT_TRUE(std::dynamic_pointer_cast<Cutscene::FrameSound>(items[0])->mLooping);
             EXPECT_TRUE(std::dynamic_pointer_cast<Cutscene::FrameSound>(items[1])->mLooping);
             EXPECT_FALSE(std::dynamic_pointer_cast<Cutscene::FrameSound>(items[2])->mLooping);
         }},
        {"looping yes fails", Wrap("<frame><sound id=\"x\" looping=\"yes\"/></frame>"), false, nullptr},
        {"missing endTime", Wrap("<skipRanges><skipRange begTime=\"1\"/></skipRanges>"), false,
         [](Cutscene& c) { EXPECT_EQ(c.GetReadError(), "Brak parametru endTime"); }},
        {"skip ranges", Wrap("<skipRanges><skipRange begTime=\"1\" endTime=\"2\"/><skipRange begTime=\"3\" "
                             "endTime=\"4\"></skipRange></skipRanges>"),
         true, [](Cutscene& c) { EXPECT_EQ(c.GetSkipRanges().size(), 2u); }},
        {"defaults", Wrap("<defaults frameTime=\"2.5\"/><frame/><defaults/><frame/><frame time=\"1\"/>"), true,
         [](Cutscene& c) {
             // Defaults apply to the frames after them, so the first frame gets 2.5. An empty
             // defaults element restores the built-in 5 seconds rather than keeping 2.5, and a
             // time on the frame itself overrides both.
             ASSERT_EQ(c.GetFrames().size(), 3u);
             EXPECT_EQ(c.GetFrames()[0]->mTime, 2.5f);
             EXPECT_EQ(c.GetFrames()[1]->mTime, 5.0f);
             EXPECT_EQ(c.GetFrames()[2]->mTime, 1.0f);
         }},
        {"unknown image", Wrap("<frame/><frame><image name=\"IMAGE_NOWHERE\"/></frame>"), false,
         [](Cutscene& c) {
             // A hex escape in a literal swallows every hex digit that follows it. These two end
             // where they should because "n" and a space are not hex digits; before a letter from
             // a to f the literal would have to be split.
             EXPECT_EQ(c.GetReadError(), "Nie mo\xbfna wczyta\xe6 obrazka 'IMAGE_NOWHERE'");
             EXPECT_EQ(c.GetFrames().size(), 1u);
         }},
        {"image in defaults is read", Wrap("<defaults><image name=\"IMAGE_NOWHERE\"/></defaults>"), false, nullptr},
        {"bad number", Wrap("<frame time=\"2s\"/>"), false, nullptr},
        {"file ends inside an animation", "<cutscene><frame><clip><move speedX=\"1\">", false, nullptr},
        {"file ends inside cutscene", "<cutscene><frame time=\"1\"></frame>", false,
         [](Cutscene& c) { EXPECT_EQ(c.GetFrames().size(), 1u); }},
        {"unknown section", Wrap("<chapter/>"), false, nullptr},
    };
    // The trace puts the row's name into its failures. An ASSERT inside a check leaves only that
    // check, so the rows after it still run.
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<Cutscene> cutscene = Make(c.body);
        EXPECT_EQ(cutscene->PreLoadMap(), c.result) << cutscene->GetReadError();
        if (c.check)
            c.check(*cutscene);
    }

    // A file that cannot be found makes the read return false, as a malformed one does.
    const std::shared_ptr<Cutscene> missing = std::make_shared<Cutscene>(&App(), "properties/NoSuch.xml", kOverlay);
    EXPECT_FALSE(missing->PreLoadMap());

    // PreLoadMap does not empty the list first, so 2 + 2 frames make 4. An object is therefore
    // meant to be read once.
    const std::shared_ptr<Cutscene> twice = Make(Wrap("<frame/><frame/>"));
    ASSERT_TRUE(twice->PreLoadMap());
    ASSERT_TRUE(twice->PreLoadMap());
    EXPECT_EQ(twice->GetFrames().size(), 4u) << "a second read appends the frames again";
}

using DamagedCutsceneTest = CutsceneTest;

TEST_F(DamagedCutsceneTest, ClipsNestNoDeeperThanInSceneFiles)
{
    // Builds a frame with the given number of clips inside one another. With closed false the text
    // breaks off after the last opening tag, so it is also an incomplete file.
    const auto nested = [](int depth, bool closed) {
        std::string body = "<cutscene><frame>";
        for (int i = 0; i < depth; ++i)
            body += "<clip>";
        if (closed) {
            for (int i = 0; i < depth; ++i)
                body += "</clip>";
            body += "</frame></cutscene>";
        }
        return body;
    };
    // The frame's own list is the first level, as a scene's root is.
    const std::shared_ptr<Cutscene> deepest = Make(nested(Scene::kMaxNesting - 1, true));
    // The frame uses up one level, so kMaxNesting - 1 clips reach the limit exactly and are still
    // accepted.
    EXPECT_TRUE(deepest->PreLoadMap()) << deepest->GetReadError();
    // One clip more is refused, and so are 50000, a depth at which a reader recursing without a
    // limit could run out of stack. The files are also unfinished, so the expected message shows
    // that the depth is noticed before the end of the file is.
    for (int depth : {Scene::kMaxNesting, 50000}) {
        const std::shared_ptr<Cutscene> cutscene = Make(nested(depth, false));
        EXPECT_FALSE(cutscene->PreLoadMap()) << depth;
        EXPECT_EQ(cutscene->GetReadError(), "Zbyt gleboko zagniezdzone elementy");
    }
}

// Every cutscene of the data reads whole (so each picture it names loads), shows texts of the string table,
// plays a sound that exists and has a playlist; the overlay scenes hold the Skip button and the prompt.
TEST_F(CutsceneTest, TheGeneratedCutscenesAndOverlaysAreComplete)
{
    ResourceManager* resources = GetGlobalResourceManager();
    ASSERT_NE(resources, nullptr);
    const std::shared_ptr<MusicInterface> music = System::GetMusicInterface();
    ASSERT_NE(music, nullptr);
    // The atlases go in before the descriptions are read, because PreLoadMap fails at a picture it
    // cannot load.
    EXPECT_EQ(LoadCutsceneAtlases(), std::vector<std::string>());
    for (const char* file : {"properties\\CutsceneMainMenu.xml", "properties\\Cutscenes\\Credits.xml",
                             "properties\\Cutscenes\\Cutscene1.xml", "properties\\Cutscenes\\Cutscene2.xml",
                             "properties\\Cutscenes\\Cutscene7.xml", "properties\\Cutscenes\\Cutscene9.xml",
                             "properties\\Cutscenes\\Cutscene10.xml"}) {
        SCOPED_TRACE(file);
        Cutscene cutscene(&App(), file, kOverlay);
        ASSERT_TRUE(cutscene.PreLoadMap()) << cutscene.GetReadError();
        EXPECT_FALSE(cutscene.GetFrames().empty());
        // Clips are frames that can hold texts, sounds and further clips, so the walk calls itself
        // for them. It is a std::function because a lambda stored with auto cannot refer to itself
        // by name.
        std::function<void(const Cutscene::Frame&)> walk = [&](const Cutscene::Frame& frame) {
            for (const auto& text : frame.mTexts) {
                // A text equal to its own id would mean that the string table supplied nothing for
                // it.
                EXPECT_NE(WStringToUTF8(text->mContent->GetText()), text->mContent->GetTextId());
                EXPECT_NE(text->mContent->GetFont(), nullptr) << "the default font";
            }
            for (const auto& item : frame.mItems) {
                if (auto sound = std::dynamic_pointer_cast<Cutscene::FrameSound>(item)) {
                    EXPECT_GE(resources->GetSoundId(sound->mId), 0) << sound->mId;
                }
                if (auto group = std::dynamic_pointer_cast<Cutscene::ClipCutscene>(item))
                    walk(*group);
            }
        };
        for (const auto& frame : cutscene.GetFrames())
            walk(*frame);
        // The intro plays its cutscene without a playlist of its own.
        if (std::string(file).find("MainMenu") == std::string::npos) {
            // The playlist is looked up under the name derived from the description's path, so
            // renaming a cutscene file means renaming its playlist too.
            EXPECT_EQ(music->GetPlaylists().count(Cutscene::PlaylistName(file)), 1u);
        }
    }
    for (const char* overlay : {"properties\\SceneCutscene.xml", "properties\\SceneCutsceneCredits.xml"}) {
        SCOPED_TRACE(overlay);
        const std::shared_ptr<Scene> scene = Scene::Create();
        // The overlay is loaded as a plain scene, with no Cutscene around it, so a missing clip or
        // definition shows up here by name.
        ASSERT_TRUE(scene->Load(overlay)) << scene->GetErrorText();
        for (const char* clip : {"_root.Skip", "_root.Skip.skipBtnPress", "_root.ClickToContinue"})
            EXPECT_NE(scene->GetClip(clip), nullptr) << clip;
        ObjectDef def;
        EXPECT_TRUE(scene->GetObjectDef("SkipDef", def, ObjectDef()));
        EXPECT_GT(def.mWidth, 0);
        EXPECT_GE(resources->GetSoundId(def.mClickSound), 0);
    }
    // The atlases before their groups, as a screen loads them: their pictures are regions of the pages.
    for (const char* atlas : {"properties/atlases/Credits_atlas.xml", "properties/atlases/Cutscene1_atlas.xml"})
        EXPECT_TRUE(resources->LoadAtlasFile(atlas)) << atlas;
    for (const char* group : {"Credits", "Cutscene1"})
        EXPECT_TRUE(LoadGroup(group)) << group;
}

TEST_F(CutsceneTest, PlaylistIsTheFileNameWithoutFolderAndExtension)
{
    // Both kinds of slash end the folder part. A name without a folder comes back whole, extension
    // included, as "Plain.xml" does.
    EXPECT_EQ(Cutscene::PlaylistName("properties\\Cutscenes\\Cutscene7.xml"), "Cutscene7");
    EXPECT_EQ(Cutscene::PlaylistName("properties/Cutscenes/Credits.xml"), "Credits");
    EXPECT_EQ(Cutscene::PlaylistName("Plain.xml"), "Plain.xml");
}

TEST_F(CutsceneTest, FramesFollowEachOtherAndTheLastStaysDrawnWhileItFinishes)
{
    // The frames last 2, 3 and 1 seconds, so the changes fall at 2 and 5 and the end at 6. The
    // samples lie 0.1 s to either side of each change, in rising order as RunUntilClock needs.
    const std::shared_ptr<Cutscene> c = Play(Wrap("<frame time=\"2\"/><frame time=\"3\"/><frame time=\"1\"/>"));
    ASSERT_TRUE(c->IsRunning());
    const std::pair<float, int> expected[] = {{0.05f, 0}, {1.9f, 0}, {2.1f, 1}, {4.9f, 1}, {5.1f, 2}, {5.9f, 2}};
    for (const auto& [t, index] : expected) {
        RunUntilClock(*c, t);
        EXPECT_EQ(c->GetCurrentFrameIndex(), index) << "at " << t;
        EXPECT_TRUE(c->IsRunning()) << "at " << t;
    }
    RunUntilClock(*c, 6.05f);
    EXPECT_FALSE(c->IsRunning());
    EXPECT_EQ(c->GetCurrentFrameIndex(), 2) << "the last frame stays drawn";
    // Finishing and leaving the stack are separate: the cutscene has already stopped running, and
    // the frames stepped here let it be removed.
    RunFor(0.1f);
    EXPECT_NE(App().GetTopScreen(), c) << "without a callback it leaves the stack";
}

TEST_F(CutsceneTest, WithoutFramesItFinishesAtOnce)
{
    // With no frames the total length is zero, so the single step in Play is enough to finish it.
    const std::shared_ptr<Cutscene> c = Play(Wrap(""));
    EXPECT_FALSE(c->IsRunning());
    RunFor(0.05f);
    EXPECT_NE(App().GetTopScreen(), c);
}

TEST_F(CutsceneTest, ImageAndTextFades)
{
    // The image waits until 1, fades in until 1.5, stays until 3.5 and is gone at 4. The samples
    // at 0.9, 1.6, 3.4 and 4.1 lie just outside the two fades, so the values must be 0, 1, 1 and 0
    // whatever the curve of the fade.
    const std::shared_ptr<Cutscene> c =
        Play(Wrap("<frame time=\"6\"><image name=\"IMAGE_CUTSCENE_STAR\" delay=\"1\" fadeInTime=\"0.5\" time=\"2\" "
                  "fadeOutTime=\"0.5\"/><text sText=\"TEAM_ART\"/></frame>"));
    const auto& frame = *c->GetFrames()[0];
    const std::shared_ptr<TFader> image = frame.mItems[0]->mFader;
    const std::shared_ptr<TFader> text = frame.mTexts[0]->mFader;
    ASSERT_NE(image, nullptr);
    ASSERT_NE(text, nullptr);
    const std::pair<float, float> expected[] = {{0.9f, 0.0f}, {1.6f, 1.0f}, {3.4f, 1.0f}, {4.1f, 0.0f}};
    for (const auto& [t, value] : expected) {
        RunUntilClock(*c, t);
        EXPECT_NEAR(image->GetValue(), value, 0.02f) << "at " << t;
        EXPECT_EQ(text->GetValue(), 1.0f) << "a text without times shows the whole frame, at " << t;
    }
}

TEST_F(CutsceneTest, MovesAndZooms)
{
    // The move speeds up to 100 px/s in one second (50 px), holds it for one (100 px) and slows
    // down for one (50 px), going from x = 100 to 300. The zooms follow one another: to 2 during
    // the first second, then, after a delay of 1, back to 1 during the second.
    const std::shared_ptr<Cutscene> c =
        Play(Wrap("<frame time=\"9\"><clip positionX=\"100\" positionY=\"50\"><move speedX=\"100\" accelTime=\"1\" "
                  "time=\"1\" slowdownTime=\"1\"/></clip><image name=\"IMAGE_CUTSCENE_STAR\"><zoom scale=\"2\" "
                  "time=\"1\"/><zoom scale=\"1\" delay=\"1\" time=\"1\"/></image></frame>"));
    const std::shared_ptr<TTransform> moved = c->GetFrames()[0]->mItems[0]->mTransform;
    const std::shared_ptr<TTransform> zoomed = c->GetFrames()[0]->mItems[1]->mTransform;
    RunUntilClock(*c, 1.02f);
    EXPECT_NEAR(zoomed->GetScale().x, 2.0f, 0.03f);
    EXPECT_NEAR(moved->GetTranslation().x, 150.0f, 3.0f) << "about 50 px while accelerating";
    RunUntilClock(*c, 2.05f);
    EXPECT_NEAR(zoomed->GetScale().x, 1.0f, 0.03f);
    EXPECT_NEAR(zoomed->GetScale().y, 1.0f, 0.03f);
    // At 3.5 the move's three seconds are over, so x has settled. No vertical speed was given and
    // y must not have changed at all.
    RunUntilClock(*c, 3.5f);
    EXPECT_NEAR(moved->GetTranslation().x, 300.0f, 5.0f) << "200 px in all";
    EXPECT_EQ(moved->GetTranslation().y, 50.0f);
}

TEST_F(CutsceneTest, ClicksInsideASkipRangeJumpAhead)
{
    // The range from 3 to 10 begins in the first frame, which ends at 4, and closes in the third,
    // which runs from 8 to 12. A click inside it must therefore pass over the second frame
    // entirely.
    const std::shared_ptr<Cutscene> c = Play(Wrap(
        "<frame time=\"4\"/><frame time=\"4\"/><frame time=\"4\"/>"
        "<skipRanges><skipRange begTime=\"3\" endTime=\"10\"/></skipRanges>"));
    const std::shared_ptr<ClipBase> prompt = c->GetOverlayScene()->GetClip("_root.ClickToContinue");
    ASSERT_NE(prompt, nullptr);
    RunUntilClock(*c, 2.0f);
    EXPECT_FALSE(prompt->IsVisible());
    // The point is well away from the Skip button, so the click reaches the cutscene itself.
    Click(300.0f, 300.0f);
    EXPECT_EQ(c->GetCurrentFrameIndex(), 0) << "outside the ranges a click does nothing";

    RunUntilClock(*c, 4.0f);
    EXPECT_TRUE(prompt->IsVisible());
    Click(300.0f, 300.0f);
    // The clock goes to the end of the range, 10, and not to the next frame's start at 8. The
    // small allowance above it is for time passing during the click.
    EXPECT_GE(c->GetClock(), 10.0f);
    EXPECT_LT(c->GetClock(), 10.1f);
    EXPECT_EQ(c->GetCurrentFrameIndex(), 2) << "every command jumped ahead with the clock";
    Step();
    EXPECT_FALSE(prompt->IsVisible());

    // The bounds are open.
    for (float t : {3.0f, 10.0f}) {
        // This cutscene is never shown. Its clock is started and set by hand and the mouse handler
        // is called directly, because stepping the game would not stop exactly on a bound. At 3.0
        // an inclusive bound would move the clock to 10.
        const std::shared_ptr<Cutscene> edge =
            Make(Wrap("<skipRanges><skipRange begTime=\"3\" endTime=\"10\"/></skipRanges>"));
        ASSERT_TRUE(edge->PreLoadMap());
        edge->StartTimer(Cutscene::kClockName);
        edge->SetTimerTime(Cutscene::kClockName, t);
        edge->MouseUpAt(1, 1);
        EXPECT_EQ(edge->GetClock(), t);
    }
}

TEST_F(CutsceneTest, KeysDoNothingAndSkipEndsIt)
{
    const std::shared_ptr<Cutscene> c = Play(Wrap("<frame time=\"4\"/><frame time=\"4\"/>"));
    RunFor(0.5f);
    for (int key : {VK_ESCAPE, VK_SPACE})
        PressKey(key);
    RunFor(0.1f);
    EXPECT_TRUE(c->IsRunning());
    EXPECT_EQ(App().GetTopScreen(), c);
    // Having no menu at all passes as well as having a closed one; what matters is that Escape
    // opened none.
    EXPECT_FALSE(c->GetMenu() && c->GetMenu()->IsMenuOpen());

    ASSERT_NE(c->GetSkipButton(), nullptr);
    ClearSoundLog();
    // The Skip button lies at this point of the overlay. No skip range is defined here, so only
    // the button can end the cutscene, 0.6 s into its 8.
    Click(940.0f, 730.0f);
    EXPECT_FALSE(c->IsRunning());
    // By the time the click has been handled the button is disabled, though the cutscene leaves
    // the stack only in the frames after that.
    EXPECT_TRUE(c->GetSkipButton()->mDisabled);
    RunFor(0.1f);
    EXPECT_NE(App().GetTopScreen(), c);
}

// Three cutscenes of 0.2 s take the combinations in turn. With a callback and no fade it stays
// until the callback removes it; with neither it removes itself; with both the callback runs and
// it still leaves.
TEST_F(CutsceneTest, TheFinishCallbackDecidesWhatFollowsWithoutTheFade)
{
    int calls = 0;
    const std::shared_ptr<Cutscene> kept = Make(Wrap("<frame time=\"0.2\"/>"));
    kept->SetFade(false);
    kept->SetOnFinished([&calls] { ++calls; });
    Show(kept);
    RunFor(0.5f);
    // The screen stays on top for about 0.3 s after its end, so a count of 1 also shows that the
    // callback is not repeated on later frames.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(App().GetTopScreen(), kept) << "the callback did not remove it";

    const std::shared_ptr<Cutscene> alone = Make(Wrap("<frame time=\"0.2\"/>"));
    alone->SetFade(false);
    Show(alone);
    RunFor(0.5f);
    EXPECT_NE(App().GetTopScreen(), alone);

    const std::shared_ptr<Cutscene> faded = Make(Wrap("<frame time=\"0.2\"/>"));
    faded->SetOnFinished([&calls] { ++calls; });
    Show(faded);
    RunFor(0.5f);
    // The counter carries on from the first cutscene, so 2 means one call for this one.
    EXPECT_EQ(calls, 2);
    EXPECT_NE(App().GetTopScreen(), faded) << "with the fade it leaves after its callback";
}

// The generated sequence: two splashes of 0.3 + 0.6 + 0.3 s, the second on its own colour.
class SplashTest : public GameFixture {};

TEST_F(SplashTest, TheSequenceRunsToTheIntroAndIgnoresInput)
{
    // The file is read separately here to give the positions that the running screen is compared
    // with.
    const std::vector<TSplashScreen::Splash> splashes = TSplashScreen::LoadSplashFile();
    ASSERT_EQ(splashes.size(), 2u);
    std::shared_ptr<TSplashScreen> splash;
    WaitUntil([&] { return (splash = std::dynamic_pointer_cast<TSplashScreen>(App().GetTopScreen())) != nullptr; });
    ASSERT_NE(splash, nullptr);
    // Each splash takes 0.3 + 0.6 + 0.3 = 1.2 s and is followed by the gap of 0.02 s, the last one
    // too, which makes 2.44 s in all.
    EXPECT_NEAR(splash->GetTotalTime(), 2.0f * (1.2f + TSplashScreen::kGap), 1e-4f);
    const float start = Now();
    Step();
    EXPECT_EQ(splash->GetBackground(), Color(0, 0, 0, 255));
    EXPECT_EQ(splash->GetPictureX(), splashes[0].mPosX);
    // If a key or click cut a splash short, the checks at 1.25 and 2.40 below would find the
    // sequence too far ahead.
    PressKey(VK_ESCAPE);
    Click(512.0f, 384.0f);
    // The second splash starts at 1.2 + 0.02 = 1.22 s, so 1.25 is just inside it.
    while (Now() - start < 1.25f)
        Step();
    EXPECT_EQ(splash->GetBackground(), Color(40, 60, 120, 255)) << "the second splash began 0.02 s after the first";
    EXPECT_EQ(splash->GetPictureX(), splashes[1].mPosX);
    // The end at 2.44 is bracketed: at 2.40 the splash is still on top with no intro screen, and
    // by 2.50 the intro must exist.
    while (Now() - start < 2.40f)
        Step();
    EXPECT_EQ(App().GetTopScreen(), splash);
    EXPECT_EQ(App().GetIntroScreen(), nullptr);
    while (Now() - start < 2.50f)
        Step();
    EXPECT_NE(App().GetIntroScreen(), nullptr);
}

// Splash files of the tests' own, in an archive mounted over the game's.
class OwnSplashTest : public GameFixture {
protected:
    // Has to come before ShowSplash or LoadSplashFile, which read the file. The ASSERTs leave only
    // this function; the test body goes on after a failure.
    void UseSplashFile(const std::string& xml)
    {
        PakWriter pak;
        // The entry has the same name as the game's own splash file, so once mounted it is found
        // in its place.
        ASSERT_TRUE(pak.AddFile("Splashscreen.xml", xml));
        const std::string path = mFolder.Path() + "/splash" + std::to_string(mPaks++) + ".pak";
        ASSERT_TRUE(pak.Write(UTF8ToWString(path)));
        ASSERT_TRUE(GetPakInterface()->AddPakFile(path));
    }

    // Shown; the seconds of game time are counted from the frame that read the file.
    std::shared_ptr<TSplashScreen> ShowSplash()
    {
        auto splash = std::make_shared<TSplashScreen>(&App());
        Show(splash);
        mStart = Now();
        return splash;
    }

    void RunTo(float t)
    {
        // Game time is a sum of float steps that can end a hair short of t. The millisecond of
        // tolerance keeps that from costing one more step, which matters when the end follows
        // closely, as 4.02 does after 4.0.
        while (Now() - mStart < t - 0.001f)
            Step();
    }

    test::TempFolder mFolder;
    int mPaks = 0;
    float mStart = 0.0f;
};

TEST_F(OwnSplashTest, OneSplashEndsInTheIntro4_02SecondsAfterTheFileWasRead)
{
    // 1 + 2 + 1 s and the gap of 0.02 s make 4.02, so the splash is still up at 4.0 and the intro
    // is there by 4.05.
    UseSplashFile("<Splashscreens><Splashscreen path=\"IMAGE_SPLASH_STUDIO\" FadeIn=\"1\" Stay=\"2\" "
                  "FadeOut=\"1\" PosX=\"10\" PosY=\"20\"/></Splashscreens>");
    const std::shared_ptr<TSplashScreen> splash = ShowSplash();
    EXPECT_NEAR(splash->GetTotalTime(), 4.02f, 1e-4f);
    ASSERT_NE(splash->GetPicture(), nullptr);
    EXPECT_EQ(splash->GetPictureX(), 10);
    EXPECT_EQ(splash->GetPictureY(), 20);
    EXPECT_EQ(splash->GetBackground(), Color(0, 0, 0, 255)) << "no R, G, B: black";
    PressKey(VK_ESCAPE);
    Click(100.0f, 100.0f);
    RunTo(4.0f);
    EXPECT_EQ(App().GetTopScreen(), splash) << "keys and clicks changed nothing";
    EXPECT_EQ(App().GetIntroScreen(), nullptr);
    RunTo(4.05f);
    EXPECT_NE(App().GetIntroScreen(), nullptr);
}

TEST_F(OwnSplashTest, ASplashWithoutItsTimesIsLeftOutAndTheRestPlays)
{
    // The first element lacks Stay and the second has a FadeIn that is no number; both are dropped
    // without failing the file. Only the third counts: 0.5 + 0.5 + 0.5 + 0.02 = 1.52 s.
    UseSplashFile("<Splashscreens>"
                  "<Splashscreen path=\"IMAGE_SPLASH_STUDIO\" FadeIn=\"1\" FadeOut=\"1\" PosX=\"1\" PosY=\"2\"/>"
                  "<Splashscreen path=\"IMAGE_SPLASH_STUDIO\" FadeIn=\"x\" Stay=\"1\" FadeOut=\"1\" PosX=\"1\" "
                  "PosY=\"2\"/>"
                  "<Splashscreen path=\"IMAGE_SPLASH_ENGINE\" FadeIn=\"0.5\" Stay=\"0.5\" FadeOut=\"0.5\" "
                  "PosX=\"3\" PosY=\"4\" R=\"9\"/>"
                  "</Splashscreens>");
    const std::shared_ptr<TSplashScreen> splash = ShowSplash();
    EXPECT_NEAR(splash->GetTotalTime(), 1.52f, 1e-4f);
    EXPECT_EQ(splash->GetPictureX(), 3);
    // Colour parts are filled in one by one: R is 9, and the absent G and B are 0.
    EXPECT_EQ(splash->GetBackground(), Color(9, 0, 0, 255));
}

TEST_F(OwnSplashTest, AnotherRootGoesToTheIntroAtOnce)
{
    // The splash inside is complete and would play under the right root, so the root's name alone
    // makes the list empty.
    UseSplashFile("<Splashes><Splashscreen path=\"IMAGE_SPLASH_STUDIO\" FadeIn=\"1\" Stay=\"1\" FadeOut=\"1\" "
                  "PosX=\"1\" PosY=\"2\"/></Splashes>");
    EXPECT_TRUE(TSplashScreen::LoadSplashFile().empty());
    const std::shared_ptr<TSplashScreen> splash = ShowSplash();
    // An empty list gives a total of zero without the gap, and two steps are then enough to reach
    // the intro.
    EXPECT_EQ(splash->GetTotalTime(), 0.0f);
    Step();
    Step();
    EXPECT_NE(App().GetIntroScreen(), nullptr);
}

// Started with "/cutscene", the game plays that cutscene in place of the splashes.
class CutsceneStartTest : public GameFixture {
protected:
    // The choice is made while the game starts, before a test body runs, so it has to come in
    // through the fixture's command line.
    std::string ExtraCommandLine() const override { return "/cutscene properties\\Cutscenes\\Credits.xml"; }
};

TEST_F(CutsceneStartTest, TheNamedCutscenePlaysFirst)
{
    std::shared_ptr<Cutscene> cutscene;
    WaitUntil([&] { return (cutscene = std::dynamic_pointer_cast<Cutscene>(App().GetTopScreen())) != nullptr; });
    Step();
    ASSERT_NE(cutscene, nullptr);
    RunFor(0.1f);
    // The path is kept as it was typed, backslashes included.
    EXPECT_EQ(cutscene->GetDescriptionFile(), "properties\\Cutscenes\\Credits.xml");
    EXPECT_TRUE(cutscene->IsRunning());
    EXPECT_EQ(cutscene->GetCurrentFrameIndex(), 0);
    // Three frames show that the description was read, not just named.
    EXPECT_EQ(cutscene->GetFrames().size(), 3u);
}

} // namespace
} // namespace Mivo
