// The generated particle resources: every description in bin/Game.pak loads through the main manifest, its
// texture and sounds are there, and together they cover what the particle code can be asked to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "base/PakInterface.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/pyxParticleSystem.h"
#include "support/RecordingSounds.h"

using namespace Mivo;

namespace {

// The particle resources the engine and the game name, kept apart from the generator.
const char* const kParticles[] = {
    "PARTICLE_COMMON_GLIMMERING", "PARTICLE_COMMON_HINT",       "PARTICLE_COMMON_HINT_PICK",
    "PARTICLE_COMMON_HINT_ON_MINIGAME", "PARTICLE_COMMON_HINT_ON_INVENTORY", "PARTICLE_COMMON_ITEM_PICK_UP",
    "PARTICLE_COMMON_OBSERVABLE", "PARTICLE_COMMON_TRACE",      "PARTICLE_COMMON_ON_TIME_END",
    "PARTICLE_ITEM_FLOATING",     "PARTICLE_HOLE_HINT",         "PARTICLE_DIDAZ_H_WATER_SPARKLE",
    // The two-matching minigame.
    "PARTICLE_FIND_TWO_MATCH_ONE_TYPED", "PARTICLE_FIND_TWO_MATCH_TWO_MATCHED", "PARTICLE_FIND_TWO_MATCH_DUST_ENTER_R",
    "PARTICLE_FIND_TWO_MATCH_DUST_ENTER_L", "PARTICLE_FIND_TWO_MATCH_DUST_COAT", "PARTICLE_FIND_TWO_MATCH_DUST_COAT_SMALL",
    "PARTICLE_FIND_TWO_MATCH_SHINY_STAR",
};

std::string Slashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

class GameParticlesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mPrevious = SetPakInterface(&mPak);
        std::string error;
        ASSERT_TRUE(mPak.AddPakFile(std::string(QM_BIN_DIR) + "/Game.pak", std::string(), &error)) << error;
        SetGlobalResourceManager(mRm);
        mRm->SetSoundManager(mSounds.get());
        ASSERT_TRUE(mRm->LoadManifest("properties/KesaVoran_res.xml")) << mRm->GetErrorText();
    }
    void TearDown() override
    {
        SetGlobalResourceManager(nullptr);
        SetPakInterface(mPrevious);
    }

    PakInterface mPak;
    PakInterface* mPrevious = nullptr;
    std::shared_ptr<test::RecordingSoundManager> mSounds = std::make_shared<test::RecordingSoundManager>();
    std::shared_ptr<ResourceManager> mRm = std::make_shared<ResourceManager>();
};

TEST_F(GameParticlesTest, EveryDescriptionLoadsWithItsTextureAndSounds)
{
    std::set<int> shapes, keyCounts;
    bool endless = false, burst = false, additive = false, normal = false, bothSounds = false;
    int binary = 0;
    for (const char* id : kParticles) {
        SCOPED_TRACE(id);
        auto found = mRm->GetParticleMap().find(id);
        ASSERT_NE(found, mRm->GetParticleMap().end()) << "not declared";
        const auto* record = static_cast<const ParticleRes*>(found->second.get());
        ASSERT_TRUE(record->mDesc) << "description did not load";
        const PYX::pyxParticleSystem& desc = *record->mDesc;
        const PYX::TPyxParticleSystemInfo& info = desc.GetInfo();

        // The texture is a declared image whose picture is in the archive.
        const std::string texture = desc.GetTexturePath();
        EXPECT_NE(nullptr, mRm->FindImageRes(texture)) << texture;
        std::unique_ptr<uint32_t[]> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(LoadImageBits(Slashes(texture).c_str(), pixels, &w, &h, false)) << texture;
        EXPECT_GT(w, 0);

        // Sounds are named below the artists' data folder and found after it.
        for (const std::string* path : {&info.m_soundStartPath, &info.m_soundEndPath}) {
            if (path->empty())
                continue;
            EXPECT_EQ(std::string::npos, path->find("\\data\\Game\\"));
            EXPECT_NE(nullptr, mPak.FindRecord(Slashes(*path) + ".wav")) << *path;
        }
        EXPECT_EQ(!info.m_soundStartPath.empty(), desc.GetStartSoundId() >= 0);
        EXPECT_EQ(!info.m_soundEndPath.empty(), desc.GetEndSoundId() >= 0);

        PakFile* file = PakFileOpen(record->mPath, "rb");
        ASSERT_NE(nullptr, file);
        char head[5] = {};
        PakFileRead(head, 1, 5, file);
        PakFileClose(file);
        binary += std::string(head, 5) != "<?xml";

        shapes.insert(info.m_emiterShape);
        keyCounts.insert(info.m_colorsActive);
        // A hint's mark ends with the path that carries it, so that shown hints leave nothing behind.
        if (std::string(id).rfind("PARTICLE_COMMON_HINT", 0) == 0) {
            EXPECT_GT(info.fLifetime, 0.0f) << id;
            EXPECT_LE(info.fLifetime + info.fParticleLifeMax, 7.0f) << id;
        }
        endless = endless || info.fLifetime == -1.0f;
        burst = burst || (info.fLifetime == 1.0f && info.fParticleLifeMax == 2.0f);
        additive = additive || info.mbAdditiveBlend;
        normal = normal || !info.mbAdditiveBlend;
        bothSounds = bothSounds || (desc.GetStartSoundId() >= 0 && desc.GetEndSoundId() >= 0);

        // A copy handed out by the manager is stopped and named after the resource.
        const auto copy = mRm->RequireParticle(id);
        EXPECT_EQ(id, copy->mName);
        EXPECT_EQ(PYX::pyxParticleSystem::kStopped, copy->GetAge());
    }
    EXPECT_EQ(1, binary);
    EXPECT_EQ((std::set<int>{0, 1, 2}), shapes);
    EXPECT_EQ((std::set<int>{2, 3, 4}), keyCounts);
    EXPECT_TRUE(endless && burst && additive && normal && bothSounds);
}

} // namespace
