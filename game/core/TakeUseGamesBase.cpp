// TakeUseGamesBase: construction, the sub-scenes and the switching between them, the frame update with its
// glimmer step and state requests, the reset and the scene operations around them.
#include "game/core/TakeUseGamesBase.h"

#include "app/MivoAppBase.h"
#include "base/IZoomManager.h"
#include "base/System.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/MenuWidget.h"
#include "game/core/ObjectsContainer.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/ImageExRenderable.h"
#include "scene/Path.h"
#include "scene/PathWalker.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "widgets/ButtonEx.h"
#include "scene/TransformTree.h"
#include "game/core/SoundIds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace Mivo {

namespace {

// Runs a scene made of several sub-scenes, one of them current, with an inventory and an item
// carried at the pointer. SwitchSubGame moves between the sub-scenes, and most other work looks
// only at the current one. UpdateF fixes the order within a frame: a save left from an earlier
// load, the base's update, the glimmer step, then a requested load. Pointer input goes to the
// carried item first; with empty hands a left press may take an item or make a thing that isn't
// active yet say its words. The glimmer timer and its candidates are one state shared by all
// instances.
constexpr float kStartSoundDelay = 0.1f;
constexpr double kStartTextSecondsPerCharacter = 0.12;
constexpr int kStartTextMaxSeconds = 86400;
constexpr float kStartTextFade = 0.2f;
constexpr float kFirstGlimmerInterval = 3.0f;
// With this margin a sum of 2.99995 seconds already counts as the 3 of the first interval.
constexpr float kGlimmerTolerance = 1e-4f;

// Candidates are kept as object indices and looked up again when used, so the list keeps no object
// alive. mSubGame is only compared, to notice a change of sub-scene, and never followed.
struct sGlimmerState {
    std::string mParticle = "PARTICLE_COMMON_GLIMMERING";
    float mTime = 0.0f;
    float mInterval = kFirstGlimmerInterval;
    std::vector<int> mCandidates;
    const TakeUseGamesBase::sSubGame* mSubGame = nullptr;
};

// One state for the whole program: the timer runs on across scenes until ResetGlimmer.
sGlimmerState& Glimmer()
{
    static sGlimmerState state;
    return state;
}

// Without an application each value is 1, so an object built by the default constructor scores (1
// / 1) * 1 + 1 = 2 points for an action.
int ReadProperty(MivoAppBase* app, const char* name)
{
    return app != nullptr ? app->GetPropertyInt(name) : 1;
}

bool IsGlimmerCandidate(const BaseObject& object)
{
    return object.IsGlimmering() && object.IsActive() && object.IsUnblocked();
}

} // namespace

// ---------------------------------------------------------------- sub-scenes

TakeUseGamesBase::sSubGame::sSubGame()
    : mVisited(false), mHighlight(false), mSettingsRead(false), mAutoShowStartHint(true), mNoWalkSound(false)
{
    Reset();
}

// Objects, slots and container let go of their contents before the scene is cleared.
TakeUseGamesBase::sSubGame::~sSubGame()
{
    mObjects.clear();
    mSlots.clear();
    mContainer.reset();
    if (mScene)
        mScene->Clear();
}

// Puts a new container and a new scene in place of the old ones. SetCurrentSubGame hands the scene
// on as a plain pointer, so it has to be called again if the sub-scene in use is reset.
void TakeUseGamesBase::sSubGame::Reset()
{
    mVisited = false;
    mHighlight = false;
    mSettingsRead = false;
    mAutoShowStartHint = true;
    mNoWalkSound = false;
    mObjects.clear();
    mSlots.clear();
    mContainer = std::make_shared<ObjectsContainer>();
    if (mScene)
        mScene->Clear();
    mScene = Scene::Create();
}

// ---------------------------------------------------------------- construction

TakeUseGamesBase::TakeUseGamesBase(MivoAppBase* app) : TakeUseGamesBase(app, true) {}

TakeUseGamesBase::TakeUseGamesBase() : TakeUseGamesBase(nullptr, false) {}

