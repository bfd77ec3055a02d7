// Saving and restoring the running state of a particle system in location saves.
#include "scene/ParticleState.h"

#include "resources/ArchiveSupport.h"
#include "scene/SceneArchive.h"
#include "scene/SceneOwner.h"
#include "scene/pyxParticleSystem.h"

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

namespace Mivo {

namespace {

// The fields in saved order; the colours as alpha, red, green, blue.
struct ParticleState {
    // The resource name, the only thing LoadParticleState has for finding the system again.
    std::string mName;
    // Index 0 is alpha, while the system's getters and setters take red, green, blue, alpha. Hence
    // the index order 1, 2, 3, 0 in the calls below.
    float mTint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float mClip[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool mPaused = false;
    bool mSoftStop = false;
    bool mStopped = false;
    bool mManaged = false;
    MivoTransform2D mTransform;
    float mScale = 1.0f;
    bool mFinished = false;
    bool mOptional = false;

    // One function serves both directions, so the written and read order cannot drift apart. It is
    // called directly and not through the archive's operator, so no class information or version
    // is stored for this struct; adding or moving a field makes existing saves unreadable.
    template <class Archive>
    void serialize(Archive& ar)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("mName", mName);
        for (float& v : mTint)
            ar& make_nvp("tint", v);
        for (float& v : mClip)
            ar& make_nvp("clipColor", v);
        ar& make_nvp("mPaused", mPaused);
        ar& make_nvp("mSoftStop", mSoftStop);
        ar& make_nvp("mStopped", mStopped);
        ar& make_nvp("mManaged", mManaged);
        ar& make_nvp("mTransform", mTransform);
        ar& make_nvp("mScale", mScale);
        ar& make_nvp("mFinished", mFinished);
        ar& make_nvp("mOptional", mOptional);
    }
};

} // namespace

void SaveParticleState(boost::archive::binary_oarchive& ar, const std::shared_ptr<PYX::pyxParticleSystem>& system)
{
    // An empty pointer is saved as this one value, with no state after it.
    bool present = system != nullptr;
    ar& boost::serialization::make_nvp("present", present);
    if (!present)
        return;
    const PYX::pyxParticleSystem& s = *system;
    ParticleState state;
    state.mName = s.mName;
    s.GetTint(state.mTint[1], state.mTint[2], state.mTint[3], state.mTint[0]);
    s.GetClipColor(state.mClip[1], state.mClip[2], state.mClip[3], state.mClip[0]);
    const bool stopped = s.GetAge() == PYX::pyxParticleSystem::kStopped;
    state.mPaused = s.IsPaused();
    state.mSoftStop = s.IsSoftStop();
    // Set only when the system is finishing and its age is also kStopped; loading answers it with
    // Stop(true).
    state.mStopped = s.IsFinishing() && stopped;
    state.mManaged = s.mManaged;
    state.mTransform = s.GetTransform();
    state.mScale = s.GetScale();
    // The meaning depends on the soft-stop flag. With soft stop it records that the system is
    // finishing, even if its age is not yet kStopped; without it, that the age is kStopped. A
    // soft-stopping system still running out is thus saved with mFinished true and mStopped false.
    state.mFinished = s.IsSoftStop() ? s.IsFinishing() : stopped;
    state.mOptional = s.mOptional;
    state.serialize(ar);
}

void LoadParticleState(boost::archive::binary_iarchive& ar, std::shared_ptr<PYX::pyxParticleSystem>& system)
{
    bool present = false;
    ar& boost::serialization::make_nvp("present", present);
    if (!present) {
        // A pointer saved empty is restored empty, dropping whatever system it held before.
        system.reset();
        return;
    }
    ParticleState state;
    // The whole state is read before anything can return early. The archive is then at the right
    // place for the caller's next value even when no system can be made.
    state.serialize(ar);

    // A managed system goes back to the scene's particle manager, which steps it but leaves drawing to us.
    if (ISceneOwner* scene = GetCurrentScene()) {
        // The zero position is only a placeholder, since the saved transform is set below.
        system = state.mManaged ? scene->SpawnParticles(state.mName, 0.0f, 0.0f, false)
                                : ISceneOwner::LoadParticleSystem(state.mName, 0.0f, 0.0f);
    }
    // Empty when the resource was not found, or when there is no current scene and the caller
    // passed an empty pointer.
    if (!system)
        return;
    // False is the same argument that MoveSystem passes when particles are to move with the
    // emitter.
    system->SetTransform(state.mTransform, false);
    system->SetScale(state.mScale);
    system->SetTint(state.mTint[1], state.mTint[2], state.mTint[3], state.mTint[0]);
    system->SetClipColor(state.mClip[1], state.mClip[2], state.mClip[3], state.mClip[0]);
    if (state.mPaused)
        system->SetPaused(true);
    if (state.mStopped)
        system->Stop(true);
    system->SetSoftStop(state.mSoftStop);
    if (state.mFinished)
        system->FinishEmission();
    system->mOptional = state.mOptional;
}

} // namespace Mivo
