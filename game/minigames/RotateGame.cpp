// TRotateGame: construction, the scene operations, the level data, the turns, the flow check, the won stage, the
// skip and the close.
#include "game/minigames/RotateGame.h"

#include "app/MivoAppBase.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "game/core/ActiveObject.h"
#include "game/core/MenuWidget.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "widgets/ButtonWidget.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Mivo {

namespace {

// The level played when a stage has none: five by five, entering left of row 2 and leaving right of it.
const int kBuiltInKinds[5][5] = {
    {0, 1, 1, 0, 0}, {0, 2, 1, 1, 0}, {2, 1, 0, 2, 1}, {0, 0, 0, 1, 1}, {0, 0, 0, 0, 0},
};

// Characters from '!' up to byte 127 belong to a token; blanks, tabs, control characters and bytes
// from 128 on separate tokens. The parameter is unsigned so that high bytes do not compare as
// negative numbers.
bool IsTokenByte(unsigned char b)
{
    return b >= 33 && b <= 127;
}

// The upper bound is inclusive. With high 6, a value of 2.9 gives 2 and 7.5 gives 6.
int ClampToFrame(float value, int high)
{
    // Negative and NaN values become 0, then the value is truncated.
    if (!(value > 0.0f))
        return 0;
    // The comparison is made in float, before the cast, because converting a float outside the int
    // range is undefined.
    if (value >= static_cast<float>(high))
        return high;
    return static_cast<int>(value);
}

} // namespace

// The base is given the scene file's name with the class name appended, while mSceneFile keeps the
// bare name that BuildStage loads.
TRotateGame::TRotateGame(MivoAppBase* app, const std::string& sceneFile)
    : TMinigameBase(app, sceneFile + kClassName, 0), mSceneFile(sceneFile)
{
    LoadLocalizedFile(kTexts);
    mSingleStage = false;
}

TRotateGame::~TRotateGame() = default;

// ---------------------------------------------------------------- scene operations

void TRotateGame::OnAttached()
{
    ClosePopupWidget();
    // While this is set, ResetStage plays no reset sound and the HUD gets its first-time
    // treatment; CheckFlowAndStartHud clears it at the end of the first build.
    mFirstShow = true;
    PlaySound(kStartSound, 0, 1.0, false, 0.0f, false);
}

void TRotateGame::OnDetaching()
{
    // EndSpoutOil only swaps pictures, so the sound begun in StartSpoutOil is stopped here.
    StopSound(kOilSound, false);
}

void TRotateGame::GetOwnResourceGroups(NameList& groups, NameList& atlases)
{
    groups.push_back(kGroup);
    atlases.push_back(kAtlas);
}

void TRotateGame::StartSceneInit()
{
    ResetStage();
}

void TRotateGame::OnCloseQueued()
{
    // The callback is copied before the call, so it stays alive even if it replaces or clears
    // mOnExit while running.
    if (const std::function<void()> onExit = mOnExit)
        onExit();
}

void TRotateGame::AddCloseSteps(TCommand& close)
{
    // The HUD's exit sets the finished flag first: that close reports nothing.
    if (!IsFinished())
        AddReportSteps(close, mAllDone, mAllDone);
    AddLeaveStep(close);
}

void TRotateGame::Skip()
{
    // CompleteStage adds one to this, which makes the game count as all done. With three stages
    // the win callback gets (4, true).
    mProgress = mStageCount;
    mOilEffects = false;
    CompleteStage(false);
    mOilEffects = true;
    // The close reports a failed stage and a skipped game.
    mAllDone = false;
}

// ---------------------------------------------------------------- level data

void TRotateGame::ReadRowKinds(const std::string& text, std::vector<int>& kinds)
{
    size_t i = 0;
    size_t cell = 0;
    // Tokens beyond the last cell are ignored.
    while (cell < kinds.size()) {
        while (i < text.size() && !IsTokenByte(static_cast<unsigned char>(text[i])))
            ++i;
        // Cells not reached keep the value the caller put in, which is why LoadLevel zeroes the
        // row first.
        if (i >= text.size())
            return;
        const size_t begin = i;
        while (i < text.size() && IsTokenByte(static_cast<unsigned char>(text[i])))
            ++i;
        // The whole token has to be "D", in upper case. In a row of five, "D x DD" gives 2 1 1 0
        // 0, and BuildStage later picks a random piece for each 0.
        kinds[cell++] = text.compare(begin, i - begin, "D") == 0 ? 2 : 1;
    }
}

