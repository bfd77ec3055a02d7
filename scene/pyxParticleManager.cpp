// pyxParticleManager: spawning by resource id, the per-frame step with removal, drawing.
#include "scene/pyxParticleManager.h"

#include "resources/ResourceManager.h"
#include "scene/pyxParticleSystem.h"

namespace PYX {

// Keeps its systems packed at the front of a fixed array, in spawn order, with mCount as both the
// number in use and the next free slot. Spawning appends, Update steps each system and closes the
// gap left by a finished one, and drawing walks the same range. Slots from mCount on hold empty
// entries, so a dropped system is not kept alive by a stale pointer.
pyxParticleManager::pyxParticleManager() : mCount(0) {}

pyxParticleManager::~pyxParticleManager() = default;

std::shared_ptr<pyxParticleSystem> pyxParticleManager::SpawnByName(const char* name, float x, float y)
{
    if (mCount >= kMaxSystems || name == nullptr)
        return nullptr;
    Mivo::ResourceManager* resources = Mivo::GetGlobalResourceManager();
    if (resources == nullptr)
        return nullptr;
    std::shared_ptr<pyxParticleSystem> system;
    // An unknown resource is no effect to show, nothing more.
    try {
        system = resources->RequireParticle(name);
    } catch (...) {
        return nullptr;
    }
    if (!system)
        return nullptr;
    system->FireAt(x, y, 0.0f);
    // Set on the new system only after it has fired; the entry below is what keeps it stepped and
    // drawn.
    system->mManaged = true;
    mEntries[static_cast<size_t>(mCount)].mSystem = system;
    mEntries[static_cast<size_t>(mCount)].mDrawn = true;
    ++mCount;
    return system;
}

int pyxParticleManager::Find(const std::shared_ptr<pyxParticleSystem>& system) const
{
    for (int i = 0; i < mCount; ++i)
        if (mEntries[static_cast<size_t>(i)].mSystem == system)
            return i;
    return -1;
}

void pyxParticleManager::SetHidden(const std::shared_ptr<pyxParticleSystem>& system, bool hidden)
{
    const int index = Find(system);
    if (index >= 0)
        mEntries[static_cast<size_t>(index)].mDrawn = !hidden;
}

void pyxParticleManager::Remove(const std::shared_ptr<pyxParticleSystem>& system)
{
    const int index = Find(system);
    if (index >= 0)
        RemoveAt(index);
}

void pyxParticleManager::RemoveAt(int index)
{
    // With four entries and index 1, entries 2 and 3 move to 1 and 2 and slot 3 is cleared. For
    // the last entry the loop moves nothing, and the clearing below is what releases the system.
    for (int i = index; i + 1 < mCount; ++i)
        mEntries[static_cast<size_t>(i)] = std::move(mEntries[static_cast<size_t>(i + 1)]);
    --mCount;
    mEntries[static_cast<size_t>(mCount)] = Entry();
}

void pyxParticleManager::Update(float dt)
{
    for (int i = 0; i < mCount;) {
        // Held here while it runs, whatever its step does to the entries.
        const std::shared_ptr<pyxParticleSystem> system = mEntries[static_cast<size_t>(i)].mSystem;
        system->Update(dt);
        // A paused or soft-stop system stays even when empty, until Remove or KillAll drops it.
        if (system->GetAge() == pyxParticleSystem::kStopped && system->GetAliveCount() == 0 &&
            !system->IsSoftStop() && !system->IsPaused()) {
            // The next entry moves into this index.
            RemoveAt(i);
            continue;
        }
        ++i;
    }
}

void pyxParticleManager::Render(Mivo::Graphics* g)
{
    for (int i = 0; i < mCount; ++i) {
        const Entry& entry = mEntries[static_cast<size_t>(i)];
        if (entry.mDrawn)
            entry.mSystem->Render(g);
    }
}

void pyxParticleManager::Draw(Mivo::Graphics* g, const Mivo::MivoTransform2D&)
{
    Render(g);
}

void pyxParticleManager::KillAll()
{
    if (!mKillAllEnabled)
        return;
    for (int i = 0; i < mCount; ++i)
        mEntries[static_cast<size_t>(i)] = Entry();
    // Only the manager's references go; a system that a caller still holds lives on, but is no
    // longer stepped here.
    mCount = 0;
}

std::shared_ptr<pyxParticleSystem> pyxParticleManager::GetSystem(int index) const
{
    if (index < 0 || index >= mCount)
        return nullptr;
    return mEntries[static_cast<size_t>(index)].mSystem;
}

bool pyxParticleManager::IsDrawn(const std::shared_ptr<pyxParticleSystem>& system) const
{
    const int index = Find(system);
    return index >= 0 && mEntries[static_cast<size_t>(index)].mDrawn;
}

} // namespace PYX
