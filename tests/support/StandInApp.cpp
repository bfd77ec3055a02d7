// StandInApp: installs the stand-in services and the widget manager for a test's lifetime.
#include "support/StandInApp.h"

#include "widgets/WidgetManager.h"

#include <algorithm>

namespace Mivo {

void StandInInputManager::Hold(int key) {
    if (!IsKeyDown(key))
        mHeldKeys.push_back(key);
}

void StandInInputManager::Release(int key) {
    mHeldKeys.erase(std::remove(mHeldKeys.begin(), mHeldKeys.end(), key), mHeldKeys.end());
}

MivoVector2 StandInZoomManager::SceneToDisplay(float x, float y) {
    return MivoVector2((x - mOffsetX) * mScale, (y - mOffsetY) * mScale);
}

MivoTransform2D StandInZoomManager::GetViewTransform() {
    MivoTransform2D t = MivoTransform2D::MakeScale(1.0f / mScale, 1.0f / mScale);
    t.Translate(mOffsetX, mOffsetY);
    return t;
}

StandInApp::StandInApp()
    : mPrevious(System::GetInstance()), mApp(std::make_shared<StandInApplication>()),
      mCursors(std::make_shared<StandInCursorManager>()), mInput(std::make_shared<StandInInputManager>()),
      mZoom(std::make_shared<StandInZoomManager>()), mManager(std::make_shared<WidgetManager>(mApp.get())) {
    mApplication = mApp;
    mCursorManager = mCursors;
    mInputManager = mInput;
    mZoomManager = mZoom;
    mManager->Resize(IRect(0, 0, 1024, 768), IRect(0, 0, 1024, 768));
    System::SetInstance(this);
}

StandInApp::~StandInApp() {
    System::SetInstance(mPrevious);
    // The manager goes first, while the services it may call still exist.
    mManager.reset();
}

} // namespace Mivo
