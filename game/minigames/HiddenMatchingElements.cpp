// HiddenMatchingElements: construction, the scene operations, the level definitions file, the stage set-up with
// its lattice of cells and the board's fall in and out, play, scoring, stage end, skip, hint and tutorial.
#include "game/minigames/HiddenMatchingElements.h"

#include "app/MivoAppBase.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "game/core/MenuWidget.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "graphics/Renderer.h"
#include "resources/XMLParser.h"
#include "scene/BouncingBody.h"
#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/Path.h"
#include "scene/PathWalker.h"
#include "scene/RandomRange.h"
#include "scene/Scene.h"
#include "scene/pyxParticleSystem.h"
#include "widgets/ButtonWidget.h"
#include "widgets/HitMask.h"
#include "game/core/SoundIds.h"
#include "game/minigames/HiddenMatchingTexts.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace Mivo {

namespace {

const char* const kRevealSound = Snd::SOUND_HIDDEN_EL_CHEST_REVEAL;
const char* const kHideSound = Snd::SOUND_HIDDEN_EL_CHEST_HIDE;
const char* const kMatchSound = Snd::SOUND_HIDDEN_EL_CHEST_MATCH;
const char* const kFlySound = Snd::SOUND_HIDDEN_EL_CHEST_MATCH_FLY;
const char* const kStageFinishSound = Snd::SOUND_HIDDEN_EL_CHEST_STAGE_FINISH;
const char* const kNewStageSound = Snd::SOUND_HIDDEN_EL_CHEST_NEW_STAGE;
const char* const kMatchParticle = "PARTICLE_HIDDEN_EL_CHEST_MATCH";
const char* const kPointsParticle = "PARTICLE_HIDDEN_EL_CHEST_POINTS";
const char* const kCounterParticle = "PARTICLE_HIDDEN_EL_CHEST_COUNTER";
const char* const kHintParticle = "PARTICLE_9NC";
// A stage number follows, then ".image" or ".particle" for the counter's parts, as in
// "_root.StageCounter.1.image".
const char* const kCounterPrefix = "_root.StageCounter.";

constexpr float kRevealDelay = 0.5f;
constexpr float kMatchDelay = 1.0f;
// Counted from OnPairMatched, like the growth of the symbols, so with kGrowTime also at 1.0 the
// sealing begins just as the growth ends.
constexpr float kSealDelay = 1.0f;
constexpr float kSymbolFadeIn = 0.3f;
constexpr float kSymbolFadeOut = 0.4f;
constexpr float kSealFade = 1.0f;
constexpr float kGrowRate = 0.6f;
constexpr float kGrowTime = 1.0f;
// FlyPoints uses this one value for the flight, the removal of the flying clips and the award of
// the points. They have to stay equal for the points to arrive with the particles.
constexpr float kFlightTime = 1.5f;
constexpr float kDropGravity = 20.0f;
constexpr float kDropFloor = 2000.0f;
constexpr float kBodySize = 2.0f;
// A side past this is damaged data: no board that large fits the screen.
constexpr int kMaxSide = 12;
// Bounds the random search in ShowHint, which could not end by itself on a board whose elements
// are all matched.
constexpr int kMaxPicks = 2000;

// The level table, its read flag and the cell spacing: one for the whole process.
HiddenMatchingElements::sLevel sLevels[2];
bool sLevelsRead = false;
float sSpacing = 0.0f;
bool sSpacingSet = false;

// Thrown by Fail for a damaged levels file. ReadLevels catches it as a std::exception, together
// with the std::invalid_argument that ToInt throws.
struct LevelsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Takes a printf format and throws the finished text, cut to 1023 characters. It does not return,
// so callers go on without an else branch and may rely on the condition they have just checked.
[[noreturn]] void Fail(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    throw LevelsError(buffer);
}

// The whole text has to be a decimal number: "12" and "-2" pass, while "", " 3", "+3", "3x" and a
// value too large for int throw.
int ToInt(const std::string& text)
{
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto result = std::from_chars(begin, end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        throw std::invalid_argument("bad number '" + text + "'");
    return value;
}

// A missing attribute and an unreadable number both end the reading of the file, the first through
// Fail and the second through ToInt.
int RequiredInt(const XMLElement& element, const char* name)
{
    std::string value;
    if (!element.GetAttribute(name, value))
        Fail("Brak atrybtu '%s'", name);
    return ToInt(value);
}

// Fills sLevels as the elements come by. A failure therefore keeps the levels read before it, and
// the failing one keeps its earlier values, because row and col are both parsed before either is
// stored.
void ReadLevelsFile(const std::string& path)
{
    XMLParser parser;
    if (!parser.OpenFile(path))
        Fail("Nie mozna otworzyc pliku '%s'", path.c_str());
    XMLElement element;
    // Each pass either breaks on a start tag or throws, so the first element of the file has to be
    // the opening tag of the root.
    for (;;) {
        // The message is split after \xB3 because a hex escape takes in every hex digit that
        // follows: joined to "em", the e would become part of the character code.
        if (!parser.NextElement(&element))
            Fail("Oczekiwa\xB3"
                 "em sekcji 'HiddenMatchingElements' a dosta\xB3"
                 "em '%s'",
                 "");
        if (element.mKind == XMLElement::kStart)
            break;
        Fail("Nieoczekiwana sekcja '%s'", element.mName != nullptr ? element.mName : "");
    }
    if (!CStringCompare(element, "HiddenMatchingElements"))
        Fail("Oczekiwa\xB3"
             "em sekcji 'HiddenMatchingElements' a dosta\xB3"
             "em '%s'",
             element.mName);
    // The root's end tag does not stop the reading: everything to the end of the file is looked at.
    while (parser.NextElement(&element)) {
        if (element.mKind != XMLElement::kStart)
            continue;
        if (!CStringCompare(element, "Level"))
            Fail("Nieoczekiwana sekcja '%s'", element.mName);
        // The number is checked before the sizes are looked at, so a Level with nr 3 is passed
        // over even if it has no row or col, while one without nr fails the whole reading.
        const int nr = RequiredInt(element, "nr");
        // Only stages 1 and 2 have an entry; any other number would write outside the table.
        if (nr < 1 || nr > 2)
            continue;
        const int rows = RequiredInt(element, "row");
        const int columns = RequiredInt(element, "col");
        // The file counts stages from 1 and the table from 0: nr 2 fills sLevels[1], which is used
        // when mProgress is 1. The sizes are stored unchecked; StartStage replaces the unusable
        // ones.
        sLevels[nr - 1].mColumns = columns;
        sLevels[nr - 1].mRows = rows;
    }
}

// Symbols count from 0 and their pictures from 1, so symbol 0 uses the picture ending in 1.
std::string SymbolImage(unsigned int symbol)
{
    return std::string(HiddenMatchingElements::kSymbolImagePrefix) + std::to_string(symbol + 1);
}

// A uniform index in [0, n] from the C runtime's generator, 15 bits at a time.
int ShuffleIndex(int n)
{
    // RAND_MAX may be as small as 32767, so two draws are joined into a 30-bit number, which also
    // fits an int. With n = 7 the remainder by 8 gives an index from 0 to 7. n must not be
    // negative.
    const unsigned high = static_cast<unsigned>(std::rand() & 0x7fff);
    const unsigned low = static_cast<unsigned>(std::rand() & 0x7fff);
    return static_cast<int>(((high << 15) | low) % static_cast<unsigned>(n + 1));
}

} // namespace

// ---------------------------------------------------------------- construction

namespace {

// Called while the constructor's base is being initialised. It has to be that early because
// OnAttached later moves the profile on to the next location, which would change the key. Without
// a profile the key is empty.
std::string ProgressKeyNow()
{
    // The profile's location at this moment is the one that launches the game.
    if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
        return profile->GetCurrentLocation() + HiddenMatchingElements::kClassName;
    return std::string();
}

} // namespace

HiddenMatchingElements::HiddenMatchingElements() = default;

HiddenMatchingElements::HiddenMatchingElements(MivoAppBase* app, const std::shared_ptr<GamesBase>& next)
    : TMinigameBase(app, ProgressKeyNow(), 0), mNextLocation(next)
{
}

HiddenMatchingElements::~HiddenMatchingElements()
{
    mOnResult = nullptr;
    mNextLocation.reset();
    mPairResult = nullptr;
    mElements.clear();
    if (mSubGame.mScene)
        mSubGame.mScene->Clear();
}

// ---------------------------------------------------------------- scene operations

void HiddenMatchingElements::OnAttached()
{
    // The profile moves on to the next location as soon as the game is attached, whether or not it
    // is won later. Without a next location the profile stays as it is.
    if (mNextLocation)
        if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
            profile->SetCurrentLocation(mNextLocation->GetClassName());
}

void HiddenMatchingElements::Update()
{
    // Lids, fades and flights keep moving without any input, so each update asks for a redraw.
    TMinigameBase::Update();
    MarkDirty();
}

void HiddenMatchingElements::GetOwnResourceGroups(NameList& groups, NameList& atlases)
{
    groups.push_back(kGroup);
    atlases.push_back(kAtlas);
}

// The order matters: the scene is loaded before StartStage looks up the board clip in it, the
// levels are read before their sizes are used, and mProgress is clamped before it picks a stage.
void HiddenMatchingElements::InitScene()
{
    BeginInit();
    Scene& scene = *mSubGame.mScene;
    scene.SetOwner(this);
    scene.Clear();
    LoadOwnScene(kSceneFile);
    if (mMenu)
        scene.ReplaceWithContent("_root.Menu", mMenu, "Menu", true);
    SetScene(&scene);
    // The result is not needed here: a level that could not be read has no usable size, and
    // StartStage then takes its built-in one.
    ReadLevels(kLevelsFile);
    LoadLocalizedFile(kTextsFile);
    SetCurrentSubGame(&mSubGame);
    // A won game stores 2, which has no level: such a game plays its last stage again.
    mProgress = std::clamp(mProgress, 0, 1);
    mWon = false;
    mFinishing = false;
    mSkipping = false;
    mPairResult = nullptr;
    StartStage(mProgress);
    // Step 1 opens the tutorial. TutorialStep returns at once when the profile already lists this
    // game as completed.
    AddTrackedCommand(nsFunctionInfo::Transient([this] { TutorialStep(1, false); }), 0.0f, kTutorialDelay);
    ShowMajorHint(true);
    if (mMenu) {
        mMenu->SetProgressVisible(true);
        // For a player still in the tutorial this callback does nothing; the last tutorial step
        // starts the recharge instead.
        mMenu->ChangeMode(kMinigameMode, nsFunctionInfo::Transient([this] { StartHintRechargeIfCompleted(); }));
        LoadQuestionScene(kQuestionScene);
        mMenu->ShowMinigameExit(true);
    }
    // Lights the counters of stages won earlier: with mProgress 1 the first one, with 0 none.
    UpdateStageCounters();
}

// The next location is pushed only after a win, so mWon has to be set before the screen closes.
// The lambda holds its own shared_ptr to the location and the app pointer, and so does not need
// this object when it runs.
void HiddenMatchingElements::AddCloseSteps(TCommand& close)
{
    AddLeaveStep(close);
    if (mWon && mNextLocation) {
        MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
        const std::shared_ptr<GamesBase> next = mNextLocation;
        if (app != nullptr)
            close.AddFinishFunction(nsFunctionInfo::Transient([app, next] { app->PushScreen(next, false); }));
    }
}

// ---------------------------------------------------------------- level table

bool HiddenMatchingElements::ReadLevels(const std::string& path, std::string* error)
{
    if (sLevelsRead)
        return true;
    // Set before the attempt, so the file is tried once per process. After a failure later calls
    // return true without reading, and only the first caller gets the error text. AreLevelsRead
    // likewise tells that reading was attempted, not that it succeeded.
    sLevelsRead = true;
    try {
        ReadLevelsFile(path);
        return true;
    } catch (const std::exception& failure) {
        if (error != nullptr)
            *error = failure.what();
    }
    return false;
}

const HiddenMatchingElements::sLevel& HiddenMatchingElements::GetLevel(int stage)
{
    // A stage below 0 gets the first entry and one above 1 the second, so no stage number reaches
    // outside the table.
    return sLevels[std::clamp(stage, 0, 1)];
}

bool HiddenMatchingElements::AreLevelsRead()
{
    return sLevelsRead;
}

// Afterwards the next ReadLevels opens its file again and the next GetCellPosition works out the
// spacing anew.
void HiddenMatchingElements::ResetProcessState()
{
    sLevels[0] = sLevel();
    sLevels[1] = sLevel();
    sLevelsRead = false;
    sSpacing = 0.0f;
    sSpacingSet = false;
}

// ---------------------------------------------------------------- the board

std::shared_ptr<ClipBase> HiddenMatchingElements::GetBoardClip() const
{
    return mSubGame.mScene ? mSubGame.mScene->GetClip(kBoard) : nullptr;
}

// Column first: column 2 in row 3 is "2-3". BuildBoard names the lids with this and PlayLid finds
// them by it, so both have to keep using it.
std::string HiddenMatchingElements::LidName(int column, int row)
{
    return std::to_string(column) + "-" + std::to_string(row);
}

void HiddenMatchingElements::StartStage(int stage)
{
    PlaySound(stage != 0 ? kNewStageSound : kStartSound);
    // A copy, so that the replacement size below does not change the shared table.
    sLevel level = GetLevel(stage);
    // A size the file left out (or one no screen holds) gets the size of the stage's own board.
    if (level.mColumns <= 0 || level.mRows <= 0 || level.mColumns > kMaxSide || level.mRows > kMaxSide)
        level = stage == 0 ? sLevel{3, 3} : sLevel{4, 4};
    mColumns = level.mColumns;
    mRows = level.mRows;
    mBoardX = kOriginX;
    mBoardY = kOriginY;
    if (mColumns > 4 || mRows > 4)
        mScale = 4.0f / static_cast<float>(std::max(mColumns, mRows));
    // The pieces lie as diamonds, so a cell of side w takes up its diagonal, w times the square
    // root of 2, across the board.
    const float k = std::sqrt(2.0f);
    const float w = kCellSize;
    // The origin is meant for a board of 4 by 4. A 3 by 3 board lacks one column and one row, so
    // it moves right and down by half a diagonal plus 5 to stay in the middle.
    if (mColumns < 4 || mRows < 4) {
        mBoardX = k * w * static_cast<float>(4 - mColumns) * 0.5f + 5.0f + kOriginX;
        mBoardY = k * w * static_cast<float>(4 - mRows) * 0.5f + 5.0f + kOriginY;
    } else if (mRows > mColumns) {
        // A larger board is shrunk and then centred along its shorter side. With 4 columns and 6
        // rows the scale is 4/6, and the board moves right by (6 - 4) / 2 = 1 scaled diagonal plus
        // 5. A square board of 4 or more keeps the origin.
        mBoardX = k * w * mScale * static_cast<float>(mRows - mColumns) * 0.5f + 5.0f + kOriginX;
    } else if (mColumns > mRows) {
        mBoardY = k * w * mScale * static_cast<float>(mColumns - mRows) * 0.5f + 5.0f + kOriginY;
    }
    // GeneratePairs appends to mElements and therefore needs it empty, and BuildBoard places what
    // GeneratePairs made. The board's position and scale must be final by now, since every clip
    // and button is placed from them.
    ClearBoard();
    GeneratePairs();
    BuildBoard();
    mBusy = false;
    ShowModalLayer(false);
    if (mMenu)
        mMenu->RestoreButtons();
}

// The buttons belong to the layer and are released one by one; the lids, holes, symbols and face
// are children of the board clip and go together. Steps already scheduled may still hold indices
// of this board, which is why they check them when they run.
void HiddenMatchingElements::ClearBoard()
{
    for (const std::shared_ptr<Element>& element : mElements)
        if (element->mButton)
            ReleaseLayerButton(element->mButton);
    mElements.clear();
    mFaceCell = MivoVector2(-1.0f, -1.0f);
    if (const std::shared_ptr<ClipBase> board = GetBoardClip())
        board->RemoveAllChildren();
}

// Rows alternate between mColumns and mColumns - 1 cells. A 3 by 3 board has rows of 3, 2, 3, 2
// and 3, or 13 cells: one is left for the face and 12 make 6 pairs. A 4 by 4 board has 25 cells,
// which gives 12 pairs and a face.
void HiddenMatchingElements::GeneratePairs()
{
    int cells = 0;
    for (int r = 0; r < 2 * mRows - 1; ++r)
        cells += mColumns - (r % 2 != 0 ? 1 : 0);
    mFacePending = (cells % 2) != 0;
    if (mFacePending)
        --cells;
    mPairsLeft = cells / 2;
    for (int pair = 0; pair < cells / 2; ++pair) {
        // The range includes its upper end: 12 would name a thirteenth symbol, which does not exist.
        const int symbol = std::min(static_cast<int>(RandomRange(0.0f, static_cast<float>(kSymbols))), kSymbols - 1);
        for (int twin = 0; twin < 2; ++twin) {
            auto element = std::make_shared<Element>();
            element->mSymbol = static_cast<unsigned int>(symbol);
            mElements.push_back(element);
        }
    }
}

// Returns null when the scene has no board or the clip could not be added. Every piece is centred
// on its cell and scaled with the board, so a new kind of piece should come through here too.
std::shared_ptr<Clip> HiddenMatchingElements::AddBoardClip(const std::string& imageId, const std::string& name,
                                                           float column, float row, bool turned)
{
    const std::shared_ptr<ClipBase> board = GetBoardClip();
    if (!board)
        return nullptr;
    const std::shared_ptr<Clip> clip = board->AddChildWithContentPtr(std::make_shared<TImageExRenderable>(imageId), name);
    if (!clip)
        return nullptr;
    clip->TranslateBy(GetCellPosition(column, row));
    if (turned)
        clip->Rotate(45.0f);
    clip->MultiplyScale(mScale);
    return clip;
}

void HiddenMatchingElements::BuildBoard()
{
    // A Fisher-Yates shuffle: element p changes places with one from 0 to p, itself included. From
    // here on an element's index stays the same, since button ids and delayed steps refer to it.
    for (size_t p = 1; p < mElements.size(); ++p)
        std::swap(mElements[p], mElements[static_cast<size_t>(ShuffleIndex(static_cast<int>(p)))]);
    const size_t count = mElements.size();
    size_t i = 0;
    for (int r = 0; r < 2 * mRows - 1; ++r) {
        const int cells = mColumns - (r % 2 != 0 ? 1 : 0);
        for (int c = 0; c < cells; ++c) {
            const float column = static_cast<float>(c);
            const float row = static_cast<float>(r);
            // The face takes the middle cell. With 12 elements it comes at i = 6: rows 0 and 1
            // hold elements 0 to 4, row 2 starts with element 5, and its second cell, the centre
            // of the lattice, gets the face. i does not advance, so the element indices have no
            // gap.
            if (mFacePending && i == count / 2) {
                mFacePending = false;
                mFaceCell = MivoVector2(column, row);
                AddBoardClip(kFaceImage, "", column, row, true);
                continue;
            }
            if (i >= count)
                continue;
            Element& element = *mElements[i];
            element.mRow = r;
            element.mColumn = c;
            element.mMatched = false;
            const MivoVector2 at = GetCellPosition(column, row);
            const float size = kCellSize * mScale;
            // The cell position is the centre of the square, so half the side is taken off to get
            // the button's top left corner.
            const int half = static_cast<int>(size * 0.5f);
            // The id carries the element's index, which ButtonPress gets back by subtracting
            // kFirstButtonId.
            element.mButton = CreateButton(nullptr, L"", nullptr, kFirstButtonId + static_cast<int>(i));
            if (element.mButton) {
                element.mButton->SetVisible(false);
                // The button itself stays invisible and just takes the clicks; what the player
                // sees are the clips on the board.
                element.mButton->SetHitTestWhenHidden(true);
                element.mButton->ResizeTo(static_cast<float>(static_cast<int>(at.x - static_cast<float>(half))),
                                          static_cast<float>(static_cast<int>(at.y - static_cast<float>(half))),
                                          static_cast<int>(size), static_cast<int>(size));
                // The closed lid, drawn over the button's square, takes the click where it is gold: the corners
                // of the square reach towards the neighbouring cells.
                HitWherePictureIs(*element.mButton, kLidImage);
                // The lid's clip is scaled by mScale, so its hit mask has to shrink by the same
                // factor to keep matching the picture.
                if (const std::shared_ptr<HitMask>& mask = element.mButton->mHitMask; mask && mScale != 1.0f) {
                    mask->mImageWidth *= mScale;
                    mask->mImageHeight *= mScale;
                }
            }
            element.mHole = AddBoardClip(kHoleImage, "", column, row, true);
            element.mLid = AddBoardClip(kLidImage, LidName(c, r), column, row, false);
            ++i;
        }
    }
    // The symbols are added in a loop of their own, after all holes and lids, and so come last
    // among the board's children. They stay hidden until ShowSymbol.
    for (const std::shared_ptr<Element>& element : mElements) {
        element->mSymbolClip = AddBoardClip(SymbolImage(element->mSymbol), "", static_cast<float>(element->mColumn),
                                            static_cast<float>(element->mRow), false);
        if (element->mSymbolClip)
            element->mSymbolClip->SetVisible(false);
    }
    // A lid opened on the previous board must not count as the first half of a pair on this one.
    mOneOpen = false;
    // Comes last because it lifts every child of the board; a clip added afterwards would not fall
    // in with the others.
    DropInBoard();
}

std::vector<TRect<float>> HiddenMatchingElements::GetAreasKeptClear() const
{
    std::vector<Widget*> cells;
    for (const std::shared_ptr<Element>& element : mElements)
        if (element)
            cells.push_back(element->mButton.get());
    std::vector<TRect<float>> areas = AreaAround(cells);
    // The lids are drawn turned by 45 degrees: their corners reach past their square buttons.
    const float reach = kCellSize * mScale * (std::sqrt(2.0f) - 1.0f) * 0.5f;
    for (TRect<float>& area : areas)
        area = TRect<float>(area.mX - reach, area.mY - reach, area.mWidth + 2.0f * reach, area.mHeight + 2.0f * reach);
    return areas;
}

// Gives the centre of a cell. At scale 1 a column step is one diagonal plus the spacing, odd rows
// are shifted right by half of that, and a row step is half a diagonal plus the spacing. The first
// cell of row 1 therefore sits below and between the first two of row 0.
MivoVector2 HiddenMatchingElements::GetCellPosition(float column, float row) const
{
    const float s = mScale;
    const float w = kCellSize;
    const float k = std::sqrt(2.0f);
    // The spacing comes from the scale of the first board placed and is then kept for every later
    // board until ResetProcessState.
    if (!sSpacingSet) {
        sSpacing = 5.0f * s;
        sSpacingSet = true;
    }
    const float g = sSpacing;
    float x = (mBoardX + w * 0.5f * s) + column * s * (w * k + g);
    if (static_cast<int>(row) % 2 != 0)
        x += (s * w * k + g) * 0.5f;
    const float y = (mBoardY + w * 0.5f * s) + row * s * (w * k * 0.5f + g);
    return MivoVector2(x, y);
}

// An index outside the board gives (-1, -1); PlayLid recognises this by the negative x.
MivoVector2 HiddenMatchingElements::GetElementCell(int index) const
{
    if (index < 0 || index >= static_cast<int>(mElements.size()))
        return MivoVector2(-1.0f, -1.0f);
    const Element& element = *mElements[static_cast<size_t>(index)];
    return MivoVector2(static_cast<float>(element.mColumn), static_cast<float>(element.mRow));
}

float HiddenMatchingElements::DropInBoard()
{
    int width = 0;
    int height = 0;
    GetAppSize(width, height);
    // Gravity, floor and walls are shared by all BouncingBody objects, so both drops set them
    // before starting their own bodies.
    BouncingBody::SetGravity(kDropGravity);
    BouncingBody::SetFloorY(kDropFloor);
    BouncingBody::sLeftWall = 0.0f;
    BouncingBody::sRightWall = static_cast<float>(width);
    const std::shared_ptr<ClipBase> board = GetBoardClip();
    if (!board)
        return kDropTime;
    for (const std::shared_ptr<ClipBase>& clip : board->GetChildren()) {
        // The random part gives each piece its own falling time and, through the height below, its
        // own starting point. With t = 2 a piece starts 0.5 * 20 * 4 / 20 = 2 screen heights above
        // its cell.
        const float t = kDropTime - RandFloat(1.0f);
        // Falling from rest for t under this gravity covers exactly this height.
        const float d = static_cast<float>(height) * (0.5f * kDropGravity * t * t) / 20.0f;
        clip->Translate(0.0f, -d);
        const auto body = std::make_shared<BouncingBody>(kBodySize, kBodySize, clip->GetTransform());
        BouncingBody::Start(body, mCommands, t, 0.0f);
    }
    return kDropTime;
}

float HiddenMatchingElements::DropOutBoard()
{
    int width = 0;
    int height = 0;
    GetAppSize(width, height);
    BouncingBody::SetGravity(kDropGravity);
    BouncingBody::SetFloorY(kDropFloor);
    BouncingBody::sLeftWall = 0.0f;
    BouncingBody::sRightWall = static_cast<float>(width);
    const std::shared_ptr<ClipBase> board = GetBoardClip();
    if (!board)
        return kDropTime;
    for (const std::shared_ptr<ClipBase>& clip : board->GetChildren()) {
        const auto body = std::make_shared<BouncingBody>(kBodySize, kBodySize, clip->GetTransform());
        // The negative velocity points up, as in the offset used by DropInBoard, so the pieces hop
        // before they fall off the screen.
        body->SetVelocity(0.0f, RandFloat(4.0f) - 12.0f);
        BouncingBody::Start(body, mCommands, kDropTime, 0.0f);
    }
    return kDropTime;
}

// ---------------------------------------------------------------- play

void HiddenMatchingElements::Later(float delay, std::function<void()> step)
{
    AddCommand(nsFunctionInfo::Transient(std::move(step)), 0.0f, delay, false);
}

// A pair takes two clicks: the first opens a lid and sets mOneOpen, the second opens another and
// has the two compared. From the second click until ClearBusy, mBusy turns all clicks away, so
// mFirst and mSecond stay the same while the result is shown.
void HiddenMatchingElements::ButtonPress(int id)
{
    const int count = static_cast<int>(mElements.size());
    if (id < kFirstButtonId || id >= kFirstButtonId + count || mBusy)
        return;
    const int i = id - kFirstButtonId;
    if (mElements[static_cast<size_t>(i)]->mMatched)
        return;
    if (!mOneOpen) {
        mFirst = i;
        RevealElement(i, true);
        mOneOpen = true;
        return;
    }
    // A second click on the open lid is ignored and the lid stays open; otherwise an element could
    // be compared with itself.
    if (i == mFirst)
        return;
    mBusy = true;
    RevealElement(i, true);
    mSecond = i;
    mOneOpen = false;
    const bool matched = CheckPair();
    // A copy: the tutorial clears the callback from inside it.
    if (const ResultCallback onResult = mPairResult)
        onResult(matched);
}

// Starts the lid and leaves the symbol for later, when the lid has had time to open. Skip opens
// the whole board through here without sound, which would otherwise play once for every element.
void HiddenMatchingElements::RevealElement(int index, bool withSound)
{
    if (index < 0 || index >= static_cast<int>(mElements.size()))
        return;
    PlayLid(index, false);
    // The index alone would not do: after a rebuild it names another element. The weak pointer
    // tells the two apart without keeping the old element alive.
    const std::weak_ptr<Element> element = mElements[static_cast<size_t>(index)];
    Later(kRevealDelay, [this, element, index] {
        // The board may have been built anew meanwhile.
        if (const std::shared_ptr<Element> shown = element.lock())
            if (index < static_cast<int>(mElements.size()) && mElements[static_cast<size_t>(index)] == shown)
                ShowSymbol(index);
    });
    if (withSound)
        PlaySound(kRevealSound);
}

void HiddenMatchingElements::ShowSymbol(int index)
{
    if (index < 0 || index >= static_cast<int>(mElements.size()))
        return;
    Element& element = *mElements[static_cast<size_t>(index)];
    if (!element.mSymbolClip)
        return;
    // The clip was built holding the full picture, so the fader replaces it before the clip is
    // made visible and the symbol does not flash up at full strength.
    element.mSymbolClip->SetContent(
        StartFader(SymbolImage(element.mSymbol), kSymbolFadeIn, 0.0f, 0.0f, 1.0f, 0.0f, nullptr, nullptr));
    element.mSymbolClip->SetVisible(true);
}

void HiddenMatchingElements::HideElement(int index)
{
    if (index < 0 || index >= static_cast<int>(mElements.size()))
        return;
    PlayLid(index, true);
    Element& element = *mElements[static_cast<size_t>(index)];
    if (element.mSymbolClip)
        element.mSymbolClip->SetContent(
            StartFader(SymbolImage(element.mSymbol), 0.0f, kSymbolFadeOut, 0.0f, 1.0f, 1.0f, nullptr, nullptr));
    PlaySound(kHideSound);
}

// Opens or closes a lid by playing its picture forwards or in reverse. Nothing happens when the
// cell, the lid or its animated picture cannot be found.
void HiddenMatchingElements::PlayLid(int index, bool backwards)
{
    const MivoVector2 cell = GetElementCell(index);
    const std::shared_ptr<ClipBase> board = GetBoardClip();
    if (!board || cell.x < 0.0f)
        return;
    const std::shared_ptr<ClipBase> lid =
        board->FindChild(LidName(static_cast<int>(cell.x), static_cast<int>(cell.y)));
    const auto image = lid ? std::dynamic_pointer_cast<TImageExRenderable>(lid->GetContent()) : nullptr;
    if (!image)
        return;
    image->SetReversed(backwards);
    image->Play();
}

bool HiddenMatchingElements::CheckPair()
{
    const int count = static_cast<int>(mElements.size());
    if (mFirst < 0 || mSecond < 0 || mFirst >= count || mSecond >= count)
        return false;
    // Symbols are compared, not the twins GeneratePairs made. Two pairs may draw the same symbol,
    // and then any two of the four elements match.
    if (mElements[static_cast<size_t>(mFirst)]->mSymbol == mElements[static_cast<size_t>(mSecond)]->mSymbol &&
        mFirst != mSecond) {
        Later(kMatchDelay, [this] { OnPairMatched(); });
        return true;
    }
    // The indices are copied into the steps rather than read from the members when they run. The
    // unlocking is scheduled after both lids, so that the closing comes before the next click is
    // accepted.
    const int first = mFirst;
    const int second = mSecond;
    Later(kMismatchDelay, [this, first] { HideElement(first); });
    Later(kMismatchDelay, [this, second] { HideElement(second); });
    Later(kMismatchDelay, [this] { ClearBusy(); });
    return false;
}

// Reads mFirst and mSecond again after kMatchDelay. That works because mBusy has kept ButtonPress
// from changing them since the second click.
void HiddenMatchingElements::OnPairMatched()
{
    const int count = static_cast<int>(mElements.size());
    if (mFirst < 0 || mSecond < 0 || mFirst >= count || mSecond >= count)
        return;
    PlaySound(kMatchSound);
    for (const int index : {mFirst, mSecond}) {
        Element& element = *mElements[static_cast<size_t>(index)];
        element.mMatched = true;
        if (element.mButton) {
            element.mButton->SetDisabled(true);
            element.mButton->SetHitTestWhenHidden(false);
        }
        if (element.mSymbolClip)
            StartScale(element.mSymbolClip->GetTransform(), kGrowRate, kGrowTime, 0.0f, false);
    }
    // Play may go on before the pair is sealed and its points have flown. The next clicks then
    // overwrite mFirst and mSecond, so the sealing gets copies of the two indices.
    Later(kMatchUnlockDelay, [this] { ClearBusy(); });
    const int a = mFirst;
    const int b = mSecond;
    Later(kSealDelay, [this, a, b] { SealPair(a, b); });
    --mPairsLeft;
    // Scheduled once, when the last pair brings the count to 0; on a 3 by 3 board that is the
    // sixth.
    if (mPairsLeft == 0)
        Later(kStageEndDelay, [this] { OnStageFinished(); });
}

void HiddenMatchingElements::SealPair(int a, int b)
{
    const int count = static_cast<int>(mElements.size());
    if (a < 0 || b < 0 || a >= count || b >= count)
        return;
    // The pair counts for the stage it was matched in, whatever the stage is when its points arrive.
    const int stage = mProgress;
    // Stays 0 when the particles cannot be loaded, and the points then leave without waiting.
    float duration = 0.0f;
    for (const int index : {a, b}) {
        Element& element = *mElements[static_cast<size_t>(index)];
        if (element.mSymbolClip)
            element.mSymbolClip->SetContent(
                StartFader(SymbolImage(element.mSymbol), 0.0f, kSealFade, 0.0f, 1.0f, 1.0f, nullptr, nullptr));
        if (element.mLid) {
            // The open lid, standing still.
            const auto open = std::make_shared<TImageExRenderable>(kLidImage);
            // Shows the last frame, where the lid is fully open; the lower limit of 0 covers a
            // picture that reports no frames.
            open->PlayFrom(std::max(0, open->GetFrameCount() - 1));
            open->Stop();
            element.mLid->SetContent(open);
        }
        const std::shared_ptr<PYX::pyxParticleSystem> system = LoadParticleSystem(kMatchParticle, 0.0f, 0.0f);
        if (system && element.mSymbolClip) {
            element.mSymbolClip->AddChildWithContentPtr(std::make_shared<TParticleControler>(system, false), "");
            duration = system->GetTotalDuration();
        }
    }
    // An endless system would never let the points go.
    if (!(duration < FLT_MAX))
        duration = 0.0f;
    Later(duration, [this, a, b, stage] { FlyPoints(a, b, stage); });
}

// Takes a weak pointer because the scene may have been cleared, and the clip destroyed, before the
// delayed call comes.
void HiddenMatchingElements::RemoveFromRoot(const std::weak_ptr<ClipBase>& clip)
{
    const std::shared_ptr<ClipBase> child = clip.lock();
    const std::shared_ptr<ClipBase> root = mSubGame.mScene ? mSubGame.mScene->GetClip("_root") : nullptr;
    if (child && root)
        root->RemoveChildPtr(child);
}

void HiddenMatchingElements::FlyPoints(int a, int b, int stage)
{
    const int count = static_cast<int>(mElements.size());
    if (a < 0 || b < 0 || a >= count || b >= count || !mSubGame.mScene)
        return;
    Scene& scene = *mSubGame.mScene;
    PlaySound(kFlySound);
    const std::string counter = kCounterPrefix + std::to_string(stage == 0 ? 1 : 2);
    const std::shared_ptr<ClipBase> target = scene.GetClip(counter);
    const MivoVector2 at = target ? target->GetTranslationAbsolute() : MivoVector2(0.0f, 0.0f);
    const std::string image = counter + ".image";
    // With the hiding times below, this makes the counter blink: on at 0.5, 1.0 and 1.5, and off
    // 0.3 later each time.
    for (const float delay : {0.5f, 1.0f, 1.5f})
        AddDelayedHandler(image, delay, true);
    for (const float delay : {0.8f, 1.3f, 1.8f})
        AddDelayedHandler(image, delay, false);
    // The blinking ends with the counter hidden, so the counters of finished stages are lit again
    // afterwards.
    Later(2.0f, [this] { UpdateStageCounters(); });

    const std::shared_ptr<ClipBase> root = scene.GetClip("_root");
    for (const int index : {a, b}) {
        const Element& element = *mElements[static_cast<size_t>(index)];
        const std::shared_ptr<PYX::pyxParticleSystem> system = LoadParticleSystem(kPointsParticle, 0.0f, 0.0f);
        if (!root || !system || !element.mSymbolClip)
            continue;
        const std::shared_ptr<Clip> flying =
            root->AddChildWithContentPtr(std::make_shared<TParticleControler>(system, false), "");
        if (!flying)
            continue;
        const MivoVector2 from = element.mSymbolClip->GetTranslationAbsolute();
        flying->SetTranslationAbsolute(from.x, from.y);
        const MivoVector2 d = at - from;
        // An arc between two points needs a radius of at least half their distance. The extra 100
        // flattens the arc and keeps the radius above 0 when both points coincide. For d = (300,
        // 400) the distance is 500 and the radius 350.
        const float radius = std::sqrt(d.x * d.x + d.y * d.y) / 2.0f + 100.0f;
        const auto walker = std::make_shared<PathWalker>(flying);
        // The two flights bend to opposite sides.
        walker->AddCirclePath(CirclePath(CirclePath::kInTime, kFlightTime, d.x, d.y, radius, index == a, true));
        PathWalker::Start(walker, mCommands, 0.0f);
        const std::weak_ptr<ClipBase> weak = flying;
        Later(kFlightTime, [this, weak] { RemoveFromRoot(weak); });
    }
    // Scheduled once per pair and outside the loop, so the points are given even if no particles
    // could fly.
    Later(kFlightTime, [this, at, stage] { AwardPairPoints(at, stage); });
}

void HiddenMatchingElements::AwardPairPoints(const MivoVector2& at, int stage)
{
    MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
    const int value = app != nullptr ? app->GetPropertyInt(kPointsProperty) : 0;
    // The first stage pays double and the second triple: a property value of 10 gives 20 or 30
    // points for a pair. This comes before the checks for the burst, so a missing particle costs
    // no points.
    AddPoints(value * (stage + 2));
    const std::shared_ptr<ClipBase> root = mSubGame.mScene ? mSubGame.mScene->GetClip("_root") : nullptr;
    const std::shared_ptr<PYX::pyxParticleSystem> system = LoadParticleSystem(kMatchParticle, 0.0f, 0.0f);
    if (!root || !system)
        return;
    const std::shared_ptr<Clip> burst =
        root->AddChildWithContentPtr(std::make_shared<TParticleControler>(system, false), "");
    if (!burst)
        return;
    burst->SetTranslationAbsolute(at.x, at.y);
    const float duration = system->GetTotalDuration();
    const std::weak_ptr<ClipBase> weak = burst;
    Later(duration < FLT_MAX ? duration : 0.0f, [this, weak] { RemoveFromRoot(weak); });
}

void HiddenMatchingElements::UpdateStageCounters()
{
    if (!mSubGame.mScene)
        return;
    for (int n = 1; n <= std::min(mProgress, 2); ++n) {
        const std::string counter = kCounterPrefix + std::to_string(n);
        SetVisible(counter + ".image", true);
        // Shown again after 1.0 in case a hiding step left over from the blinking in FlyPoints
        // falls in between.
        AddDelayedHandler(counter + ".image", 1.0f, true);
        const std::shared_ptr<ClipBase> particle = mSubGame.mScene->GetClip(counter + ".particle");
        const std::shared_ptr<PYX::pyxParticleSystem> system = LoadParticleSystem(kCounterParticle, 0.0f, 0.0f);
        if (particle && system)
            particle->AddChildWithContentPtr(std::make_shared<TParticleControler>(system, false), "");
    }
}

void HiddenMatchingElements::OnStageFinished()
{
    if (mFinishing)
        return;
    // mProgress now counts the finished stages: 1 leads on to the second stage, 2 ends the game.
    ++mProgress;
    UpdateStageCounters();
    const float t = DropOutBoard();
    if (mProgress >= 2) {
        PlaySound(kFinishSound);
        // The end is stored as pending and run once the pieces have fallen, which lets Skip see
        // through HasPendingEnd whether it is still to come.
        SetPendingEnd([this] { FinishWon(); });
        Later(t, [this] { RunPendingEnd(); });
    } else {
        PlaySound(kStageFinishSound);
        const int stage = mProgress;
        // The next stage waits until the old pieces have dropped out, since StartStage removes
        // them. A skip may have finished the game meanwhile, and then no new board is built.
        Later(t, [this, stage] {
            if (!mFinishing)
                StartStage(stage);
        });
    }
}

void HiddenMatchingElements::FinishWon()
{
    // A skip and the last match in one game finish it once.
    if (mFinishing)
        return;
    // Both flags are set before CloseScene: AddCloseSteps reads mWon to decide whether the next
    // location follows, and mFinishing stops a stage end or skip that is still scheduled.
    mFinishing = true;
    mWon = true;
    CloseScene();
    if (const ResultCallback onResult = mOnResult)
        onResult(true);
}

// Ends the whole game as won, not just the current stage: all lids open, the board drops out and
// FinishWon runs. Repeated calls do nothing.
void HiddenMatchingElements::Skip()
{
    if (mSkipping || mFinishing)
        return;
    mSkipping = true;
    for (int i = 0; i < static_cast<int>(mElements.size()); ++i)
        RevealElement(i, false);
    SetPendingEnd([this] { FinishWon(); });
    // The symbols are fully visible after about 0.8, which leaves some 1.2 to look at them before
    // the board falls. If the pending end has already run by then, there is nothing left to do.
    Later(2.0f, [this] {
        if (!HasPendingEnd())
            return;
        const float t = DropOutBoard();
        Later(t, [this] { RunPendingEnd(); });
    });
}

// ---------------------------------------------------------------- hint and tutorial

bool HiddenMatchingElements::ShowHint()
{
    const int count = static_cast<int>(mElements.size());
    mLastHint = {-1, -1};
    // No board: nothing to point at, and the HUD recharges as after a hint.
    if (count == 0)
        return true;
    int k = -1;
    // Picks at random until it hits an unmatched element, which spreads the hints over the board.
    // When none turns up within the limit, the hint ends without a glimmer but still counts as
    // given.
    for (int picks = 0;; ++picks) {
        int pick = static_cast<int>(RandomRange(0.0f, static_cast<float>(count)));
        if (pick >= count)
            pick = count - 1;
        if (!mElements[static_cast<size_t>(pick)]->mMatched) {
            k = pick;
            break;
        }
        if (picks >= kMaxPicks)
            break;
    }
    if (k < 0)
        return true;
    const Element& chosen = *mElements[static_cast<size_t>(k)];
    const MivoVector2 at = GetCellPosition(static_cast<float>(chosen.mColumn), static_cast<float>(chosen.mRow));
    SpawnParticles(kHintParticle, at.x, at.y, true);
    mLastHint.first = k;
    // Takes the first other unmatched element with the same symbol. One exists because symbols are
    // dealt and matched two at a time, so the number left of each symbol stays even.
    for (int j = 0; j < count; ++j) {
        const Element& partner = *mElements[static_cast<size_t>(j)];
        if (j == k || partner.mSymbol != chosen.mSymbol || partner.mMatched)
            continue;
        const MivoVector2 other = GetCellPosition(static_cast<float>(partner.mColumn), static_cast<float>(partner.mRow));
        SpawnParticles(kHintParticle, other.x, other.y, true);
        mLastHint.second = j;
        break;
    }
    return true;
}

// Each step starts the next through a callback: 1 zooms to the first element, 2 waits for the
// player to open a pair, 3 comments on the result, 4 points at the first counter and 5 records the
// completion. The matched argument has a meaning in step 3 alone.
void HiddenMatchingElements::TutorialStep(int step, bool matched)
{
    if (ProfileIsGameCompleted(kClassName))
        return;
    switch (step) {
    case 0:
    case 1:
        // The zoom needs an element's button, so without a board the step tries again shortly
        // afterwards.
        if (mElements.empty()) {
            Later(0.1f, [this] { TutorialStep(1, false); });
            return;
        }
        ShowModalMessage(HiddenMatchingTexts::kHiddenMatchElTutorial2.mId, nullptr);
        ZoomToObject(mElements.front()->mButton, nsFunctionInfo::Transient([this] { TutorialStep(2, false); }), "",
                     1.0);
        return;
    case 2:
        // Step 3 is reached from ButtonPress once two lids have been opened, whether or not they
        // match.
        mPairResult = [this](bool result) { TutorialStep(3, result); };
        ShowModalMessage(HiddenMatchingTexts::kHiddenMatchElTutorial3.mId, nullptr);
        return;
    case 3:
        // Cleared so that later pairs do not bring the tutorial back to this step.
        mPairResult = nullptr;
        CancelHint();
        ShowModalMessage(matched ? HiddenMatchingTexts::kHiddenMatchElTutorial4.mId
                                 : HiddenMatchingTexts::kHiddenMatchElTutorial5.mId,
                         nsFunctionInfo::Transient([this] { TutorialStep(4, false); }));
        return;
    case 4: {
        const std::shared_ptr<ClipBase> counter =
            mSubGame.mScene ? mSubGame.mScene->GetClip(std::string(kCounterPrefix) + "1") : nullptr;
        const MivoVector2 at = counter ? counter->GetTranslationAbsolute() : MivoVector2(0.0f, 0.0f);
        ZoomToPoint("", at.x, at.y, nullptr, false, false);
        ShowModalMessage(HiddenMatchingTexts::kHiddenMatchElTutorial6.mId,
                         nsFunctionInfo::Transient([this] { TutorialStep(5, false); }));
        return;
    }
    case 5:
        // Recorded first, because StartHintRechargeIfCompleted checks for this very entry. It also
        // keeps the tutorial from running in later games.
        ProfileAddCompletedGame(kClassName);
        StartHintRechargeIfCompleted();
        return;
    default:
        return;
    }
}

void HiddenMatchingElements::StartHintRechargeIfCompleted()
{
    if (ProfileIsGameCompleted(kClassName))
        StartHintRecharge();
}

} // namespace Mivo
