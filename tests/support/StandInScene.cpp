// StandInScene: frame, drawing, saving and loading of the stand-in scene widget.
#include "support/StandInScene.h"

#include "bindings/StoredPtr.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/pyxParticleManager.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <sstream>

namespace Mivo {
namespace test {

namespace {

// The widget is current while it runs, as the scene base sets it.
class CurrentScope {
public:
    // The member initialiser reads the old current scene before the body replaces it, so nested
    // scopes unwind to the right widget, also when an exception leaves the scope.
    explicit CurrentScope(ISceneOwner* scene) : mPrevious(GetCurrentScene()) { SetCurrentScene(scene); }
    ~CurrentScope() { SetCurrentScene(mPrevious); }

private:
    ISceneOwner* mPrevious;
};

} // namespace

StandInScene::StandInScene() : mScene(Scene::Create()), mParticles(std::make_shared<PYX::pyxParticleManager>())
{
    mScene->SetRoot(Clip::Create("_root", mScene));
    mScene->SetOwner(this);
}

StandInScene::~StandInScene()
{
    // Another widget may have become current since, so the pointer is cleared only when it is this
    // one, which would otherwise be left dangling.
    if (GetCurrentScene() == this)
        SetCurrentScene(nullptr);
}

void StandInScene::Update(float dt)
{
    CurrentScope current(this);
    mScene->Update(dt);
    mParticles->Update(dt);
}

void StandInScene::Draw(Graphics* g)
{
    mScene->Draw(g);
    mParticles->Render(g);
}

std::shared_ptr<Clip> StandInScene::GetRoot() const
{
    return std::dynamic_pointer_cast<Clip>(mScene->GetRoot());
}

std::string StandInScene::Save() const
{
    std::ostringstream out(std::ios::binary);
    {
        // The archive has its own block so that it is destroyed, and done with the stream, before
        // the bytes are taken.
        boost::archive::binary_oarchive ar(out);
        ar << mScene;
    }
    return out.str();
}

void StandInScene::Load(const std::string& bytes)
{
    mParticles->KillAll();
    CurrentScope current(this);
    sStoredPtrScope stored;
    std::istringstream in(bytes, std::ios::binary);
    boost::archive::binary_iarchive ar(in);
    // Reading into a local first keeps the old mScene if the archive throws; the free particles
    // are gone by then.
    std::shared_ptr<Scene> loaded;
    ar >> loaded;
    mScene = loaded;
}

} // namespace test
} // namespace Mivo
