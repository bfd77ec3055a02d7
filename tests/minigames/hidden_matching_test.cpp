// The hidden matching minigame: the level definitions reader and its refused files, the board's layout for
// several sizes, the lids' fall onto their cells, play by clicks (a waiting mismatch, a match, points, the stage
// end and the next stage), the pair hint, and the tutorial once per profile.
#include "support/GameFixture.h"
#include "support/HiddenMatchingDriver.h"
#include "support/SceneFiles.h"

#include "base/PakInterface.h"
#include "base/Utils.h"
#include "game/core/Hint.h"
#include "game/core/MenuWidget.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/pyxParticleManager.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using Level = HiddenMatchingElements::sLevel;

// Tests HiddenMatchingElements in two layers: its static level reader on small XML texts, then
// whole games driven by clicks and simulated time. The level table belongs to the process and
// stays after its first read, so both fixtures reset it around each test. A game test that needs
// its own boards installs them with UseLevels, usually before Open, then clicks cells by index and
// reads the outcome from getters, the sound log and mCalls. Most waits add up from an earlier
// click or stage start, so moving a RunFor shifts the checks after it.
const std::string kLevelsFile = HiddenMatchingElements::kLevelsFile;

// The root name can be changed so that a test can produce a file with the wrong root around an
// otherwise normal body.
std::string LevelsXml(const std::string& body, const std::string& root = "HiddenMatchingElements")
{
    return "<?xml version=\"1.0\"?>\n<" + root + ">\n" + body + "\n</" + root + ">\n";
}

// ---------------------------------------------------------------- the level definitions file

class HiddenMatchingLevelsTest : public SceneFilesTest {
protected:
    HiddenMatchingLevelsTest() { HiddenMatchingElements::ResetProcessState(); }
    ~HiddenMatchingLevelsTest() override { HiddenMatchingElements::ResetProcessState(); }

    bool Read(const std::string& text)
    {
        // Without the reset, ReadLevels would keep the table of the previous call and never look
        // at the new text. Clearing mError likewise keeps an earlier message from passing for this
        // one's.
        HiddenMatchingElements::ResetProcessState();
        Write("levels.xml", text);
        mError.clear();
        return HiddenMatchingElements::ReadLevels("levels.xml", &mError);
    }

    std::string mError;
};

TEST_F(HiddenMatchingLevelsTest, StagesComeFromTheirNumbersAndTheFileIsReadOncePerProcess)
{
    // The attribute nr counts from 1 and GetLevel from 0, so nr="2" fills GetLevel(1) whatever the
    // order in the file. The entries numbered 3, 0 and -4 have no sizes and are still accepted,
    // whereas for 1 and 2 a missing row or col refuses the file.
    ASSERT_TRUE(Read(LevelsXml("<Level nr=\"2\" row=\"4\" col=\"5\"/>\n<Level nr=\"1\" row=\"3\" col=\"2\"/>\n"
                               "<Level nr=\"3\"/>\n<Level nr=\"0\"/>\n<Level nr=\"-4\"/>\ntext is passed over")))
        << mError;
    EXPECT_EQ(HiddenMatchingElements::GetLevel(0).mColumns, 2);
    EXPECT_EQ(HiddenMatchingElements::GetLevel(0).mRows, 3);
    EXPECT_EQ(HiddenMatchingElements::GetLevel(1).mColumns, 5);
    EXPECT_EQ(HiddenMatchingElements::GetLevel(1).mRows, 4);

    // Everything after the root's end is still read.
    ASSERT_TRUE(Read("<HiddenMatchingElements>\n</HiddenMatchingElements>\n<Level nr=\"1\" row=\"2\" col=\"2\"/>"));
    EXPECT_EQ(HiddenMatchingElements::GetLevel(0).mColumns, 2);

    // Written directly and not through Read, because Read would reset the table; here the second
    // read has to meet a table that is already there. It answers true without taking the 5 x 5
    // size.
    Write("other.xml", LevelsXml("<Level nr=\"1\" row=\"5\" col=\"5\"/>"));
    EXPECT_TRUE(HiddenMatchingElements::ReadLevels("other.xml"));
    EXPECT_EQ(HiddenMatchingElements::GetLevel(0).mColumns, 2) << "the table of the first read stays";

    // With no level entries the read succeeds and the sizes stay 0, the value the game later
    // replaces with a board of its own.
    ASSERT_TRUE(Read(LevelsXml("")));
    EXPECT_TRUE(HiddenMatchingElements::AreLevelsRead()) << "a file without levels still counts as read";
    EXPECT_EQ(HiddenMatchingElements::GetLevel(0).mColumns, 0);
}

