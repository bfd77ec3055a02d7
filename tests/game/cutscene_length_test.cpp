// The generated cutscenes are short: each lasts a few seconds, so a run through the whole game spends little
// time watching them.
#include "base/PakInterface.h"
#include "game/frontend/Cutscene.h"
#include "support/CutsceneAtlases.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// The longest a generated cutscene may run.
constexpr float kMostSeconds = 10.0f;

// Every cutscene description of the game's archive, and the intro's.
std::vector<std::string> GeneratedCutscenes()
{
    std::vector<std::string> files;
    for (const PakCollection& collection : GetPakInterface()->GetCollections()) {
        const std::string& path = collection.mPath;
        if (path.size() < 8 || path.compare(path.size() - 8, 8, "Game.pak") != 0 ||
            path.find("GameTest") != std::string::npos)
            continue;
        for (const PakRecord& record : collection.mEntries) {
            const std::string name = PakInterface::NormalizePath(record.mName);
            if (name.rfind(PakInterface::NormalizePath("properties\\Cutscenes\\"), 0) == 0 ||
                name == PakInterface::NormalizePath("properties\\CutsceneMainMenu.xml"))
                files.push_back(record.mName);
        }
    }
    return files;
}

class CutsceneLengthTest : public GameFixture {};

TEST_F(CutsceneLengthTest, EveryGeneratedCutsceneLastsAFewSeconds)
{
    const std::vector<std::string> files = GeneratedCutscenes();
    // The intro, the credits and the chapters' cutscenes.
    EXPECT_GE(files.size(), 10u);
    EXPECT_EQ(LoadCutsceneAtlases(), std::vector<std::string>());
    float total = 0.0f;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Cutscene cutscene(&App(), file, "properties\\SceneCutscene.xml");
        ASSERT_TRUE(cutscene.PreLoadMap()) << cutscene.GetReadError();
        ASSERT_FALSE(cutscene.GetFrames().empty());
        // Frames follow each other, each for its time.
        float seconds = 0.0f;
        for (const auto& frame : cutscene.GetFrames())
            seconds += frame->mTime;
        EXPECT_GT(seconds, 0.0f);
        EXPECT_LE(seconds, kMostSeconds);
        std::printf("%s: %.1f s\n", file.c_str(), seconds);
        total += seconds;
    }
    std::printf("all cutscenes: %.1f s\n", total);
}

} // namespace
} // namespace Mivo