TakeUseGamesBase::TakeUseGamesBase(MivoAppBase* app, bool withMenu)
    : GamesBase(app, withMenu),
      mCurrentSubGame(nullptr),
      mIdleTime(0.0f),
      mCombo(ReadProperty(app, "COMBO_LENGTH")),
      mComboDivider(ReadProperty(app, "COMBO_DIVIDER")),
      mComboPoints(ReadProperty(app, "COMBO_POINTS")),
      mCorrectActionPoints(ReadProperty(app, "CORRECT_ACTION_POINTS")),
      mItemActionsEnabled(true),
      mGlimmerEnabled(true),
      mHiddenObjectsCreated(false),
      mLoadRequested(false),
      mSaveRequested(false),
      mHighlightPosSet(false),
      mHighlightPos{0.0f, 0.0f, 0.0f, 0.0f},
      mSkipNextLoad(false)
{
    mDoneSteps.fill(0);
    mInventory = Inventory::Create();
}

TakeUseGamesBase::~TakeUseGamesBase()
{
    mHiddenObjects.reset();
    mHints.clear();
    mSubGames.clear();
    mInventory.reset();
    mCarried.reset();
}

// Null when the self reference no longer leads to a living object, so the result must be checked.
std::shared_ptr<TakeUseGamesBase> TakeUseGamesBase::GetSelfPtr()
{
    return std::dynamic_pointer_cast<TakeUseGamesBase>(GetSelfRef().lock());
}

// Null arguments are skipped, which lets a scene register fewer than five. The list keeps plain
// pointers and doesn't own the sub-scenes; another call adds to it.
void TakeUseGamesBase::RegisterSubGames(sSubGame* a, sSubGame* b, sSubGame* c, sSubGame* d, sSubGame* e)
{
    for (sSubGame* s : {a, b, c, d, e}) {
        if (s != nullptr)
            mSubGames.push_back(s);
    }
}

void TakeUseGamesBase::SetCurrentSubGame(sSubGame* s)
{
    mCurrentSubGame = s;
    SetScene(s != nullptr ? s->mScene.get() : nullptr);
    // The settings are read once, and only from a loaded scene. A call made before loading leaves
    // mSettingsRead false, so a later call still reads them.
    if (s == nullptr || s->mSettingsRead || !s->mScene || !s->mScene->IsLoaded())
        return;
    const Scene& scene = *s->mScene;
    // The present value is also given as the default, so a variable the scene doesn't have leaves
    // the field as it is; only the start hint falls back to empty.
    scene.GetBoolVar("MajorHintHighlight", s->mHighlight, s->mHighlight);
    scene.GetVectorVar("HighlightPos", s->mHighlightPos, s->mHighlightPos);
    scene.GetStringVar("LocationStartHint", s->mStartHint, std::string());
    scene.GetBoolVar("mbMajorHintAutoShow", s->mAutoShowStartHint, s->mAutoShowStartHint);
    scene.GetBoolVar("mbNoWalkSnd", s->mNoWalkSound, s->mNoWalkSound);
    scene.GetStringVar("MajorHintSnd", s->mStartSound, s->mStartSound);
    s->mSettingsRead = true;
}

void TakeUseGamesBase::SwitchSubGame(sSubGame* s)
{
    if (s == nullptr)
        return;
    // Blocks the sub-scene being left, as it is still the current one here. The matching call with
    // false comes after the switch and so frees the new one, while the old one stays blocked.
    SetSubGameBlocked(true);
    SetCurrentSubGame(s);
    HidePanel();
    EndHint();
    // Before the scene has started nothing is shown or played, and mVisited stays false, so the
    // entry text is still to come at the first switch after the start.
    if (mStarted) {
        if (!s->mVisited && !s->mStartHint.empty() && s->mAutoShowStartHint) {
            if (!s->mStartSound.empty()) {
                // Copied for the command, which runs 0.1 seconds later, when the field may have
                // changed.
                const std::string sound = s->mStartSound;
                // Not saved: a loaded location shows no entry text either.
                AddTrackedCommand(nsFunctionInfo::Transient([this, sound] { PlaySound(sound, 0, 1.0, false); }),
                                  0.0f, kStartSoundDelay);
            }
            ShowStartText(*s);
            s->mVisited = true;
        } else if (!s->mNoWalkSound) {
            // Reached on a return to a visited sub-scene, and also on a first visit that has no
            // start hint or doesn't show it by itself.
            PlaySound(Snd::SND_COMMON_NEXT_LOCATION, 0, 1.0, false);
        }
    }
    SetSubGameBlocked(false);
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) {
        MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
        const int width = app != nullptr ? app->GetWidth() : 1024;
        const int height = app != nullptr ? app->GetHeight() : 768;
        // The new sub-scene starts without the zoom of the old one, centred on the screen: (512,
        // 384) at 1024 x 768.
        zoom->SetZoom(0.0);
        zoom->SetCenter(static_cast<float>(width / 2), static_cast<float>(height / 2));
        zoom->Recalculate();
    }
}

