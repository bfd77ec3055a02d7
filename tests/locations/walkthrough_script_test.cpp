// Reading walkthrough scripts: a step that is not one, or whose words do not fit, is refused naming its line; the
// diff of two logs shows where they part.
#include "support/WalkthroughScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mivo {
namespace {

// Feeds short scripts and logs, written out as strings, to the parser, the mark search and the log
// diff, and compares the results exactly. The parsed script is what WhereIs and FindScriptMark
// work on; the mark search is also given the text, since its labels stand in comments, which yield
// no steps. Error messages are compared whole, so a change of wording must be made here too. The
// log test needs no script and works on plain lists of events.
TEST(WalkthroughScriptTest, EveryStepReadsWithItsLineAndWordsAndCommentsAndBlankLinesArePassedOver)
{
    const std::string text = "# the camp\n"
                             "\n"
                             "click  Chest   # where the zoom points\n"
                             "use ChestKey on Chest\n"
                             "type Oak Tree\n"
                             "wait-for top Cutscene Cutscene1\n"
                             "wait 2.5\n"
                             "quit-and-continue\n";
    sWalkthroughScript script;
    std::string error;
    ASSERT_TRUE(ParseWalkthroughScript(text, "A.script", script, error)) << error;
    // Fatal on purpose: the loop below runs to the script's size and indexes the expected array,
    // which has six entries.
    ASSERT_EQ(script.mSteps.size(), 6u);
    const struct {
        int line;
        const char* verb;
        // How words are split depends on the verb: use drops its "on", type keeps the rest as one
        // argument, and wait-for top keeps the screen and what follows it together. The seconds of
        // a wait stay text.
        std::vector<std::string> args;
    } expected[] = {{3, "click", {"Chest"}},
                    {4, "use", {"ChestKey", "Chest"}},
                    {5, "type", {"Oak Tree"}},
                    {6, "wait-for", {"top", "Cutscene Cutscene1"}},
                    {7, "wait", {"2.5"}},
                    {8, "quit-and-continue", {}}};
    for (size_t i = 0; i < script.mSteps.size(); ++i) {
        EXPECT_EQ(script.mSteps[i].mLine, expected[i].line) << i;
        EXPECT_EQ(script.mSteps[i].mVerb, expected[i].verb) << i;
        EXPECT_EQ(script.mSteps[i].mArgs, expected[i].args) << i;
    }
    EXPECT_EQ(WhereIs(script, script.mSteps[1]), "A.script:4: use ChestKey on Chest");
}

TEST(WalkthroughScriptTest, AStepThatDoesNotFitIsRefusedNamingItsLine)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"click Chest\nclimb Tree\n", "B.script:2: no such step: climb Tree"},
        {"click\n", "B.script:1: the step wants 1 word(s) after it: click"},
        {"click Chest Lid\n", "B.script:1: the step wants 1 word(s) after it: click Chest Lid"},
        {"use ChestKey with Chest\n", "B.script:1: a use reads 'use ITEM on NAME': use ChestKey with Chest"},
        {"wait soon\n", "B.script:1: a wait takes seconds from 0 to 600: wait soon"},
        {"wait -1\n", "B.script:1: a wait takes seconds from 0 to 600: wait -1"},
        {"\n\nwait-for top\n", "B.script:3: wait-for top names a screen: wait-for top"},
        {"wait-for name-frame now\n", "B.script:1: nothing follows name-frame: wait-for name-frame now"},
        {"wait-for the end\n", "B.script:1: wait-for takes top SCREEN, name-frame or no-message: wait-for the end"},
        {"type\n", "B.script:1: the step wants what follows it: type"},
        {"hand-over here\n", "B.script:1: the step wants 0 word(s) after it: hand-over here"},
    };
    // A fresh script and error for each case, so nothing left by the one before can make a
    // comparison pass.
    for (const auto& c : cases) {
        sWalkthroughScript script;
        std::string error;
        EXPECT_FALSE(ParseWalkthroughScript(c.text, "B.script", script, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    sWalkthroughScript script;
    std::string error;
    // A file that cannot be read has no line to name, so the message gives only its path.
    EXPECT_FALSE(ReadWalkthroughScript("/nonexistent/X.script", script, error));
    EXPECT_EQ(error, "cannot read /nonexistent/X.script");
}

// The position found is the number of steps above the mark, which is also the index of the step
// that follows it. A label at the end of a step's line counts that step, so @chest gives 1; @dig,
// on a comment line after the same step, gives 1 as well.
TEST(WalkthroughScriptTest, AMarkStandsAfterTheStepsAboveItsLabelOrAfterTheFirstStepWrittenAsItsText)
{
    const std::string text = "# @start\n"
                             "click Chest   # @chest\n"
                             "\n"
                             "# the dig site @dig\n"
                             "click  Excavations\n"
                             "click Chest\n"
                             "# @end\n";
    sWalkthroughScript script;
    std::string error;
    ASSERT_TRUE(ParseWalkthroughScript(text, "A.script", script, error)) << error;
    const struct {
        const char* mark;
        // A mark given as step text counts the step it matches: click Excavations is the second
        // step and gives 2, despite the double space in the script. Click Chest is written twice
        // and the first one decides, giving 1.
        size_t above;
    } found[] = {{"@start", 0}, {"@chest", 1}, {"@dig", 1}, {"@end", 3}, {"click Excavations", 2},
                 {"click Chest", 1}};
    for (const auto& c : found) {
        // No row expects 99, so a search that reports success without setting the position is
        // caught.
        size_t above = 99;
        EXPECT_TRUE(FindScriptMark(text, script, c.mark, above, error)) << c.mark << ": " << error;
        EXPECT_EQ(above, c.above) << c.mark;
    }
    const struct {
        std::string text;
        const char* mark;
        const char* error;
    } refused[] = {{text, "@shed", "A.script: no label @shed"},
                   {text, "@", "A.script: no step @"},
                   {text, "click Shed", "A.script: no step click Shed"},
                   {text + "click Chest # @dig\n", "@dig", "A.script: the label @dig stands twice, on lines 4 and 8"}};
    for (const auto& c : refused) {
        sWalkthroughScript again;
        // Parsing must succeed even with the doubled label; it is the search that refuses it. A
        // lone @ is looked up as step text, hence "no step" in its message.
        ASSERT_TRUE(ParseWalkthroughScript(c.text, "A.script", again, error)) << error;
        size_t above = 0;
        EXPECT_FALSE(FindScriptMark(c.text, again, c.mark, above, error)) << c.mark;
        EXPECT_EQ(error, c.error) << c.mark;
    }
}

TEST(WalkthroughScriptTest, TheComparedLogLeavesOutSoundsTheBootAndTheLoadingScreenAndTheDiffShowsWhereLogsPart)
{
    const std::vector<std::string> events = {"top TMenuScreen", "boot",  "push LoadingScreen", "sound play X",
                                             "top TLocationA",  "take Machete", "pop LoadingScreen", "completed TLocationA"};
    // Three of the eight events remain, in their old order. With 1 passed, the menu's entry at
    // index 0 is gone as well.
    EXPECT_EQ(ComparedLog(events, 1), (std::vector<std::string>{"top TLocationA", "take Machete", "completed TLocationA"}));

    const std::vector<std::string> expected = {"top TLocationA", "take ChestKey", "take Machete", "completed TLocationA"};
    // Equal logs give an empty string, so emptiness can serve as the test for a match.
    EXPECT_EQ(DiffLogs(expected, expected), "");
    EXPECT_EQ(DiffLogs(expected, {"top TLocationA", "take Machete", "left TLocationA", "completed TLocationA"}),
              "at expected line 2:\n- take ChestKey\nat expected line 4:\n+ left TLocationA\n");
    // A log that stops early lists what is missing under one heading, at the first line not
    // reached.
    EXPECT_EQ(DiffLogs(expected, {"top TLocationA", "take ChestKey"}),
              "at expected line 3:\n- take Machete\n- completed TLocationA\n");
}

} // namespace
} // namespace Mivo
