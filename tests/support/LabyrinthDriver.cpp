// LabyrinthDriver: the waits, the clicks on the cells and on Start.
#include "support/LabyrinthDriver.h"

#include "base/System.h"
#include "game/core/ActiveObject.h"
#include "game/core/MenuWidget.h"
#include "game/minigames/Labirynth.h"
#include "game/profile/ProfileAccess.h"
#include "sound/SoundManager.h"
#include "support/GameFixture.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

namespace Mivo {

// Plays a labyrinth from its first-time lesson to the win by stepping the fixture's clock and
// clicking where a player would. Win chains the parts: the board is waited for, which passes the
// lesson first, then arrows are laid, Start is pressed and frames run until the game reports a
// win. The state lives in the game and its level; the driver holds only the fixture. The waits are
// bounded by a count of steps, so a stuck game gives false instead of hanging the test.
bool LabyrinthDriver::PassLesson(TLabirynth& game)
{
    if (ProfileIsGameCompleted(TLabirynth::kClassName))
        return true;
    for (int i = 0; i < 1000 && (game.GetTutorialStep() < 1 || !game.GetLevel()); ++i)
        mFixture.Step();
    // Held by value, so the level outlives the steps and clicks below.
    const std::shared_ptr<cLabLevel> level = game.GetLevel();
    if (!level || game.GetTutorialStep() < 1) {
        ADD_FAILURE() << "the labyrinth's lesson did not start";
        return false;
    }
    mFixture.RunFor(1.0f);
    // A corner of the walls: the clicks there only take the texts away.
    const MivoVector2 wall = level->CellCentre(0, 0);
    // Step 3 wants the click on the arrow's point; at other steps, or while that point has no
    // button yet, the wall is clicked. Either way one of the ten tries is used.
    for (int guard = 0; guard < 10 && game.GetTutorialStep() < 5; ++guard) {
        const std::shared_ptr<ActiveObject>& point = game.GetArrowTutorialPoint();
        if (game.GetTutorialStep() == 3 && point && point->GetButton())
            EXPECT_TRUE(mFixture.ClickButton(point->GetButton())) << "the lesson's point";
        else
            mFixture.Click(wall.x, wall.y);
        mFixture.RunFor(1.0f);
    }
    // Reaching step 5 is not enough: the lock must be off and the profile must have the lesson
    // noted, or the next call would try to play it again.
    if (game.GetTutorialStep() != 5 || game.IsTutorialLocked() || !ProfileIsGameCompleted(TLabirynth::kClassName)) {
        ADD_FAILURE() << "the labyrinth's lesson stopped at step " << game.GetTutorialStep();
        return false;
    }
    return true;
}

bool LabyrinthDriver::WaitForBoard(TLabirynth& game)
{
    if (!PassLesson(game))
        return false;
    for (int i = 0; i < 1000; ++i) {
        // Fetched anew on each pass, since the level may not exist yet when the wait begins.
        const std::shared_ptr<cLabLevel>& level = game.GetLevel();
        const bool menuSettled = !game.GetMenu() || !game.GetMenu()->IsModeTransition();
        if (level && level->GetTileset() && game.GetStartButton() && !game.IsTutorialLocked() && menuSettled &&
            level->IsInputEnabled() && level->GetPixelWidth() > 0) {
            // The origin is placed by the first draw after the build.
            mFixture.Step();
            return true;
        }
        mFixture.Step();
    }
    ADD_FAILURE() << "the labyrinth's board did not come up";
    return false;
}

bool LabyrinthDriver::LayArrows(TLabirynth& game, const Arrows& arrows)
{
    const std::shared_ptr<cLabLevel> level = game.GetLevel();
    if (!level)
        return false;
    for (const DataGen::LabyrinthData::sArrow& arrow : arrows) {
        const MivoVector2 at = level->CellCentre(arrow.mX, arrow.mY);
        // The direction is checked before each click, so an arrow that already points right is not
        // turned past it. One that is right after two clicks ends the loop on the third pass; the
        // result of a fifth click is judged after the loop.
        for (int click = 0; click < 5; ++click) {
            const std::shared_ptr<cLabArrow> laid = level->GetArrow(arrow.mX, arrow.mY);
            if (laid && laid->mDirection == arrow.mDirection)
                break;
            mFixture.Click(at.x, at.y);
        }
        const std::shared_ptr<cLabArrow> laid = level->GetArrow(arrow.mX, arrow.mY);
        if (!laid || laid->mDirection != arrow.mDirection) {
            ADD_FAILURE() << "the arrow on (" << arrow.mX << ", " << arrow.mY << ") does not point "
                          << arrow.mDirection;
            return false;
        }
    }
    // The stepped clock runs far ahead of the audio device: the clicks' short sounds would still hold their
    // channels, and the run's sounds would find none free.
    if (const std::shared_ptr<SoundManager> sounds = System::GetSoundManager())
        sounds->StopAllSounds();
    return true;
}

bool LabyrinthDriver::PressStart(TLabirynth& game)
{
    const std::shared_ptr<cLabLevel> level = game.GetLevel();
    if (!level || !game.GetStartButton())
        return false;
    if (!mFixture.ClickButton(game.GetStartButton()))
        return false;
    // The exact opposite of what WaitForWalkBack waits for, so that wait cannot end at once when
    // called straight after a successful press.
    return level->GetCharacter().IsMoving() || !level->IsInputEnabled();
}

bool LabyrinthDriver::WaitForWalkBack(TLabirynth& game, float seconds)
{
    const std::shared_ptr<cLabLevel> level = game.GetLevel();
    // Seconds become a count of steps: 60 s at a step of 0.25 s would be 240. Without a level the
    // loop is skipped and the answer is false.
    for (int i = 0; level && i < static_cast<int>(seconds / mFixture.GetStep()); ++i) {
        if (level->IsInputEnabled() && !level->GetCharacter().IsMoving())
            return true;
        mFixture.Step();
    }
    return false;
}

bool LabyrinthDriver::Win(TLabirynth& game, int level)
{
    if (!WaitForBoard(game) || !LayArrows(game, DataGen::LabyrinthData::WinningArrows(level)))
        return false;
    // PressStart returns false without a word, so the failure is added here.
    if (!PressStart(game)) {
        ADD_FAILURE() << "Start took no press";
        return false;
    }
    for (int i = 0; i < static_cast<int>(60.0f / mFixture.GetStep()); ++i) {
        if (game.IsWon())
            return true;
        mFixture.Step();
    }
    ADD_FAILURE() << "the labyrinth was not won";
    return false;
}

} // namespace Mivo