class HiddenMatchingLevelsDamagedTest : public HiddenMatchingLevelsTest {};

TEST_F(HiddenMatchingLevelsDamagedTest, RefusedFilesGiveTheirTexts)
{
    struct Case {
        const char* mName;
        std::string mText;
        std::string mError;
    };
    // The messages are compared byte for byte. The literals are split after \xB3 because a hex
    // escape takes as many hex digits as follow, and the "e" of "em" would become part of it.
    const Case cases[] = {
        {"a wrong root", LevelsXml("", "Levels"),
         "Oczekiwa\xB3"
         "em sekcji 'HiddenMatchingElements' a dosta\xB3"
         "em 'Levels'"},
        {"a nested section", LevelsXml("<Level nr=\"1\" row=\"3\" col=\"3\"><Foo/></Level>"),
         "Nieoczekiwana sekcja 'Foo'"},
        {"an end tag before the root", "</Level><HiddenMatchingElements/>", "Nieoczekiwana sekcja 'Level'"},
        {"no nr", LevelsXml("<Level row=\"3\" col=\"3\"/>"), "Brak atrybtu 'nr'"},
        {"no row", LevelsXml("<Level nr=\"1\" col=\"3\"/>"), "Brak atrybtu 'row'"},
        {"no col", LevelsXml("<Level nr=\"2\" row=\"3\"/>"), "Brak atrybtu 'col'"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Read(c.mText)) << c.mName;
        EXPECT_EQ(mError, c.mError) << c.mName;
        // A refused file also uses up the one read of the process, so trying another file needs a
        // reset first.
        EXPECT_TRUE(HiddenMatchingElements::AreLevelsRead()) << c.mName;
    }
    // The table counts as read after the cases above; without this reset the missing file would
    // not be looked for.
    HiddenMatchingElements::ResetProcessState();
    EXPECT_FALSE(HiddenMatchingElements::ReadLevels("missing.xml", &mError));
    EXPECT_EQ(mError, "Nie mozna otworzyc pliku 'missing.xml'");
    EXPECT_FALSE(Read(LevelsXml("<Level nr=\"one\" row=\"3\" col=\"3\"/>"))) << "a number that is no number";
}

// ---------------------------------------------------------------- the game

