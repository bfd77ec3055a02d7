// LabyrinthDriver: plays a labyrinth through the game fixture's real input: waits for its build, lays arrows by
// clicks on their cells (one click lays an arrow, more turn it) and presses Start. Walkthroughs of the locations
// that open the labyrinth use it to win it with a level's generated arrows.
//
//     LabyrinthDriver driver(*this);
//     ASSERT_TRUE(driver.Win(*labyrinth, 1));
#pragma once

#include "tools/qm-data/Labyrinth.h"

#include <vector>

namespace Mivo {

class GameFixture;
class TLabirynth;

class LabyrinthDriver {
public:
    using Arrows = std::vector<DataGen::LabyrinthData::sArrow>;

    explicit LabyrinthDriver(GameFixture& fixture) : mFixture(fixture) {}

    // Steps until the scene is built and its board takes clicks, its lesson played through first for a profile
    // that has not seen it; false after 10 s.
    bool WaitForBoard(TLabirynth& game);
    // The lesson of a profile that has not seen it: its texts clicked away and its point clicked, which lays the
    // lesson's arrow. True at once for a profile that has seen it; false (a failure added) when it did not end.
    bool PassLesson(TLabirynth& game);
    // Each arrow laid and turned by clicks on its cell; false (a failure added) when one cannot point its way.
    bool LayArrows(TLabirynth& game, const Arrows& arrows);
    // A click on the Start button; false when it takes none.
    bool PressStart(TLabirynth& game);
    // Steps until the character is back on the start with the board taking clicks; false after the seconds.
    bool WaitForWalkBack(TLabirynth& game, float seconds = 60.0f);
    // The board waited for, the level's full arrow list laid, Start pressed, and steps until the game is won;
    // false (a failure added) when it is not within a minute.
    bool Win(TLabirynth& game, int level);

private:
    GameFixture& mFixture;
};

} // namespace Mivo
