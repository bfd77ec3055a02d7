// The riddle and the wheels game as their locations launch them: with the location's own pictures that their
// scenes show, handed over as the location's launch line hands them. For tests that open these games alone.
#pragma once

#include "game/minigames/RiddleGame.h"
#include "game/minigames/Wheels2D.h"

#include <memory>
#include <string>

namespace Mivo {

inline void HandLauncherGroups(TRiddleGame& game, const std::string& letter)
{
    if (letter == "D")
        game.SetLaunchGroups({"MacroD1Game"}, {"properties/atlases/Location_D1_atlas.xml"});
    else if (letter == "F")
        game.SetLaunchGroups({"MacroFGame"}, {"properties/atlases/Location_F_atlas.xml"});
    else if (letter == "G")
        game.SetLaunchGroups({"MacroG1", "MacroG2", "Cutscene5"}, {"properties/atlases/Location_G_atlas.xml"});
}

inline void HandLauncherGroups(TMinigameWheels2D& game, const std::string& letter)
{
    if (letter == "D")
        game.SetLaunchGroups({"MacroD3Game"}, {"properties/atlases/Location_D3_atlas.xml"});
    else if (letter == "K")
        game.SetLaunchGroups({"MacroK3"}, {"properties/atlases/Location_K3_atlas.xml"});
}

inline std::shared_ptr<TRiddleGame> LaunchedRiddle(MivoAppBase* app, bool flag, const std::string& letter)
{
    auto game = std::make_shared<TRiddleGame>(app, flag, letter.c_str(), ("Riddle_" + letter).c_str());
    HandLauncherGroups(*game, letter);
    return game;
}

inline std::shared_ptr<TMinigameWheels2D> LaunchedWheels(MivoAppBase* app, const std::string& letter)
{
    auto game = std::make_shared<TMinigameWheels2D>(app, letter);
    HandLauncherGroups(*game, letter);
    return game;
}

} // namespace Mivo