void TRotateGame::ReadHintRow(const std::string& text, int row, int width, HintTable& table)
{
    size_t i = 0;
    int column = 0;
    // The column advances in the loop header, so a dropped token still uses up its cell. With
    // width 5, "0 3 x 4" puts step 3 in column 1 and step 4 in column 3.
    for (;; ++column) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= text.size())
            return;
        const size_t begin = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const std::string token = text.substr(begin, i - begin);
        // A cell outside the row, or a token that is no number, could only name a cell that does not exist.
        if (column >= width)
            continue;
        // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise
        // reject a good number.
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(token.c_str(), &end, 10);
        // This drops tokens without digits, tokens with trailing characters such as "3a", and
        // numbers outside long or int.
        if (end == token.c_str() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
            continue;
        // A 0 fills a cell that has no hint step.
        if (value == 0)
            continue;
        // A repeated step number keeps the later cell.
        table[static_cast<int>(value)] = {static_cast<float>(column), static_cast<float>(row)};
    }
}

// Stages count from 0 but the row keys count from 1, so the first row of the first stage is
// "L0_Y1". The grid is resized before its kinds are written and its endpoints placed.
void TRotateGame::LoadLevel(int stage)
{
    const std::shared_ptr<Scene> scene = OwnScene();
    ObjectDef defaults;
    defaults.mWidth = 5;
    defaults.mHeight = 5;
    ObjectDef level;
    if (!scene || !scene->GetObjectDef(StrFormat("Level%d", stage), level, defaults)) {
        UseBuiltInLevel();
        return;
    }
    const int width = level.mWidth;
    const int height = level.mHeight;
    // A level without cells, or one too large to show, is damaged: the built-in level stands in.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        UseBuiltInLevel();
        return;
    }
    mGrid.Resize(width, height);
    std::vector<int> kinds(static_cast<size_t>(width));
    for (int r = 1; r <= height; ++r) {
        std::fill(kinds.begin(), kinds.end(), 0);
        ReadRowKinds(scene->GetString(StrFormat("L%d_Y%d", stage, r), std::string()), kinds);
        for (int c = 0; c < width; ++c)
            mGrid.KindAt(c, r - 1) = kinds[static_cast<size_t>(c)];
    }
    mHints.clear();
    for (int r = 1; r <= height; ++r)
        ReadHintRow(scene->GetString(StrFormat("L%d_Y%d_HINT", stage, r), std::string()), r - 1, width, mHints);

    // Endpoints use a frame one cell wider than the grid on each side: cells run from 1 to the
    // size, while 0 and size + 1 lie just outside. By default the oil enters above the first
    // column and leaves below it.
    MivoVector2 start;
    MivoVector2 end;
    scene->GetVectorVar(StrFormat("L%d_Start", stage), start, MivoVector2(1.0f, 0.0f));
    scene->GetVectorVar(StrFormat("L%d_End", stage), end, MivoVector2(1.0f, static_cast<float>(height + 1)));
    mGrid.PlaceEndpoint(mStart, ClampToFrame(start.x, width + 1), ClampToFrame(start.y, height + 1));
    mGrid.PlaceEndpoint(mEnd, ClampToFrame(end.x, width + 1), ClampToFrame(end.y, height + 1));
    mStart.mPrevious = &mStart;
}

