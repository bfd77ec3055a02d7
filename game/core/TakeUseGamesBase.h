// TakeUseGamesBase: the scene base of adventure scenes and minigames. This first form holds what the
// minigames use: the sub-scene record and the current sub-scene, the two-point hint highlight, and plain
// forms of the message and zoom operations; the take-and-use play and the hint box complete them.
#pragma once

#include "game/core/GamesBase.h"

#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class Scene;
class Widget;

class TakeUseGamesBase : public GamesBase {
public:
    // A sub-scene with a scene of its own.
    struct sSubGame {
        sSubGame();
        // A new empty scene.
        void Reset();

        std::shared_ptr<Scene> mScene;
    };

    explicit TakeUseGamesBase(MivoAppBase* app = nullptr);
    ~TakeUseGamesBase() override;

    // The sub-scene drawn and worked on by name; none clears it.
    void SetCurrentSubGame(sSubGame* subGame);
    sSubGame* GetCurrentSubGame() const { return mCurrentSubGame; }

    // Places the hint highlight on two points.
    void UpdateHighlightPos(float x1, float y1, float x2, float y2);
    bool HasHighlightPos() const { return mHighlightPosSet; }
    void GetHighlightPos(float& x1, float& y1, float& x2, float& y2) const;

    // Messages and zooms in their plain form until the hint box's own take their place (same names and
    // arguments): a modal message goes to the hint box and stays until cancelled; a long message goes to the
    // panel and ends at the next click on the scene or after an hour, then runs its end action; a zoom onto an
    // object's button ends, with its end action, when that button is clicked.
    void ShowModalMessage(const std::string& textId, const Action& endAction);
    void ShowLongMessage(const std::string& textId, const Action& endAction);
    void ZoomToObject(const std::shared_ptr<Widget>& button, const Action& endAction, const std::string& arrowText,
                      double zoom);
    void CancelHint();

    void MouseUpAt(int x, int y) override;
    void mReset() override;

protected:
    // Ends a long message: its end action runs once.
    void EndLongMessage();
    // The zoomed button was clicked: the view goes back and the end action runs once.
    void EndObjectZoom(Widget* button);

    sSubGame* mCurrentSubGame;
    bool mHighlightPosSet;
    float mHighlightPos[4];
    Action mLongMessageEnd;
    CommandPtr mLongMessageCommand;
    std::weak_ptr<Widget> mZoomObject;
    Action mZoomEnd;
};

} // namespace Mivo