class HiddenMatchingTest : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }
    void SetUp() override
    {
        // Cleared before the fixture starts and again after it has gone down, so that no level
        // table passes from one test to another in either direction.
        HiddenMatchingElements::ResetProcessState();
        GameFixture::SetUp();
        mProfile = UseProfile(1);
        ASSERT_TRUE(mProfile);
        // The location's name is the front part of the key for stored progress: TLocationH and the
        // game's name give "TLocationHHiddenMatchingElements", which a test below sets.
        mProfile->SetCurrentLocation("TLocationH");
        // Two separate random sources are in use, and both need a fixed seed for the deal to
        // repeat from run to run.
        std::srand(11);
        SeedRand(11);
    }

    void TearDown() override
    {
        GameFixture::TearDown();
        HiddenMatchingElements::ResetProcessState();
        // Taking an error code keeps remove_all from throwing, so a folder that cannot be removed
        // does not fail the test.
        std::error_code ec;
        if (!mDir.empty())
            std::filesystem::remove_all(mDir, ec);
    }

    std::shared_ptr<HiddenMatchingElements> Open(bool tutorialDone = true)
    {
        // Marking the game as completed is what suppresses the tutorial. With tutorialDone false
        // the profile is left as it is, which does not clear a mark set earlier.
        if (tutorialDone)
            ProfileAddCompletedGame(HiddenMatchingElements::kClassName);
        auto game = std::make_shared<HiddenMatchingElements>(&App());
        game->SetOnFinished([this](bool won) { mCalls.push_back(won ? "finish true" : "finish false"); });
        Show(game);
        WaitForLoading();
        // After loading, waits 0.3 s and then up to 5 s (50 steps of 0.1 s) for the menu's
        // transition to end. The board has begun its fall by the time this returns, so a test
        // still has to wait before it counts on resting lids.
        RunFor(0.3f);
        for (int i = 0; i < 50 && game->GetMenu() && game->GetMenu()->IsModeTransition(); ++i)
            RunFor(0.1f);
        return game;
    }

    // The level table read anew from a file of the test's own.
    void UseLevels(const std::string& body)
    {
        // The folder is made and added to the search path on the first call; later calls in the
        // same test overwrite the one file in it.
        if (mDir.empty()) {
            mDir = std::filesystem::temp_directory_path() /
                   ("qm_hidden_matching_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
            std::filesystem::create_directories(mDir);
            GetPakInterface()->AddSearchFolder(mDir.string() + "/");
        }
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before ReadLevels opens it.
        std::ofstream(mDir / "TestLevels.xml", std::ios::binary) << LevelsXml(body);
        // Reading here also fixes the table for a game opened afterwards: the first read stays, so
        // the game's own level file does not replace it.
        HiddenMatchingElements::ResetProcessState();
        std::string error;
        // A failed ASSERT returns from this helper and not from the test that called it.
        ASSERT_TRUE(HiddenMatchingElements::ReadLevels("TestLevels.xml", &error)) << error;
    }

    // Button ids follow the order of GetElements, so an index means the same cell here and there.
    // The result says whether the widget took the click, not whether the game opened the cell: a
    // third cell clicked during a mismatch still gives true.
    bool ClickCell(int index) { return ClickWidget(HiddenMatchingElements::kFirstButtonId + index); }

    // Two unmatched elements with different symbols, or with the same one.
    static std::pair<int, int> PairOf(const HiddenMatchingElements& game, bool same)
    {
        // Compares the elements in index order and returns the first fitting pair, the lower index
        // first. With symbols 3, 5, 3 the answer is {0, 1} for different and {0, 2} for the same.
        // If nothing fits it is {-1, -1}, which must not be used as an index.
        const auto& elements = game.GetElements();
        for (int i = 0; i < static_cast<int>(elements.size()); ++i)
            for (int j = i + 1; j < static_cast<int>(elements.size()); ++j)
                if (!elements[i]->mMatched && !elements[j]->mMatched &&
                    (elements[i]->mSymbol == elements[j]->mSymbol) == same)
                    return {i, j};
        return {-1, -1};
    }

    static bool SymbolShown(const HiddenMatchingElements& game, int index)
    {
        // An element that has no symbol clip counts as not shown.
        const auto& clip = game.GetElements()[index]->mSymbolClip;
        return clip && clip->IsVisible();
    }

    static std::string ShownText(HiddenMatchingElements& game)
    {
        // Looks at the hint's text before the message's and returns the first active one; an empty
        // string means that neither is on screen.
        for (const std::shared_ptr<Hint>& hint : {game.GetHintHint(), game.GetMessageHint()})
            if (hint && hint->IsActive())
                return hint->GetText();
        return std::string();
    }

    std::shared_ptr<PlayerProfile> mProfile;
    std::vector<std::string> mCalls;
    std::filesystem::path mDir;
};

