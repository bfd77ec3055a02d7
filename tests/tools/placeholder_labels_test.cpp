// The words the data generator writes on its placeholders: whole words only, inside the shape they are written on
// (a round or pointed picture keeps them off its edges), and a place's prefix left out of an item's name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/qm-data/Images.h"
#include "tools/qm-data/PixelFont.h"

using namespace Mivo::DataGen;

namespace {

struct LabelCase {
    const char* mId;
    int mWidth;
    int mHeight;
    Shape mShape;
    std::vector<std::string> mLines;
};

// Whether the centred block of lines stays inside the shape, as a player sees it.
bool InsideShape(const LabelCase& c, const std::vector<std::string>& lines, int scale)
{
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, PixelFont::TextWidth(line, scale) - scale);
    const double u = double(widest) / c.mWidth;
    const double v = double(int(lines.size()) * PixelFont::TextHeight(scale)) / c.mHeight;
    switch (c.mShape) {
    case Shape::Diamond: return u + v <= 1.0;
    case Shape::Ellipse: return u * u + v * v <= 1.0;
    default: return u <= 1.0 && v <= 1.0;
    }
}

TEST(PlaceholderLabels, WordsStayWholeAndInsideTheirShape)
{
    const LabelCase cases[] = {
        // Once "RESE / T" and "SYMB / OL 4".
        {"RESET", 72, 72, Shape::Diamond, {"RESET"}},
        {"IMAGE_MINIGAME_SLIDERS_RESET", 72, 72, Shape::Ellipse, {"MINIGAME", "SLIDERS", "RESET"}},
        {"SYMBOL_4", 80, 80, Shape::Ellipse, {"SYMBOL 4"}},
        // Once "MF BOWL", running out of its icon.
        {"IMAGE_MF_BOWL_ICON", 48, 48, Shape::Diamond, {"BOWL"}},
        {"IMAGE_MH_ARROW_L", 64, 104, Shape::Arrow, {"ARROW", "L"}},
        {"IMAGE_ROTATE_SPOUT", 80, 60, Shape::Rectangle, {"ROTATE", "SPOUT"}},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.mId);
        const size_t cutBefore = CutLabels().size();
        int scale = 0;
        const std::vector<std::string> lines = PlaceholderLines(c.mWidth, c.mHeight, c.mShape, {c.mId}, scale);
        EXPECT_EQ(lines, c.mLines);
        EXPECT_TRUE(InsideShape(c, lines, scale)) << "at scale " << scale;
        EXPECT_EQ(CutLabels().size(), cutBefore);
    }
}

TEST(PlaceholderLabels, AWordWiderThanItsPictureIsReported)
{
    const size_t before = CutLabels().size();
    int scale = 0;
    PlaceholderLines(20, 12, Shape::Rectangle, {"PIPELINE"}, scale);
    ASSERT_EQ(CutLabels().size(), before + 1);
    EXPECT_NE(CutLabels().back().find("PIPELINE"), std::string::npos);
    CutLabels().resize(before);
}

} // namespace
