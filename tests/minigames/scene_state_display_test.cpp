// Every scene screen draws its scene from the widget's own graphics state, in the game's OpenGL frame under X:
// the first content of the scene finds the white colour and the default font, not the black of a fresh context
// or whatever the screen drawn before left. Contents such as the labyrinth's level draw in the state they find.
#include "TestMinigame.h"

#include "support/GameFixture.h"

#include "game/minigames/Labirynth.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/profile/ProfileAccess.h"
#include "graphics/Graphics.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/WidgetFader.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace Mivo {
namespace {

// Draws nothing; notes the colour and the font it was handed.
class StateProbe : public TClipContent {
public:
    TClipContent* Clone() const override { return new StateProbe(*this); }
    void Draw(Graphics* g, const MivoTransform2D&) override
    {
        mColour = g->GetColor();
        mFont = g->GetFont();
        ++mDraws;
    }

    std::optional<Color> mColour;
    Font* mFont = nullptr;
    int mDraws = 0;
};

struct sStateCase {
    const char* mName;
    std::function<std::shared_ptr<TakeUseGamesBase>(MivoAppBase*)> mMake;
    const char* mTutorialName;
};

void PrintTo(const sStateCase& c, std::ostream* os)
{
    *os << c.mName;
}

const sStateCase kStateCases[] = {
    {"Frame", [](MivoAppBase* app) { return std::make_shared<TTestMinigame>(app); }, TTestMinigame::kClassName},
    {"Labyrinth", [](MivoAppBase* app) { return std::make_shared<TLabirynth>(app); }, TLabirynth::kClassName},
    {"TwoMatching", [](MivoAppBase* app) { return std::make_shared<TwoMatchingMinigame>(app, "First"); },
     TwoMatchingMinigame::kClassName},
};

class SceneStateDisplayTest : public GameFixture, public ::testing::WithParamInterface<sStateCase> {
protected:
    bool UseOpenGl() const override { return true; }
};

TEST_P(SceneStateDisplayTest, TheScenesFirstContentFindsTheWidgetsColourAndFont)
{
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame(GetParam().mTutorialName);
    const std::shared_ptr<TakeUseGamesBase> game = GetParam().mMake(&App());
    Show(game);
    ASSERT_TRUE(WaitForLoading());
    ASSERT_TRUE(WaitUntil([&] {
        const TakeUseGamesBase::sSubGame* sub = game->GetCurrentSubGame();
        const std::shared_ptr<TWidgetFader> cover = game->GetCover();
        return sub != nullptr && sub->mScene && sub->mScene->GetRoot() && (!cover || !cover->mVisible);
    })) << "the scene was never built";
    const auto root = std::dynamic_pointer_cast<Clip>(game->GetCurrentSubGame()->mScene->GetRoot());
    ASSERT_NE(root, nullptr);
    const auto probe = std::make_shared<StateProbe>();
    const std::shared_ptr<Clip> clip = root->AddChildWithContentPtr(probe, "StateProbe");
    ASSERT_NE(clip, nullptr);
    root->SendToBack(clip);

    ASSERT_TRUE(WaitUntil([&] { return probe->mDraws >= 2; })) << "the scene was not drawn";
    ASSERT_TRUE(probe->mColour.has_value());
    EXPECT_EQ(probe->mColour->ToInt(), Color(255, 255, 255, 255).ToInt())
        << std::hex << probe->mColour->ToInt();
    ResourceManager* resources = GetGlobalResourceManager();
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(probe->mFont, resources->GetDefaultFont());
}

INSTANTIATE_TEST_SUITE_P(Screens, SceneStateDisplayTest, ::testing::ValuesIn(kStateCases),
                         [](const ::testing::TestParamInfo<sStateCase>& info) { return info.param.mName; });

} // namespace
} // namespace Mivo