TEST_F(HiddenMatchingTest, EveryNameTheGameLooksUpIsInTheGeneratedData)
{
    auto game = Open();
    ResourceManager* resources = GetGlobalResourceManager();
    ASSERT_NE(resources, nullptr);
    std::vector<std::string> images = {HiddenMatchingElements::kLidImage, HiddenMatchingElements::kHoleImage,
                                       HiddenMatchingElements::kFaceImage};
    // Symbol images are numbered from 1, so the last one carries the number kSymbols.
    for (int n = 1; n <= HiddenMatchingElements::kSymbols; ++n)
        images.push_back(HiddenMatchingElements::kSymbolImagePrefix + std::to_string(n));
    for (const std::string& image : images)
        EXPECT_TRUE(resources->HasImage(image)) << image;
    // The names are plain strings that the compiler cannot check, and a negative id marks a sound
    // the resources do not know.
    for (const char* sound : {"SOUND_HIDDEN_EL_CHEST_REVEAL", "SOUND_HIDDEN_EL_CHEST_HIDE", "SOUND_HIDDEN_EL_CHEST_MATCH",
                              "SOUND_HIDDEN_EL_CHEST_MATCH_FLY", "SOUND_HIDDEN_EL_CHEST_STAGE_FINISH",
                              "SOUND_HIDDEN_EL_CHEST_NEW_STAGE", "SND_COMMON_MG_START", "SND_COMMON_MG_FINISH"})
        EXPECT_GE(resources->GetSoundId(sound), 0) << sound;
    for (const char* particle : {"PARTICLE_HIDDEN_EL_CHEST_MATCH", "PARTICLE_HIDDEN_EL_CHEST_POINTS",
                                 "PARTICLE_HIDDEN_EL_CHEST_COUNTER", "PARTICLE_9NC"})
        EXPECT_TRUE(resources->RequireParticle(particle)) << particle;
    // The cast gives null if the lid's content is a still picture; more than one frame is needed
    // for the lid to open in steps.
    const auto lid = std::dynamic_pointer_cast<TImageExRenderable>(game->GetElements().front()->mLid->GetContent());
    ASSERT_TRUE(lid);
    EXPECT_GT(lid->GetFrameCount(), 1) << "the lid opens frame by frame";
    for (const char* clip : {"_root.Board", "_root.StageCounter.1.image", "_root.StageCounter.1.particle",
                             "_root.StageCounter.2.image", "_root.StageCounter.2.particle"})
        EXPECT_NE(game->GetOwnScene()->GetClip(clip), nullptr) << clip;
    EXPECT_EQ(App().GetPropertyInt(HiddenMatchingElements::kPointsProperty), 50);
    // Starts at 2 because that is the number of the first text the tutorial test meets.
    for (int step = 2; step <= 6; ++step) {
        std::wstring text;
        EXPECT_TRUE(App().FindString("HIDDEN_MATCH_EL_TUTORIAL_" + std::to_string(step), text)) << step;
    }
    // Loads into a scene of its own, so the page is checked without being opened in the game.
    EXPECT_TRUE(Scene::Create()->Load(HiddenMatchingElements::kQuestionScene)) << "the rules page";
    // The first stage one row of four lids, the lesson's board.
    EXPECT_EQ(HiddenMatchingElements::GetLevel(0).mColumns, 4);
    EXPECT_EQ(HiddenMatchingElements::GetLevel(0).mRows, 1);
    EXPECT_EQ(HiddenMatchingElements::GetLevel(1).mRows, 4);
}

