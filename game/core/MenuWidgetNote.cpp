// The in-game menu's notebook button: the book icon that opens under the mouse, flashes while a new note waits and
// receives the sparks that fly from a find, and the click that opens the notebook over the owner scene.
#include "game/core/MenuWidget.h"

#include "app/MivoAppBase.h"
#include "bindings/BoundCall.h"
#include "game/core/GamesBase.h"
#include "game/core/Hint.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/ImageExRenderable.h"
#include "scene/Path.h"
#include "scene/PathWalker.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"
#include "game/core/HudTexts.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

// Runs the notebook icon as a small state machine driven by timers: opening and closing swap named
// HUD clips, start an animation and leave a delayed callback that settles the state. Hover is only
// recorded; when a move ends, its callback compares the hover with the icon and starts the
// opposite move if they differ. A click locks the icon, blocks input and passes a screen maker to
// OpenScreen, which releases the block at once when there is no screen and otherwise leaves that
// to the screen's detach action. FlyToNotebook sends two particle clips along curves to the icon
// and opens it on arrival.
constexpr float kNoteOpenTime = 1.2f;
constexpr float kNoteCloseTime = 0.7f;
constexpr float kNoteLockTime = 2.0f;
// Where the icon sits when the HUD has no "_root.Note".
const MivoVector2 kDefaultNotePlace(110.0f, 730.0f);
constexpr float kFlightSpeed = 512.0f;
// Both limits are distances, not seconds: at 512 a second they allow flights from about 0.001 s to
// 2.34 s. The lower one keeps the duration above zero when the find lies on the icon itself.
constexpr float kShortestFlight = 0.5f;
constexpr float kLongestFlight = 1200.0f;

} // namespace

// Built on first use, so a maker can be set whatever the order in which other statics start up. It
// is shared by all menu widgets and empty until set, which OpenScreen takes as nothing to open.
TMenuWidget::ScreenMaker& TMenuWidget::NotebookMaker()
{
    static ScreenMaker maker;
    return maker;
}

TMenuWidget::ScreenMaker& TMenuWidget::TrophyRoomMaker()
{
    static ScreenMaker maker;
    return maker;
}

void TMenuWidget::SetNotebookMaker(const ScreenMaker& maker)
{
    NotebookMaker() = maker;
}

void TMenuWidget::SetTrophyRoomMaker(const ScreenMaker& maker)
{
    TrophyRoomMaker() = maker;
}

void TMenuWidget::OnNoteEnter()
{
    mHoverButton = mNoteButton;
    mHoverText->SetText(HudTexts::kCommonNote.mId);
    mHoverText->Show(20.0f);
    if (MivoAppBase* app = mOwner != nullptr ? mOwner->GetApp() : nullptr)
        app->PlaySampleByName(Snd::SND_COMMON_GUI_OVER);
    // Kept even when OpenNoteIcon refuses: if the icon is just closing, OnNoteIconClosed reads
    // this flag at the end of the move and opens it then.
    mNoteHover = true;
    mHoverShown = true;
    OpenNoteIcon();
}

void TMenuWidget::OnNoteLeave()
{
    mHoverText->Hide(false);
    mNoteHover = false;
    mHoverShown = false;
    CloseNoteIcon();
}

void TMenuWidget::OpenNoteIcon()
{
    if (mNoteAnimating || mNoteOpen || mNoteBusy)
        return;
    // Set at the start of the move, not at its end. Until the callback runs, mNoteAnimating alone
    // holds CloseNoteIcon off.
    mNoteOpen = true;
    mNoteAnimating = true;
    if (mNoteButton)
        mNoteButton->SetVisible(false);
    PlayOwnerSound(Snd::SND_COMMON_NOTEBOOK_OPEN);
    ShowNamed("_root.Note", false);
    ShowNamed("_root.NoteFader", false);
    ShowNamed("_root.NoteClosed", false);
    ShowNamed("_root.NoteOpen", true);
    PlayClipImage("_root.NoteOpen");
    Later(kNoteOpenTime, [](TMenuWidget& widget) { widget.OnNoteIconOpened(); });
}

