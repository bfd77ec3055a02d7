// pyxParticleSystem: loading of the prototype and texture resolution through the resource manager.
#include "scene/pyxParticleSystem.h"

#include "app/TextUtils.h"
#include "app/Utils.h"
#include "resources/PakInterface.h"
#include "resources/ResourceManager.h"

namespace PYX {

pyxParticleSystem::pyxParticleSystem(const pyxParticleSystem& other)
    : mName(other.mName), mTextureName(other.mTextureName), mFolder(other.mFolder), mTexture(other.mTexture),
      mCopy(true)
{
}

bool pyxParticleSystem::LoadFromFile(const char* path, bool loadTexture)
{
    if (!path)
        return false;
    Mivo::PakFile* file = Mivo::PakFileOpen(path, "rb");
    if (!file)
        return false;
    Mivo::PakFileClose(file);
    mFolder = Mivo::GetPathDir(std::string(path)) + "\\";
    if (loadTexture)
        LoadTexture();
    return true;
}

std::string pyxParticleSystem::GetTexturePath() const
{
    if (mTextureName.empty())
        return std::string();
    std::string path = mFolder + mTextureName;
    return Mivo::SplitPath(path);
}

bool pyxParticleSystem::LoadTexture()
{
    Mivo::ResourceManager* manager = Mivo::GetGlobalResourceManager();
    std::string path = GetTexturePath();
    if (!manager || path.empty())
        return false;
    mTexture = manager->GetImage(path);
    return mTexture != nullptr;
}

} // namespace PYX
