// A new player's lesson of each board in the game's OpenGL frame under X, clicked through as a player would:
// whenever the lesson waits for one piece, its pointer (its drawn arrow too) stands where that piece is drawn and a
// click there reaches it, its text leaves the piece (and the board's question) in sight and stays (neither timed
// out nor clicked away) until that click, its mouse picture and its arrow cover no other piece, and a click on
// another piece is either played as without the lesson or visibly refused (the pointer pulses, a sound plays), never
// lost.
#include "locations/SightChecks.h"
#include "support/GameFixture.h"
#include "support/LauncherGroups.h"
#include "tools/qm-data/HiddenMatching.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Labyrinth.h"

#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/core/MenuWidget.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/LabLevel.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TwoMatchingGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/ImageExRenderable.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"
#include "scene/WidgetFader.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Mivo {
// Named apart: the test programs build their files together.
namespace LessonTargets {

// What is drawn over a piece's words in the frame check's own test.
const char* const kCover = "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_STAGE_COUNTER";

// A piece of a board: where its picture is drawn and the widget that takes its clicks.
struct sPiece {
    MivoVector2 mAt;
    Widget* mWidget;
};

struct sLessonCase {
    const char* mName;
    std::function<std::shared_ptr<GamesBase>(MivoAppBase*)> mMake;
    std::function<std::vector<sPiece>(GamesBase&)> mPieces;
    // What a player sees of the board; a click that plays changes it.
    std::function<std::string(GamesBase&)> mState;
    std::function<bool(GamesBase&)> mLessonDone;
    // What every text of the lesson must leave in sight besides the piece: the board, its question; none by
    // default.
    std::function<std::vector<TRect<float>>(GamesBase&)> mKeptInSight;
};

void PrintTo(const sLessonCase& c, std::ostream* out) { *out << c.mName; }

MivoVector2 ClipAt(TMinigameBase& game, const std::string& path)
{
    const std::shared_ptr<Scene>& scene = game.GetOwnScene();
    const std::shared_ptr<ClipBase> clip = scene ? scene->GetClip(path) : nullptr;
    return clip ? clip->GetTranslationAbsolute() : MivoVector2(-1000.0f, -1000.0f);
}

// ---- the labyrinth: the lesson's cell, and the free cells of the corridor a player may lay arrows on.

std::vector<sPiece> LabyrinthPieces(GamesBase& base)
{
    auto& game = dynamic_cast<TLabirynth&>(base);
    std::vector<sPiece> pieces;
    if (game.GetArrowTutorialPoint() && game.GetArrowTutorialPoint()->GetButton())
        pieces.push_back({ClipAt(game, "_root.ArrowTutorialPoint"), game.GetArrowTutorialPoint()->GetButton().get()});
    if (const std::shared_ptr<cLabLevel>& level = game.GetLevel())
        pieces.push_back({level->CellCentre(5, 3), nullptr});
    return pieces;
}

std::string LabyrinthState(GamesBase& base)
{
    auto& game = dynamic_cast<TLabirynth&>(base);
    std::ostringstream out;
    if (const std::shared_ptr<cLabLevel>& level = game.GetLevel())
        for (int y = 0; y < 2 * level->GetHeight(); ++y)
            for (int x = 0; x < 2 * level->GetWidth(); ++x)
                if (const std::shared_ptr<cLabArrow> arrow = level->GetArrow(x, y))
                    out << x << "," << y << ":" << arrow->mDirection << " ";
    return out.str();
}

// ---- the sliders: the two arrows of every block.

std::vector<sPiece> SlidersPieces(GamesBase& base)
{
    auto& game = dynamic_cast<SlidersMinigame&>(base);
    std::vector<sPiece> pieces;
    if (!game.GetBoard())
        return pieces;
    for (const SlidersMinigame::Block& block : game.GetBoard()->GetBlocks())
        for (int which = 0; which < 2; ++which) {
            const std::shared_ptr<ClipBase> holder =
                block.clip ? block.clip->FindChild(which == 1 ? "Button2Transform" : "Button1Transform") : nullptr;
            if (holder && block.buttons[which])
                pieces.push_back({holder->GetTranslationAbsolute(), block.buttons[which].get()});
        }
    return pieces;
}

std::string SlidersState(GamesBase& base)
{
    auto& game = dynamic_cast<SlidersMinigame&>(base);
    std::ostringstream out;
    if (game.GetBoard())
        for (const auto& block : game.GetBoard()->GetBlocks())
            out << block.row << "," << block.col << " ";
    return out.str();
}

// ---- the pipes: every tile.

std::vector<sPiece> RotatePieces(GamesBase& base)
{
    auto& game = dynamic_cast<TRotateGame&>(base);
    std::vector<sPiece> pieces;
    for (int r = 0; r < game.GetHeight(); ++r)
        for (int c = 0; c < game.GetWidth(); ++c) {
            const PipeTile& tile = game.GetGrid().TileAt(c, r);
            if (tile.mClip && game.GetTileButton(c, r))
                pieces.push_back({tile.mClip->GetTranslationAbsolute(), game.GetTileButton(c, r).get()});
        }
    return pieces;
}

std::string RotateState(GamesBase& base)
{
    auto& game = dynamic_cast<TRotateGame&>(base);
    std::ostringstream out;
    for (int r = 0; r < game.GetHeight(); ++r)
        for (int c = 0; c < game.GetWidth(); ++c) {
            const PipeTile& tile = game.GetGrid().TileAt(c, r);
            out << static_cast<int>(tile.mOpeningA) << static_cast<int>(tile.mOpeningB) << " ";
        }
    return out.str();
}

// The pipes' spout, outlet and hinges as drawn: their pictures centred on their clips at the clips' scale.
std::vector<TRect<float>> RotateFurniture(GamesBase& base)
{
    auto& game = dynamic_cast<TRotateGame&>(base);
    std::vector<TRect<float>> rects;
    std::vector<std::string> paths = {"_root.Rotate.Spout",
                                      "_root.Rotate.FinalTubes.Base" + std::to_string(game.GetStage() + 1)};
    for (int k = 1; k <= 3; ++k)
        paths.push_back("_root.Rotate.Hinges.Hinge" + std::to_string(k));
    for (const std::string& path : paths) {
        const std::shared_ptr<ClipBase> clip = game.GetOwnScene()->GetClip(path);
        const auto picture = clip ? std::dynamic_pointer_cast<TImageExRenderable>(clip->GetContent()) : nullptr;
        if (!picture)
            continue;
        const MivoTransform2D world = clip->GetTransform()->GetWorldTransform();
        const float width = static_cast<float>(picture->GetWidth()) * std::fabs(world.GetScale().x);
        const float height = static_cast<float>(picture->GetHeight()) * std::fabs(world.GetScale().y);
        rects.emplace_back(world.GetTranslation().x - width * 0.5f, world.GetTranslation().y - height * 0.5f, width,
                           height);
    }
    return rects;
}

// ---- hidden matching: the lids.

std::vector<sPiece> HiddenMatchingPieces(GamesBase& base)
{
    auto& game = dynamic_cast<HiddenMatchingElements&>(base);
    std::vector<sPiece> pieces;
    for (const auto& element : game.GetElements())
        if (element->mLid && element->mButton)
            pieces.push_back({element->mLid->GetTranslationAbsolute(), element->mButton.get()});
    return pieces;
}

std::string HiddenMatchingState(GamesBase& base)
{
    auto& game = dynamic_cast<HiddenMatchingElements&>(base);
    std::string out;
    for (const auto& element : game.GetElements())
        out += element->mSymbolClip && element->mSymbolClip->IsVisible() ? "o" : "-";
    return out;
}

// ---- H's order game: the eight icicles.

std::vector<sPiece> OrderPieces(GamesBase& base)
{
    auto& game = dynamic_cast<TH1OrderGame&>(base);
    std::vector<sPiece> pieces;
    for (int i = 0; i < 8; ++i)
        if (game.GetIcicle(i) && game.GetIcicle(i)->GetButton())
            pieces.push_back({ClipAt(game, "_root.Stal" + std::to_string(i + 1) + "Img"),
                              game.GetIcicle(i)->GetButton().get()});
    return pieces;
}

std::string OrderState(GamesBase& base)
{
    auto& game = dynamic_cast<TH1OrderGame&>(base);
    std::ostringstream out;
    out << (game.IsStarted() ? "started" : "waiting") << (game.IsBusy() ? ", playing" : "");
    for (const auto& note : game.GetInput())
        out << " " << note;
    return out.str();
}

// ---- the riddle: the teeth.

std::vector<sPiece> RiddlePieces(GamesBase& base)
{
    auto& game = dynamic_cast<TRiddleGame&>(base);
    std::vector<sPiece> pieces;
    for (size_t slot = 0; slot < game.GetToothButtons().size(); ++slot)
        if (const std::shared_ptr<ClipBase> tooth = game.GetOwnScene()->GetClip("_root.Teeth.t" + std::to_string(slot + 1)))
            pieces.push_back({tooth->GetTranslationAbsolute(), game.GetToothButtons()[slot].get()});
    return pieces;
}

std::string RiddleState(GamesBase& base)
{
    auto& game = dynamic_cast<TRiddleGame&>(base);
    std::wstring shown;
    for (int p = 0; p < game.GetAnswerLength(); ++p)
        shown += game.GetLetters()[0][static_cast<size_t>(p)];
    return std::string(shown.begin(), shown.end());
}

std::vector<TRect<float>> RiddleQuestion(GamesBase& base)
{
    auto& game = dynamic_cast<TRiddleGame&>(base);
    const size_t shown = 2 * static_cast<size_t>(game.GetRiddleIndex());
    if (shown >= game.GetQuestionTexts().size())
        return {};
    const TRenderableString& text = *game.GetQuestionTexts()[shown];
    const MivoVector2 at = ClipAt(game, "_root.Question");
    return {TRect<float>(at.x - text.GetWrapWidth() * 0.5f, at.y - text.GetTextHeight() * 0.5f, text.GetWrapWidth(),
                         text.GetTextHeight())};
}

// ---- two matching: the pictures of the stage.

std::vector<sPiece> TwoMatchingPieces(GamesBase& base)
{
    auto& game = dynamic_cast<TwoMatchingMinigame&>(base);
    std::vector<sPiece> pieces;
    const std::shared_ptr<TwoMatchingGame>& board = game.GetGame();
    if (!board || board->GetCurrentStage() >= board->GetStages().size())
        return pieces;
    for (const TwoMatchingGame::Elem& elem : board->GetStages()[board->GetCurrentStage()].mElements)
        if (elem.mClip && elem.mButton)
            pieces.push_back({elem.mClip->GetTranslationAbsolute(), elem.mButton.get()});
    return pieces;
}

std::string TwoMatchingState(GamesBase& base)
{
    auto& game = dynamic_cast<TwoMatchingMinigame&>(base);
    std::ostringstream out;
    const std::shared_ptr<TwoMatchingGame>& board = game.GetGame();
    if (board)
        out << board->GetCurrentStage() << " " << (board->GetSelected() != nullptr);
    return out.str();
}

// The box around the rectangles given, as the only area in a list; an empty list without any.
std::vector<TRect<float>> Around(const std::vector<TRect<float>>& rects)
{
    std::vector<TRect<float>> around;
    for (const TRect<float>& r : rects) {
        if (around.empty()) {
            around.push_back(r);
            continue;
        }
        TRect<float>& box = around.front();
        const float right = std::max(box.mX + box.mWidth, r.mX + r.mWidth);
        const float bottom = std::max(box.mY + box.mHeight, r.mY + r.mHeight);
        box.mX = std::min(box.mX, r.mX);
        box.mY = std::min(box.mY, r.mY);
        box.mWidth = right - box.mX;
        box.mHeight = bottom - box.mY;
    }
    return around;
}

// The board: the box around its pieces' click areas.
std::function<std::vector<TRect<float>>(GamesBase&)> Board(std::vector<sPiece> (*pieces)(GamesBase&))
{
    return [pieces](GamesBase& game) {
        std::vector<TRect<float>> rects;
        for (const sPiece& piece : pieces(game))
            if (piece.mWidget != nullptr) {
                const TPoint<int> at = piece.mWidget->GetAbsPos();
                rects.emplace_back(static_cast<float>(at.mX), static_cast<float>(at.mY),
                                   static_cast<float>(piece.mWidget->mWidth),
                                   static_cast<float>(piece.mWidget->mHeight));
            }
        return Around(rects);
    };
}

// The pipes' furniture and their field: no text of the lesson lies over a pipe either.
std::vector<TRect<float>> RotateFieldAndFurniture(GamesBase& base)
{
    std::vector<TRect<float>> rects = RotateFurniture(base);
    for (const TRect<float>& field : Board(RotatePieces)(base))
        rects.push_back(field);
    return rects;
}

// Hidden matching's board as drawn: its lids are diamonds over their square cells, corner to corner as wide as the
// cell's diagonal.
std::vector<TRect<float>> DrawnLids(GamesBase& base)
{
    std::vector<TRect<float>> rects;
    for (const sPiece& piece : HiddenMatchingPieces(base)) {
        const float half = static_cast<float>(piece.mWidget->mWidth) * std::sqrt(2.0f) * 0.5f;
        rects.emplace_back(piece.mAt.x - half, piece.mAt.y - half, 2.0f * half, 2.0f * half);
    }
    return Around(rects);
}

// The board's title: the band along the top of its background.
TRect<float> HiddenMatchingTitle()
{
    return TRect<float>(0.0f, 0.0f, 1024.0f, static_cast<float>(DataGen::HiddenMatchingData::kTitleBand));
}

// The first stage's board is one row: the lesson's text keeps clear of every lid and of the title.
std::vector<TRect<float>> TitleAndDrawnLids(GamesBase& base)
{
    std::vector<TRect<float>> rects = DrawnLids(base);
    rects.push_back(HiddenMatchingTitle());
    return rects;
}

// The second stage's board fills the screen's height: its text keeps clear of the lid it points at (always kept)
// and of the title.
std::vector<TRect<float>> Title(GamesBase&)
{
    return {HiddenMatchingTitle()};
}

// The sliders' board and the lock under its exit, where the key block goes: a lesson teaches it.
std::vector<TRect<float>> SlidersBoardAndLock(GamesBase& base)
{
    auto& game = dynamic_cast<SlidersMinigame&>(base);
    std::vector<TRect<float>> rects = Board(SlidersPieces)(base);
    const std::shared_ptr<ClipBase> background = game.GetOwnScene()->GetClip("_root.root2.BoardBackground");
    for (const std::shared_ptr<ClipBase>& floor : background ? background->GetChildren() : ClipBase::Children())
        if (const std::shared_ptr<ClipBase> lock = floor ? floor->FindChild("Lock") : nullptr)
            if (const auto picture = std::dynamic_pointer_cast<TImageExRenderable>(lock->GetContent())) {
                const MivoTransform2D world = lock->GetTransform()->GetWorldTransform();
                const float width = static_cast<float>(picture->GetWidth()) * std::fabs(world.GetScale().x);
                const float height = static_cast<float>(picture->GetHeight()) * std::fabs(world.GetScale().y);
                rects.emplace_back(world.GetTranslation().x - width * 0.5f, world.GetTranslation().y - height * 0.5f,
                                   width, height);
            }
    EXPECT_EQ(rects.size(), 2u) << "the sliders' board and its lock";
    return rects;
}

bool SlidersDone(GamesBase& game)
{
    return dynamic_cast<SlidersMinigame&>(game).IsTutorialDone();
}

bool RotateDone(GamesBase&)
{
    return ProfileIsGameCompleted(TRotateGame::kClassName);
}

const sLessonCase kLessons[] = {
    {"labyrinth", [](MivoAppBase* app) { return std::make_shared<TLabirynth>(app); }, LabyrinthPieces,
     LabyrinthState, [](GamesBase& g) { return dynamic_cast<TLabirynth&>(g).GetTutorialStep() >= 5; }, nullptr},
    // The sliders of every location: a new player meets the lesson on the first board they open.
    {"sliders_b", [](MivoAppBase* app) { return std::make_shared<SlidersMinigame>(app, "Zero"); }, SlidersPieces,
     SlidersState, SlidersDone, SlidersBoardAndLock},
    {"sliders_e", [](MivoAppBase* app) { return std::make_shared<SlidersMinigame>(app, "First"); }, SlidersPieces,
     SlidersState, SlidersDone, SlidersBoardAndLock},
    {"sliders_h", [](MivoAppBase* app) { return std::make_shared<SlidersMinigame>(app, "Second"); }, SlidersPieces,
     SlidersState, SlidersDone, SlidersBoardAndLock},
    {"sliders_i", [](MivoAppBase* app) { return std::make_shared<SlidersMinigame>(app, "Third"); }, SlidersPieces,
     SlidersState, SlidersDone, SlidersBoardAndLock},
    {"sliders_k", [](MivoAppBase* app) { return std::make_shared<SlidersMinigame>(app, "Fourth"); }, SlidersPieces,
     SlidersState, SlidersDone, SlidersBoardAndLock},
    {"pipes_a",
     [](MivoAppBase* app) {
         // A plays its one stage, as its casket launches it.
         auto game = std::make_shared<TRotateGame>(app, "properties/SceneA_Rotate.xml");
         game->SetSingleStage();
         return game;
     },
     RotatePieces, RotateState, RotateDone, RotateFieldAndFurniture},
    {"pipes_h", [](MivoAppBase* app) { return std::make_shared<TRotateGame>(app, "properties/SceneH_Rotate1.xml"); },
     RotatePieces, RotateState, RotateDone, RotateFieldAndFurniture},
    {"pipes_i", [](MivoAppBase* app) { return std::make_shared<TRotateGame>(app, "properties/SceneI_Rotate.xml"); },
     RotatePieces, RotateState, RotateDone, RotateFieldAndFurniture},
    {"pipes_l", [](MivoAppBase* app) { return std::make_shared<TRotateGame>(app, "properties/SceneL_Rotate.xml"); },
     RotatePieces, RotateState, RotateDone, RotateFieldAndFurniture},
    {"hidden_matching", [](MivoAppBase* app) { return std::make_shared<HiddenMatchingElements>(app); },
     HiddenMatchingPieces, HiddenMatchingState,
     [](GamesBase&) { return ProfileIsGameCompleted(HiddenMatchingElements::kClassName); }, TitleAndDrawnLids},
    // A player who left the first stage before its lesson came (or skipped it) meets the lesson on the second, four
    // rows of four lids.
    {"hidden_matching_second_stage",
     [](MivoAppBase* app) {
         if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
             profile->SetInt(profile->GetCurrentLocation() + HiddenMatchingElements::kClassName, 1);
         return std::make_shared<HiddenMatchingElements>(app);
     },
     HiddenMatchingPieces, HiddenMatchingState,
     [](GamesBase&) { return ProfileIsGameCompleted(HiddenMatchingElements::kClassName); }, Title},
    {"order", [](MivoAppBase* app) { return std::make_shared<TH1OrderGame>(app); }, OrderPieces, OrderState,
     [](GamesBase& g) { return !dynamic_cast<TH1OrderGame&>(g).IsTutorialPending(); }, nullptr},
    {"riddle", [](MivoAppBase* app) { return LaunchedRiddle(app, true, "F"); }, RiddlePieces, RiddleState,
     [](GamesBase& g) { return dynamic_cast<TRiddleGame&>(g).IsTutorialDone(); }, RiddleQuestion},
    {"two_matching", [](MivoAppBase* app) { return std::make_shared<TwoMatchingMinigame>(app, "First"); },
     TwoMatchingPieces, TwoMatchingState,
     [](GamesBase& g) { return dynamic_cast<TwoMatchingMinigame&>(g).IsTutorialCompleted(); },
     Board(TwoMatchingPieces)},
};

class LessonTargetsDisplayTest : public SightChecks<GameFixture>, public ::testing::WithParamInterface<sLessonCase> {
protected:
    bool UseOpenGl() const override { return true; }
    bool StrictLookups() const override { return true; }

