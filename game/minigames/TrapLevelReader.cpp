// TrapBoard::LoadLevel: the reader of a trap stage's level file (board size, stages left, pieces with their
// dead-end data, solution steps). Its messages are the level format's own Polish texts.
#include "game/minigames/TrapBoard.h"

#include "resources/XMLParser.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>

namespace Mivo {

namespace {

// A format error of the file; reading ends where it is raised.
struct TrapLevelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A number attribute that is not a number in full.
struct TrapConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    throw TrapLevelError(buffer);
}

// The whole text must be the number: no blanks, no sign other than '-', nothing after it.
template <class T>
T ConvertWhole(const std::string& text)
{
    T value{};
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto result = std::from_chars(begin, end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        throw TrapConversionError("bad number '" + text + "'");
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            throw TrapConversionError("bad number '" + text + "'");
    }
    return value;
}

int ToInt(const std::string& text)
{
    return ConvertWhole<int>(text);
}

float ToNumber(const std::string& text)
{
    return ConvertWhole<float>(text);
}

// Empty pieces are kept: "3,4," has three parts.
std::vector<std::string> SplitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t found = text.find(separator, start);
        parts.push_back(text.substr(start, found == std::string::npos ? std::string::npos : found - start));
        if (found == std::string::npos)
            return parts;
        start = found + 1;
    }
}

// A 1-based index made 0-based; the smallest int stays (far off any board) instead of overflowing.
int ZeroBased(int value)
{
    return value > INT_MIN ? value - 1 : INT_MIN;
}

// "column,row", both 1-based, as a 0-based cell.
TrapCell ToCell(const std::vector<std::string>& pair)
{
    return TrapCell(static_cast<float>(ZeroBased(ToInt(pair[0]))), static_cast<float>(ZeroBased(ToInt(pair[1]))));
}

int RequiredInt(const XMLElement& element, const char* name)
{
    std::string value;
    if (!element.GetAttribute(name, value))
        Fail("Brak atrybtu '%s'", name);
    return ToInt(value);
}

float RequiredNumber(const XMLElement& element, const char* name)
{
    std::string value;
    if (!element.GetAttribute(name, value))
        Fail("Brak atrybtu '%s'", name);
    return ToNumber(value);
}

bool IsExactlyTrue(const XMLElement& element, const char* name)
{
    std::string value;
    return element.GetAttribute(name, value) && value == "true";
}

int PieceKind(const char* name)
{
    static const struct {
        const char* mName;
        int mKind;
    } kPieces[] = {
        {"Character", SQUARE_CHARACTER},     {"FigureFire", SQUARE_FIGURE_FIRE},
        {"FigureSmall", SQUARE_FIGURE_SMALL}, {"Obstacle", SQUARE_OBSTACLE},
        {"Crystals", SQUARE_CRYSTALS},       {"FigureWithRock", SQUARE_FIGURE_WITH_ROCK},
    };
    for (const auto& piece : kPieces) {
        if (std::string(name) == piece.mName)
            return piece.mKind;
    }
    return 0;
}

int FireDirection(const std::string& letter)
{
    if (letter == "g")
        return TRAP_UP;
    if (letter == "d")
        return TRAP_DOWN;
    if (letter == "l")
        return TRAP_LEFT;
    if (letter == "p")
        return TRAP_RIGHT;
    return -1;
}

} // namespace

bool TrapBoard::LoadLevel(const std::string& fileName)
{
    mLevelError.clear();
    Clear();
    try {
        ReadLevel(fileName);
        return true;
    } catch (const std::exception& error) {
        mLevelError = error.what();
    } catch (...) {
        mLevelError = "unknown error";
    }
    return false;
}

