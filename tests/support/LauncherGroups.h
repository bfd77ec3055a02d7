// The riddle as its locations launch it: with the location's own pictures that its
// scene shows, handed over as the location's launch line hands them. For tests that open it alone.
#pragma once

#include "game/minigames/RiddleGame.h"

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

inline std::shared_ptr<TRiddleGame> LaunchedRiddle(MivoAppBase* app, bool flag, const std::string& letter)
{
    auto game = std::make_shared<TRiddleGame>(app, flag, letter.c_str(), ("Riddle_" + letter).c_str());
    HandLauncherGroups(*game, letter);
    return game;
}

} // namespace Mivo