void TRotateGame::UseBuiltInLevel()
{
    mGrid.Resize(5, 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            mGrid.KindAt(c, r) = kBuiltInKinds[r][c];
    // No hint of another stage may point into this one.
    mHints.clear();
    // In frame coordinates y 3 is row index 2, x 0 lies left of the grid and x 6 lies right of its
    // five columns.
    mGrid.PlaceEndpoint(mStart, 0, 3);
    mGrid.PlaceEndpoint(mEnd, 6, 3);
    mStart.mPrevious = &mStart;
}

// ---------------------------------------------------------------- play

void TRotateGame::ButtonPress(int id)
{
    const int width = mGrid.GetWidth();
    const int count = width * mGrid.GetHeight();
    // A grid of width 0 gives a count of 0, so every id is turned away before the division by
    // width below. With width 5, id 2013 is index 13, which is row 2, column 3.
    if (id < kFirstButtonId || id >= kFirstButtonId + count)
        return;
    const int index = id - kFirstButtonId;
    const int row = index / width;
    const int column = index % width;
    PipeTile& tile = mGrid.TileAt(column, row);
    // A piece still turning ignores clicks while the others stay free. The input lock is set by a
    // won stage and lifted by the next build.
    if (tile.mRotating || mInputLocked)
        return;
    PlaySound(kTurnSound, 0, 1.0, false, 0.0f, false);
    // The openings turn at once and the picture follows over kTurnTime, so the flow check waits
    // until the two agree again.
    tile.Rotate();
    tile.mRotating = true;
    if (tile.mClip)
        StartRotation(tile.mClip->GetTransform(), -360.0f, kTurnTime, 0.0f, false);
    // The flag is cleared before the check that follows the same click.
    AddCommand(nsFunctionInfo::Transient([this, column, row] { ClearRotatingFlag(column, row); }), 0.0f, kTurnTime,
               false);
    AddCommand(nsFunctionInfo::Transient([this] { CheckFlow(); }), 0.0f, kTurnTime, false);
}

// The cell is named by position rather than by reference, because a reset may rebuild or free the
// grid before this command runs.
void TRotateGame::ClearRotatingFlag(int column, int row)
{
    if (mGrid.Contains(column, row))
        mGrid.TileAt(column, row).mRotating = false;
}

bool TRotateGame::CheckFlow()
{
    // Every piece is whitened first, since the pieces of the previous trace would otherwise keep
    // their oil colour.
    for (int r = 0; r < mGrid.GetHeight(); ++r)
        for (int c = 0; c < mGrid.GetWidth(); ++c)
            if (const std::shared_ptr<Clip>& clip = mGrid.TileAt(c, r).mClip)
                if (const std::shared_ptr<ClipBase> tube = clip->FindChild("tubeIm"))
                    if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(tube->GetContent()))
                        image->SetOwnColor(Color(255, 255, 255, 255));
    const PipeTile* last = mStart.Flow();
    if (last != &mEnd)
        return false;
    CompleteStage(true);
    return true;
}

void TRotateGame::CompleteStage(bool animate)
{
    // Two pieces turned in quick succession each bring their own flow check; only the first win of
    // a build may count.
    if (mStageDone)
        return;
    // From here on mProgress is the one-based number of the stage just won. With three stages the
    // callback gets (1, false), (2, false), then (3, true).
    ++mProgress;
    mStageDone = true;
    mAllDone = mProgress >= mStageCount;
    if (const WinCallback onWin = mOnWin)
        onWin(mProgress, mAllDone);
    if (mResetArea)
        mResetArea->mSetActive(false);
    float delay = 0.0f;
    // The delay leaves time for the oil and the hinge; without effects the next step is queued
    // with no delay.
    if (animate) {
        PlayStageEndEffects();
        delay = kNextStageDelay;
    }
    if (mMenu) {
        // The button goes, but the HUD still knows whether to bring it back.
        const bool shown = mMenu->IsEndButtonAvailable();
        mMenu->HideMinigameEndButton();
        mMenu->SetEndButtonAvailable(shown);
    }
    if (!mAllDone && !mSingleStage)
        AddTrackedCommand(nsFunctionInfo::Transient([this] { ResetStage(); }), 0.0f, delay);
    else {
        SetPendingEnd([this] { FinishAfterWin(); });
        AddTrackedCommand(nsFunctionInfo::Transient([this] { RunPendingEnd(); }), 0.0f, delay);
    }
}

void TRotateGame::FinishAfterWin()
{
    CloseScene();
    RunFinishCallback(true);
}

void TRotateGame::OnResetAreaClick()
{
    // The reset stays locked from the start of a build until its unlock command or the end of the
    // tutorial.
    if (!mResetLocked)
        StartSceneInit();
}

std::shared_ptr<ButtonWidget> TRotateGame::GetTileButton(int column, int row) const
{
    if (column < 0 || row < 0 || column >= mGrid.GetWidth() || row >= mGrid.GetHeight())
        return nullptr;
    const size_t index = static_cast<size_t>(row * mGrid.GetWidth() + column);
    // The list can be shorter than the grid during a build, because the level is sized before the
    // buttons are made.
    return index < mButtons.size() ? mButtons[index] : nullptr;
}

} // namespace Mivo