void TMenuWidget::OnNoteIconOpened()
{
    mNoteOpen = true;
    mNoteAnimating = false;
    // The mouse may have left during the 1.2 s, when CloseNoteIcon refused. An icon opened by
    // FlyToNotebook without any hover also closes itself here.
    if (!mNoteHover)
        CloseNoteIcon();
}

void TMenuWidget::CloseNoteIcon()
{
    if (mNoteAnimating || !mNoteOpen || mNoteBusy)
        return;
    mNoteOpen = false;
    mNoteAnimating = true;
    PlayOwnerSound(Snd::SND_COMMON_NOTEBOOK_OPEN);
    ShowNamed("_root.NoteOpen", false);
    ShowNamed("_root.NoteClosed", true);
    PlayClipImage("_root.NoteClosed");
    Later(kNoteCloseTime, [](TMenuWidget& widget) { widget.OnNoteIconClosed(); });
}

void TMenuWidget::OnNoteIconClosed()
{
    mNoteOpen = false;
    mNoteAnimating = false;
    ShowNamed("_root.Note", true);
    // At rest one of these two shows: the fader while a new note waits, otherwise
    // "_root.NoteOpen", rewound and paused below so that it serves as a still picture.
    ShowNamed("_root.NoteOpen", !mNewNote);
    ShowNamed("_root.NoteFader", mNewNote);
    ShowNamed("_root.NoteClosed", false);
    if (mHudScene)
        if (const auto image = mHudScene->GetContentAs<TImageExRenderable>("_root.NoteOpen")) {
            image->Rewind();
            image->Pause();
        }
    if (mNoteHover)
        OpenNoteIcon();
}

void TMenuWidget::LockNoteIconFor(float seconds)
{
    mNoteBusy = true;
    Later(seconds, [](TMenuWidget& widget) { widget.mNoteBusy = false; });
    // Has to come after the flag is cleared, since CloseNoteIcon does nothing while mNoteBusy is
    // set. For a click the lock ends at 2.00 s and the leave runs at 2.01 s.
    Later(seconds + 0.01f, [](TMenuWidget& widget) { widget.OnNoteLeave(); });
}

void TMenuWidget::FlashNote()
{
    mNewNote = true;
    ShowNamed("_root.NoteFader", true);
    ShowNamed("_root.NoteOpen", false);
}

void TMenuWidget::OnNoteClick()
{
    LockNoteIconFor(kNoteLockTime);
    PushInputBlock();
    PlayOwnerSound(Snd::SND_COMMON_MENUCLICK);
    if (mOwner != nullptr)
        mOwner->RefreshInventory();
    // Cleared before the icon closes, because OnNoteIconClosed picks the resting clip by this
    // flag.
    mNewNote = false;
    OpenScreen(NotebookMaker());
    // Runs the icon's lock at once too, so the icon closes right away.
    if (mOwner != nullptr)
        mOwner->StopTrackedCommands(true);
}

void TMenuWidget::OpenScreen(const ScreenMaker& maker)
{
    MivoAppBase* app = mOwner != nullptr ? mOwner->GetApp() : nullptr;
    // An empty maker, a missing owner or app, and a maker that returns null all end as no screen.
    // Past the check below, mOwner is therefore known to be set.
    const std::shared_ptr<GamesBase> screen = maker && app != nullptr ? maker(app) : nullptr;
    if (!screen) {
        // Nothing opens, so nothing would release the block.
        PopInputBlock();
        return;
    }
    const std::weak_ptr<TMenuWidget> self = weak_from_this();
    screen->SetDetachAction(nsFunctionInfo::Transient([self] {
        if (const std::shared_ptr<TMenuWidget> widget = self.lock())
            widget->PopInputBlock();
    }));
    // The command itself does nothing; it lasts for the owner's leave delay, and its finish
    // function then pushes the screen. That function also keeps the screen alive until then.
    const TGameBaseWidget::CommandPtr push =
        mOwner->AddCommand(nsFunctionInfo::Transient([] {}), 0.0f, mOwner->GetLeaveDelay(), false);
    if (push)
        push->AddFinishFunction(nsFunctionInfo::Transient([app, screen] { app->PushScreen(screen, false); }));
}

