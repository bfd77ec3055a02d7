// WalkthroughScript: reading the scripts, the compared view of the event log and its line diff.
#include "support/WalkthroughScript.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace Mivo {

namespace {

// Turns script text into checked steps, finds places in a script, and filters and compares event
// logs. ReadWalkthroughScript loads a file and leaves the work to ParseWalkthroughScript, which
// stores each step with its line number. FindScriptMark and WhereIs rely on those numbers, so a
// mark must be looked up in the same text the script was parsed from. On the log side, ComparedLog
// drops the lines that are not compared, and DiffLogs reports what differs between two such lists,
// with an empty string meaning they are equal.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

} // namespace

// Stops at the first bad line, leaving the steps before it in out and the reason in error. On
// success error is not touched, so the return value is what tells the two apart.
bool ParseWalkthroughScript(const std::string& text, const std::string& name, sWalkthroughScript& out,
                            std::string& error)
{
    // How many words follow each verb; -1 for the rest of the line as one argument.
    static const std::map<std::string, int> kVerbs = {
        {"click", 1},          {"double-click", 1},   {"take", 1},      {"use", 3},
        {"put-back", 0},       {"key", 1},            {"type", -1},     {"dismiss", 0},
        {"wait", 1},           {"wait-for", -1},      {"solve", 0},     {"solve-stage", 0},
        {"answer-lessons", 0}, {"answer-trophies", 0}, {"hand-over", 0}, {"quit-and-continue", 0},
        {"may-repeat", 0}};
    static const std::vector<std::string> kWaits = {"top", "name-frame", "no-message"};
    out = sWalkthroughScript();
    out.mName = name;
    std::istringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Blank and comment lines are counted too, so the number matches the one an editor shows.
        ++number;
        // A '#' starts a comment wherever it stands, so no argument can hold one, not even the
        // text of a type step.
        const size_t hash = raw.find('#');
        const std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty())
            continue;
        // Returns false so that a check can report and leave in one statement. The message reads
        // like 'name:3: no such step: jump'.
        const auto fail = [&](const std::string& why) {
            error = name + ":" + std::to_string(number) + ": " + why + ": " + line;
            return false;
        };
        sScriptStep step;
        step.mLine = number;
        step.mText = line;
        const size_t space = line.find_first_of(" \t");
        step.mVerb = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space));
        const auto verb = kVerbs.find(step.mVerb);
        if (verb == kVerbs.end())
            return fail("no such step");
        // The rest of the line stays one argument with its inner spaces, so 'type a  b' gives the
        // single argument 'a  b'.
        if (verb->second < 0) {
            if (rest.empty())
                return fail("the step wants what follows it");
            step.mArgs.push_back(rest);
        } else {
            const std::vector<std::string> words = Words(rest);
            if (static_cast<int>(words.size()) != verb->second)
                return fail("the step wants " + std::to_string(verb->second) + " word(s) after it");
            step.mArgs = words;
        }
        if (step.mVerb == "use") {
            if (step.mArgs[1] != "on")
                return fail("a use reads 'use ITEM on NAME'");
            // The word 'on' is there for the reader: 'use KEY on DOOR' is stored as KEY and DOOR.
            step.mArgs.erase(step.mArgs.begin() + 1);
        }
        if (step.mVerb == "wait") {
            std::istringstream seconds(step.mArgs[0]);
            float value = 0.0f;
            // The eof test refuses anything after the number: '2.5' is read to its end and passes,
            // while '2.5s' leaves the s unread and fails. The value is only checked; the step
            // keeps the text.
            if (!(seconds >> value) || !seconds.eof() || value < 0.0f || value > 600.0f)
                return fail("a wait takes seconds from 0 to 600");
        }
        if (step.mVerb == "wait-for") {
            const size_t split = rest.find(' ');
            const std::string what = rest.substr(0, split);
            if (std::find(kWaits.begin(), kWaits.end(), what) == kWaits.end())
                return fail("wait-for takes top SCREEN, name-frame or no-message");
            const std::string screen = split == std::string::npos ? std::string() : Trim(rest.substr(split));
            // True in the two wrong cases: 'top' without a screen, and another wait with something
            // after it.
            if ((what == "top") == screen.empty())
                return fail(what == "top" ? "wait-for top names a screen" : "nothing follows " + what);
            step.mArgs = {what};
            if (!screen.empty())
                step.mArgs.push_back(screen);
        }
        out.mSteps.push_back(step);
    }
    return true;
}

