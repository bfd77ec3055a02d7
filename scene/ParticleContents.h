// The clip contents that carry a particle system: TParticleControler (updates, draws, colours and moves its
// system with its clip), TParticleRenderable (only draws), TParticleUpdatable (only moves), and
// TRenderableParticleSystem, a class the archives know but nothing makes.
#pragma once

#include "resources/ExportKeys.h"
#include "scene/ClipContent.h"

#include <memory>

namespace PYX {
class pyxParticleSystem;
}

namespace Mivo {

class TParticleRenderable : public TRenderable {
public:
    explicit TParticleRenderable(const std::shared_ptr<PYX::pyxParticleSystem>& system);

    // Clips copy it as no content.
    TClipContent* Clone() const override { return nullptr; }
    // The system places its particles by its own emitter transform; the matrix is not used.
    void Draw(Graphics* g, const MivoTransform2D& m) override;
    const std::shared_ptr<PYX::pyxParticleSystem>& GetSystem() const { return mSystem; }

private:
    TParticleRenderable() = default;

    std::shared_ptr<PYX::pyxParticleSystem> mSystem;

    friend class boost::serialization::access;
    // Only the base: the system is not saved.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class TParticleUpdatable : public TUpdatable {
public:
    TParticleUpdatable(const std::shared_ptr<PYX::pyxParticleSystem>& system, bool moveParticles);

    TClipContent* Clone() const override { return nullptr; }
    // The emitter follows the clip; with move particles the particles in flight move with it.
    void SetTransform(const MivoTransform2D& world) override;
    const std::shared_ptr<PYX::pyxParticleSystem>& GetSystem() const { return mSystem; }
    bool GetMoveParticles() const { return mMoveParticles; }

private:
    TParticleUpdatable() = default;

    std::shared_ptr<PYX::pyxParticleSystem> mSystem;
    bool mMoveParticles = false;

    friend class boost::serialization::access;
    // Only the base: the system is not saved.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// "Controler": archives record it under its export key "Mivo::TParticleControler".
class TParticleControler : public TUpdatable {
public:
    TParticleControler(const std::shared_ptr<PYX::pyxParticleSystem>& system, bool moveParticles);

    // Same flag, and a copy of the system that emits on its own.
    TParticleControler* Clone() const override;
    void Draw(Graphics* g, const MivoTransform2D& m) override;
    // The clip's final colour tints the particles.
    void SetColor(const Color& c) override;
    // A system that a particle manager holds is stepped by the manager, never twice in a frame.
    void Update(float dt) override;
    void SetTransform(const MivoTransform2D& world) override;

    const std::shared_ptr<PYX::pyxParticleSystem>& GetSystem() const { return mSystem; }
    bool GetMoveParticles() const { return mMoveParticles; }
    void SetMoveParticles(bool moveParticles) { mMoveParticles = moveParticles; }

private:
    TParticleControler() = default;

    std::shared_ptr<PYX::pyxParticleSystem> mSystem;
    bool mMoveParticles = false;

    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Known to the archives only.
class TRenderableParticleSystem : public TRenderable {
public:
    TClipContent* Clone() const override { return nullptr; }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

// The keys are declared wherever the classes are serialized, not only where they are registered.
MIVO_EXPORT_KEY(Mivo::TParticleControler, "Mivo::TParticleControler")
MIVO_EXPORT_KEY(Mivo::TParticleRenderable, "Mivo::TParticleRenderable")
MIVO_EXPORT_KEY(Mivo::TParticleUpdatable, "Mivo::TParticleUpdatable")
MIVO_EXPORT_KEY(Mivo::TRenderableParticleSystem, "Mivo::TRenderableParticleSystem")
