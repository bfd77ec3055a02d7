// IMainLoop: the platform's frame loop as the System sees it (one implementation per platform).
#pragma once

namespace Mivo {

class IMainLoop {
public:
    virtual ~IMainLoop() = default;

    // Everything before the first frame (window, renderer, application start).
    virtual void Init() {}
    // Runs passes until the application has quit.
    virtual void Run() = 0;
    // Releases the window and stores the display settings.
    virtual void Shutdown() = 0;
    virtual bool IsFullScreen() = 0;
    // While suspended (display powered down) the loop only sleeps.
    virtual void SetSuspended(bool suspended) { mSuspended = suspended; }
    bool IsSuspended() const { return mSuspended; }
    // Copies the last frame for the window background.
    virtual void TakeSnapshot() {}

protected:
    bool mSuspended = false;
};

} // namespace Mivo
