// The scene operations that scene files, delayed commands and saved scene states refer to by name, and the
// shared resource ids of the scenes' reveals.
#include "game/core/GamesBase.h"

#include "bindings/FunctionInfoRecord.h"
#include "scene/FaderInf.h"
#include "scene/Scene.h"
#include "game/core/SoundIds.h"

namespace Mivo {

const char* const SND_COMMON_HMMM_01 = Snd::SND_COMMON_HMMM_01;
const char* const SND_COMMON_HMMM_02 = Snd::SND_COMMON_HMMM_02;
const char* const PARTICLE_COMMON_OBSERVABLE = "PARTICLE_COMMON_OBSERVABLE";
const char* const PARTICLE_COMMON_TRACE = "PARTICLE_COMMON_TRACE";

// Members of the SceneControlHelper part, registered as members of GamesBase.
MIVO_REGISTER_BASE_HANDLER_AS(GamesBase, SceneControlHelper, SetVisible, "GamesBase::mEnableImageA");
MIVO_REGISTER_BASE_HANDLER_AS(GamesBase, SceneControlHelper, SetContentVisible, "GamesBase::mEnableImageB");
MIVO_REGISTER_BASE_HANDLER_AS(GamesBase, SceneControlHelper, StartFader, "GamesBase::mStartFaderA");
MIVO_REGISTER_BASE_HANDLER_AS(GamesBase, SceneControlHelper, StartSceneFader, "GamesBase::mStartFaderB");
MIVO_REGISTER_HANDLER_AS(GamesBase, StartFaderNoResult, "GamesBase::mStartFaderNRA");
MIVO_REGISTER_HANDLER_AS(GamesBase, StartSceneFaderNoResult, "GamesBase::mStartFaderNRB");
MIVO_REGISTER_BASE_HANDLER_AS(GamesBase, SceneControlHelper, SetParticlesActive, "GamesBase::mPauseParticleA");
MIVO_REGISTER_BASE_HANDLER_AS(GamesBase, SceneControlHelper, SetSceneParticlesActive, "GamesBase::mPauseParticleB");
MIVO_REGISTER_BASE_HANDLER_AS(GamesBase, SceneControlHelper, FireParticles, "GamesBase::mFireParticle");
MIVO_REGISTER_BASE_HANDLER_AS(GamesBase, SceneControlHelper, SetFaderValue, "GamesBase::mFinishFader");

} // namespace Mivo