void TakeUseGamesBase::SetSubGameBlocked(bool blocked)
{
    if (mCurrentSubGame == nullptr)
        return;
    if (mCurrentSubGame->mContainer)
        mCurrentSubGame->mContainer->SetBlocked(blocked);
    for (const std::shared_ptr<ItemSlot>& slot : mCurrentSubGame->mSlots) {
        if (slot)
            slot->SetBlocked(blocked);
    }
}

// Leaves out untouched when it returns false.
bool TakeUseGamesBase::GetObjectPosition(const char* name, MivoVector2& out) const
{
    if (name == nullptr || mCurrentSubGame == nullptr || !mCurrentSubGame->mScene)
        return false;
    const std::shared_ptr<ClipBase> clip = mCurrentSubGame->mScene->GetClip(name);
    if (!clip)
        return false;
    out = clip->GetTranslationAbsolute();
    return true;
}

void TakeUseGamesBase::mEnableArrow(std::string name, bool enable, Scene* scene)
{
    if (scene == nullptr || name.empty())
        return;
    // Asked quietly: a hover that ends while a location save is being read meets its scene half read.
    if (const std::shared_ptr<ClipBase> over = scene->FindClip(name + ".OVER", 0))
        over->SetVisible(enable);
    if (const std::shared_ptr<ClipBase> out = scene->FindClip(name + ".OUT", 0))
        out->SetVisible(!enable);
}

// Gives the intro again on request. Unlike SwitchSubGame it asks for neither mVisited nor
// mAutoShowStartHint, doesn't set mVisited and plays the sound without delay.
void TakeUseGamesBase::PlaySubGameIntro()
{
    if (mCurrentSubGame == nullptr || mCurrentSubGame->mStartHint.empty())
        return;
    PlaySound(mCurrentSubGame->mStartSound, 0, 1.0, false);
    ShowStartText(*mCurrentSubGame);
}

void TakeUseGamesBase::ShowStartText(const sSubGame& s)
{
    MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
    // The length is that of the text shown, not of its id, if there is an application to look it
    // up. At 0.12 seconds a character, 55 characters give 6.6, cut to 6 seconds; 5 characters give
    // 0.6, cut to 0 and raised to the minimum of 1.
    const size_t length = app != nullptr ? app->GetString(s.mStartHint).size() : s.mStartHint.size();
    const int seconds =
        std::clamp(static_cast<int>(kStartTextSecondsPerCharacter * static_cast<double>(length)), 1, kStartTextMaxSeconds);
    ShowPanel(s.mStartHint, static_cast<float>(seconds), kStartTextFade, nullptr);
    if (s.mHighlight)
        SetPanelHighlightPoint(s.mHighlightPos.x, s.mHighlightPos.y);
}

// ---------------------------------------------------------------- scoring and text state

void TakeUseGamesBase::AddScore(int points)
{
    // Menu and profile each keep their own points, and either may be missing.
    if (mMenu)
        mMenu->AddPoints(points);
    if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
        profile->AddPoints(points);
}

// The bonus grows in steps, because the division drops the remainder: a combo of 7 with a divider
// of 3 and 10 combo points gives 2 * 10 = 20, to which the points for a correct action are added.
int TakeUseGamesBase::GetActionPoints() const
{
    // A divider of 0 gives no combo bonus rather than a division by zero.
    const int bonus = mComboDivider != 0 ? (mCombo / mComboDivider) * mComboPoints : 0;
    return bonus + mCorrectActionPoints;
}

