// pyxParticleSystem: one emitter of textured particles. For now only the part the resource
// manager uses: the loaded prototype, its copies, its name and its texture.
#pragma once

#include <memory>
#include <string>

namespace Mivo {
class Image;
}

namespace PYX {

class pyxParticleSystem {
public:
    pyxParticleSystem() = default;
    // An independent copy of another system's settings and state.
    pyxParticleSystem(const pyxParticleSystem& other);
    pyxParticleSystem& operator=(const pyxParticleSystem&) = delete;
    virtual ~pyxParticleSystem() = default;

    // Reads the particle description; false when the file cannot be read.
    bool LoadFromFile(const char* path, bool loadTexture);
    // The texture image's path: the description's folder + its texture name; empty without one.
    std::string GetTexturePath() const;
    void GetTexturePath(std::string& out) const { out = GetTexturePath(); }
    // Resolves the texture through the resource manager; false when no image results.
    bool LoadTexture();
    // Keeps the plain pointer; the resource manager keeps the image.
    void SetTexture(const std::shared_ptr<Mivo::Image>& image) { mTexture = image.get(); }
    bool HasTexture() const { return mTexture != nullptr; }
    Mivo::Image* GetTexture() const { return mTexture; }

    bool IsCopy() const { return mCopy; }

    // The particle resource id.
    std::string mName;
    // Texture image, relative to the description's folder.
    std::string mTextureName;
    // Folder of the description file, with a trailing backslash.
    std::string mFolder;

private:
    Mivo::Image* mTexture = nullptr;
    bool mCopy = false;
};

} // namespace PYX
