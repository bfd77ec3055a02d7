// The particle contents: drawing, colouring, stepping and moving their systems, copies and saved forms.
#include "scene/ParticleContents.h"

#include "base/Color.h"
#include "base/MivoTransform2D.h"
#include "resources/ArchiveSupport.h"
#include "scene/ParticleState.h"
#include "scene/SceneArchive.h"
#include "scene/pyxParticleSystem.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>

namespace Mivo {

namespace {

// Shared by TParticleRenderable and TParticleControler. The pointer may be empty, for example when
// a saved system's resource could not be had on loading, and then nothing is drawn.
void DrawSystem(const std::shared_ptr<PYX::pyxParticleSystem>& system, Graphics* g)
{
    if (system)
        system->Render(g);
}

// Turns the contents' move-particles flag into the system's second argument, which has the
// opposite sense: moveParticles true passes false. An empty pointer is skipped, as in DrawSystem.
void MoveSystem(const std::shared_ptr<PYX::pyxParticleSystem>& system, const MivoTransform2D& world,
                bool moveParticles)
{
    if (system)
        system->SetTransform(world, !moveParticles);
}

} // namespace

// ---------------------------------------------------------------- TParticleRenderable

TParticleRenderable::TParticleRenderable(const std::shared_ptr<PYX::pyxParticleSystem>& system) : mSystem(system) {}

void TParticleRenderable::Draw(Graphics* g, const MivoTransform2D&)
{
    DrawSystem(mSystem, g);
}

// An instance read from an archive comes from the private default constructor and gets only its
// base filled in. Its mSystem is therefore empty and Draw does nothing with it.
template <class Archive>
void TParticleRenderable::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
}

// ---------------------------------------------------------------- TParticleUpdatable

TParticleUpdatable::TParticleUpdatable(const std::shared_ptr<PYX::pyxParticleSystem>& system, bool moveParticles)
    : mSystem(system), mMoveParticles(moveParticles)
{
}

void TParticleUpdatable::SetTransform(const MivoTransform2D& world)
{
    MoveSystem(mSystem, world, mMoveParticles);
}

// Neither mSystem nor mMoveParticles is stored. After reading, the pointer is empty and the flag
// false, so SetTransform has no effect on such an instance.
template <class Archive>
void TParticleUpdatable::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("TUpdatable", boost::serialization::base_object<TUpdatable>(*this));
}

// ---------------------------------------------------------------- TParticleControler

TParticleControler::TParticleControler(const std::shared_ptr<PYX::pyxParticleSystem>& system, bool moveParticles)
    : mSystem(system), mMoveParticles(moveParticles)
{
}

// The caller owns the returned object. The system is copied through its copy constructor instead
// of sharing the pointer, because two clips sharing one system would both move, tint and step it.
TParticleControler* TParticleControler::Clone() const
{
    std::shared_ptr<PYX::pyxParticleSystem> copy;
    // A controler without a system clones to another one without a system; dereferencing the empty
    // pointer to copy it would crash.
    if (mSystem)
        copy = std::make_shared<PYX::pyxParticleSystem>(*mSystem);
    return new TParticleControler(copy, mMoveParticles);
}

void TParticleControler::Draw(Graphics* g, const MivoTransform2D&)
{
    DrawSystem(mSystem, g);
}

// Sets the clip colour, which the system holds apart from its own tint. ParticleState saves the
// two separately, so this call must not be replaced by one that sets the tint.
void TParticleControler::SetColor(const Color& c)
{
    if (mSystem)
        mSystem->SetClipColorRGBA(c.mRed, c.mGreen, c.mBlue, c.mAlpha);
}

void TParticleControler::Update(float dt)
{
    // mManaged is read on each call and not remembered here, so stepping follows the flag's
    // present value. Dropping the test would advance a managed system twice per frame and make it
    // run too fast.
    if (mSystem && !mSystem->mManaged)
        mSystem->Update(dt);
}

void TParticleControler::SetTransform(const MivoTransform2D& world)
{
    MoveSystem(mSystem, world, mMoveParticles);
}

// Writes the base, then the particle state, then the flag. Binary archives do not store the nvp
// names, so load must read the same values in exactly this order.
template <class Archive>
void TParticleControler::save(Archive& ar, const unsigned int) const
{
    ar& boost::serialization::make_nvp("TUpdatable", boost::serialization::base_object<TUpdatable>(*this));
    SaveParticleState(ar, mSystem);
    ar& boost::serialization::make_nvp("mMoveParticles", mMoveParticles);
}

template <class Archive>
void TParticleControler::load(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("TUpdatable", boost::serialization::base_object<TUpdatable>(*this));
    // On a freshly created object mSystem is still empty here. Without a current scene it stays
    // empty, but the saved state is read past all the same, so the flag below is found in its
    // place.
    LoadParticleState(ar, mSystem);
    ar& boost::serialization::make_nvp("mMoveParticles", mMoveParticles);
}

// Saving and loading need different code, since a system is written from its getters but made anew
// by name on reading. split_member calls save or load according to the archive's direction.
template <class Archive>
void TParticleControler::serialize(Archive& ar, const unsigned int version)
{
    boost::serialization::split_member(ar, *this, version);
}

// ---------------------------------------------------------------- TRenderableParticleSystem

template <class Archive>
void TRenderableParticleSystem::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
}

// The serialize templates are defined only in this source file, so they have to be instantiated
// here for the archives that use them.
MIVO_SCENE_ARCHIVE_INSTANTIATE(TParticleRenderable)
MIVO_SCENE_ARCHIVE_INSTANTIATE(TParticleUpdatable)
MIVO_SCENE_ARCHIVE_INSTANTIATE(TParticleControler)
MIVO_SCENE_ARCHIVE_INSTANTIATE(TRenderableParticleSystem)

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::TParticleControler)
MIVO_EXPORT_IMPLEMENT(Mivo::TParticleRenderable)
MIVO_EXPORT_IMPLEMENT(Mivo::TParticleUpdatable)
MIVO_EXPORT_IMPLEMENT(Mivo::TRenderableParticleSystem)
