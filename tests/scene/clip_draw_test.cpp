// Drawing a clip tree through a recording renderer: the order of the fills, their matrices and colours,
// and the draw-absolute subtree replayed after everything else.
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "scene/Clip.h"
#include "support/RecordingRenderer.h"
#include "support/SquareContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// "FillRectTransformed([m0,...,m8],w,h,colour)" with the matrix rounded to thousandths, so that a quarter
// turn reads 0 and not a tiny cosine.
std::string Describe(const std::string& call)
{
    // The brackets split the recorded call: the nine matrix numbers lie between them, the size and
    // colour behind them. The function name in front is dropped.
    const size_t open = call.find('[');
    const size_t close = call.find(']');
    std::string out = "[";
    size_t pos = open + 1;
    while (pos < close) {
        // The last number has no comma of its own; without the limit the search would run on to
        // the comma behind the bracket.
        size_t end = std::min(call.find(',', pos), close);
        float v = std::round(std::stof(call.substr(pos, end - pos)) * 1000.0f) / 1000.0f;
        if (v == 0.0f)
            v = 0.0f; // no "-0"
        char buf[32];
        std::snprintf(buf, sizeof(buf), "%g", static_cast<double>(v));
        out += (pos == open + 1 ? "" : ",") + std::string(buf);
        pos = end + 1;
    }
    // Takes the rest from behind "]" and leaves off the final ")". The 2 stands for these two
    // characters.
    return out + "]" + call.substr(close + 1, call.size() - close - 2);
}

class ClipDrawTest : public ::testing::Test {
protected:
    // GuiGraphics is one shared instance that records draws for later. Releasing it before and
    // after each test keeps recorded draws from reaching another test.
    ClipDrawTest() : mApp(&mRenderer) { GuiGraphics::ReleaseInstance(); }
    ~ClipDrawTest() override { GuiGraphics::ReleaseInstance(); }

    std::shared_ptr<Clip> Square(const std::shared_ptr<ClipBase>& parent, const std::string& name, float w, float h)
    {
        return parent->AddChildWithContent(std::make_shared<SquareContent>(w, h), name);
    }

    std::vector<std::string> Fills() const
    {
        std::vector<std::string> out;
        for (const std::string& call : mRenderer.GetCalls({"FillRectTransformed"}))
            out.push_back(Describe(call));
        return out;
    }

    // Declared before mApp, which is given its address: the renderer is built first and destroyed
    // last.
    RecordingRenderer mRenderer;
    ScopedAppRenderer mApp;
};

// The matrices hold the translation in their last row. Clip c sits at (5, 0) inside b, whose
// quarter turn maps that to (0, -5), so c lands at (100, 45) while b stays at (100, 50). The
// half-transparent colour of a reaches b and c as well.
TEST_F(ClipDrawTest, TraceShowsOrderMatricesAndColours)
{
    const auto root = Clip::CreateNamed("_root");
    const auto a = Square(root, "a", 10, 10);
    a->SetTranslation(100.0f, 50.0f);
    const auto b = Square(a, "b", 20, 10);
    b->SetRotation(90.0f);
    const auto c = Square(b, "c", 10, 10);
    c->SetScale(2.0f);
    c->SetTranslation(5.0f, 0.0f);
    const auto overlay = Square(root, "overlay", 10, 10);
    overlay->SetTranslation(300.0f, 300.0f);
    overlay->SetDrawAbsolute(true);
    const auto inner = Square(overlay, "inner", 4, 4);
    inner->SetTranslation(1.0f, 1.0f);
    const auto later = Square(root, "later", 10, 10);
    later->SetTranslation(300.0f, 300.0f);
    a->SetColorARGB(0x80FFFFFFu);
    overlay->SetColorARGB(0xFF00FF00u);
    mRenderer.ClearCalls();

    Graphics g;
    root->DrawAt(&g, 0.0f, 0.0f);
    // The overlay subtree is recorded, not drawn, until the frame's end.
    EXPECT_EQ((std::vector<std::string>{
                  "[1,0,0,0,1,0,100,50,1],10,10,0x80FFFFFF",
                  "[0,-1,0,1,0,0,100,50,1],20,10,0x80FFFFFF",
                  "[0,-2,0,2,0,0,100,45,1],10,10,0x80FFFFFF",
                  "[1,0,0,0,1,0,300,300,1],10,10,0xFFFFFFFF",
              }),
              Fills());

    mRenderer.ClearCalls();
    // Replays the overlay and its child after the clip added later. The child is at 300 + 1 in
    // both directions and has taken over the overlay's green.
    GuiGraphics::GetInstance(nullptr)->Flush();
    EXPECT_EQ((std::vector<std::string>{
                  "[1,0,0,0,1,0,300,300,1],10,10,0xFF00FF00",
                  "[1,0,0,0,1,0,301,301,1],4,4,0xFF00FF00",
              }),
              Fills());
}

TEST_F(ClipDrawTest, HandedMatrixMovesTheWholeTree)
{
    const auto root = Clip::CreateNamed("_root");
    root->SetScale(2.0f);
    const auto a = Square(root, "a", 10, 10);
    a->SetTranslation(10.0f, 0.0f);

    Graphics g;
    // The offset handed in lies outside the root's scale: x is 2 * 10 + 7 = 27, and the 7 is not
    // doubled.
    root->DrawAt(&g, 7.0f, 3.0f);
    EXPECT_EQ((std::vector<std::string>{"[2,0,0,0,2,0,27,3,1],10,10,0xFFFFFFFF"}), Fills());

    // A transparent colour draws nothing at all.
    mRenderer.ClearCalls();
    a->SetColorARGB(0x00FFFFFFu);
    root->DrawAtOrigin(&g);
    EXPECT_TRUE(Fills().empty());
}

} // namespace
} // namespace Mivo
