// Scene: life, drawing, clips by path and the saved form.
#include "scene/Scene.h"

#include "resources/LookupMisses.h"
#include "scene/Clip.h"
#include "scene/SceneArchive.h"
#include "scene/SceneOwner.h"
#include "scene/SceneVar.h"

#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include <cstring>

namespace Mivo {

// A group mask of -1 has every bit set, so until SetGroupMask narrows it, the AND with a clip's
// group is 0 only for a clip whose own group is 0.
Scene::Scene() : mGroupMask(-1), mOwner(nullptr), mSection(SectionNone), mLoaded(false) {}

// The constructor is private, which std::make_shared could not reach, hence the plain new. mSelf
// is a weak pointer because a shared one would make the scene hold itself and never be destroyed.
// Until it is set, GetShared returns null.
std::shared_ptr<Scene> Scene::Create()
{
    std::shared_ptr<Scene> scene(new Scene());
    scene->mSelf = scene;
    return scene;
}

Scene::~Scene()
{
    Clear();
}

// Drops only the scene's own references: a clip tree that someone else still shares lives on. The
// graphs, group mask, owner, section and error text keep their values.
void Scene::Clear()
{
    mRoot.reset();
    mLibrary.reset();
    mVariables.clear();
    mVariableList.clear();
    mLoaded = false;
}

void Scene::Draw(Graphics* g)
{
    DrawAt(g, 0.0f, 0.0f);
}

void Scene::DrawAt(Graphics* g, float x, float y)
{
    if (mRoot)
        mRoot->DrawAt(g, x, y);
}

void Scene::Update(float dt)
{
    if (mRoot)
        mRoot->Update(dt);
}

// ---------------------------------------------------------------- paths

void Scene::SplitPath(std::string& path, std::vector<const char*>& parts)
{
    // Parts point into the caller's copy; every lookup has its own list, so nested lookups are safe.
    parts.clear();
    // Must come first: back() and path[0] below need at least one character. The caller gets an
    // empty list.
    if (path.empty())
        return;
    // Read before the loop, which overwrites that dot with a terminator. For "_root.menu." the
    // loop lists "_root", "menu" and an empty part, and the pop at the end removes the empty one.
    const bool finalDot = path.back() == '.';
    char* text = &path[0];
    parts.push_back(text);
    for (size_t i = 0; i < path.size(); ++i) {
        if (text[i] == '.') {
            text[i] = '\0';
            parts.push_back(text + i + 1);
        }
    }
    if (finalDot)
        parts.pop_back();
}

// The first part picks the tree and the remaining parts go to the top clip's own search. A first
// part other than the two known names, or a tree not yet set, gives null. A count of 1 returns the
// top clip itself.
std::shared_ptr<ClipBase> Scene::FindClipByParts(const char* const* parts, int count) const
{
    if (count <= 0 || parts == nullptr || parts[0] == nullptr)
        return nullptr;
    std::shared_ptr<ClipBase> top;
    if (std::strcmp(parts[0], "_root") == 0)
        top = mRoot;
    else if (std::strcmp(parts[0], "_library") == 0)
        top = mLibrary;
    if (!top || count == 1)
        return top;
    return top->FindChildByParts(parts + 1, count - 1);
}

// The parts point into copy, so copy has to live until the search is over. With "_root.a.b", n = 0
// finds b and n = 1 finds a; when n uses up all the parts, the count is 0 or less and the result
// is null.
std::shared_ptr<ClipBase> Scene::FindClip(const std::string& path, int n) const
{
    std::string copy = path;
    std::vector<const char*> parts;
    SplitPath(copy, parts);
    return FindClipByParts(parts.data(), static_cast<int>(parts.size()) - n);
}

std::shared_ptr<ClipBase> Scene::GetClip(const std::string& path) const
{
    std::shared_ptr<ClipBase> clip = FindClip(path, 0);
    // An empty path names no clip: callers pass it for "none".
    if (!clip && !path.empty())
        ReportLookupMiss(eLookupMiss::Clip, path);
    return clip;
}

// Asks through FindClip, so a missing clip is not reported. The transform made on a miss belongs
// to the caller alone, and moving it changes nothing in the scene.
std::shared_ptr<TTransform> Scene::GetTransform(const std::string& path) const
{
    if (const std::shared_ptr<ClipBase> clip = FindClip(path, 0))
        return clip->GetTransform();
    return std::make_shared<TTransform>();
}

std::shared_ptr<Clip> Scene::AddClone(const std::string& path, const std::shared_ptr<ClipBase>& clip) const
{
    const std::shared_ptr<ClipBase> target = GetClip(path);
    return target ? target->AddClone(clip) : nullptr;
}

// True means that the clip was found. A miss is reported by GetClip, and then content is left
// unused.
bool Scene::SetContent(const std::string& path, const std::shared_ptr<TClipContent>& content) const
{
    const std::shared_ptr<ClipBase> target = GetClip(path);
    if (!target)
        return false;
    target->SetContent(content);
    return true;
}

std::shared_ptr<TClipContent> Scene::GetContent(const std::string& path) const
{
    const std::shared_ptr<ClipBase> clip = GetClip(path);
    return clip ? clip->GetContent() : nullptr;
}

// Splits the path itself instead of calling FindClip, because it needs the last part as the
// child's name as well as the parent. For "_root" alone the parent count is 0, so no parent is
// found and nothing is removed.
bool Scene::RemoveClip(const std::string& path) const
{
    std::string copy = path;
    std::vector<const char*> parts;
    SplitPath(copy, parts);
    const int count = static_cast<int>(parts.size());
    const std::shared_ptr<ClipBase> parent = FindClipByParts(parts.data(), count - 1);
    if (!parent || count < 1)
        return false;
    return parent->RemoveChild(parts[count - 1]);
}

// The last part of path is only cut off to reach the parent; childName alone says which child is
// replaced. A missing parent gives null without a reported miss.
std::shared_ptr<Clip> Scene::ReplaceWithClone(const std::string& path, const std::shared_ptr<ClipBase>& clip,
                                              const std::string& childName, bool keepTransform) const
{
    const std::shared_ptr<ClipBase> parent = FindClip(path, 1);
    return parent ? parent->ReplaceChildWithClone(clip, childName, keepTransform) : nullptr;
}

std::shared_ptr<Clip> Scene::ReplaceWithContent(const std::string& path, const std::shared_ptr<TClipContent>& content,
                                                const std::string& childName, bool keepTransform) const
{
    const std::shared_ptr<ClipBase> parent = FindClip(path, 1);
    return parent ? parent->ReplaceChildWithContent(content, childName, keepTransform) : nullptr;
}

// ---------------------------------------------------------------- saved form

template <class Archive>
void Scene::save(Archive& ar, const unsigned int) const
{
    // Binary archives store no names, only values in sequence, so load must read the same fields
    // in the same order and with the same types. The group mask, graphs, particle manager and
    // error text are not written, and load leaves them as they are.
    ar << boost::serialization::make_nvp("root", mRoot);
    ar << boost::serialization::make_nvp("library", mLibrary);
    ar << boost::serialization::make_nvp("self", mSelf);
    ar << boost::serialization::make_nvp("variables", mVariables);
    ar << boost::serialization::make_nvp("section", mSection);
    ar << boost::serialization::make_nvp("loaded", mLoaded);
}

template <class Archive>
void Scene::load(Archive& ar, const unsigned int)
{
    ar >> boost::serialization::make_nvp("root", mRoot);
    ar >> boost::serialization::make_nvp("library", mLibrary);
    ar >> boost::serialization::make_nvp("self", mSelf);
    ar >> boost::serialization::make_nvp("variables", mVariables);
    ar >> boost::serialization::make_nvp("section", mSection);
    ar >> boost::serialization::make_nvp("loaded", mLoaded);
    // The variable list is not rebuilt: a restored scene is read through the map only.
    mOwner = GetCurrentScene();
}

// split_member calls save for an output archive and load for an input one.
template <class Archive>
void Scene::serialize(Archive& ar, const unsigned int version)
{
    boost::serialization::split_member(ar, *this, version);
}

// The serialize templates are defined only in this .cpp, so both archive versions have to be
// instantiated here for other translation units to link against them.
MIVO_SCENE_ARCHIVE_INSTANTIATE(Scene)

} // namespace Mivo