TEST_F(HiddenMatchingTest, BoardsAreLaidOutAsLatticesOfDiamondsAroundTheirFace)
{
    auto game = Open();
    // The expected origins start from (195, 40) and move by 60 times the root of 2, about 84.85,
    // for each column or row short of four. A board of 4 x 3 stays at x 195 and starts at y
    // 124.85; one of 2 x 2 moves twice, to about (364.7, 209.7). The 4 x 4 and 5 x 5 boards start
    // at (190, 35) instead.
    const float k = std::sqrt(2.0f);
    struct Case {
        Level mLevel;
        int mCells;
        int mPairs;
        MivoVector2 mFace;
        MivoVector2 mOrigin;
        float mScale;
    };
    // A board of c columns and r rows has c * r cells in its even rows and (c - 1) * (r - 1) in
    // its odd ones. So 4 x 4 gives 16 + 9 = 25: the face takes the middle cell and 24 lids make 12
    // pairs. An even count such as 12 + 6 = 18 has no face, written as (-1, -1). The 5 x 5 case
    // has to come after the 4 x 4 one, since its scale of 0.8 carries over to a 4 x 4 board built
    // later.
    const Case cases[] = {
        {{4, 4}, 25, 12, MivoVector2(1.0f, 3.0f), MivoVector2(190.0f, 35.0f), 1.0f},
        {{3, 3}, 13, 6, MivoVector2(1.0f, 2.0f), MivoVector2(195.0f + 60.0f * k, 40.0f + 60.0f * k), 1.0f},
        {{4, 3}, 18, 9, MivoVector2(-1.0f, -1.0f), MivoVector2(195.0f, 40.0f + 60.0f * k), 1.0f},
        {{2, 2}, 5, 2, MivoVector2(0.0f, 1.0f), MivoVector2(195.0f + 120.0f * k, 40.0f + 120.0f * k), 1.0f},
        {{5, 5}, 41, 20, MivoVector2(2.0f, 4.0f), MivoVector2(190.0f, 35.0f), 0.8f},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.mLevel.mColumns) + " x " + std::to_string(c.mLevel.mRows);
        // The second level is 4 x 4 in each case so that the scale check at the end of the loop
        // has a stage to move on to.
        UseLevels("<Level nr=\"1\" col=\"" + std::to_string(c.mLevel.mColumns) + "\" row=\"" +
                  std::to_string(c.mLevel.mRows) + "\"/><Level nr=\"2\" col=\"4\" row=\"4\"/>");
        // Rebuilds the board of the open game from the table just read, so one game serves all the
        // sizes.
        game->StartStage(0);
        // The face is not among the elements, so it is added back to compare with the full number
        // of cells.
        const int face = game->GetFaceCell().x >= 0.0f ? 1 : 0;
        EXPECT_EQ(static_cast<int>(game->GetElements().size()) + face, c.mCells) << name;
        EXPECT_EQ(game->GetPairsLeft(), c.mPairs) << name;
        EXPECT_EQ(game->GetFaceCell().x, c.mFace.x) << name;
        EXPECT_EQ(game->GetFaceCell().y, c.mFace.y) << name;
        EXPECT_NEAR(game->GetOrigin().x, c.mOrigin.x, 0.01f) << name;
        EXPECT_NEAR(game->GetOrigin().y, c.mOrigin.y, 0.01f) << name;
        EXPECT_FLOAT_EQ(game->GetScale(), c.mScale) << name;
        const float s = game->GetScale();
        for (const auto& element : game->GetElements()) {
            // Each row holds its cells, the odd rows one fewer.
            EXPECT_LT(element->mColumn, c.mLevel.mColumns - element->mRow % 2) << name;
            EXPECT_LT(element->mRow, 2 * c.mLevel.mRows - 1) << name;
            const MivoVector2 at = game->GetCellPosition(static_cast<float>(element->mColumn),
                                                          static_cast<float>(element->mRow));
            ASSERT_TRUE(element->mButton) << name;
            // Sizes are cut to whole pixels: at scale 0.8 a button is 96 wide and starts 48 left
            // of its cell's centre. At scale 1 the first cell of the 4 x 4 board is centred at x
            // 250, which puts its button at 190, the board's origin.
            EXPECT_EQ(element->mButton->mWidth, static_cast<int>(120.0f * s)) << name;
            EXPECT_EQ(element->mButton->mX, static_cast<int>(at.x - static_cast<float>(static_cast<int>(60.0f * s))))
                << name;
            ASSERT_TRUE(element->mLid) << name;
            // Lids are named column first, then row, both from 0; looking up "2-3" below relies on
            // that order.
            EXPECT_EQ(element->mLid->GetName(),
                      std::to_string(element->mColumn) + "-" + std::to_string(element->mRow))
                << name;
        }
        if (c.mLevel.mColumns == 4 && c.mLevel.mRows == 4) {
            const MivoVector2 first = game->GetCellPosition(0.0f, 0.0f);
            EXPECT_FLOAT_EQ(first.x, 250.0f);
            EXPECT_FLOAT_EQ(first.y, 95.0f);
            EXPECT_NE(game->GetBoardClip()->FindChild("2-3"), nullptr) << "column 2 of board row 3";
        }
        if (c.mScale != 1.0f) {
            game->StartStage(1);
            EXPECT_FLOAT_EQ(game->GetScale(), 0.8f) << "a 4 x 4 stage after a 5 x 5 one keeps its scale";
        }
    }
}

TEST_F(HiddenMatchingTest, SizesLeftOutFallBackToTheStagesOwnBoardsAndAWonGameReplaysItsLastStage)
{
    // Progress counts finished stages, so 2 means that both are won. There is no third stage to
    // start, and the game falls back to the second.
    mProfile->SetInt("TLocationHHiddenMatchingElements", 2);
    // Level 1 has a zero column count and level 2 is left out, two ways for a size to be unusable.
    // The row="3" given beside the zero does not save the entry from the fallback.
    UseLevels("<Level nr=\"1\" col=\"0\" row=\"3\"/>");
    auto game = Open();
    EXPECT_EQ(game->GetStage(), 1) << "a stored 2 starts the second stage";
    EXPECT_EQ(game->GetElements().size(), 24u) << "4 x 4 for the second stage";
    game->StartStage(0);
    // A 3 x 3 board has 9 + 4 = 13 cells, and the face takes one of them.
    EXPECT_EQ(game->GetElements().size(), 12u) << "3 x 3 for the first stage";
}

