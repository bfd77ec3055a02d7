// TakeUseGamesBase: the scene base of adventure scenes and minigames. This first form holds what the
// minigames use: the sub-scene record and the current sub-scene, and the two-point hint highlight; the
// take-and-use play completes it.
#pragma once

#include "game/core/GamesBase.h"

#include <memory>

namespace Mivo {

class Scene;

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

    void mReset() override;

protected:
    sSubGame* mCurrentSubGame;
    bool mHighlightPosSet;
    float mHighlightPos[4];
};

} // namespace Mivo
