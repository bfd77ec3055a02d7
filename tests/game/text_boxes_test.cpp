// The text check the by-sight walkthroughs make on every frame they click in (tests/support/TextBoxes.h), on a
// small scene of its own in the booted game: a text wrapped inside a word, one running out of the panel it is
// written on and one leaving the screen are each named; whole words inside their panel pass.
#include "support/GameFixture.h"
#include "support/TextBoxes.h"

#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mivo {
namespace {

class TextBoxesTest : public GameFixture {};

TEST_F(TextBoxesTest, BreaksInsideWordsAndTextsOffTheirPanelOrTheScreenAreNamed)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    Font* font = GetGlobalResourceManager()->FindFont("FONT_DEFAULT");
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(GetGlobalResourceManager()->LoadGroup("CommonGame2"));
    const std::shared_ptr<Scene> scene = Scene::Create();
    scene->SetRoot(Clip::Create("_root", scene));

    struct Case {
        const char* mName;
        const char* mText;
        float mWrap;
        float mX;
        float mY;
        const char* mFault; // empty: none
    };
    const Case cases[] = {
        {"Whole", "Delete this player?", 360.0f, 512.0f, 340.0f, ""},
        {"Cut", "Unbreakable", 60.0f, 512.0f, 370.0f, "inside a word"},
        {"Wide", "This profile cannot be read. Choose another or make a new one.", 1024.0f, 512.0f, 440.0f,
         "runs out of the picture"},
        {"Off", "Far to the left", 1024.0f, 20.0f, 200.0f, "leaves the screen"},
    };
    // The panel, 400 x 160 about (512, 384).
    const std::shared_ptr<Clip> panel = scene->GetRoot()->AddChildWithContentPtr(
        std::make_shared<TImageExRenderable>("IMAGE_MM_DELETE_QUESTION"), "Panel");
    ASSERT_NE(panel, nullptr);
    panel->SetTranslation(512.0f, 384.0f);
    for (const Case& c : cases) {
        const auto text = std::make_shared<TRenderableString>(c.mText, font);
        text->SetWidth(c.mWrap);
        text->SetAlign(TRenderableString::kCentre);
        text->SetOwnColor(Color(255, 255, 255, 255));
        const std::shared_ptr<Clip> clip = scene->GetRoot()->AddChildWithContentPtr(text, c.mName);
        clip->SetTranslation(c.mX, c.mY);
    }
    const std::vector<std::string> faults = TextFaults(*scene);
    for (const Case& c : cases) {
        int named = 0;
        for (const std::string& fault : faults)
            named += fault.find(std::string(" of ") + c.mName) != std::string::npos &&
                             (c.mFault[0] == '\0' || fault.find(c.mFault) != std::string::npos)
                         ? 1
                         : 0;
        EXPECT_EQ(named, c.mFault[0] == '\0' ? 0 : 1) << c.mName << "; the faults:\n"
                                                       << ::testing::PrintToString(faults);
    }
    EXPECT_EQ(faults.size(), 3u) << ::testing::PrintToString(faults);
}

} // namespace
} // namespace Mivo
