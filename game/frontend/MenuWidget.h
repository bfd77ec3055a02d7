// The in-game menu of a scene as the scene base sees it: TMenuIntereface (its operations, named as the HUD
// names them), TMenuWidget (the widget every scene gets from the spawner) and TMenuWidgetSpawner (the
// process-wide factory). Until the HUD is built the widget has no HUD scene: its queries answer as a closed
// menu does, and the mode change and the yes/no question call back at once.
#pragma once

#include "resources/ExportKeys.h"
#include "scene/ClipContent.h"

#include <functional>
#include <memory>
#include <string>

namespace boost {
namespace archive {
class binary_oarchive;
class binary_iarchive;
} // namespace archive
} // namespace boost

namespace Mivo {

class Font;
class GamesBase;
class Scene;

class TMenuIntereface : public TRenderable {
public:
    using Callback = std::function<void()>;

    // With an owner: the owner takes the font (by resource id) and shows the cover image id while it is
    // built. Without one (a menu read from a save) nothing of the owner is touched.
    TMenuIntereface(GamesBase* owner, const char* fontId, const char* coverImageId);
    ~TMenuIntereface() override;

    TClipContent* Clone() const override { return nullptr; }
    void Draw(Graphics* g, const MivoTransform2D& m) override;

    virtual void SetProgressVisible(bool visible);
    virtual void SetMode(int mode);
    // The animated mode change; done runs when it ends (at once without a HUD).
    virtual void ChangeMode(int mode, const Callback& done);
    virtual int GetMode() const;
    virtual void StartTimer(float seconds, const Callback& onTimeEnd);
    virtual bool RestartTimer();
    virtual void PushInputBlock();
    // The counter after the pop; never below 0.
    virtual int PopInputBlock();
    virtual void SetProgress(float value);
    // Raises the HUD's widgets above the owner's layers.
    virtual void RaiseWidgets();
    virtual void UseHint();
    virtual int AddPoints(int points);
    virtual void SetPoints(int points);
    virtual void ShowHoleParticles(float x, float y, bool show);
    virtual void FlashNote();
    virtual void FlyToNotebook(float x, float y);
    virtual void ShowTrophyPopup(const std::wstring& name);
    virtual std::shared_ptr<Scene> GetScene() const;
    virtual float GetTimeLeft() const;
    virtual bool IsMenuOpen() const;
    virtual bool IsInputBlocked() const;
    virtual bool IsTrophyPopupShown() const;
    virtual void BlockClicksFor(float seconds);
    virtual void SetAllButtonsLocked(bool locked);
    void LockAllButtons() { SetAllButtonsLocked(true); }
    // True while the trophies button is missing or takes no clicks: no trophy is announced then.
    virtual bool IsTrophyButtonLocked() const;
    // Builds the HUD.
    virtual void Init();
    virtual void DrawOverlay(Graphics* g);
    virtual void Update(float dt) override;
    virtual void OnKeyDown(int key);
    virtual void SetSkipAllowed(bool allowed);
    virtual void SetEndButtonLabel(bool skip);
    virtual void RunCallback(const Callback& callback);
    virtual void RunCallback2(const Callback& callback);
    // The yes/no question; onYes runs on yes (at once without a HUD).
    virtual void ConfirmWithYesNo(const Callback& onYes);
    // While true the owner stops the player's time.
    virtual bool IsPausingTime() const;
    virtual bool IsQuestionScreenShown() const;
    virtual void DrawYesNo(Graphics* g);
    // The owner left the widget manager.
    virtual void OnOwnerDetached();

    // Mode, mode-change flag, the shared hint recharge, and a running mode change's completion by name.
    void save(boost::archive::binary_oarchive& ar) const;
    void load(boost::archive::binary_iarchive& ar);

    GamesBase* GetOwner() const { return mOwner; }
    int GetPoints() const { return mPoints; }
    int GetInputBlockCount() const { return mInputBlocks; }
    static float GetHintRechargeLeft();
    static void ResetHintRecharge();

protected:
    GamesBase* mOwner;
    int mMode;
    bool mModeTransition;
    Callback mModeDone;
    // Runs once at the next update.
    Callback mRunOnce;
    int mPoints;
    int mInputBlocks;
    bool mProgressEnabled;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class TMenuWidget : public TMenuIntereface {
public:
    TMenuWidget();
    explicit TMenuWidget(GamesBase* owner);

    // With custom drawing the widget draws only its yes/no question.
    virtual void SetCustomDraw(bool custom);
    bool IsCustomDraw() const { return mCustomDraw; }

    // The minigame buttons and the question page: without a HUD there are no buttons to show or hide, and the
    // page is only kept.
    void ShowMinigameExit(bool show);
    void HideMinigameEndButton();
    void SetQuestionScene(int index, const std::shared_ptr<Scene>& scene);
    // Loads the page unless one was set and force is clear.
    void LoadQuestionScene(const std::string& path, bool force, int index);

private:
    bool mCustomDraw = false;
    std::shared_ptr<Scene> mQuestionScene;

    friend class boost::serialization::access;
    // Only the base chain: the state travels through save and load.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class TMenuWidgetSpawner {
public:
    virtual ~TMenuWidgetSpawner() = default;
    virtual std::shared_ptr<TMenuWidget> Spawn(GamesBase* owner);
};

// The factory every scene asks for its menu; none: scenes have no menu.
void SetMenuWidgetSpawner(const std::shared_ptr<TMenuWidgetSpawner>& spawner);
std::shared_ptr<TMenuWidgetSpawner> GetMenuWidgetSpawner();

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::TMenuWidget, "TMenuWidget")