void TMenuWidget::FlyToNotebook(float x, float y)
{
    if (!mHudScene || mOwner == nullptr)
        return;
    SetParticlesPaused("_root.ObsParticleA", false);
    SetParticlesPaused("_root.ObsParticleB", false);
    const std::shared_ptr<ClipBase> clipA = mHudScene->GetClip("_root.ObsParticleA");
    const std::shared_ptr<ClipBase> clipB = mHudScene->GetClip("_root.ObsParticleB");
    if (!clipA || !clipB)
        return;
    mWalkerA = std::make_shared<PathWalker>(std::weak_ptr<TTransform>(clipA));
    mWalkerB = std::make_shared<PathWalker>(std::weak_ptr<TTransform>(clipB));

    const std::shared_ptr<ClipBase> note = mHudScene->GetClip("_root.Note");
    const MivoVector2 target = note ? note->GetTranslationAbsolute() : kDefaultNotePlace;
    const float hx = (target.x - x) / 2.0f;
    const float hy = (y - target.y) / 2.0f;
    // Signed half gaps; the smaller one bends both curves. From (510, 330) to (110, 730) hx and hy
    // are both -200, so clip A gets the control points (510, 530) and (310, 730), clip B (310,
    // 330) and (110, 530): one sets off vertically, the other sideways.
    const float m = std::min(hx, hy);
    clipA->SetTranslationAbsolute(x, y);
    clipB->SetTranslationAbsolute(x, y);
    const float distance =
        std::clamp(std::hypot(target.x - x, target.y - y), kShortestFlight, kLongestFlight);
    // The example above is 565.7 long and takes about 1.1 s. Past the upper limit the time stops
    // growing, so longer flights are faster.
    const float seconds = distance / kFlightSpeed;

    const auto flight = [&](const std::shared_ptr<ClipBase>& clip, const MivoVector2& c1, const MivoVector2& c2) {
        auto path = std::make_shared<cBezierPath>();
        path->mDuration = seconds;
        const MivoVector2 at = clip->GetTranslationAbsolute();
        // Both clips were put on (x, y) above, so the first point plus this offset is zero: the
        // path is a shift from where the clip stands, and the clips have to be moved before it is
        // built.
        path->mOffset = MivoVector2(-at.x, -at.y);
        path->AddPoint(MivoVector2(x, y));
        path->AddPoint(c1);
        path->AddPoint(c2);
        path->AddPoint(target);
        return path;
    };
    mWalkerA->AddPath(flight(clipA, MivoVector2(x, y - m), MivoVector2(target.x - m, target.y)));
    mWalkerB->AddPath(flight(clipB, MivoVector2(x + m, y), MivoVector2(target.x, target.y + m)));
    PathWalker::Start(mWalkerA, mOwner->GetCommandManager(), 0.0f);
    PathWalker::Start(mWalkerB, mOwner->GetCommandManager(), 0.0f);

    const std::weak_ptr<TMenuWidget> self = weak_from_this();
    mOwner->AddCommand(nsFunctionInfo::Transient([self] {
                           if (const std::shared_ptr<TMenuWidget> widget = self.lock()) {
                               widget->SetParticlesPaused("_root.ObsParticleA", true);
                               widget->SetParticlesPaused("_root.ObsParticleB", true);
                           }
                       }),
                       seconds);
    Later(seconds, [](TMenuWidget& widget) { widget.OpenNoteIcon(); });
}

} // namespace Mivo
