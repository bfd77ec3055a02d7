// GuiGraphics: recording with a copy of the state, and the replay at the end of the frame.
#include "graphics/Font.h"
#include "graphics/GuiGraphics.h"
#include "graphics/NullRenderer.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

using namespace Mivo;

namespace {

// Draws every text as one sprite of its image, back through the Graphics it was given.
class SpriteFont : public Font {
public:
    SpriteFont() {
        mAscent = 10;
        mHeight = 12;
        mImage.mName = "glyphs";
    }
    bool Load(const std::string&, const std::string&) override { return true; }
    float StringWidth(const std::wstring& text) override { return 10.0f * static_cast<float>(text.size()); }
    // Draws back through g as the replay hands it over, which lets a test see whether sprites
    // drawn during a flush go out or are recorded again. The record is a local, so the callee must
    // copy or use it before it returns.
    void DrawString(Graphics* g, float x, float y, const MivoTransform2D&, std::wstring& text,
                    const Color& color) override {
        ++mDraws;
        SpriteMatrixRecord r;
        r.mMatrix = MivoMatrix3::MakeTranslation(x, y);
        r.mWidth = StringWidth(text);
        r.mHeight = 10;
        r.mColor = color.ToInt();
        g->DrawImageBatchTransformed(&mImage, &r, 1);
    }

    NullImage mImage;
    int mDraws = 0;
};

class GuiGraphicsTest : public ::testing::Test {
protected:
    // GuiGraphics is one shared instance. Releasing it on both sides keeps commands and state of
    // one test out of the next; the destructor body runs while mApp and mRenderer still exist.
    GuiGraphicsTest() : mApp(&mRenderer) { GuiGraphics::ReleaseInstance(); }
    ~GuiGraphicsTest() override { GuiGraphics::ReleaseInstance(); }

    RecordingRenderer mRenderer;
    ScopedAppRenderer mApp;
};

} // namespace

TEST_F(GuiGraphicsTest, RecordsWithoutSendingAndReplaysEachUnderItsOwnState) {
    Graphics frame;
    frame.SetColor(Color(255, 0, 0));
    frame.SetClipRectXYWH(10, 10, 100, 100);
    frame.Translate(5, 5);
    mRenderer.ClearCalls();

    // The instance takes over the frame's state: red, the clip and the translation by 5,5. Asking
    // again returns the same object.
    GuiGraphics* gui = GuiGraphics::GetInstance(&frame);
    EXPECT_EQ(gui, GuiGraphics::GetInstance(&frame));
    EXPECT_FALSE(gui->IsImmediate());
    gui->DrawLine(0, 0, 10, 0); // in red, under the frame's clip
    gui->SetColor(Color(0, 0, 255));
    gui->SetClipRectXYWH(20, 20, 50, 50); // only stored while recording
    gui->SetDrawMode(1);
    gui->SetWrapMode(0);
    gui->SetLinearFilter(false);
    gui->FillRect(0, 0, 10, 10); // in blue, under the second clip and modes
    // Back to the defaults after the fill, so the state sent at the end of the flush differs from
    // that of the second command.
    gui->SetDrawMode(0);
    gui->SetWrapMode(1);
    gui->SetLinearFilter(true);
    gui->SetClipRectXYWH(0, 0, 640, 480);
    EXPECT_TRUE(mRenderer.GetCalls().empty());
    // Setters are not commands; each draw is stored with the state it was called under.
    EXPECT_EQ(gui->GetCommandCount(), 2u);

    // For each command the flush sends blend, clip, filter and wrap and then draws. The fill is 10
    // by 10 at a translation of 5,5, so its matrix holds the centre 10,10. The overlay's own state
    // is sent last, in the order PopState uses.
    gui->Flush();
    const std::vector<std::string> expected = {
        "SetBlendFunc(4,5)",
        "SetClipRect(10,10,100,100)",
        "SetMagFilter(2)",
        "SetMinFilter(2)",
        "SetWrapU(1)",
        "SetWrapV(1)",
        "DrawLine(5,5,15,5,0xFFFF0000)",
        "SetBlendFunc(4,1)",
        "SetClipRect(20,20,50,50)",
        "SetMagFilter(0)",
        "SetMinFilter(0)",
        "SetWrapU(0)",
        "SetWrapV(0)",
        "FillRectTransformed([1,0,0,0,1,0,10,10,1],10,10,0xFF0000FF)",
        // The overlay's own state comes back, with pixel snapping.
        "SetClipRect(0,0,640,480)",
        "SetBlendFunc(4,5)",
        "SetWrapU(1)",
        "SetWrapV(1)",
        "SetMagFilter(2)",
        "SetMinFilter(2)",
        "SetSnapToPixels(0)",
    };
    EXPECT_EQ(mRenderer.GetCalls(), expected);
    EXPECT_EQ(gui->GetCommandCount(), 0u);
    EXPECT_FALSE(gui->IsImmediate());
    EXPECT_EQ(gui->GetClipRect(), TRect<float>(0, 0, 640, 480));
    // The push made for the replay is popped again, so flushes do not pile up saved states.
    EXPECT_EQ(gui->GetStateDepth(), 0u);

    // Nothing is left to replay: only the overlay's own state is sent again.
    mRenderer.ClearCalls();
    gui->Flush();
    // The last seven entries are that closing state.
    EXPECT_EQ(mRenderer.GetCalls(), std::vector<std::string>(expected.end() - 7, expected.end()));
}