TEST_F(HiddenMatchingTest, LidsFallFromAboveAndRestOnTheirCellsAfterTheirOwnTime)
{
    auto game = Open();
    game->StartStage(1);
    // The lids and their resting places are collected once, straight after the build, so the
    // checks before and after the fall compare the same clips with the same points.
    std::vector<std::pair<std::shared_ptr<ClipBase>, MivoVector2>> lids;
    for (const auto& element : game->GetElements())
        lids.emplace_back(element->mLid, game->GetCellPosition(static_cast<float>(element->mColumn),
                                                                static_cast<float>(element->mRow)));
    // Has to come before any RunFor, as the lids begin to fall as soon as time passes.
    for (const auto& lid : lids)
        EXPECT_LT(lid.first->GetTranslationAbsolute().y, lid.second.y - 700.0f) << "above the screen at first";
    RunFor(1.0f);
    EXPECT_TRUE(ClickWidget(HiddenMatchingElements::kFirstButtonId)) << "clicks are taken while the board falls";
    // Together with the second above this makes 2.6 s since the stage was built. The click in
    // between opened a lid, and that lid has to land in its place like the others.
    RunFor(1.6f);
    for (const auto& lid : lids) {
        EXPECT_NEAR(lid.first->GetTranslationAbsolute().x, lid.second.x, 0.01f);
        EXPECT_NEAR(lid.first->GetTranslationAbsolute().y, lid.second.y, 0.05f);
    }
}

TEST_F(HiddenMatchingTest, AMismatchHoldsTheBoardTwoSecondsAndAMatchHalfASecond)
{
    auto game = Open();
    // Lets the lids come to rest before the first click.
    RunFor(2.5f);
    const auto [a, b] = PairOf(*game, false);
    ASSERT_GE(a, 0);
    ClearSoundLog();
    ASSERT_TRUE(ClickCell(a));
    EXPECT_EQ(game->GetOpenCell(), a);
    ASSERT_TRUE(ClickCell(a));
    EXPECT_EQ(game->GetOpenCell(), a) << "the open cell again does nothing";
    ASSERT_TRUE(ClickCell(b));
    EXPECT_TRUE(game->IsBusy());
    // Finds the lowest index that is neither a nor b; it is at most 2, so the board needs at least
    // three elements.
    int third = 0;
    while (third == a || third == b)
        ++third;
    // The button takes the click, but the game does not open the cell while it holds the mismatch.
    ASSERT_TRUE(ClickCell(third));
    EXPECT_EQ(game->GetOpenCell(), -1) << "a third cell while the mismatch waits";
    RunFor(0.6f);
    EXPECT_TRUE(SymbolShown(*game, a));
    EXPECT_TRUE(SymbolShown(*game, b));
    EXPECT_FALSE(SymbolShown(*game, third));
    // Makes 1.9 s since the second click, just before the board is released; the 0.2 s that follow
    // bring it to 2.1 s, just after.
    RunFor(1.3f);
    EXPECT_TRUE(game->IsBusy());
    RunFor(0.2f);
    EXPECT_FALSE(game->IsBusy()) << "2.0 s after the pair";
    const auto& log = SoundLog();
    // Five clicks so far but two reveals: the repeated click on the open cell and the click on the
    // third cell made no sound.
    EXPECT_EQ(std::count(log.begin(), log.end(), "play SOUND_HIDDEN_EL_CHEST_REVEAL"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "play SOUND_HIDDEN_EL_CHEST_HIDE"), 2);
    const auto lid = std::dynamic_pointer_cast<TImageExRenderable>(game->GetElements()[a]->mLid->GetContent());
    ASSERT_TRUE(lid);
    EXPECT_TRUE(lid->IsAnimating()) << "closing";

    const auto [c, d] = PairOf(*game, true);
    ASSERT_TRUE(ClickCell(c));
    ASSERT_TRUE(ClickCell(d));
    // A match is judged about 1 s after the second click and holds the board for 0.5 s more. The
    // checks at 1.45 s and 1.55 s lie on either side of that end.
    RunFor(1.45f);
    EXPECT_TRUE(game->IsBusy());
    EXPECT_TRUE(game->GetElements()[c]->mMatched);
    EXPECT_TRUE(game->GetElements()[c]->mButton->mDisabled);
    RunFor(0.1f);
    EXPECT_FALSE(game->IsBusy()) << "0.5 s after the match";
    const MivoVector2 at = game->GetCellPosition(static_cast<float>(game->GetElements()[c]->mColumn),
                                                  static_cast<float>(game->GetElements()[c]->mRow));
    // Clicks the point on the screen and not the widget, since the button is now disabled and the
    // question is what a player's click there does.
    Click(at.x, at.y);
    EXPECT_EQ(game->GetOpenCell(), -1) << "a matched cell takes no click";
}

