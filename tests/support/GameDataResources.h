// GameDataResources: the generated data as the game's resource manager reads it, for tests that draw real
// images and fonts: Game.pak and Game_en.pak mounted, the manifests, the named atlases and the bitmap fonts
// loaded, groups loaded on request; Close (or the destructor) lets everything go again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/SimpleFont.h"
#include "resources/ResourceGroups.h"
#include "resources/ResourceManager.h"
#include "support/GamePaks.h"

namespace Mivo {

class GameDataResources {
public:
    GameDataResources() = default;
    ~GameDataResources() { Close(); }
    GameDataResources(const GameDataResources&) = delete;
    GameDataResources& operator=(const GameDataResources&) = delete;

    // Empty on success, else what failed. Images are made by the renderer installed at the time.
    std::string Open(const std::vector<std::string>& atlases)
    {
        mPaks = std::make_unique<ScopedGamePaks>(false);
        if (!mPaks->IsMounted())
            return mPaks->GetError();
        mManager = std::make_unique<ResourceManager>();
        mManager->SetAtlasTexturePath("properties/atlases/textures");
        mManager->SetAtlasFilePath("");
        for (const char* manifest :
             {"properties/KesaVoran_res.xml", "properties/KesaVoran_res_fonts.xml",
              "properties/KesaVoran_res_mgBackgr.xml", "properties/KesaVoran_res_sounds.xml", "properties/2DGame_res2.xml"})
            if (!mManager->LoadManifest(manifest))
                return std::string(manifest) + ": " + mManager->GetErrorText();
        for (const std::string& atlas : atlases)
            if (!mManager->LoadAtlasFile(atlas.c_str()))
                return atlas + ": the atlas does not load";
        InstallBitmapFontFactory(*mManager);
        return std::string();
    }

    // Loads a group on this thread and keeps it loaded.
    void LoadGroup(const std::string& name)
    {
        mGroups.push_back(mManager->GetResGroup(name));
        mGroups.back().LoadNow();
    }

    // Lets everything go, before the renderer its images belong to goes.
    void Close()
    {
        mGroups.clear();
        mManager.reset();
        mPaks.reset();
    }

    ResourceManager& Manager() { return *mManager; }
    PakInterface& Paks() { return mPaks->Paks(); }

private:
    std::unique_ptr<ScopedGamePaks> mPaks;
    std::unique_ptr<ResourceManager> mManager;
    std::vector<cResInstance> mGroups;
};

} // namespace Mivo
