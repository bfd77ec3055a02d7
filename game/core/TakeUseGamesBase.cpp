// TakeUseGamesBase: sub-scenes and the two-point hint highlight.
#include "game/core/TakeUseGamesBase.h"

#include "scene/Scene.h"

namespace Mivo {

TakeUseGamesBase::sSubGame::sSubGame() : mScene(Scene::Create()) {}

void TakeUseGamesBase::sSubGame::Reset()
{
    mScene = Scene::Create();
}

TakeUseGamesBase::TakeUseGamesBase(MivoAppBase* app)
    : GamesBase(app), mCurrentSubGame(nullptr), mHighlightPosSet(false), mHighlightPos{0.0f, 0.0f, 0.0f, 0.0f}
{
}

TakeUseGamesBase::~TakeUseGamesBase() = default;

void TakeUseGamesBase::SetCurrentSubGame(sSubGame* subGame)
{
    mCurrentSubGame = subGame;
    SetScene(subGame != nullptr ? subGame->mScene.get() : nullptr);
}

void TakeUseGamesBase::UpdateHighlightPos(float x1, float y1, float x2, float y2)
{
    mHighlightPos[0] = x1;
    mHighlightPos[1] = y1;
    mHighlightPos[2] = x2;
    mHighlightPos[3] = y2;
    mHighlightPosSet = true;
}

void TakeUseGamesBase::GetHighlightPos(float& x1, float& y1, float& x2, float& y2) const
{
    x1 = mHighlightPos[0];
    y1 = mHighlightPos[1];
    x2 = mHighlightPos[2];
    y2 = mHighlightPos[3];
}

void TakeUseGamesBase::mReset()
{
    GamesBase::mReset();
    mHighlightPosSet = false;
}

} // namespace Mivo
