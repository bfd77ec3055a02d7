// The generated scene files: the game's scoring values through GetPropertyInt, every location room's answer to
// "How to play", and the structural test scenes of the test pack loaded through the scene loader.
#include "game/locations/LocationARows.h"
#include "game/locations/LocationBRows.h"
#include "game/locations/LocationDRows.h"
#include "game/locations/LocationERows.h"
#include "game/locations/LocationFRows.h"
#include "game/locations/LocationGRows.h"
#include "game/locations/LocationHRows.h"
#include "game/locations/LocationIRows.h"
#include "game/locations/LocationJRows.h"
#include "game/locations/LocationKRows.h"
#include "game/locations/LocationLRows.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "support/AppTestSystem.h"
#include "support/GamePaks.h"
#include "support/SceneFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// What the game names, kept here apart from the generator so that a dropped name fails.
struct Property {
    const char* mName;
    int mValue;
};
const Property kPointsMap[] = {
    {"COMBO_LENGTH", 0},
    {"COMBO_DIVIDER", 3},
    {"COMBO_POINTS", 10},
    {"CORRECT_ACTION_POINTS", 100},
};

TEST(GameScenesTest, PointsMapComesFromTheGameArchiveThroughGetPropertyInt)
{
    // The game's own archives only: the scoring values must not depend on the test pack.
    ScopedGamePaks paks(false);
    ASSERT_TRUE(paks.IsMounted()) << paks.GetError();
    ASSERT_NE(paks.Paks().FindRecord("properties/PointsMap.xml"), nullptr);
    EXPECT_EQ(paks.Paks().FindRecord("properties/test/SceneStructure.xml"), nullptr)
        << "test scenes belong to the test pack";

    std::shared_ptr<Scene> scene = Scene::Create();
    EXPECT_TRUE(scene->Load("properties/PointsMap.xml")) << scene->GetErrorText();

    AppTestSystem system;
    std::shared_ptr<MivoAppBase> app = system.MakeApp();
    EXPECT_EQ(app->GetPropertyInt("COMBO_LENGTH"), 1) << "nothing loaded yet";
    app->LoadPropertiesScene("PointsMap");
    for (const Property& property : kPointsMap)
        EXPECT_EQ(app->GetPropertyInt(property.mName), property.mValue) << property.mName;
    EXPECT_EQ(app->GetPropertyInt("NO_SUCH_PROPERTY"), -66);
    EXPECT_EQ(app->GetPropertyInt("combo_length"), -66) << "names are exact";
}

// Every room and search of every location answers the HUD's "How to play" with a start text of its own; only
// those whose text greets the player on arrival (the camp, E5's search, the cenote, A's and B's searches) show it
// by themselves (the other searches greet with their lesson).
TEST(GameScenesTest, EveryLocationRoomHasAStartTextThatOnlyTheGreetingRoomsShowByThemselves)
{
    ScopedGamePaks paks(false);
    ASSERT_TRUE(paks.IsMounted()) << paks.GetError();
    std::vector<std::string> rooms;
    const auto add = [&rooms](const auto& files) {
        for (const char* file : files)
            rooms.push_back(file);
    };
    add(ARows::kSceneFiles);
    add(BRows::kSceneFiles);
    add(DRows::kSceneFiles);
    add(ERows::kSceneFiles);
    add(FRows::kSceneFiles);
    add(GRows::kSceneFiles);
    add(HRows::kSceneFiles);
    add(IRows::kSceneFiles);
    add(JRows::kSceneFiles);
    add(KRows::kSceneFiles);
    add(LRows::kSceneFiles);
    const char* searches[] = {"properties\\SceneA_HO.xml", "properties\\SceneB_HO.xml", "properties\\SceneI3_HO.xml",
                              "properties\\SceneI3_HO2.xml", "properties\\SceneJ_HO.xml"};
    add(searches);
    const std::set<std::string> greeting = {ARows::kSceneFiles[0], ERows::kSceneFiles[4], GRows::kSceneFiles[1],
                                            searches[0], searches[1]};
    std::set<std::string> texts;
    for (const std::string& room : rooms) {
        SCOPED_TRACE(room);
        const std::shared_ptr<Scene> scene = Scene::Create();
        ASSERT_TRUE(scene->Load(room)) << scene->GetErrorText();
        std::string text;
        scene->GetStringVar("LocationStartHint", text, std::string());
        EXPECT_FALSE(text.empty()) << "nothing answers \"How to play\" here";
        EXPECT_TRUE(texts.insert(text).second) << text << " answers in another room too";
        bool byItself = true;
        scene->GetBoolVar("mbMajorHintAutoShow", byItself, true);
        EXPECT_EQ(byItself, greeting.count(room) == 1);
    }
    EXPECT_EQ(rooms.size(), 29u);
}