TEST_F(HiddenMatchingTest, PairsPayTwiceThePointsValueInTheFirstStageAndThriceInTheSecond)
{
    auto game = Open();
    RunFor(2.5f);
    const int value = App().GetPropertyInt(HiddenMatchingElements::kPointsProperty);
    ASSERT_GT(value, 0);
    for (int stage = 0; stage < 2; ++stage) {
        const int before = mProfile->GetPoints();
        const auto [a, b] = PairOf(*game, true);
        ASSERT_TRUE(ClickCell(a));
        ASSERT_TRUE(ClickCell(b));
        // Points are not paid at the click, so the profile is read only after a generous wait.
        RunFor(6.0f);
        // With a value of 50 a pair brings 50 * 2 = 100 in stage 0 and 50 * 3 = 150 in stage 1.
        EXPECT_EQ(mProfile->GetPoints() - before, value * (stage + 2)) << stage;
        // Moves to the second stage without playing out the first, whose row of four lids still
        // has a pair left. The board and the stored progress are set separately. The last pass
        // does this once more, with no check after it.
        game->StartStage(1);
        game->SetProgress(1);
        // The new board has to finish its fall before the next pass clicks on it.
        RunFor(2.6f);
    }
}

TEST_F(HiddenMatchingTest, AStageEndsTwoSecondsAfterItsLastMatchAndTheNextIsBuiltAfterTheFall)
{
    // Small boards keep the play short: 2 x 2 has four lids in two pairs, 3 x 3 has twelve in six.
    UseLevels("<Level nr=\"1\" col=\"2\" row=\"2\"/><Level nr=\"2\" col=\"3\" row=\"3\"/>");
    auto game = Open();
    RunFor(2.5f);
    ClearSoundLog();
    const int before = mProfile->GetPoints();
    ASSERT_TRUE(SolveHiddenMatchingStage(
        *game, [this](int id) { return ClickWidget(id); }, [this](float s) { RunFor(s); }));
    // The last pair was judged 1.1 s ago; the stage ends 2.0 s after it.
    RunFor(1.85f);
    EXPECT_EQ(game->GetStage(), 0);
    RunFor(0.1f);
    EXPECT_EQ(game->GetStage(), 1);
    EXPECT_EQ(std::count(SoundLog().begin(), SoundLog().end(), "play SOUND_HIDDEN_EL_CHEST_STAGE_FINISH"), 1);
    // The stage number changes first and the elements later: until the new board is built,
    // GetElements still returns the four old lids.
    EXPECT_EQ(game->GetElements().size(), 4u) << "the old board falls away";
    RunFor(2.45f);
    // Two pairs at twice 50 make 200. The last pair is paid when the stage number is already 1, so
    // a payment worked out from the current stage would give 250.
    EXPECT_EQ(mProfile->GetPoints() - before, 2 * 2 * App().GetPropertyInt(HiddenMatchingElements::kPointsProperty))
        << "the last pair pays as a pair of the stage it was matched in";
    EXPECT_EQ(game->GetElements().size(), 4u);
    RunFor(0.1f);
    EXPECT_EQ(game->GetElements().size(), 12u) << "the second board 2.5 s later";
    EXPECT_EQ(std::count(SoundLog().begin(), SoundLog().end(), "play SOUND_HIDDEN_EL_CHEST_NEW_STAGE"), 1);
    EXPECT_TRUE(game->GetOwnScene()->GetClip("_root.StageCounter.1.image")->IsVisible()) << "the first lit";
}

