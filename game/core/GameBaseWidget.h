// TGameBaseWidget: the widget base of every scene. It owns the scene's command manager and particle manager,
// the optional cover that hides the scene while it is built, the reserved buttons that start, close and
// escape a scene, and the starters through which scripts move, turn, scale and fade things with per-frame
// commands that survive a location save.
#pragma once

#include "scene/CommandManager.h"
#include "scene/SceneOwner.h"
#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

#include <memory>
#include <string>

namespace boost {
namespace archive {
class binary_oarchive;
class binary_iarchive;
} // namespace archive
} // namespace boost

namespace PYX {
class pyxParticleManager;
}

namespace Mivo {

class ButtonWidget;
class Font;
class MivoAppBase;
class TFader;
class TTransform;
class TTransformTree;
class TWidgetFader;

class TGameBaseWidget : public Widget, public ButtonListener, public ISceneOwner {
public:
    using CommandPtr = TCommandManager::CommandPtr;

    // The reserved button ids of every scene.
    static constexpr int kStartButtonId = 10001;
    static constexpr int kCloseButtonId = 10002;
    static constexpr int kEscapeButtonId = 10003;

    // The application gives the cover its size; without one the game's own size is used.
    explicit TGameBaseWidget(MivoAppBase* app = nullptr);
    ~TGameBaseWidget() override;

    // Builds the cover when the scene has a cover image.
    void AddedToManager(WidgetManager* manager) override;
    // The command manager, then the particle manager, unless the scene is frozen; the scene is redrawn
    // every frame either way.
    void UpdateF(float dt) override;
    // Escape is the reserved escape button; other keys are the scene's own.
    void KeyDown(int key) override;
    // 10001 starts the scene (starting set around it), 10002 closes it, 10003 is Escape; other ids are the
    // scene's own buttons.
    void ButtonDepress(int id) override;

    std::shared_ptr<PYX::pyxParticleManager> GetParticleManager() const override;

    // Kills every free particle system. Scenes reset their own state and call this.
    virtual void mReset();
    virtual void DrawParticles(Graphics* g);
    // The scene's set-up; locations queue theirs as a delayed command.
    virtual void StartSceneInit() = 0;
    // The scene's closing sequence.
    virtual void CloseScene() = 0;
    // CloseScene with closing in progress set around it.
    virtual void Close();
    virtual void OnEscape();
    // A button of the scene's font whose listener is the scene, sized to its image when the resource manager
    // has one, recorded among the scene's widgets and added to the container (the scene's widget manager when
    // none is given). The caller keeps it.
    virtual std::shared_ptr<ButtonWidget> CreateButton(WidgetContainer* container, const std::wstring& label,
                                                       const char* imageId, int id);
    // A button kept hidden for its hit test, whose picture its scene draws in its place (a board's cell), takes
    // the click where that picture is opaque: the button's own coordinates must be the picture's. A picture the
    // data lacks leaves the button's whole box.
    static void HitWherePictureIs(ButtonWidget& button, const std::string& imageId);
    // The seconds a scene waits at the end of its closing before it leaves; minigame and cutscene steps use it
    // as the delay of their next step.
    virtual float GetLeaveDelay();

    // Starters. Each schedules a controller on the scene's command manager and returns the command, which
    // callers keep to chain finish functions or to stop it. An empty target gets a private transform: the
    // command runs its course and nothing visible moves.
    // A fader of the image that rises by fadeInAmount during fadeInTime (or at once), holds, and falls by
    // fadeOutAmount during fadeOutTime. With a parent or a node out-parameter it is the renderable of a new
    // node, which leaves the parent when the last fade ends.
    std::shared_ptr<TFader> StartFader(const std::string& imageId, float fadeInTime, float fadeOutTime, float holdTime,
                                       float fadeInAmount, float fadeOutAmount,
                                       const std::shared_ptr<TTransformTree>& parent,
                                       std::shared_ptr<TTransformTree>* node);
    // Pixels per second.
    CommandPtr StartMove(std::shared_ptr<TTransform> target, float vx, float vy, float duration, float delay,
                         bool saved);
    // A move the scene runs while frozen too, saved with its mark: a pointer sliding in to its place must not stay
    // off it under a popup.
    CommandPtr StartSlideIn(std::shared_ptr<TTransform> target, float vx, float vy, float duration);
    // Every such move run to its end at once, as a screen comes over the scene.
    void FinishSlidesIn();
    // Degrees per second.
    CommandPtr StartRotation(std::shared_ptr<TTransform> target, float rate, float duration, float delay, bool saved);
    // Scale units per second on both axes.
    CommandPtr StartScale(std::shared_ptr<TTransform> target, float rate, float duration, float delay, bool saved);
    CommandPtr StartScale2(std::shared_ptr<TTransform> target, float rateX, float rateY, float duration, float delay,
                           bool saved);
    // Shows the cover at its value, on top, and fades it out; it ends hidden and disabled. Returns the fade
    // time, also when the scene has no cover.
    float FadeOutPopupWidget();
    float StartCoverFadeOut() { return FadeOutPopupWidget(); }
    // Spawns the particle system after the delay; drawnByManager false leaves drawing it to the caller.
    void SpawnParticleLater(const std::string& name, float x, float y, float delay, bool drawnByManager);

    // Saved state: the frozen, starting and closing flags, then the command manager's lists. Loading empties
    // the manager first.
    void SaveWidgetState(boost::archive::binary_oarchive& ar);
    void LoadWidgetState(boost::archive::binary_iarchive& ar);

    // Hides and disables the cover, value 0; nothing without one.
    void HideCover();
    // Keeps the cover above the widgets the scene added after attaching; nothing without one.
    void BringCoverToFront();

    TCommandManager& GetCommandManager() { return mCommands; }
    std::shared_ptr<TWidgetFader> GetCover() const { return mCover; }
    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }
    bool IsFrozen() const { return mFrozen; }
    void Unfreeze() { mFrozen = false; }
    bool IsStarting() const { return mStarting; }
    bool IsClosingInProgress() const { return mClosing; }
    MivoAppBase* GetApp() const { return mApp; }

protected:
    // The size the cover is made at.
    void GetGameSize(int& width, int& height) const;

    // Not owned; handed to every created button.
    Font* mFont;
    // When not empty, attaching the scene builds the cover from this image.
    std::string mCoverImageId;
    // While set, the scene's timed steps and free particles stand still.
    bool mFrozen;
    std::shared_ptr<TWidgetFader> mCover;
    // Set only while the scene starts from its start button and while it closes.
    bool mStarting;
    bool mClosing;
    MivoAppBase* mApp;
    TCommandManager mCommands;
    std::shared_ptr<PYX::pyxParticleManager> mParticles;
};

} // namespace Mivo