void TrapBoard::ReadLevel(const std::string& fileName)
{
    XMLParser parser;
    if (!parser.OpenFile(fileName))
        Fail("Nie mozna otworzyc pliku '%s'", fileName.c_str());

    XMLElement element;
    for (;;) {
        if (!parser.NextElement(&element))
            Fail("Oczekiwa\xB3"
                 "em sekcji 'TrapLevelDefinition' a dosta\xB3"
                 "em '%s'",
                 "");
        if (element.mKind == XMLElement::kStart)
            break;
        Fail("Nieoczekiwana sekcja '%s'", element.mName ? element.mName : "");
    }
    if (!CStringCompare(element, "TrapLevelDefinition"))
        Fail("Oczekiwa\xB3"
             "em sekcji 'TrapLevelDefinition' a dosta\xB3"
             "em '%s'",
             element.mName);

    std::string value;
    // "dimention", "atrybtu": the level files' attribute and the reader's own messages are spelled so.
    if (!element.GetAttribute("dimention", value))
        Fail("Brak atrybtu 'dimention'");
    const int dimension = ToInt(value);
    // A board of no cells would divide by zero and a huge one exhausts memory: neither is a level.
    if (dimension < 1 || dimension > kMaxDimension)
        Fail("Niepoprawny atrybut 'dimention' '%s'", value.c_str());
    if (!element.GetAttribute("stages_left", value))
        Fail("Brak atrybtu 'stages_left'");
    mStagesLeft = ToInt(value);
    ResetBoard(dimension);

    int depth = 0;
    while (parser.NextElement(&element)) {
        if (element.mKind == XMLElement::kEnd) {
            --depth;
            continue;
        }
        if (element.mKind != XMLElement::kStart)
            continue;
        ++depth;
        if (const int kind = PieceKind(element.mName)) {
            auto square = std::make_shared<Square>();
            square->mKind = kind;
            square->mRow = ZeroBased(RequiredInt(element, "row"));
            square->mCol = ZeroBased(RequiredInt(element, "col"));
            if (element.GetAttribute("distance", value))
                square->mDistance = ToInt(value);
            square->mVertical = IsExactlyTrue(element, "vertical");
            square->mNotMovable = element.GetAttribute("not_movable", value);
            square->mDestroyed = element.GetAttribute("destroyed", value);
            if (element.GetAttribute("block_fire", value)) {
                const std::vector<std::string> parts = SplitAt(value, ',');
                if (parts.size() == 2)
                    square->mBlockFireCells.push_back(ToCell(parts));
                else
                    square->mBlockFire = true;
            }
            if (element.GetAttribute("banned_places", value)) {
                for (const std::string& piece : SplitAt(value, ';')) {
                    const std::vector<std::string> parts = SplitAt(piece, ',');
                    if (parts.size() == 2)
                        square->mBannedCells.push_back(ToCell(parts));
                }
            }
            int direction = -1;
            if (element.GetAttribute("dir", value))
                direction = FireDirection(value);
            PlaceSquare(square);
            // A statue without a known direction fires nowhere: only its own cell is closed.
            if (direction >= 0) {
                auto fire = std::make_shared<FireFigure>();
                fire->mX = square->mCol;
                fire->mY = square->mRow;
                fire->mDirection = direction;
                fire->mReach = dimension;
                fire->mVisibleLength = dimension;
                mFires.push_back(fire);
            }
            continue;
        }
        if (CStringCompare(element, "Hint")) {
            auto hint = std::make_shared<TrapGameHint>();
            if (element.GetAttribute("number", value))
                hint->mNumber = ToInt(value);
            hint->mSx = RequiredNumber(element, "sx") - 1.0f;
            hint->mSy = RequiredNumber(element, "sy") - 1.0f;
            hint->mDx = RequiredNumber(element, "dx") - 1.0f;
            hint->mDy = RequiredNumber(element, "dy") - 1.0f;
            hint->mOver = IsExactlyTrue(element, "over");
            // A step for one arrangement of the pieces stands apart from the solution and its alternatives.
            if (element.GetAttribute("when", hint->mWhen)) {
                mArrangementHints.push_back(hint);
                continue;
            }
            // An alternative with no main step before it becomes a main step.
            if (depth > 1 && !mHints.empty())
                mHints.back()->mAlternatives.push_back(hint);
            else
                mHints.push_back(hint);
            continue;
        }
        Fail("Nieoczekiwana sekcja '%s'", element.mName);
    }
}

} // namespace Mivo