    std::shared_ptr<GamesBase> Open(const sLessonCase& lesson)
    {
        std::shared_ptr<GamesBase> game = lesson.mMake(&App());
        Show(game);
        EXPECT_TRUE(WaitForLoading());
        RunFor(3.0f);
        return game;
    }

    Widget* TopWidgetAt(const MivoVector2& at)
    {
        return App().GetWidgetManager()->GetWidgetAt(static_cast<int>(at.x), static_cast<int>(at.y), nullptr,
                                                     nullptr);
    }

    bool Waiting(GamesBase& game)
    {
        return game.GetZoomObject() && App().GetWidgetManager()->mExclusiveHitTest;
    }

    // The box of the lesson's text as last drawn; empty when none shows.
    std::optional<TRect<float>> TextBox(GamesBase& game)
    {
        DrawFrameNow();
        const std::shared_ptr<Hint> box = game.GetHintHint();
        TRect<float> r;
        if (!box || !box->IsShowing() || !box->GetDrawnBox(r.mX, r.mY, r.mWidth, r.mHeight))
            return std::nullopt;
        return r;
    }

    // A lesson's text stays over the board, above the HUD's bar that the HUD draws along the bottom.
    static void ExpectAboveTheHud(GamesBase& game, const TRect<float>& box)
    {
        EXPECT_LE(box.mY + box.mHeight, static_cast<float>(DataGen::kHudBarTop) + 0.5f)
            << "the text " << game.GetHintHint()->GetText() << " in " << Text(box) << " reaches into the HUD's bar";
    }