TEST_F(GuiGraphicsTest, EmptyTextAndEmptyBatchesAreDroppedAtReplay) {
    Graphics frame;
    SpriteFont font;
    frame.SetFont(&font);
    GuiGraphics* gui = GuiGraphics::GetInstance(&frame);
    std::wstring empty;
    // Recording does not look at the contents, so both draws count as commands. The check for
    // nothing to draw comes at replay, where the command's state is sent all the same.
    gui->DrawString(empty, 0, 20, -1, nullptr);
    gui->DrawImageBatchTransformed(&font.mImage, nullptr, 0);
    EXPECT_EQ(gui->GetCommandCount(), 2u);
    mRenderer.ClearCalls();
    gui->Flush();
    EXPECT_EQ(font.mDraws, 0);
    EXPECT_TRUE(mRenderer.GetCalls({"DrawImageBatchTransformed"}).empty());
    EXPECT_EQ(mRenderer.GetCalls({"SetBlendFunc"}).size(), 3u); // two commands and the pop
}

TEST_F(GuiGraphicsTest, TextReplayGoesThroughTheFontStraightToTheRenderer) {
    Graphics frame;
    SpriteFont font;
    frame.SetFont(&font);
    frame.SetColor(Color(1, 2, 3));
    GuiGraphics* gui = GuiGraphics::GetInstance(&frame);
    std::wstring text = L"ab";
    const MivoTransform2D scale = MivoTransform2D::MakeScale(2, 2);
    gui->DrawString(text, 30, 40, 2, &scale);
    text = L"changed"; // the command holds its own copy
    // The state was copied by GetInstance, so this later colour does not reach the recorded text:
    // it is drawn in 0xFF010203.
    frame.SetColor(Color(9, 9, 9));
    EXPECT_EQ(font.mDraws, 0);

    mRenderer.ClearCalls();
    // The font's own DrawImageBatchTransformed has to go straight to the renderer during the
    // replay. Were it recorded, the command list would grow while it is being replayed and the
    // sprites would wait for another flush.
    gui->Flush();
    EXPECT_EQ(font.mDraws, 1);
    EXPECT_EQ(mRenderer.GetCalls({"DrawImageBatchTransformed"}),
              std::vector<std::string>{
                  "DrawImageBatchTransformed(glyphs,1,{[1,0,0,0,1,0,30,40,1],20,10,(0,0,0,0),0xFF010203})"});
    const auto& commands = gui->GetCommands();
    EXPECT_TRUE(commands.empty());
}