bool TakeUseGamesBase::IsHintActive() const
{
    return mHintBox && mHintBox->IsActive();
}

bool TakeUseGamesBase::IsSecondHintActive() const
{
    return mPanelText && mPanelText->IsActive();
}

// ---------------------------------------------------------------- frame, reset, saves

void TakeUseGamesBase::UpdateF(float dt)
{
    // The save asked for with the load is made in the update after it, first thing: the build and the load fill
    // their update already, and a frame drawn between (under the cover, which keeps the clicks) keeps the window
    // answering. Until then the files are those of the switch's start, which a close or kill leaves as ever.
    if (mSaveRequested && !mLoadRequested) {
        // Cleared before the call, so a request made during the save is kept for the next update.
        mSaveRequested = false;
        SaveLocationState();
    }
    GamesBase::UpdateF(dt);
    GlimmerStep(dt);
    // The load comes after the base's update and the glimmer step. mSkipNextLoad leaves out one
    // load and clears itself; the cover fades out either way, or the scene would stay hidden under
    // it.
    if (mLoadRequested) {
        mLoadRequested = false;
        if (mSkipNextLoad)
            mSkipNextLoad = false;
        else
            LoadLocationState();
        StartCoverFadeOut();
    }
}

void TakeUseGamesBase::GlimmerStep(float dt)
{
    if (mCurrentSubGame == nullptr || !mGlimmerEnabled)
        return;
    sGlimmerState& glimmer = Glimmer();
    glimmer.mTime += dt;
    // Summed frame times fall a little short of the whole seconds they make.
    if (glimmer.mInterval > glimmer.mTime + kGlimmerTolerance)
        return;
    // Leaves before the timer is set back, so once the sub-scene has objects the next step can
    // glimmer at once.
    if (mCurrentSubGame->mObjects.empty())
        return;
    // The list works like a bag: each glimmer takes one index out, and it is filled again only
    // when empty or when the sub-scene has changed. No object glimmers twice before the others in
    // the bag have had their turn.
    if (glimmer.mCandidates.empty() || glimmer.mSubGame != mCurrentSubGame) {
        glimmer.mCandidates.clear();
        for (const std::shared_ptr<BaseObject>& object : mCurrentSubGame->mObjects) {
            if (object && IsGlimmerCandidate(*object))
                glimmer.mCandidates.push_back(object->GetIndex());
        }
        // An object can be in the container as well as in mObjects; the search keeps it from being
        // entered a second time and drawn more often.
        if (mCurrentSubGame->mContainer) {
            for (const std::shared_ptr<BaseObject>& object : mCurrentSubGame->mContainer->GetObjectList()) {
                if (object && IsGlimmerCandidate(*object) &&
                    std::find(glimmer.mCandidates.begin(), glimmer.mCandidates.end(), object->GetIndex()) ==
                        glimmer.mCandidates.end())
                    glimmer.mCandidates.push_back(object->GetIndex());
            }
        }
        glimmer.mSubGame = mCurrentSubGame;
    }
    glimmer.mTime = 0.0f;
    // The next interval is 10 to 17 whole seconds. It is set before the check for candidates, so a
    // sub-scene with none is searched again only after that time and not in each frame.
    glimmer.mInterval = static_cast<float>(10 + std::rand() % 8);
    if (glimmer.mCandidates.empty())
        return;
    const size_t k = static_cast<size_t>(std::rand()) % glimmer.mCandidates.size();
    const int index = glimmer.mCandidates[k];
    // Taken out before the object is checked. One that has since gone, been blocked or become
    // inactive loses its turn, and no other glimmers in its place until the next interval.
    glimmer.mCandidates.erase(glimmer.mCandidates.begin() + static_cast<std::ptrdiff_t>(k));
    if (BaseObject* object = BaseObject::GetByIndex(index)) {
        if (object->IsUnblocked() && object->IsActive())
            object->SpawnParticle(glimmer.mParticle.c_str(), true);
    }
}