// The HUD's buttons stand beside the inventory's strip in every scene that places it: a button over a cell
// takes the clicks meant for the item in it (with real pictures the button's hit mask catches them).
TEST(GameScenesTest, NoHudButtonCoversAnInventoryCell)
{
    ScopedGamePaks paks(false);
    ASSERT_TRUE(paks.IsMounted()) << paks.GetError();
    const std::shared_ptr<Scene> hud = Scene::Create();
    ASSERT_TRUE(hud->Load("properties/Menu.xml")) << hud->GetErrorText();
    struct Box {
        const char* mClip;
        float mWidth;
        float mHeight;
    };
    // The buttons' picture sizes.
    const Box buttons[] = {{"_root.Note", 64, 64},    {"_root.Question", 56, 56}, {"_root.Reset", 64, 64},
                           {"_root.Menu", 96, 48},    {"_root.Hint", 64, 64}};
    // The strip: twelve cells of 60 units, 64 high, from its clip's corner.
    const float stripWidth = 720.0f;
    const float stripHeight = 64.0f;
    int strips = 0;
    std::vector<std::string> scenes;
    for (const char* letter : {"A", "B", "C", "D1", "D2", "D3", "E1", "E2", "E3", "E4", "E5", "F1", "G1", "G2", "H1",
                               "H2", "H3", "I1", "I2", "I3", "J1", "K1", "K2", "K3", "L1", "Memo"})
        scenes.push_back(std::string("properties/Scene") + letter + ".xml");
    for (const std::string& name : scenes) {
        if (!paks.Paks().FindRecord(name))
            continue;
        SCOPED_TRACE(name);
        const std::shared_ptr<Scene> scene = Scene::Create();
        ASSERT_TRUE(scene->Load(name)) << scene->GetErrorText();
        const std::shared_ptr<ClipBase> strip = scene->GetClip("_root.Inventory");
        if (!strip)
            continue;
        ++strips;
        const MivoVector2 corner = strip->GetTranslationAbsolute();
        for (const Box& box : buttons) {
            const std::shared_ptr<ClipBase> host = hud->GetClip(box.mClip);
            ASSERT_NE(host, nullptr) << box.mClip;
            const MivoVector2 at = host->GetTranslationAbsolute();
            const bool apart = at.x + box.mWidth / 2 <= corner.x || at.x - box.mWidth / 2 >= corner.x + stripWidth ||
                               at.y + box.mHeight / 2 <= corner.y || at.y - box.mHeight / 2 >= corner.y + stripHeight;
            EXPECT_TRUE(apart) << box.mClip << " at " << at.x << ", " << at.y << " over the strip from " << corner.x
                               << ", " << corner.y;
        }
    }
    EXPECT_GT(strips, 0);
}

class GameTestScenesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mPaks.IsMounted()) << mPaks.GetError(); }

    ScopedGamePaks mPaks;
};

TEST_F(GameTestScenesTest, StructureSceneBuildsItsTreesFromIncludesImportsAndMerges)
{
    std::shared_ptr<Scene> scene = Scene::Create();
    ASSERT_TRUE(scene->Load("properties/test/SceneStructure.xml")) << scene->GetErrorText();
    // The include in the root is skipped; merges move only names that are new.
    EXPECT_EQ(ChildNames(scene->GetLibrary()), (std::vector<std::string>{"Key", "Lamp", "Chest", "MergedTemplate"}));
    EXPECT_EQ(ChildNames(scene->GetRoot()), (std::vector<std::string>{"Door", "Key1", "Lamp1", "MergedRoot"}));
    EXPECT_EQ(scene->GetClip("_root.Door")->GetTranslation().x, 100.0f);
    EXPECT_EQ(scene->GetClip("_root.Door")->GetGroup(), 5);
    EXPECT_EQ(scene->GetClip("_library.Key")->GetTranslation().x, 5.0f);
    EXPECT_EQ(scene->GetClip("_root.Door.Handle")->GetTranslationAbsolute().x, 110.0f);
    // Imports are deep copies moved by their own attributes.
    EXPECT_EQ(scene->GetClip("_root.Key1")->GetTranslation().x, 15.0f);
    EXPECT_EQ(scene->GetClip("_root.Key1")->GetScale().x, 2.0f);
    EXPECT_NE(scene->GetClip("_root.Key1.Tooth"), nullptr);
    EXPECT_EQ(scene->GetClip("_root.Lamp1")->GetTranslation().y, 20.0f);
    EXPECT_NE(scene->GetClip("_root.Lamp1.Flame"), nullptr);
}

