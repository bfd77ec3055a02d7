// OsData: the platform data handed to Renderer::Init; OsWinData carries the game window (an SDL_Window*).
#pragma once

namespace Mivo {

class OsData {
public:
    virtual ~OsData() = default;
};

class OsWinData : public OsData {
public:
    explicit OsWinData(void* window = nullptr) : mWindow(window) {}

    void* mWindow;
};

} // namespace Mivo