float TakeUseGamesBase::GetGlimmerTime()
{
    return Glimmer().mTime;
}

float TakeUseGamesBase::GetGlimmerInterval()
{
    return Glimmer().mInterval;
}

const std::vector<int>& TakeUseGamesBase::GetGlimmerCandidates()
{
    return Glimmer().mCandidates;
}

const std::string& TakeUseGamesBase::GetGlimmerParticle()
{
    return Glimmer().mParticle;
}

// Returns the name used so far, so that the caller can put it back later.
std::string TakeUseGamesBase::SetGlimmerParticle(const std::string& name)
{
    std::string previous = std::move(Glimmer().mParticle);
    Glimmer().mParticle = name;
    return previous;
}

void TakeUseGamesBase::ResetGlimmer()
{
    Glimmer() = sGlimmerState();
}

void TakeUseGamesBase::mReset()
{
    mCarried.reset();
    if (mInventory)
        mInventory->Clear();
    // A save or load asked for before the reset must not be carried out after it. mSkipNextLoad
    // isn't touched here.
    mSaveRequested = false;
    mLoadRequested = false;
    mHints.clear();
    mDoneSteps.fill(0);
    if (mInventory)
        mInventory->mSetActive(true);
    mCurrentSubGame = nullptr;
    mHighlightPosSet = false;
    GamesBase::mReset();
}

// Marks two points: the particle circles round the first and spirals in on the second.
void TakeUseGamesBase::UpdateHighlightPos(float x1, float y1, float x2, float y2)
{
    mHighlightPos[0] = x1;
    mHighlightPos[1] = y1;
    mHighlightPos[2] = x2;
    mHighlightPos[3] = y2;
    mHighlightPosSet = true;
    ShowCirclingParticle(kHighlightParticle, x1, y1, 35.0f, 200.0f, 6.0f, false);
    StartHighlightSpiral(x2, y2);
}

// A single point is stored as both pairs, so GetHighlightPos gives the same place twice.
void TakeUseGamesBase::SetHighlightPos(float x, float y)
{
    mHighlightPos[0] = mHighlightPos[2] = x;
    mHighlightPos[1] = mHighlightPos[3] = y;
    mHighlightPosSet = true;
    StartHighlightSpiral(x, y);
}

void TakeUseGamesBase::StartHighlightSpiral(float x, float y)
{
    // Half circles of radius 60 down to 10, turning alternately; each starts where the last one ended, so
    // the light winds in from 60 px left of the point and ends on it.
    static const float kRadii[] = {60.0f, 50.0f, 40.0f, 30.0f, 20.0f, 10.0f};
    const std::shared_ptr<Clip> clip = SpawnParticleClip(kHighlightParticle, x - kRadii[0], y);
    if (!clip)
        return;
    const auto walker = std::make_shared<PathWalker>(clip);
    float start = 0.0f;
    // Each half circle moves the light across by its diameter, right and left in turn: from x - 60
    // to x + 60, x - 40, x + 40, x - 20, x + 20 and at last x. It ends on the point only because
    // 120 - 100 + 80 - 60 + 40 - 20 is 60, the first radius; other radii have to keep that sum.
    for (float radius : kRadii) {
        walker->AddCirclePath(CirclePath(radius, start, 180.0f, radius * 4.0f));
        start = start == 0.0f ? 180.0f : 0.0f;
    }
    PathWalker::Start(walker, mCommands, 0.0f);
}

void TakeUseGamesBase::GetHighlightPos(float& x1, float& y1, float& x2, float& y2) const
{
    x1 = mHighlightPos[0];
    y1 = mHighlightPos[1];
    x2 = mHighlightPos[2];
    y2 = mHighlightPos[3];
}

// Only takes the item off the pointer, so that it isn't left in the player's hand; nothing is
// written here.
void TakeUseGamesBase::SaveState()
{
    ReturnCarriedItem();
}

void TakeUseGamesBase::RefreshInventory()
{
    ReturnCarriedItem();
    RaiseInventoryItems();
}

