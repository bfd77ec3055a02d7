// ParticleResources: description files, their manifest and the global resource manager that reads them.
#include "support/ParticleResources.h"

#include <sstream>

namespace Mivo {
namespace test {

// Collects particle descriptions as files and manifest lines, then has one resource manager load
// them all. Add serialises a description and passes the bytes to AddRaw; Load writes the manifest
// from the lines gathered so far, so additions come first.
ParticleResources::ParticleResources() : mManager(std::make_shared<ResourceManager>())
{
    SetGlobalResourceManager(mManager);
}

ParticleResources::~ParticleResources()
{
    // Clears the global only while it is still this object's manager; one installed later stays in
    // place.
    if (GetGlobalResourceManager() == mManager.get())
        SetGlobalResourceManager(nullptr);
}

void ParticleResources::Add(const std::string& id, const PYX::TPyxParticleSystemInfo& info, bool binary)
{
    std::ostringstream out(std::ios::binary);
    if (binary)
        PYX::SaveInfoBinary(out, info);
    else
        PYX::SaveInfoXml(out, info);
    AddRaw(id, out.str());
}

void ParticleResources::AddRaw(const std::string& id, const std::string& bytes)
{
    // For id "spark" this writes fx/spark.psi, while the manifest line says just "spark.psi",
    // because Load's SetDefaults supplies the fx folder and the PARTICLE_ prefix.
    mFolder.Write("fx/" + id + ".psi", bytes);
    mLines.push_back("<Particle path=\"" + id + ".psi\" id=\"" + id + "\"/>\n");
}

bool ParticleResources::Load()
{
    std::string text = "<?xml version=\"1.0\"?>\n<ResourceManifest>\n<Resources id=\"FX\">\n<SetDefaults path=\"" +
                       mFolder.Path() + "/fx\" idprefix=\"PARTICLE_\"/>\n";
    for (const std::string& line : mLines)
        text += line;
    text += "</Resources>\n</ResourceManifest>\n";
    return mManager->LoadManifest(mFolder.Write("particles.xml", text));
}

PYX::TPyxParticleSystemInfo ParticleResources::Burst(float lifetime, float particleLife, float emission)
{
    PYX::TPyxParticleSystemInfo info;
    info.mTextureName = "spark.png";
    info.nEmission = emission;
    info.fLifetime = lifetime;
    // Equal minimum and maximum leave no spread in particle life.
    info.fParticleLifeMin = particleLife;
    info.fParticleLifeMax = particleLife;
    info.fSizeStart = 1.0f;
    info.fSizeEnd = 1.0f;
    info.m_colors[0] = PYX::pyxColor(1.0f, 1.0f, 1.0f, 1.0f);
    info.m_colors[1] = PYX::pyxColor(1.0f, 1.0f, 1.0f, 1.0f);
    info.m_colTimePeriods[0] = 0.33333334f;
    info.m_colTimePeriods[1] = 0.5f;
    info.m_colorsActive = 2;
    return info;
}

} // namespace test
} // namespace Mivo
