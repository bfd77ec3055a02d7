// TakeUseGamesBase: sub-scenes, the two-point hint highlight, and the plain message and zoom operations.
#include "game/core/TakeUseGamesBase.h"

#include "app/IZoomManager.h"
#include "app/System.h"
#include "bindings/BoundCall.h"
#include "game/core/Hint.h"
#include "scene/Scene.h"
#include "widgets/Widget.h"

namespace Mivo {

namespace {

// A long message stays at most this long.
constexpr float kLongMessageSeconds = 3600.0f;

} // namespace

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

void TakeUseGamesBase::ShowModalMessage(const std::string& textId, const Action& endAction)
{
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StartZoomAt(0.0f, 0.5f);
    mHintBox->SetText(textId);
    mHintBox->Show(kLongMessageSeconds);
    // The plain form has no modal layer to click: the message waits for CancelHint, and endAction never runs.
    static_cast<void>(endAction);
}

void TakeUseGamesBase::ShowLongMessage(const std::string& textId, const Action& endAction)
{
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StartZoomAt(0.0f, 0.5f);
    mPanelText->SetText(textId);
    mPanelText->Show(kLongMessageSeconds);
    mLongMessageEnd = endAction;
    if (mLongMessageCommand)
        mCommands.Remove(mLongMessageCommand);
    mLongMessageCommand = mCommands.AddCommand(nsFunctionInfo::Transient([this] { EndLongMessage(); }), 0.0f,
                                               kLongMessageSeconds, false);
}

void TakeUseGamesBase::EndLongMessage()
{
    if (mLongMessageCommand) {
        mCommands.Remove(mLongMessageCommand);
        mLongMessageCommand.reset();
    }
    if (!mLongMessageEnd)
        return;
    const Action end = std::move(mLongMessageEnd);
    mLongMessageEnd = nullptr;
    mPanelText->Hide(true);
    end();
}

void TakeUseGamesBase::ZoomToObject(const std::shared_ptr<Widget>& button, const Action& endAction,
                                    const std::string& /*arrowText*/, double zoom)
{
    if (!button)
        return;
    mZoomObject = button;
    mZoomEnd = endAction;
    mObjectZoomActive = true;
    button->mClickCallback = [this](Widget* clicked) { EndObjectZoom(clicked); };
    if (const std::shared_ptr<IZoomManager> manager = System::GetZoomManager())
        manager->StartZoomTo(button->mX + button->mWidth * 0.5f, button->mY + button->mHeight * 0.5f,
                             static_cast<float>(zoom), 0.5f);
}

void TakeUseGamesBase::EndObjectZoom(Widget* button)
{
    if (button != nullptr)
        button->mClickCallback = nullptr;
    mZoomObject.reset();
    mObjectZoomActive = false;
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StartZoomAt(0.0f, 0.5f);
    if (!mZoomEnd)
        return;
    const Action end = std::move(mZoomEnd);
    mZoomEnd = nullptr;
    end();
}

void TakeUseGamesBase::CancelHint()
{
    mHintBox->Hide(true);
    if (const std::shared_ptr<Widget> button = mZoomObject.lock())
        button->mClickCallback = nullptr;
    mZoomObject.reset();
    mZoomEnd = nullptr;
    mObjectZoomActive = false;
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StartZoomAt(0.0f, 0.2f);
}

void TakeUseGamesBase::MouseUpAt(int x, int y)
{
    GamesBase::MouseUpAt(x, y);
    EndLongMessage();
}

void TakeUseGamesBase::mReset()
{
    GamesBase::mReset();
    mLongMessageCommand.reset();
    mLongMessageEnd = nullptr;
    mZoomObject.reset();
    mZoomEnd = nullptr;
    mHighlightPosSet = false;
}

} // namespace Mivo