void TakeUseGamesBase::RaiseInventoryItems()
{
    if (mInventory)
        mInventory->BringItemsToFront();
}

// ---------------------------------------------------------------- pointer and buttons

void TakeUseGamesBase::MouseMove(int x, int y)
{
    GamesBase::MouseMove(x, y);
    if (mCarried) {
        const MivoVector2 at = GetPointerPosition();
        mCarried->MoveTo(at.x, at.y);
    }
}

void TakeUseGamesBase::MouseDownButton(int x, int y, int button, int clicks)
{
    // A left press uses the carried item, or with empty hands looks for a waiting thing under the
    // pointer. The base gets the press in either case.
    if (button == 0 && mCarried) {
        UseCarriedItem();
    } else if (button == 0) {
        const MivoVector2 at = GetPointerPosition();
        SayWaitingThing(at.x, at.y);
    }
    GamesBase::MouseDownButton(x, y, button, clicks);
}

// Reads the picture of a clip that holds a visible image or a fader above 0.01. The output values
// count only when the result is true: a picture with an empty id has already written them.
bool ShownClipPicture(const ClipBase& clip, std::string& id, float& width, float& height)
{
    if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(clip.GetContent());
        image && image->IsVisible()) {
        id = image->GetResourceId();
        width = static_cast<float>(image->GetWidth());
        height = static_cast<float>(image->GetHeight());
    } else if (const auto fader = std::dynamic_pointer_cast<TFader>(clip.GetContent());
               fader && fader->GetValue() > 0.01f) {
        id = fader->GetImageId();
        width = static_cast<float>(fader->GetWidth());
        height = static_cast<float>(fader->GetHeight());
    } else {
        return false;
    }
    return !id.empty();
}

namespace {

// Whether a shown clip of the scene draws the object over the point: one of its images, a picture inside its own
// clip, or a picture of its size in its place (what stands there after a step, a trunk cut open): an image, or a
// fader not faded out. A thing its scene does not draw now (a door not yet found) is not there for the player.
bool DrawsImageAt(Scene& scene, const BaseObject& object, const ClipBase* own, const std::string& imageA,
                  const std::string& imageB, float x, float y)
{
    const MivoVector2 place = object.GetPosition();
    constexpr float kNear = 2.0f;
    // Each clip with whether it lies in the object's own clip.
    std::vector<std::pair<std::shared_ptr<ClipBase>, bool>> pending;
    if (const std::shared_ptr<ClipBase> root = scene.GetRoot())
        pending.emplace_back(root, root.get() == own);
    while (!pending.empty()) {
        const std::shared_ptr<ClipBase> clip = pending.back().first;
        const bool owned = pending.back().second;
        pending.pop_back();
        // A hidden or fully transparent clip is left before its children are added, so its whole
        // branch counts as not drawn.
        if (!clip->IsVisible() || clip->GetFinalColor().mAlpha == 0)
            continue;
        // Being owned passes down: everything below the object's own clip is owned as well.
        for (const std::shared_ptr<ClipBase>& child : clip->GetChildren())
            pending.emplace_back(child, owned || child.get() == own);
        std::string id;
        float width = 0.0f;
        float height = 0.0f;
        if (!ShownClipPicture(*clip, id, width, height) || !clip->GetTransform())
            continue;
        const MivoTransform2D world = clip->GetTransform()->GetWorldTransform();
        const MivoVector2 centre = world.GetTranslation();
        // Half the drawn size. The scale's sign is dropped, as a mirrored picture has a negative
        // one: 100 wide at a scale of -0.5 gives 25. Rotation isn't taken into account, so the
        // test below uses an upright box.
        const float w = width * std::fabs(world.GetScale().x) / 2.0f;
        const float h = height * std::fabs(world.GetScale().y) / 2.0f;
        // Centre and full size must each agree with the object's to within 2 pixels.
        const bool inPlace = std::fabs(centre.x - place.x) <= kNear && std::fabs(centre.y - place.y) <= kNear &&
                             std::fabs(2.0f * w - static_cast<float>(object.GetWidth())) <= kNear &&
                             std::fabs(2.0f * h - static_cast<float>(object.GetHeight())) <= kNear;
        if (!owned && !inPlace && id != imageA && id != imageB)
            continue;
        if (std::fabs(x - centre.x) <= w && std::fabs(y - centre.y) <= h)
            return true;
    }
    return false;
}

} // namespace

