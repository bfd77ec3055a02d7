// TLabirynth: the labyrinth minigame scene. This first form holds the location to go on to that the locations
// set on it (the finish callback is the frame's) and its class name; Clamp: the integer clamp its code shares.
#pragma once

#include "game/minigames/MinigameBase.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Mivo {

// low when value < low, else high when value > high, else value.
int32_t Clamp(int32_t value, int32_t low, int32_t high);

class TLabirynth : public TMinigameBase {
public:
    TLabirynth() = default;
    explicit TLabirynth(MivoAppBase* app) : TMinigameBase(app) {}
    ~TLabirynth() override;

    std::string GetClassName() const override { return "TLabirynth"; }
    // Built by the minigame's own scene steps.
    void InitScene() override {}

    // The location the labyrinth itself pushes after a won or skipped game.
    void SetNextLocation(const std::shared_ptr<Widget>& location) { mNextLocation = location; }
    void SetNextLocation(int32_t value, const std::shared_ptr<Widget>& location)
    {
        mNextLocationValue = value;
        mNextLocation = location;
    }

    const std::shared_ptr<Widget>& GetNextLocation() const { return mNextLocation; }
    int32_t GetNextLocationValue() const { return mNextLocationValue; }

private:
    int32_t mNextLocationValue = 0;
    std::shared_ptr<Widget> mNextLocation;
};

} // namespace Mivo
