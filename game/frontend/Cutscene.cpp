// Cutscene: the player. Frames follow one another on the scene's command manager; every fade, move, zoom,
// rotation, animation switch and sound of a frame is a command of that frame, removed when the next begins.
#include "game/frontend/Cutscene.h"

#include "app/GameEvents.h"
#include "app/MivoAppBase.h"
#include "app/ScreenStack.h"
#include "base/IZoomManager.h"
#include "base/System.h"
#include "game/core/MenuWidget.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "resources/ResourceManager.h"
#include "resources/XMLParser.h"
#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/FaderControler2.h"
#include "scene/ImageExRenderable.h"
#include "scene/ObjectDefs.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "sound/MusicInterface.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <algorithm>

namespace Mivo {

namespace {

constexpr float kGameWidth = 1024.0f;
constexpr float kGameHeight = 768.0f;
// Fades and one-off steps shorter than this happen at once.
constexpr float kInstant = 0.001f;
// The Skip button's id among the scene's buttons; not one of the reserved ones.
constexpr int kSkipButtonId = 1;

} // namespace

Cutscene::FrameText::FrameText() : mWrapWidth(static_cast<int>(kGameWidth)) {}

Cutscene::FrameImage::FrameImage()
{
    mX = kGameWidth / 2.0f;
    mY = kGameHeight / 2.0f;
}

Cutscene::Cutscene() : mDefaultFrame(std::make_shared<Frame>()) {}

Cutscene::Cutscene(MivoAppBase* app, const std::string& descriptionFile, const std::string& sceneFile)
    : TakeUseGamesBase(app), mSceneFile(sceneFile), mDescriptionFile(descriptionFile),
      mDefaultFrame(std::make_shared<Frame>())
{
    if (ResourceManager* resources = GetGlobalResourceManager())
        SetFont(resources->FindFont("FONT_DEFAULT"));
}

Cutscene::~Cutscene() = default;

void Cutscene::AddResourceGroup(const char* name)
{
    if (name != nullptr)
        mResourceGroups.push_back(name);
}

void Cutscene::AddAtlas(const char* name)
{
    if (name != nullptr)
        mAtlases.push_back(name);
}

void Cutscene::GetResourceGroups(NameList& groups, NameList& atlases)
{
    for (const std::string& group : mResourceGroups)
        groups.push_back(group.c_str());
    for (const std::string& atlas : mAtlases)
        atlases.push_back(atlas.c_str());
}

std::string Cutscene::PlaylistName(const std::string& descriptionFile)
{
    const size_t slash = descriptionFile.find_last_of("/\\");
    std::string name = slash == std::string::npos ? descriptionFile : descriptionFile.substr(slash + 1);
    if (slash != std::string::npos) {
        const size_t dot = name.find_last_of('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    return name;
}

std::string Cutscene::FileStem(const std::string& descriptionFile)
{
    const size_t slash = descriptionFile.find_last_of("/\\");
    std::string name = slash == std::string::npos ? descriptionFile : descriptionFile.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

std::shared_ptr<Cutscene::Frame> Cutscene::GetCurrentFrame() const
{
    if (mCurrentFrame < 0 || mCurrentFrame >= static_cast<int>(mFrames.size()))
        return nullptr;
    return mFrames[static_cast<size_t>(mCurrentFrame)];
}

Cutscene::CommandPtr Cutscene::Track(const CommandPtr& command)
{
    if (command)
        mFrameCommands.push_back(command);
    return command;
}

// ---------------------------------------------------------------- scene life

void Cutscene::AddedToManager(WidgetManager* manager)
{
    TakeUseGamesBase::AddedToManager(manager);
    if (mFade) {
        AddCommand([this] { SceneInit(); }, 0.0f, GetLeaveDelay(), false);
    } else {
        ClosePopupWidget();
        AddCommand([this] { SceneInit(); }, 0.0f, 0.0f, false);
    }
}

void Cutscene::RemovedFromManager(WidgetManager* manager)
{
    if (mSkipButton && mSkipButton->mWidgetManager != nullptr)
        mSkipButton->mWidgetManager->RemoveWidget(mSkipButton.get());
    TakeUseGamesBase::RemovedFromManager(manager);
}

void Cutscene::SceneInit()
{
    // The transition cover that hides a scene while it is built goes: faded out, or at once when the
    // cutscene is not to fade.
    if (mFade)
        FadeOutPopupWidget();
    PreLoadMap();
    if (mMenu) {
        mMenu->Init();
        mMenu->RaiseWidgets();
        mMenu->LockAllButtons();
    }
    mCurrentFrame = -1;
    mRunning = true;
    NextFrame();

    if (AreGameEventsHeard())
        NoteGameEvent("cutscene", FileStem(mDescriptionFile));
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
        SelectNotedPlaylist(*music, PlaylistName(mDescriptionFile));

    mOverlay = Scene::Create();
    mOverlay->SetOwner(this);
    SetScene(mOverlay.get());
    mOverlay->Load(mSceneFile);
    CreateSkipButton();

    float x = 0.0f;
    float y = 0.0f;
    float width = kGameWidth;
    float height = kGameHeight;
    mOverlay->GetFloatVar("ZoomX", x, 0.0f);
    mOverlay->GetFloatVar("ZoomY", y, 0.0f);
    mOverlay->GetFloatVar("ZoomWidth", width, kGameWidth);
    mOverlay->GetFloatVar("ZoomHeight", height, kGameHeight);
    const double view[4] = {x, y, width, height};
    for (int i = 0; i < 8; ++i)
        mView[i] = view[i % 4];
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) {
        ZoomViewDescription description;
        description.mCloseUp = ZoomRect(mView[0], mView[1], mView[2], mView[3]);
        description.mFull = ZoomRect(mView[4], mView[5], mView[6], mView[7]);
        zoom->SetViewTransform(description);
        zoom->Recalculate();
    }
    StartTimer(kClockName);
}

// An object of the overlay's "SkipDef" over the clip "_root.Skip", which shows "_root.Skip.skipBtnPress"
// while the pointer is over it.
void Cutscene::CreateSkipButton()
{
    const std::shared_ptr<Clip> clip = std::dynamic_pointer_cast<Clip>(mOverlay->GetClip("_root.Skip"));
    if (!clip || mWidgetManager == nullptr)
        return;
    ObjectDef def;
    mOverlay->GetObjectDef("SkipDef", def, ObjectDef());
    mSkipButton = CreateLayerButton("", "", "", kSkipButtonId);
    // The clip shows the button; it takes clicks where the definition's picture, which the clip draws, is opaque,
    // or over its whole rectangle without one.
    mSkipButton->mBtnNoDraw = true;
    ResourceManager* resources = GetGlobalResourceManager();
    const bool picture = !def.mHitImage.empty() && resources != nullptr && resources->HasImage(def.mHitImage);
    if (picture)
        mSkipButton->SetHitMaskImage(def.mHitImage);
    mSkipButton->SetUseHitMask(picture);
    mSkipButton->SetRect(IRect(0, 0, def.mWidth, def.mHeight));
    const MivoVector2 at = clip->GetTranslationAbsolute();
    mSkipButton->Resize(IRect(static_cast<int>(at.x) - def.mWidth / 2, static_cast<int>(at.y) - def.mHeight / 2,
                              def.mWidth, def.mHeight));
    const std::weak_ptr<Scene> overlay = mOverlay;
    auto showHover = [overlay](bool visible) {
        if (const std::shared_ptr<Scene> scene = overlay.lock())
            if (const std::shared_ptr<ClipBase> hover = scene->GetClip("_root.Skip.skipBtnPress"))
                hover->SetVisible(visible);
    };
    showHover(false);
    mSkipButton->SetEnterCallback([showHover] { showHover(true); });
    mSkipButton->SetLeaveCallback([showHover] { showHover(false); });
    const std::string clickSound = def.mClickSound;
    mSkipButton->mLeftPressCallback = [this, clickSound] {
        if (!clickSound.empty())
            PlaySound(clickSound);
        OnSkipPressed();
    };
}

void Cutscene::Start()
{
    mCurrentFrame = -1;
    mRunning = true;
    NextFrame();
}

void Cutscene::OnSkipPressed()
{
    if (AreGameEventsHeard())
        NoteGameEvent("skip", FileStem(mDescriptionFile));
    if (mSkipButton)
        mSkipButton->SetDisabled(true);
    Finish();
}

void Cutscene::Finish()
{
    mRunning = false;
    mFinishedFrame = mCurrentFrame;
    ScreenManager* screens = mApp != nullptr ? mApp : GetMivoApp();
    if (mFade) {
        const CommandPtr wait = AddCommand(TCommand::Action(), 0.0f, GetLeaveDelay(), false);
        wait->AddFinishFunction([this, screens] {
            if (mOnFinished) {
                const FinishCallback callback = std::move(mOnFinished);
                mOnFinished = nullptr;
                callback();
            }
            if (screens != nullptr)
                screens->RemoveScreen(this);
        });
        return;
    }
    if (mOnFinished) {
        const FinishCallback callback = std::move(mOnFinished);
        mOnFinished = nullptr;
        callback();
    } else if (screens != nullptr) {
        screens->RemoveScreen(this);
    }
}

void Cutscene::CloseScene()
{
    AddCommand(
        [this] {
            if (ScreenManager* screens = mApp != nullptr ? mApp : GetMivoApp())
                screens->PopScreen();
        },
        0.0f, GetLeaveDelay(), false);
}

// ---------------------------------------------------------------- frames

void Cutscene::RemoveFrameCommands()
{
    for (const CommandPtr& command : mFrameCommands)
        mCommands.Remove(command);
    mFrameCommands.clear();
}

void Cutscene::NextFrame()
{
    if (mNextFrameCommand) {
        mCommands.Remove(mNextFrameCommand);
        mNextFrameCommand.reset();
    }
    ++mCurrentFrame;
    if (!mRunning)
        return;
    if (mCurrentFrame == static_cast<int>(mFrames.size())) {
        mCurrentFrame = static_cast<int>(mFrames.size()) - 1;
        Finish();
        return;
    }
    RemoveFrameCommands();
    Frame& frame = *mFrames[static_cast<size_t>(mCurrentFrame)];
    mNextFrameCommand = AddCommand([this] { NextFrame(); }, 0.0f, frame.mTime, false);
    StartFrame(frame);
    StartTextFades(frame);
}

void Cutscene::StartTextFades(Frame& frame)
{
    for (const std::shared_ptr<FrameText>& text : frame.mTexts) {
        text->mFader = text->mContent->GetFader();
        if (text->mFadingTime + text->mTime > 0.0f) {
            const float fading = text->mFadingTime == 0.0f ? kInstant : text->mFadingTime;
            Track(cFaderControler2::Start(text->mFader, mCommands, true, fading, text->mDelay));
            Track(cFaderControler2::StartBy(text->mFader, mCommands, -1.0f, fading,
                                            text->mDelay + fading + text->mTime));
        } else {
            text->mFader->SetValue(1.0f);
        }
    }
}

void Cutscene::StartImageFade(FrameImage& image)
{
    image.mFader = image.mContent->GetFader();
    if (image.mFadeInTime + image.mFadeOutTime + image.mTime > 0.0f) {
        if (image.mFadeInTime != 0.0f || image.mDelay != 0.0f) {
            image.mFader->SetValue(0.0f);
            const float fadeIn = image.mFadeInTime == 0.0f ? kInstant : image.mFadeInTime;
            Track(cFaderControler2::Start(image.mFader, mCommands, true, fadeIn, image.mDelay));
        } else {
            image.mFader->SetValue(1.0f);
        }
        const float fadeOut = image.mFadeOutTime == 0.0f ? kInstant : image.mFadeOutTime;
        Track(cFaderControler2::StartBy(image.mFader, mCommands, -1.0f, fadeOut,
                                        image.mDelay + image.mFadeInTime + image.mTime));
    } else {
        image.mFader->SetValue(1.0f);
    }
}

void Cutscene::StartMoves(const std::shared_ptr<FrameBase>& item)
{
    const std::shared_ptr<TTransform> transform = item->mTransform;
    for (size_t i = 0; i < item->mMoves.size(); ++i) {
        const Move& move = item->mMoves[i];
        // Each step uses the speed reached at its end, from a standstill or down to one.
        auto speedChange = [item, transform, i](float dt, const MivoVector2& from, const MivoVector2& to,
                                               float duration) {
            Move& state = item->mMoves[i];
            state.mElapsed += dt;
            const float share = duration > 0.0f ? state.mElapsed / duration : 1.0f;
            const MivoVector2 v(from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share);
            if (transform)
                transform->Translate(v.x * dt, v.y * dt);
        };
        const MivoVector2 still(0.0f, 0.0f);
        const MivoVector2 full(move.mSpeedX, move.mSpeedY);
        if (move.mAccelTime > 0.0f) {
            const float accel = move.mAccelTime;
            Track(mCommands.AddUpdateCommand(
                [speedChange, still, full, accel](float dt) { speedChange(dt, still, full, accel); }, accel,
                move.mDelay, false));
        }
        if (move.mTime > 0.0f)
            Track(StartMove(transform, move.mSpeedX, move.mSpeedY, move.mTime, move.mDelay + move.mAccelTime, false));
        if (move.mSlowdownTime > 0.0f) {
            const float slowdown = move.mSlowdownTime;
            const float at = move.mDelay + move.mAccelTime + move.mTime;
            Track(AddCommand([item, i] { item->mMoves[i].mElapsed = 0.0f; }, 0.0f, at, false));
            Track(mCommands.AddUpdateCommand(
                [speedChange, still, full, slowdown](float dt) { speedChange(dt, full, still, slowdown); }, slowdown,
                at, false));
        }
    }
}

void Cutscene::StartZooms(FrameBase& item)
{
    MivoVector2 current = item.mTransform ? item.mTransform->GetScale() : MivoVector2(1.0f, 1.0f);
    for (const Zoom& zoom : item.mZooms) {
        if (zoom.mTime > kInstant) {
            Track(StartScale2(item.mTransform, (zoom.mScaleX - current.x) / zoom.mTime,
                              (zoom.mScaleY - current.y) / zoom.mTime, zoom.mTime, zoom.mDelay, false));
        } else {
            const std::shared_ptr<TTransform> transform = item.mTransform;
            const MivoVector2 change(zoom.mScaleX - current.x, zoom.mScaleY - current.y);
            Track(AddCommand(
                [transform, change] {
                    if (transform)
                        transform->AddScale(change);
                },
                0.0f, zoom.mDelay, false));
        }
        current = MivoVector2(zoom.mScaleX, zoom.mScaleY);
    }
}

void Cutscene::StartRotations(FrameBase& item)
{
    for (const Rotation& rotation : item.mRotations) {
        if (rotation.mTime > kInstant) {
            Track(StartRotation(item.mTransform, rotation.mAngle / rotation.mTime, rotation.mTime, rotation.mDelay,
                                false));
        } else {
            const std::shared_ptr<TTransform> transform = item.mTransform;
            const float angle = rotation.mAngle;
            Track(AddCommand(
                [transform, angle] {
                    if (transform)
                        transform->Rotate(angle);
                },
                0.0f, rotation.mDelay, false));
        }
    }
}

void Cutscene::StartFrame(Frame& frame)
{
    for (const std::shared_ptr<FrameBase>& item : frame.mItems) {
        auto* image = dynamic_cast<FrameImage*>(item.get());
        if (image != nullptr && image->mFocus && !image->mTransform) {
            // Focus items move a transform of their own that nothing draws.
            image->mTransform = std::make_shared<TTransform>();
            image->mTransform->Translate(image->mX, image->mY);
        }
        if (image != nullptr && !image->mFocus)
            StartImageFade(*image);
        StartMoves(item);
        StartZooms(*item);
        StartRotations(*item);
        if (image != nullptr && !image->mFocus) {
            const std::shared_ptr<TImageExRenderable> content = image->mContent;
            if (image->mStartAnimTime != -1.0f)
                Track(AddCommand([content] { content->Play(); }, 0.0f, image->mStartAnimTime, false));
            if (image->mStopAnimTime != -1.0f)
                Track(AddCommand([content] { content->Stop(); }, 0.0f, image->mStopAnimTime, false));
        }
        if (auto* sound = dynamic_cast<FrameSound*>(item.get())) {
            const FrameSound played = *sound;
            Track(AddCommand(
                [this, played] {
                    PlaySound(played.mId, played.mBalance, played.mVolume, played.mLooping, played.mTime,
                              played.mFadeout);
                },
                0.0f, sound->mDelay, false));
        }
        if (auto* group = dynamic_cast<ClipCutscene*>(item.get())) {
            StartFrame(*group);
            StartTextFades(*group);
        }
    }
}

// ---------------------------------------------------------------- frame updates, input, drawing

void Cutscene::UpdateF(float dt)
{
    const float t = GetClock();
    if (mOverlay) {
        if (const std::shared_ptr<ClipBase> prompt = mOverlay->GetClip("_root.ClickToContinue")) {
            bool inside = false;
            for (const SkipRange& range : mSkipRanges)
                inside = inside || (range.mBegTime < t && t < range.mEndTime);
            prompt->SetVisible(inside);
        }
    }
    if (const std::shared_ptr<Frame> frame = GetCurrentFrame()) {
        for (const std::shared_ptr<FrameBase>& item : frame->mItems) {
            auto* image = dynamic_cast<FrameImage*>(item.get());
            if (image != nullptr && !image->mFocus && image->mContent)
                image->mContent->Update(dt);
        }
    }
    TakeUseGamesBase::UpdateF(dt);
}

void Cutscene::KeyDown(int /*key*/) {}

void Cutscene::MouseUpAt(int /*x*/, int /*y*/)
{
    const float t = GetClock();
    for (const SkipRange& range : mSkipRanges) {
        if (range.mBegTime < t && t < range.mEndTime) {
            SetTimerTime(kClockName, range.mEndTime);
            mCommands.Update(range.mEndTime - t);
            return;
        }
    }
}

// The zoom manager was handed the view rectangle by the scene's set-up.
cMatrix4x4 Cutscene::GetZoomTransform()
{
    return TakeUseGamesBase::GetZoomTransform();
}

void Cutscene::Draw(Graphics* g)
{
    // The widget's drawing state first: white, normal blending.
    Widget::Draw(g);
    const std::shared_ptr<Frame> frame = GetCurrentFrame();
    if (frame && (mRunning || mCurrentFrame == mFinishedFrame))
        DrawFrame(g, *frame, MivoTransform2D());
    if (mMenu)
        mMenu->DrawYesNo(g);
    if (mOverlay)
        mOverlay->Draw(g);
    TakeUseGamesBase::Draw(g);
    DrawParticles(g);
    DrawOverlay(GuiGraphics::GetInstance(g));
}

void Cutscene::DrawFrame(Graphics* g, Frame& frame, const MivoTransform2D& m)
{
    for (const std::shared_ptr<FrameBase>& item : frame.mItems) {
        if (auto* image = dynamic_cast<FrameImage*>(item.get())) {
            if (!image->mFocus && image->mContent)
                image->mContent->Draw(g, image->mTransform->GetLocalTransform() * m);
        } else if (auto* group = dynamic_cast<ClipCutscene*>(item.get())) {
            DrawFrame(g, *group, group->mTransform->GetLocalTransform() * m);
        }
    }
    g->SetDrawMode(0);
    g->SetColorizeImages(true);
    g->SetBlendEnabled(true);
    g->SetSnapToPixels(false);
    for (const std::shared_ptr<FrameText>& text : frame.mTexts) {
        const TRenderableString& content = *text->mContent;
        const float wrap = content.GetWrapWidth();
        const float height = content.GetTextHeight();
        // The lines are set in a box of the wrap width around the content's offset; the box's middle goes to
        // the item's position and the text's top half its height above it.
        const int justification = content.GetJustification();
        const MivoTransform2D place = text->mTransform->GetLocalTransform() * m;
        const MivoTransform2D at =
            MivoTransform2D::MakeTranslation(-content.GetXOffset(), -content.GetYOffset()) * place;
        if (text->mDarkBackground) {
            Font* font = content.GetFont();
            const float width = font != nullptr ? std::min(wrap, font->StringWidth(content.GetText())) : wrap;
            const float left = justification < 0 ? -wrap / 2.0f : justification > 0 ? wrap / 2.0f - width : -width / 2.0f;
            const int alpha = text->mFader ? static_cast<int>(text->mFader->GetValue() * 255.0f * 0.5f) : 100;
            g->SetColor(Color(0, 0, 0, alpha));
            g->FillRectTransformed(MivoTransform2D::MakeTranslation(left - 4.0f, -height / 2.0f - 4.0f) * place,
                                   width + 8.0f, height + 8.0f);
        }
        text->mContent->Draw(g, at);
    }
}

} // namespace Mivo