TEST_F(GameTestScenesTest, StructureSceneVariablesReadAsTheirReadersConvert)
{
    std::shared_ptr<Scene> scene = Scene::Create();
    ASSERT_TRUE(scene->Load("properties/test/SceneStructure.xml")) << scene->GetErrorText();

    // The first definition wins, also over a merged file's.
    int number = 0;
    EXPECT_TRUE(scene->GetIntVar("One", number, -1));
    EXPECT_EQ(number, 1);
    std::string text;
    EXPECT_TRUE(scene->GetStringVar("MergedVar", text, ""));
    EXPECT_EQ(text, "merged");
    bool flag = false;
    EXPECT_TRUE(scene->GetBoolVar("One", flag, false));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(scene->GetBoolVar("TrueLower", flag, false));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(scene->GetBoolVar("TrueCapital", flag, true));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(scene->GetIntVar("Hex", number, -1));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(scene->GetString("Text", ""), "Hello");

    ObjectDef door;
    ASSERT_TRUE(scene->GetObjectDef("DoorDef", door, ObjectDef()));
    EXPECT_EQ(door.mWidth, 40);
    EXPECT_EQ(door.mHeight, 80);
    EXPECT_EQ(door.mHintTime, 5);
    EXPECT_EQ(door.mHint, "HINT_DOOR");
    EXPECT_EQ(door.mClickSound, "SND_COMMON_CLICK");
    EXPECT_TRUE(door.mGlimmering);

    ButtonDef button;
    ASSERT_TRUE(scene->GetButtonDef("OkButtonDef", button, ButtonDef()));
    EXPECT_EQ(button.mImage, "IMAGE_GUI_MOUSE1");
    EXPECT_EQ(button.mOnImage, "IMAGE_GUI_MOUSE3");
    EXPECT_TRUE(button.mUseMask);
    EXPECT_EQ(button.mText, "OK");
    EXPECT_EQ(button.mID, 16);

    PickableDef key;
    ASSERT_TRUE(scene->GetPickableDef("KeyDef", key, PickableDef()));
    EXPECT_EQ(key.mWidth, 20);
    EXPECT_TRUE(key.mSnapItem);
    EXPECT_EQ(key.mItemShiftX, 4.5f);
    EXPECT_EQ(key.mItemShiftY, -2.0f);
    EXPECT_EQ(key.mOverImage, "") << "never read for pick-up objects";
    EXPECT_EQ(key.mClickSound, "");

    ItemDef lamp;
    lamp.mName = "Lamp";
    ASSERT_TRUE(scene->GetItemDef("LampDef", lamp, lamp));
    EXPECT_STREQ(lamp.mName, "Lamp");
    EXPECT_EQ(lamp.mLay, "IMAGE_ARROW");
    EXPECT_EQ(lamp.mGatherSound, "SND_COMMON_HO_FINISH");
    EXPECT_EQ(lamp.mHint, "HINT_LAMP");
    EXPECT_TRUE(lamp.mGlimmering);

    MivoVector2 spot;
    ASSERT_TRUE(scene->GetVectorVar("Spot", spot, MivoVector2(0.0f, 0.0f)));
    EXPECT_EQ(spot.x, 12.5f);
    EXPECT_EQ(spot.y, -3.0f);
}

TEST_F(GameTestScenesTest, PropertiesOnlySceneFailsAndKeepsItsVariables)
{
    std::shared_ptr<Scene> scene = Scene::Create();
    EXPECT_FALSE(scene->Load("properties/test/SceneProperties.xml"));
    EXPECT_EQ(scene->GetErrorText(), "Brak sekcji 'root' w scenie !");
    int value = 0;
    EXPECT_TRUE(scene->GetIntVar("PROPERTY", value, 0));
    EXPECT_EQ(value, 7);
}

} // namespace
} // namespace Mivo