bool ReadWalkthroughScript(const std::string& path, sWalkthroughScript& out, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    const size_t slash = path.find_last_of('/');
    return ParseWalkthroughScript(text.str(), slash == std::string::npos ? path : path.substr(slash + 1), out, error);
}

// Gives in stepsAbove the number of steps up to and including the mark, which is also the index of
// the step after it. A mark of '@' and more is a label inside a comment; anything else is the text
// of a step.
bool FindScriptMark(const std::string& text, const sWalkthroughScript& script, const std::string& mark,
                    size_t& stepsAbove, std::string& error)
{
    if (mark.size() > 1 && mark[0] == '@') {
        std::istringstream in(text);
        int number = 0;
        int at = 0;
        for (std::string raw; std::getline(in, raw);) {
            ++number;
            const size_t hash = raw.find('#');
            if (hash == std::string::npos)
                continue;
            const std::vector<std::string> words = Words(raw.substr(hash + 1));
            if (std::find(words.begin(), words.end(), mark) == words.end())
                continue;
            // Lines count from 1, so 0 means not found yet. A label on two lines is an error, as
            // either place could be meant.
            if (at != 0) {
                error = script.mName + ": the label " + mark + " stands twice, on lines " + std::to_string(at) +
                        " and " + std::to_string(number);
                return false;
            }
            at = number;
        }
        if (at == 0) {
            error = script.mName + ": no label " + mark;
            return false;
        }
        stepsAbove = 0;
        while (stepsAbove < script.mSteps.size() && script.mSteps[stepsAbove].mLine <= at)
            ++stepsAbove;
        return true;
    }
    const auto joined = [](const std::string& line) {
        std::string out;
        for (const std::string& word : Words(line))
            out += (out.empty() ? "" : " ") + word;
        return out;
    };
    const std::string wanted = joined(mark);
    // The first step with this text wins, however often it is repeated; a label is the way to name
    // a later one.
    for (size_t i = 0; i < script.mSteps.size(); ++i)
        if (joined(script.mSteps[i].mText) == wanted) {
            stepsAbove = i + 1;
            return true;
        }
    error = script.mName + ": no step " + mark;
    return false;
}

std::string WhereIs(const sWalkthroughScript& script, const sScriptStep& step)
{
    return script.mName + ":" + std::to_string(step.mLine) + ": " + step.mText;
}

bool IsMomentLine(const std::string& line)
{
    for (const char* kind : {"shown ", "fading ", "hidden ", "won "})
        if (line.compare(0, std::char_traits<char>::length(kind), kind) == 0)
            return true;
    return false;
}

std::vector<std::string> ComparedLog(const std::vector<std::string>& events, size_t from)
{
    std::vector<std::string> lines;
    for (size_t i = from; i < events.size(); ++i) {
        const std::string& line = events[i];
        // The sound and moment kinds are matched at the start of the line, 'boot' as the whole
        // line, and LoadingScreen anywhere in it.
        if (line.compare(0, 6, "sound ") == 0 || line == "boot" || line.find("LoadingScreen") != std::string::npos ||
            IsMomentLine(line))
            continue;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ReadLogFile(const std::string& path, bool* missing)
{
    std::ifstream file(path);
    // Lets the caller tell a file that cannot be opened from an empty one, since both give no
    // lines.
    if (missing != nullptr)
        *missing = !file;
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        if (!Trim(line).empty())
            lines.push_back(Trim(line));
    return lines;
}

bool WriteLogFile(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream file(path);
    for (const std::string& line : lines)
        file << line << "\n";
    return static_cast<bool>(file);
}

std::string DiffLogs(const std::vector<std::string>& expected, const std::vector<std::string>& actual)
{
    if (expected == actual)
        return std::string();
    // The longest common subsequence, then the stretches outside it.
    const size_t n = expected.size();
    const size_t m = actual.size();
    // common[i][j] is the length of the longest common subsequence of expected from i on and
    // actual from j on. The extra row and column stay 0 for the ends, which is why the table is
    // filled backwards.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            common[i][j] = expected[i] == actual[j] ? common[i + 1][j + 1] + 1
                                                     : std::max(common[i + 1][j], common[i][j + 1]);
    std::ostringstream out;
    size_t i = 0;
    size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && expected[i] == actual[j]) {
            ++i;
            ++j;
            continue;
        }
        out << "at expected line " << i + 1 << ":\n";
        while (i < n || j < m) {
            if (i < n && j < m && expected[i] == actual[j])
                break;
            if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j]))
                out << "+ " << actual[j++] << "\n";
            else
                out << "- " << expected[i++] << "\n";
        }
    }
    return out.str();
}

} // namespace Mivo
