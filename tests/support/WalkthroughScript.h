// WalkthroughScript: a walkthrough as a plain text script, one step a line, naming what the player acts on by its
// scene name; '#' starts a comment, blank lines are passed over. The steps:
//
//     click NAME                  an object of the top screen, or one of its named buttons (Play, Skip, Notebook,
//                                 a minigame's Exit)
//     double-click NAME           two clicks on it in a row
//     take NAME                   a lying item picked up
//     use ITEM on NAME            the item taken from the HUD strip, then clicked on the object
//     put-back                    the carried item back to the strip (a right click)
//     key Escape|Enter|Space      a key pressed
//     type TEXT                   the text typed
//     dismiss                     the message or text up clicked away
//     wait SECONDS                game time passing
//     wait-for top SCREEN         until SCREEN ("TLocationB", "Cutscene Intro") is on top, a location built
//     wait-for name-frame         until the main menu asks for a new player's name
//     wait-for no-message         until no message or hint text shows
//     solve                       the minigame on top won through its driver (the board: its stage under way;
//                                 a location in a search: the search's elements found, its lesson where new)
//     solve-stage                 one stage of the minigame on top won, the game staying (the trap)
//     answer-lessons              the minigame's lesson on top answered by clicks
//     answer-trophies             the trophy popups still to come answered
//     quit-and-continue           Escape, Exit, Yes, then the main menu's Play
//     may-repeat                  the step above may have to be done again after the game is left just after it
//                                 and continued (a lesson's step or a find its save does not keep): nothing in a
//                                 run straight through
//     hand-over                   the script's own start ends here: run after the script before it, the steps
//                                 above are passed over and the log is compared from its "hand-over" line on
//
// Beside each script NAME.script lies NAME.log, the expected log of the game: the fixture's event log from the
// script's start, less the sounds and the loading screen, compared line by line.
#pragma once

#include <string>
#include <vector>

namespace Mivo {

struct sScriptStep {
    int mLine = 0;
    std::string mText;              // the line as written, for messages
    std::string mVerb;              // "click", "use", "wait-for", ...
    std::vector<std::string> mArgs; // "use A on B": {"A", "B"}; "type", "wait-for top": the rest of the line
};

struct sWalkthroughScript {
    std::string mName;
    std::vector<sScriptStep> mSteps;
};

// False with an error naming the line when a step is not one of the above or its words do not fit.
bool ParseWalkthroughScript(const std::string& text, const std::string& name, sWalkthroughScript& out,
                            std::string& error);

// The script file's steps; false with an error when it cannot be read or parsed.
bool ReadWalkthroughScript(const std::string& path, sWalkthroughScript& out, std::string& error);

// Where a mark stands in the script, as the number of its steps above it. "@LABEL" is a label written in a comment,
// "# @LABEL", standing after the step on its line or, on a line of its own, before the next step; any other mark is
// a step's text as written (its words apart by single spaces) and stands just after the first step written so.
// False with an error when the script holds no such mark or holds the label twice.
bool FindScriptMark(const std::string& text, const sWalkthroughScript& script, const std::string& mark,
                    size_t& stepsAbove, std::string& error);

// "script:LINE: text" for messages.
std::string WhereIs(const sWalkthroughScript& script, const sScriptStep& step);

// A line that marks a moment of what covers a scene ("shown panel", "fading text", "hidden trophy", "won search
// X"): where a leave is tried, not what a play is compared by; its timing follows the fades.
bool IsMomentLine(const std::string& line);

// The lines of the event log a script's expected log holds: the sounds (the audio device keeps real time), the
// boot, the loading screen (it shows or not as the loader's real time goes) and the moments are left out.
std::vector<std::string> ComparedLog(const std::vector<std::string>& events, size_t from);

// The lines of a log file; empty when it cannot be read (missing set then).
std::vector<std::string> ReadLogFile(const std::string& path, bool* missing = nullptr);
bool WriteLogFile(const std::string& path, const std::vector<std::string>& lines);

// Empty when both hold the same lines; else each differing stretch, "-" for an expected line, "+" for an actual one,
// with the expected log's line numbers.
std::string DiffLogs(const std::vector<std::string>& expected, const std::vector<std::string>& actual);

} // namespace Mivo