TEST_F(HiddenMatchingTest, HintsMarkTwoCellsThatMatchAndAloneFinishBothStages)
{
    UseLevels("<Level nr=\"1\" col=\"2\" row=\"2\"/><Level nr=\"2\" col=\"3\" row=\"3\"/>");
    auto game = Open();
    RunFor(2.5f);
    const std::shared_ptr<TMenuWidget> menu = game->GetMenu();
    ASSERT_TRUE(menu);
    // Spares the test the wait for the hint to recharge, so that the button can be clicked half a
    // second later.
    menu->ResetHintRecharge();
    RunFor(0.5f);
    const int particles = game->GetParticleManager()->GetCount();
    ASSERT_TRUE(ClickButton(menu->GetHintButton()));
    // The count is compared with the one taken just before the click; the difference is one marker
    // for each of the two cells.
    EXPECT_EQ(game->GetParticleManager()->GetCount() - particles, 2);
    // The two boards need 2 + 6 = 8 passes that match a pair, and the others are half-second
    // waits. The limit of 40 ends the loop if the game gets stuck.
    for (int hints = 0; hints < 40 && !game->IsWon(); ++hints) {
        // Between stages there is no pair left to hint at, and a busy board would not open the
        // cells clicked below.
        if (game->GetPairsLeft() == 0 || game->IsBusy()) {
            RunFor(0.5f);
            continue;
        }
        // The first pass uses the hint already given by the button, so it is not asked for again.
        if (hints > 0) {
            EXPECT_TRUE(game->ShowHint());
        }
        const auto [a, b] = game->GetLastHint();
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        EXPECT_EQ(game->GetElements()[a]->mSymbol, game->GetElements()[b]->mSymbol);
        ASSERT_TRUE(ClickCell(a));
        ASSERT_TRUE(ClickCell(b));
        // Longer than the 1.5 s or so for which a match occupies the board.
        RunFor(1.6f);
    }
    RunFor(5.0f);
    // Compares the whole list, so a second finish call or one with false would fail as well.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"finish true"}));

    // Every cell matched: nothing to show, still an answer. On a board that is up again: the won game has left
    // with its pictures.
    const auto again = Open();
    again->StartStage(0);
    // Sets the flags directly instead of playing, which leaves the stage up with no unmatched pair
    // to find.
    for (const auto& element : again->GetElements())
        element->mMatched = true;
    EXPECT_TRUE(again->ShowHint());
    EXPECT_EQ(again->GetLastHint(), std::make_pair(-1, -1));
}

TEST_F(HiddenMatchingTest, TheTutorialWalksThroughTheFirstPairOncePerProfile)
{
    auto game = Open(false);
    RunFor(2.0f);
    EXPECT_EQ(ShownText(*game), "HIDDEN_MATCH_EL_TUTORIAL_2");
    // The cells are chosen before the first click so that the second is sure to be a mismatch, the
    // branch of the lesson this test follows.
    const auto [a, b] = PairOf(*game, false);
    ASSERT_TRUE(ClickCell(0));
    RunFor(0.1f);
    EXPECT_EQ(ShownText(*game), "HIDDEN_MATCH_EL_TUTORIAL_3");
    // A click low on the screen, away from the lids, puts the current text away; the same point is
    // used for the later texts.
    Click(512.0f, 700.0f);
    RunFor(0.1f);
    // Wants a cell whose symbol differs from that of cell 0. PairOf searches from index 0, so if
    // any cell differs, a is 0 and b is the one to open.
    const int other = a == 0 ? b : (b == 0 ? a : (game->GetElements()[a]->mSymbol != game->GetElements()[0]->mSymbol ? a : b));
    ASSERT_TRUE(ClickCell(other));
    RunFor(0.1f);
    // A mismatch leads from text 3 to text 5; text 4 does not come up on this path.
    EXPECT_EQ(ShownText(*game), "HIDDEN_MATCH_EL_TUTORIAL_5") << "not a pair";
    Click(512.0f, 700.0f);
    RunFor(0.1f);
    EXPECT_EQ(ShownText(*game), "HIDDEN_MATCH_EL_TUTORIAL_6");
    Click(512.0f, 700.0f);
    RunFor(0.1f);
    // The mark is looked for once text 6 has been clicked away. It is the same mark that Open sets
    // when asked to skip the tutorial.
    EXPECT_TRUE(ProfileIsGameCompleted(HiddenMatchingElements::kClassName));
    ASSERT_TRUE(ClickButton(game->GetMenu()->GetExitMinigameButton()));
    RunFor(0.5f);

    // Opened with false again, so that the missing lesson is due to the mark the first game left
    // in the profile and not to Open.
    auto again = Open(false);
    RunFor(2.5f);
    EXPECT_EQ(ShownText(*again), "") << "once per profile";
}

} // namespace
} // namespace Mivo
