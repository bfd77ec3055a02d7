// "How to play" answers in every location, in the game's OpenGL frame under X: the HUD's question button, clicked
// where it is drawn, shows what the room is about in the game's words, drawn inside the screen; a room whose text
// only answers the button keeps it to itself on arrival.
#include "ChapterLocationFixture.h"

#include "game/core/Hint.h"
#include "game/core/MenuWidget.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/locations/LocationBTexts.h"
#include "game/locations/LocationDTexts.h"
#include "game/locations/LocationETexts.h"
#include "game/locations/LocationFTexts.h"
#include "game/locations/LocationGTexts.h"
#include "game/locations/LocationHTexts.h"
#include "game/locations/LocationITexts.h"
#include "game/locations/LocationJTexts.h"
#include "game/locations/LocationKTexts.h"
#include "game/locations/LocationLTexts.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// One test case. mClassName serves twice, as the class Start() is asked for and as the case's name
// in the test report, so it has to be unique among the rows and made of letters, digits and
// underscores.
struct sRoomRow {
    const char* mClassName;
    // The text of the room the location starts in.
    const char* mStartText;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints its class name
// instead of the struct's raw bytes.
void PrintTo(const sRoomRow& row, std::ostream* out)
{
    *out << row.mClassName;
}

const sRoomRow kRooms[] = {
    {"TLocationB", BTexts::kStart.mId},   {"TLocationD", DTexts::kD1Start.mId}, {"TLocationE", ETexts::kE1Start.mId},
    {"TLocationF", FTexts::kStart.mId},   {"TLocationG", GTexts::kG1Start.mId}, {"TLocationH", HTexts::kH1Start.mId},
    {"TLocationI", ITexts::kI1Start.mId}, {"TLocationJ", JTexts::kStart.mId},   {"TLocationK", KTexts::kK1Start.mId},
    {"TLocationL", LTexts::kStart.mId},
};

class HowToPlayDisplayTest : public ChapterLocationFixture, public ::testing::WithParamInterface<sRoomRow> {
protected:
    bool UseOpenGl() const override { return true; }
};

// The share of the box's pixels that differ between two frames.
float ChangedShare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width, int left, int top,
                   int right, int bottom)
{
    // Both frames are read row by row with width as the stride, so left and right must lie within
    // 0..width: an x past the row's end would index the next row. Pixels beyond the end of either
    // frame count neither as changed nor in the total.
    int all = 0;
    int changed = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const size_t i = static_cast<size_t>(y * width + x);
            if (i >= a.size() || i >= b.size())
                continue;
            ++all;
            // The three low bytes are compared one by one and the top byte is ignored. One byte
            // differing by more than 24 is enough: 0x20 against 0x3A is 26 and counts, a
            // difference of exactly 24 does not. The break keeps a pixel from being counted twice.
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((a[i] >> shift) & 0xFFu) - static_cast<int>((b[i] >> shift) & 0xFFu)) >
                    24) {
                    ++changed;
                    break;
                }
        }
    // An empty box gives 0, which fails the caller's threshold instead of dividing by zero.
    return all > 0 ? static_cast<float>(changed) / static_cast<float>(all) : 0.0f;
}

TEST_P(HowToPlayDisplayTest, TheQuestionButtonShowsWhatTheRoomIsAboutInsideTheScreen)
{
    const sRoomRow& row = GetParam();
    const std::shared_ptr<TakeUseGamesBase> place = Start<TakeUseGamesBase>(row.mClassName);
    ASSERT_NE(place, nullptr);
    ASSERT_NE(place->GetMenu(), nullptr);
    const std::shared_ptr<Hint> panel = place->GetPanelHint();
    ASSERT_NE(panel, nullptr);
    // Both conditions matter: a panel active with some other text on arrival is accepted.
    EXPECT_FALSE(panel->IsActive() && panel->GetText() == row.mStartText) << "the text came up by itself";

    int width = 0;
    int height = 0;
    // Taken before the click, since this frame is what the drawn text is measured against.
    const std::vector<uint32_t> before = FramePixels(width, height);
    ASSERT_EQ(width, 1024);
    ASSERT_TRUE(ClickButton(place->GetMenu()->GetQuestionButton()));
    RunFor(0.5f);
    ASSERT_TRUE(panel->IsShowing()) << "nothing answers \"How to play\"";
    EXPECT_EQ(panel->GetText(), row.mStartText);
    // The panel's text is compared as an id, so the id's words are looked up separately: an id
    // missing from the language pack, or one with empty words, fails here.
    std::wstring words;
    EXPECT_TRUE(App().GetString(row.mStartText, words)) << "not in the language pack";
    EXPECT_FALSE(words.empty());

    const std::vector<uint32_t> after = FramePixels(width, height);
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    ASSERT_TRUE(panel->GetDrawnBox(x, y, w, h));
    EXPECT_GT(w, 0.0f);
    EXPECT_GT(h, 0.0f);
    EXPECT_GE(x, 0.0f);
    EXPECT_GE(y, 0.0f);
    EXPECT_LE(x + w, 1024.0f);
    EXPECT_LE(y + h, 768.0f);
    // The casts drop fractions, so a box from 100.6 to 301.3 is measured over columns 100 to 300.
    // More than 30% of its pixels must have changed: over 6000 in a box of 200 by 100.
    EXPECT_GT(ChangedShare(before, after, width, static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w),
                           static_cast<int>(y + h)),
              0.3f)
        << "the text's box is not drawn";
}

INSTANTIATE_TEST_SUITE_P(Locations, HowToPlayDisplayTest, ::testing::ValuesIn(kRooms),
                         [](const ::testing::TestParamInfo<sRoomRow>& info) { return info.param.mClassName; });

} // namespace
} // namespace Mivo