TEST_F(GuiGraphicsTest, ImageCommandsAndPlainBatchesReplayAsMatrixSprites) {
    Graphics frame;
    frame.SetColor(Color(static_cast<int>(0x80FFFFFFu)));
    GuiGraphics* gui = GuiGraphics::GetInstance(&frame);
    NullImage image;
    image.mName = "img";
    gui->DrawImage(&image, 1, 2);
    gui->DrawImageTransformed(&image, MivoTransform2D(), 3, 4);
    gui->DrawRect(0, 0, 5, 6);
    SpriteRecord sprites[2];
    sprites[0].mX = 10;
    sprites[0].mY = 20;
    sprites[0].mWidth = 4;
    sprites[0].mHeight = 6;
    sprites[0].mColor = 7;
    sprites[1].mSrcRect = TRect<float>(0.5f, 0, 0.5f, 1);
    // A plain batch is turned into matrix sprites, which are placed by their centre: 10 + 4 / 2 =
    // 12 and 20 + 6 / 2 = 23. Source rectangle and colour go along unchanged, so the first sprite
    // keeps colour 7 whatever the colour of the Graphics.
    gui->DrawImageBatch(&image, sprites, 2);
    gui->DrawImage(nullptr, 0, 0); // skipped before recording

    EXPECT_EQ(gui->GetCommandCount(), 4u);
    mRenderer.ClearCalls();
    gui->Flush();
    const std::vector<std::string> expected = {
        "DrawImageParams(img,1,2,{36,0,0,0x80FFFFFF,(0,0,0,0),1})",
        "DrawImageTransformedParams(img,[1,0,0,0,1,0,3,4,1],{36,0,0,0x80FFFFFF,(0,0,0,0),1})",
        "DrawRect(0,0,5,6,0x80FFFFFF)",
        "DrawImageBatchTransformed(img,2,{[1,0,0,0,1,0,12,23,1],4,6,(0,0,0,0),0x00000007},"
        "{[1,0,0,0,1,0,0,0,1],0,0,(0.5,0,0.5,1),0xFFFFFFFF})",
    };
    EXPECT_EQ(mRenderer.GetCalls({"DrawImageParams", "DrawImageTransformedParams", "DrawRect",
                                  "DrawImageBatchTransformed"}),
              expected);
}

TEST_F(GuiGraphicsTest, GetInstanceCopiesTheLatestSourceAndClearDropsCommands) {
    Graphics first, second;
    first.SetColor(Color(255, 0, 0));
    second.SetColor(Color(0, 255, 0));
    GuiGraphics* gui = GuiGraphics::GetInstance(&first);
    gui->DrawLine(0, 0, 1, 1);
    // Copies the state of second into the same instance. The pending red line keeps its colour
    // because the command holds its own state.
    GuiGraphics::GetInstance(&second);
    gui->DrawLine(0, 0, 2, 2);
    EXPECT_EQ(gui->GetColor(), Color(0, 255, 0));

    mRenderer.ClearCalls();
    gui->Flush();
    EXPECT_EQ(mRenderer.GetCalls({"DrawLine"}),
              (std::vector<std::string>{"DrawLine(0,0,1,1,0xFFFF0000)", "DrawLine(0,0,2,2,0xFF00FF00)"}));

    gui->DrawLine(0, 0, 3, 3);
    gui->Clear();
    mRenderer.ClearCalls();
    gui->Flush();
    EXPECT_TRUE(mRenderer.GetCalls({"DrawLine"}).empty());
}

TEST_F(GuiGraphicsTest, ReplayWithoutRendererIsSilent) {
    Graphics frame;
    GuiGraphics* gui = GuiGraphics::GetInstance(&frame);
    gui->FillRect(0, 0, 1, 1);
    {
        ScopedAppRenderer none(nullptr);
        // The commands are dropped even with no renderer to draw them, so they do not come out in
        // a later frame.
        gui->Flush();
    }
    EXPECT_TRUE(mRenderer.GetCalls().empty());
    EXPECT_EQ(gui->GetCommandCount(), 0u);
}