bool TakeUseGamesBase::SayWaitingThing(float x, float y)
{
    if (mCarried || mCurrentSubGame == nullptr || !mCurrentSubGame->mScene)
        return false;
    // The topmost first, as the scene draws them.
    const std::vector<std::shared_ptr<BaseObject>>& objects = mCurrentSubGame->mObjects;
    // Takes only things that are shown but not active yet, belong to this scene and are no items.
    // The first that has words, covers the point and is really drawn there speaks, and the search
    // ends, so one press gives at most one message.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const std::shared_ptr<BaseObject>& object = *it;
        if (!object || object->IsActive() || !object->IsShown() || object->GetOwner() != this ||
            dynamic_cast<Item*>(object.get()) != nullptr)
            continue;
        const std::string words = WaitingWords(*object);
        if (words.empty())
            continue;
        // The walk through the scene's clips comes last in the condition, so it is made only for
        // objects that cover the point.
        const std::shared_ptr<ButtonEx> button = object->GetButton();
        if (!button || !object->CoversPoint(x, y) ||
            !DrawsImageAt(*mCurrentSubGame->mScene, *object, object->GetClip().get(), button->mHitMaskImageId,
                          button->mButtonImageId, x, y))
            continue;
        ShowMessage(words, 0, kWaitingThingFade);
        return true;
    }
    return false;
}

// Narrows the base's answer to the current sub-scene's mObjects; an object held only by its
// container doesn't count. Without a current sub-scene the base's answer stands.
bool TakeUseGamesBase::ShowsObject(const BaseObject& object) const
{
    if (!GamesBase::ShowsObject(object))
        return false;
    if (mCurrentSubGame == nullptr)
        return true;
    const std::vector<std::shared_ptr<BaseObject>>& objects = mCurrentSubGame->mObjects;
    return std::any_of(objects.begin(), objects.end(),
                       [&object](const std::shared_ptr<BaseObject>& own) { return own.get() == &object; });
}

void TakeUseGamesBase::ButtonPressButton(int id, int button, int clicks)
{
    // With an item in hand a left press on any button uses that item, even if the button belongs
    // to another item; only empty hands take the item with this id. The right button drops what is
    // carried.
    if (button == 0) {
        if (mCarried)
            UseCarriedItem();
        else
            TakeItemById(id);
    } else if (button == 1) {
        DropCarriedItem();
    }
    GamesBase::ButtonPressButton(id, button, clicks);
}

void TakeUseGamesBase::ButtonDepress(int id)
{
    if (mInventory)
        mInventory->Relayout();
    GamesBase::ButtonDepress(id);
}

void TakeUseGamesBase::ButtonMouseMove(int id, int x, int y)
{
    GamesBase::ButtonMouseMove(id, x, y);
    if (mCarried) {
        const MivoVector2 at = GetPointerPosition();
        mCarried->MoveTo(at.x, at.y);
    }
}

void TakeUseGamesBase::ButtonMouseDrag(int id, int x, int y)
{
    GamesBase::ButtonMouseDrag(id, x, y);
    if (mCarried) {
        // Here x and y count from the carried item's top left corner, while c is its centre, so
        // half the size is taken off to get the pointer's place. With the centre at 300, a width
        // of 80 and x at 50, the item moves to 50 + 300 - 40 = 310.
        const MivoVector2 c = mCarried->GetTransform() ? mCarried->GetTransform()->GetTranslationAbsolute()
                                                       : mCarried->GetPosition();
        mCarried->MoveTo(static_cast<float>(x) + c.x - static_cast<float>(mCarried->GetWidth() / 2),
                         static_cast<float>(y) + c.y - static_cast<float>(mCarried->GetHeight() / 2));
    }
}

MIVO_REGISTER_HANDLER(TakeUseGamesBase, mEnableArrow);

} // namespace Mivo