    static std::string Text(const TRect<float>& r)
    {
        std::ostringstream out;
        out << "(" << r.mX << ", " << r.mY << ") " << r.mWidth << " x " << r.mHeight;
        return out.str();
    }
};

TEST_P(LessonTargetsDisplayTest, EveryWaitPointsAtItsPieceLeavesItInSightAndAnswersOtherClicks)
{
    const sLessonCase& lesson = GetParam();
    ASSERT_TRUE(UseProfile(1));
    const std::shared_ptr<GamesBase> game = Open(lesson);
    ASSERT_FALSE(lesson.mLessonDone(*game)) << "a new player meets the lesson";
    int waits = 0;
    for (int guard = 0; guard < 40 && !lesson.mLessonDone(*game) && !HasFatalFailure(); ++guard) {
        if (!Waiting(*game)) {
            // A text of the lesson: a click on it sends it away.
            const std::optional<TRect<float>> box = TextBox(*game);
            const std::vector<sPiece> pieces = lesson.mPieces(*game);
            if (box)
                ExpectAboveTheHud(*game, *box);
            if (box && lesson.mKeptInSight) {
                for (const TRect<float>& area : lesson.mKeptInSight(*game)) {
                    EXPECT_FALSE(box->Intersects(area))
                        << "the text " << game->GetHintHint()->GetText() << " in " << Text(*box) << " covers "
                        << Text(area);
                }
            }
            if (box)
                Click(box->mX + box->mWidth * 0.5f, box->mY + box->mHeight * 0.5f);
            else if (game->IsPanelShown() || pieces.size() < 2)
                Click(512.0f, 384.0f);
            else
                // The lesson lets the player play on: a piece.
                Click(pieces[1].mAt.x, pieces[1].mAt.y);
            RunFor(1.0f);
            continue;
        }
        ++waits;
        SCOPED_TRACE("wait " + std::to_string(waits));
        Widget* const awaited = game->GetZoomObject().get();
        {
            // Its own words, not some other text left up.
            const std::optional<TRect<float>> words = TextBox(*game);
            const std::string own = game->GetLessonWords();
            EXPECT_FALSE(own.empty()) << "the lesson waits for a click with no words of its own";
            EXPECT_TRUE(words && game->GetHintHint()->GetText() == own)
                << "the lesson waits for a click with no words saying so"
                << (words ? ": the text up is " + game->GetHintHint()->GetText() : std::string());
        }
        const std::vector<sPiece> pieces = lesson.mPieces(*game);
        const sPiece* own = nullptr;
        for (const sPiece& piece : pieces)
            if (piece.mWidget == awaited)
                own = &piece;
        if (own == nullptr) {
            // A button of the HUD the lesson only shows: its text goes on.
            if (const std::optional<TRect<float>> box = TextBox(*game))
                Click(box->mX + box->mWidth * 0.5f, box->mY + box->mHeight * 0.5f);
            RunFor(1.0f);
            continue;
        }

        // The pointer on the piece, the piece taking the click where it is drawn.
        const std::shared_ptr<HintArrow> arrow = game->GetObjectArrow();
        ASSERT_TRUE(arrow && arrow->GetHint()->IsActive()) << "the lesson's pointer is drawn";
        const float off = std::hypot(arrow->GetTargetX() - own->mAt.x, arrow->GetTargetY() - own->mAt.y);
        EXPECT_LT(off, 24.0f) << "the pointer stands at (" << arrow->GetTargetX() << ", " << arrow->GetTargetY()
                              << "), the piece it waits for is drawn at (" << own->mAt.x << ", " << own->mAt.y << ")";
        EXPECT_EQ(TopWidgetAt(own->mAt), awaited) << "the piece takes the click where it is drawn";

        // The mouse picture beside the pointer leaves the other pieces in sight.
        for (const std::string& fault : LessonMouseFaults(*game, DrawFrameNow(), *awaited))
            ADD_FAILURE() << fault;
        // So does its arrow, on its way from the mouse picture to the piece.
        for (const std::string& fault : LessonArrowFaults(*game, *awaited))
            ADD_FAILURE() << fault;

        // The text leaves the piece and the question in sight.
        if (const std::optional<TRect<float>> box = TextBox(*game)) {
            ExpectAboveTheHud(*game, *box);
            const TPoint<int> corner = awaited->GetAbsPos();
            std::vector<TRect<float>> kept = {TRect<float>(static_cast<float>(corner.mX), static_cast<float>(corner.mY),
                                                           static_cast<float>(awaited->mWidth),
                                                           static_cast<float>(awaited->mHeight))};
            if (lesson.mKeptInSight)
                for (const TRect<float>& area : lesson.mKeptInSight(*game))
                    kept.push_back(area);
            for (const TRect<float>& area : kept)
                EXPECT_FALSE(box->Intersects(area)) << "the text's box " << Text(*box) << " covers " << Text(area);
        }

        // The text says what the lesson waits for: past its usual time and after a click on it, it still shows.
        if (const std::optional<TRect<float>> box = TextBox(*game)) {
            const std::shared_ptr<Hint> hint = game->GetHintHint();
            const std::string text = hint->GetText();
            RunFor(std::min(15.0f, static_cast<float>(hint->GetEnd() - hint->GetElapsed()) + 0.5f));
            EXPECT_TRUE(TextBox(*game).has_value()) << "the text " << text << " timed out while the lesson waited";
            Click(box->mX + box->mWidth * 0.5f, box->mY + box->mHeight * 0.5f);
            RunFor(1.0f);
            const std::optional<TRect<float>> still = TextBox(*game);
            EXPECT_TRUE(still && hint->GetText() == text)
                << "a click on the text " << text << " sent it away while the lesson waited";
            ASSERT_EQ(game->GetZoomObject().get(), awaited) << "the lesson still waits for its piece";
        }

        // A click on another piece plays as without the lesson or is refused where the player sees it.
        const sPiece* other = nullptr;
        for (const sPiece& piece : pieces)
            if (piece.mWidget != awaited && std::hypot(piece.mAt.x - own->mAt.x, piece.mAt.y - own->mAt.y) > 30.0f &&
                (other == nullptr || std::hypot(piece.mAt.x - own->mAt.x, piece.mAt.y - own->mAt.y) <
                                         std::hypot(other->mAt.x - own->mAt.x, other->mAt.y - own->mAt.y)))
                other = &piece;
        if (other != nullptr) {
            const std::string before = lesson.mState(*game);
            ClearSoundLog();
            Click(other->mAt.x, other->mAt.y);
            const bool pulsed = arrow->IsPulsing();
            const bool sounded = !SoundLog().empty();
            RunFor(0.3f);
            const bool played = lesson.mState(*game) != before;
            EXPECT_TRUE(played || pulsed || sounded)
                << "a click on another piece at (" << other->mAt.x << ", " << other->mAt.y << ") was lost";
            if (game->GetZoomObject().get() != awaited) {
                // It played, and the lesson took it.
                RunFor(1.0f);
                continue;
            }
        }

        // Where the pointer's arrow ends, as far as it bobs either way, lies the awaited piece; a click where it
        // ends farthest from it counts: the board answers it and the lesson goes on.
        MivoVector2 tip[2];
        for (int end = 0; end < 2; ++end) {
            ASSERT_TRUE(arrow->GetArrowTip(end == 0 ? -1.0f : 1.0f, tip[end].x, tip[end].y)) << "the arrow is drawn";
            EXPECT_EQ(TopWidgetAt(tip[end]), awaited)
                << "the arrow ends at (" << tip[end].x << ", " << tip[end].y << "), the piece it waits for is drawn at ("
                << own->mAt.x << ", " << own->mAt.y << ")";
        }
        const std::string before = lesson.mState(*game);
        Click(tip[0].x, tip[0].y);
        RunFor(1.0f);
        EXPECT_NE(lesson.mState(*game), before) << "the board answered the click on the awaited piece";
        EXPECT_NE(game->GetZoomObject().get(), awaited) << "the click on the awaited piece went on with the lesson";
    }
    EXPECT_GT(waits, 0) << "the lesson waited for a piece";
    EXPECT_TRUE(lesson.mLessonDone(*game)) << "the lesson came to its end";
}

INSTANTIATE_TEST_SUITE_P(Boards, LessonTargetsDisplayTest, ::testing::ValuesIn(kLessons),
                         [](const ::testing::TestParamInfo<sLessonCase>& info) { return std::string(info.param.mName); });

// The labyrinth's lesson asks for a free square: the square it waits for is drawn, the pointer ends on it, every
// point of it takes the click, and a click at its far corner lays the lesson's arrow; the square goes with the wait.
TEST_F(LessonTargetsDisplayTest, TheLabyrinthsLessonSquareIsDrawnAndAnswersWhereverItIsClicked)
{
    ASSERT_TRUE(UseProfile(1));
    const sLessonCase& lesson = kLessons[0];
    const std::shared_ptr<GamesBase> base = Open(lesson);
    auto& game = dynamic_cast<TLabirynth&>(*base);
    for (int guard = 0; guard < 20 && !(game.GetTutorialStep() == 3 && Waiting(game)); ++guard) {
        if (const std::optional<TRect<float>> box = TextBox(game))
            Click(box->mX + box->mWidth * 0.5f, box->mY + box->mHeight * 0.5f);
        else
            Click(512.0f, 384.0f);
        RunFor(1.0f);
    }
    ASSERT_EQ(game.GetTutorialStep(), 3);
    ASSERT_TRUE(Waiting(game)) << "the lesson waits for its square";
    ASSERT_TRUE(game.GetArrowTutorialPoint() && game.GetArrowTutorialPoint()->GetButton());
    Widget* const point = game.GetArrowTutorialPoint()->GetButton().get();
    ASSERT_EQ(game.GetZoomObject().get(), point);

    const std::shared_ptr<ClipBase> square = game.GetOwnScene()->GetClip("_root.ArrowTutorialPoint.Square");
    ASSERT_NE(square, nullptr);
    const auto picture = std::dynamic_pointer_cast<TImageExRenderable>(square->GetContent());
    ASSERT_TRUE(picture && picture->IsVisible()) << "the square the lesson asks for is drawn";
    // Drawn centred on its clip.
    const MivoVector2 centre = square->GetTranslationAbsolute();
    const int width = picture->GetWidth();
    const int height = picture->GetHeight();
    const int left = static_cast<int>(std::lround(centre.x - static_cast<float>(width) * 0.5f));
    const int top = static_cast<int>(std::lround(centre.y - static_cast<float>(height) * 0.5f));
    ASSERT_GT(width, 0);
    const SeenFrame frame = DrawFrameNow();
    int unseen = 0;
    int untaken = 0;
    for (int y = top + 2; y <= top + height - 3; y += 2)
        for (int x = left + 2; x <= left + width - 3; x += 2) {
            unseen += Pictures().ShowsImageAt(picture->GetResourceId(), frame, x, y, left, top) ? 0 : 1;
            untaken += TopWidgetAt(MivoVector2(static_cast<float>(x), static_cast<float>(y))) == point ? 0 : 1;
        }
    EXPECT_LT(unseen, width * height / 4 / 10) << "the frame shows the square at (" << left << ", " << top << ")";
    EXPECT_EQ(untaken, 0) << "points of the drawn square that do not take the lesson's click";

    const std::shared_ptr<HintArrow> arrow = game.GetObjectArrow();
    ASSERT_TRUE(arrow && arrow->GetHint()->IsActive());
    for (const float end : {-1.0f, 1.0f}) {
        MivoVector2 tip;
        ASSERT_TRUE(arrow->GetArrowTip(end, tip.x, tip.y));
        EXPECT_TRUE(tip.x >= left && tip.x < left + width && tip.y >= top && tip.y < top + height)
            << "the pointer ends at (" << tip.x << ", " << tip.y << "), off the square at (" << left << ", " << top
            << ")";
    }

    // The far corner, away from the middle the lesson lays its arrow on.
    Click(static_cast<float>(left + width - 3), static_cast<float>(top + height - 3));
    RunFor(1.0f);
    EXPECT_GE(game.GetTutorialStep(), 4) << "the click on the square went on with the lesson";
    ASSERT_NE(game.GetLevel(), nullptr);
    EXPECT_TRUE(game.GetLevel()->GetArrow(DataGen::LabyrinthData::kTutorialCellX,
                                          DataGen::LabyrinthData::kTutorialCellY))
        << "the lesson's arrow lies on its square";
    EXPECT_FALSE(picture->IsVisible()) << "the square stays marked after the lesson took it";
}

// The board's exit control at the top right says what it does, in the game's words, and a click on it leaves the
// board.
TEST_F(LessonTargetsDisplayTest, TheBoardsExitControlIsNamedAndLeavesWhenClicked)
{
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame(TRotateGame::kClassName);
    const auto game = std::make_shared<TRotateGame>(&App(), "properties/SceneL_Rotate.xml");
    Show(game);
    ASSERT_TRUE(WaitForLoading());
    RunFor(2.0f);
    const std::shared_ptr<TMenuWidget> hud = game->GetMenu();
    ASSERT_TRUE(hud && hud->GetScene());
    const std::shared_ptr<ClipBase> control = hud->GetScene()->GetClip("_root.ExMin");
    ASSERT_TRUE(control && control->IsVisible()) << "the board shows its exit control";
    const std::shared_ptr<ClipBase> label = hud->GetScene()->FindClip("_root.ExMin.ExitText", 0);
    ASSERT_NE(label, nullptr) << "the exit control is drawn without words";
    const auto words = std::dynamic_pointer_cast<TRenderableString>(label->GetContent());
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(label->IsVisible());
    EXPECT_EQ(words->GetText(), L"Leave");
    const MivoVector2 at = label->GetTranslationAbsolute();
    const MivoVector2 button = control->GetTranslationAbsolute();
    EXPECT_LT(std::hypot(at.x - button.x, at.y - button.y), 4.0f) << "the words lie on the control";

    ASSERT_TRUE(ClickButton(hud->GetExitMinigameButton()));
    RunFor(1.0f);
    EXPECT_TRUE(game->IsClosing() || game->IsFinished()) << "the click on the exit control left the board";
}

// The frame check reads a board's own pieces too: a picture the board's scene draws over a lid's words, a still
// image (a counter) or a fader at its full value (a shine), is found and named, as a player would miss the words.
TEST_F(LessonTargetsDisplayTest, APictureDrawnOverALidsWordsIsFound)
{
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame(HiddenMatchingElements::kClassName);
    const auto game = std::make_shared<HiddenMatchingElements>(&App());
    Show(game);
    ASSERT_TRUE(WaitForLoading());
    RunFor(3.0f);
    const std::vector<sPiece> lids = HiddenMatchingPieces(*game);
    ASSERT_GE(lids.size(), 2u);
    ASSERT_TRUE(game->GetOwnScene() && game->GetOwnScene()->GetRoot());
    // Looked at twice, as at two clicks: only what lasts is told.
    const auto covered = [this, &lids](size_t lid) {
        std::string found;
        for (int look = 0; look < 2; ++look)
            for (const std::string& fault : FrameFaults(DrawFrameNow(), *lids[lid].mWidget))
                if (fault.find(kCover) != std::string::npos && fault.find("covers the words on") != std::string::npos)
                    found = fault;
        return found;
    };
    EXPECT_EQ(covered(0), "") << "the board as it opens";
    const std::shared_ptr<ClipBase> root = game->GetOwnScene()->GetRoot();
    const std::shared_ptr<Clip> image = root->AddChildWithContentPtr(std::make_shared<TImageExRenderable>(kCover), "Cover");
    image->SetTranslationAbsolute(lids[0].mAt.x, lids[0].mAt.y);
    RunFor(0.1f);
    EXPECT_NE(covered(0), "") << "an image over the first lid's words";
    root->RemoveChildPtr(image);
    const auto shine = std::make_shared<TFader>(kCover);
    shine->SetValue(1.0f);
    const std::shared_ptr<Clip> fader = root->AddChildWithContentPtr(shine, "Shine");
    fader->SetTranslationAbsolute(lids[1].mAt.x, lids[1].mAt.y);
    RunFor(0.1f);
    EXPECT_NE(covered(1), "") << "a fader over the second lid's words";
}

class OrderUnderTrophyDisplayTest : public LessonTargetsDisplayTest {
protected:
    int IcicleSounds()
    {
        int count = 0;
        for (const std::string& sound : SoundLog())
            count += sound.find("SND_ORDER_SOUND") != std::string::npos ? 1 : 0;
        return count;
    }
};

// A melody that would begin while a trophy's popup covers the board waits until the popup is clicked away.
TEST_F(OrderUnderTrophyDisplayTest, TheFirstMelodyWaitsForTheTrophyPopupToGo)
{
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame(TH1OrderGame::kClassName);
    ProfileAddCompletedGame("Trophy");
    const auto game = std::make_shared<TH1OrderGame>(&App());
    Show(game);
    ASSERT_TRUE(WaitForLoading());
    ASSERT_NE(game->GetMenu(), nullptr);
    // The trophy won on the way in.
    game->GetMenu()->ShowTrophyPopup(L"Listener");
    ClearSoundLog();
    RunFor(5.0f);
    ASSERT_TRUE(game->GetMenu()->IsTrophyPopupShown());
    EXPECT_EQ(IcicleSounds(), 0) << "the melody played under the popup";

    ASSERT_TRUE(ClickButton(game->GetMenu()->GetTrophyLayer()));
    RunFor(0.5f);
    ASSERT_FALSE(game->GetMenu()->IsTrophyPopupShown());
    RunFor(5.0f);
    EXPECT_GT(IcicleSounds(), 0) << "the melody once the popup went";
}

} // namespace LessonTargets
} // namespace Mivo
