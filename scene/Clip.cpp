// Clip: drawing and updating a subtree, colours and transforms pushed down, the child operations with
// their refusals, deep copies and the saved form.
#include "scene/Clip.h"

#include "base/IZoomManager.h"
#include "base/System.h"
#include "base/Utils.h"
#include "bindings/FunctionInfoRecord.h"
#include "bindings/StoredPtrLoad.h"
#include "graphics/GuiGraphics.h"
#include "resources/ArchiveSupport.h"
#include "resources/ExportKeys.h"
#include "scene/ArchiveBytes.h"
#include "scene/Fader.h"
#include "scene/Modifiers.h"
#include "scene/Scene.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include <algorithm>

namespace Mivo {

namespace {

const Color kWhite(255, 255, 255, 255);

} // namespace

Clip::Clip(const std::string& name, const std::shared_ptr<Scene>& scene)
    : mSceneObject(scene.get()), mScene(scene), mName(name), mInheritedColor(kWhite), mOwnColor(kWhite)
{
}

Clip::Clip() : Clip(std::string(), nullptr)
{
    mVisible = false;
}

std::shared_ptr<Clip> Clip::Create(const std::string& name, const std::shared_ptr<Scene>& scene)
{
    std::shared_ptr<Clip> clip(new Clip(name, scene));
    clip->mSelf = clip;
    return clip;
}

Clip::~Clip()
{
    RemoveAllChildren();
}

// ---------------------------------------------------------------- colours and transforms

void Clip::SetColor(const Color& c)
{
    mInheritedColor = c;
    SetOwnColor(mOwnColor);
}

void Clip::SetOwnColor(const Color& c)
{
    mOwnColor = c;
    const Color final = GetFinalColor();
    for (size_t i = 0; i < mChildren.size(); ++i) {
        const std::shared_ptr<ClipBase> child = mChildren[i];
        child->SetColor(final);
    }
    if (mContent)
        mContent->SetColor(final);
}

void Clip::SetColorARGB(uint32_t argb)
{
    SetOwnColor(Color(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                      static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 24)));
}

void Clip::TransformChanged()
{
    const MivoTransform2D world = WorldTransform();
    mPushedWorld = world;
    mPushedCurrent = true;
    if (mContent)
        mContent->SetTransform(world);
    for (size_t i = 0; i < mChildren.size(); ++i) {
        const std::shared_ptr<ClipBase> child = mChildren[i];
        child->SetParentTransform(world);
    }
}

// Keeps the pose the clip is drawn in: the modifier acts before the local matrix, as in Draw. The other order
// would turn or scale the clip's place about its parent's origin, and a clip that takes it again and again
// (the HUD's compass at every hint) would wander off.
void Clip::ApplyTransModifier()
{
    if (mTransModifier)
        SetLocalTransform(mTransModifier->GetMatrix() * mLocalTransform);
}

// ---------------------------------------------------------------- drawing and updating

namespace {

bool IsIdentity(const MivoTransform2D& t)
{
    const float* m = t.m;
    return m[0] == 1.0f && m[1] == 0.0f && m[2] == 0.0f && m[3] == 0.0f && m[4] == 1.0f && m[5] == 0.0f &&
           m[6] == 0.0f && m[7] == 0.0f && m[8] == 1.0f && t.mScaleX == 1.0f && t.mScaleY == 1.0f &&
           t.mRotRad == 0.0f;
}

// Every number of the two transforms, the matrix and its bookkeeping.
bool SameTransform(const MivoTransform2D& a, const MivoTransform2D& b)
{
    for (int i = 0; i < 9; ++i)
        if (a.m[i] != b.m[i])
            return false;
    return a.mScaleX == b.mScaleX && a.mScaleY == b.mScaleY && a.mRotRad == b.mRotRad;
}

} // namespace

// A clip outside any scene is never masked.
bool Clip::IsMaskedOut() const
{
    return mSceneObject != nullptr && !mScene.expired() && (mSceneObject->GetGroupMask() & mGroup) == 0;
}

void Clip::Draw(Graphics* g, const MivoTransform2D& p)
{
    if (!mVisible || IsMaskedOut())
        return;

    // The fader replaces the alpha that came from the parent.
    if (!mFader.expired()) {
        if (const std::shared_ptr<TFader> fader = mFader.lock()) {
            const float value = fader->GetValue();
            const float alpha = static_cast<float>(mInheritedColor.mAlpha * 0.003921568859368563);
            if (value != alpha) {
                mInheritedColor.mAlpha = TruncateToInt(value * 255.0);
                SetColor(mInheritedColor);
            }
        }
    }

    // The subtree receives the modified transform; it is pushed down only when it differs from what the
    // content and the children hold already. The local matrix is put back without a push.
    MivoTransform2D modifiedWorld;
    const MivoTransform2D* world = &WorldTransform();
    if (mTransModifier) {
        const MivoTransform2D modifiedLocal = mTransModifier->GetMatrix() * mLocalTransform;
        modifiedWorld = modifiedLocal * mParentTransform;
        if (!mPushedCurrent || !SameTransform(modifiedWorld, mPushedWorld)) {
            const MivoTransform2D saved = mLocalTransform;
            const bool fromFields = IsLocalFromFields();
            SetLocalTransform(modifiedLocal);
            RestoreLocalTransform(saved, fromFields);
        }
        world = &modifiedWorld;
    }
    // Scenes draw with the identity: the product would only copy the world matrix.
    MivoTransform2D product;
    const MivoTransform2D* m = world;
    if (!IsIdentity(p)) {
        product = *world * p;
        m = &product;
    }

    Graphics* target = mDrawAbsolute ? GuiGraphics::GetInstance(g) : g;
    if (mRenderModifier)
        mRenderModifier->BeginDraw(this, target);
    if (mContent)
        mContent->Draw(target, *m);
    // Children get the same P: their parent transforms already hold this clip. Drawing does not change the
    // tree, so the list is walked without holding each child.
    for (size_t i = 0; i < mChildren.size(); ++i) {
        // The next sibling's header and world matrix are fetched while this one draws.
        if (i + 1 < mChildren.size())
            __builtin_prefetch(mChildren[i + 1].get());
        mChildren[i]->Draw(target, p);
    }
    if (mRenderModifier)
        mRenderModifier->EndDraw(this, target);
}

void Clip::Update(float dt)
{
    if (IsMaskedOut())
        return;
    if (mContent)
        mContent->Update(dt);
    for (size_t i = 0; i < mChildren.size(); ++i) {
        const std::shared_ptr<ClipBase> child = mChildren[i];
        child->Update(dt);
    }
    if (mTransModifier)
        mTransModifier->Update(dt);
    if (mAbsoluteSize) {
        float zoom = 1.0f;
        if (const std::shared_ptr<IZoomManager> manager = System::GetZoomManager())
            zoom = manager->GetScreenToGameTransform().mScaleX;
        // Set again only when it changes: setting it pushes the transform down the whole subtree.
        if (mScale.x != zoom || mScale.y != zoom || !IsLocalFromFields())
            SetScale(zoom, zoom);
    }
}

// ---------------------------------------------------------------- lookups

Clip::Children::iterator Clip::FindByName(const std::string& name)
{
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it)
        if ((*it)->GetName() == name)
            return it;
    return mChildren.end();
}

bool Clip::HasChildNamed(const std::string& name) const
{
    return mNameCounts.find(name) != mNameCounts.end();
}

void Clip::CountName(const std::string& name, int change)
{
    const auto it = mNameCounts.emplace(name, 0).first;
    it->second += change;
    if (it->second <= 0)
        mNameCounts.erase(it);
}

void Clip::RecountNames()
{
    mNameCounts.clear();
    for (const std::shared_ptr<ClipBase>& child : mChildren)
        if (child)
            CountName(child->GetName(), 1);
}

void Clip::SetName(const std::string& name)
{
    if (name == mName)
        return;
    const std::string oldName = mName;
    mName = name;
    if (Clip* parent = dynamic_cast<Clip*>(GetParent().get()))
        parent->ChildRenamed(this, oldName, mName);
}

void Clip::ChildRenamed(const ClipBase* child, const std::string& oldName, const std::string& newName)
{
    // A clip may point to a parent whose list it has not joined yet (the loader attaches it when complete).
    if (FindByIdentity(child) == mChildren.end())
        return;
    CountName(oldName, -1);
    CountName(newName, 1);
}

Clip::Children::iterator Clip::FindByIdentity(const ClipBase* child)
{
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it)
        if (it->get() == child)
            return it;
    return mChildren.end();
}

std::shared_ptr<ClipBase> Clip::FindChildByParts(const char* const* parts, int count)
{
    if (count <= 0 || parts == nullptr || parts[0] == nullptr)
        return nullptr;
    const auto it = FindByName(parts[0]);
    if (it == mChildren.end())
        return nullptr;
    if (count == 1)
        return *it;
    return (*it)->FindChildByParts(parts + 1, count - 1);
}

std::shared_ptr<ClipBase> Clip::FindChild(const std::string& path)
{
    if (path.empty())
        return nullptr;
    std::string copy = path;
    std::vector<const char*> parts;
    Scene::SplitPath(copy, parts);
    return FindChildByParts(parts.data(), static_cast<int>(parts.size()));
}

std::shared_ptr<TRenderable> Clip::GetRenderable() const
{
    return std::dynamic_pointer_cast<TRenderable>(mContent);
}

std::shared_ptr<TTransform> Clip::GetTransform()
{
    if (const std::shared_ptr<ClipBase> self = mSelf.lock())
        return self;
    return std::make_shared<TTransform>();
}

void Clip::SetSceneOfTree(const std::shared_ptr<Scene>& scene)
{
    mScene = scene;
    mSceneObject = scene.get();
    for (const std::shared_ptr<ClipBase>& child : mChildren)
        if (child)
            child->SetSceneOfTree(scene);
}

std::shared_ptr<ClipBase> Clip::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return mChildren[index];
}

std::string Clip::GetPath() const
{
    if (const std::shared_ptr<ClipBase> parent = GetParent())
        return parent->GetPath() + "." + mName;
    return mName;
}

bool Clip::HasAncestor(const ClipBase* clip) const
{
    if (clip == nullptr)
        return false;
    if (clip == this)
        return true;
    for (std::shared_ptr<ClipBase> p = GetParent(); p; p = p->GetParent())
        if (p.get() == clip)
            return true;
    return false;
}

// ---------------------------------------------------------------- order

std::shared_ptr<ClipBase> Clip::TakeOut(const ClipBase* child)
{
    const auto it = FindByIdentity(child);
    if (it == mChildren.end())
        return nullptr;
    const std::shared_ptr<ClipBase> held = *it;
    mChildren.erase(it);
    return held;
}

void Clip::BringToFront(const std::shared_ptr<ClipBase>& child)
{
    if (const std::shared_ptr<ClipBase> held = TakeOut(child.get()))
        mChildren.push_back(held);
}

void Clip::PlaceAbove(const std::shared_ptr<ClipBase>& child, const std::shared_ptr<ClipBase>& sibling)
{
    if (const std::shared_ptr<ClipBase> held = TakeOut(child.get()))
        mChildren.insert(AfterSibling(sibling), held);
}

void Clip::SendToBack(const std::shared_ptr<ClipBase>& child)
{
    if (const std::shared_ptr<ClipBase> held = TakeOut(child.get()))
        mChildren.insert(mChildren.begin(), held);
}

Clip::Children::iterator Clip::AfterSibling(const std::shared_ptr<ClipBase>& sibling)
{
    // No sibling is never a child: appending needs no walk through the list.
    if (!sibling)
        return mChildren.end();
    const auto it = FindByIdentity(sibling.get());
    return it == mChildren.end() ? it : it + 1;
}

// ---------------------------------------------------------------- content, parent, modifiers

void Clip::mRemoveFromParent()
{
    if (const std::shared_ptr<ClipBase> parent = GetParent())
        parent->RemoveChildPtr(mSelf.lock());
}

void Clip::SetContent(const std::shared_ptr<TClipContent>& content)
{
    mContent = content;
    mPushedCurrent = false;
    if (mContent)
        mContent->SetTransform(GetWorldTransform());
}

void Clip::SetParent(const std::shared_ptr<ClipBase>& parent)
{
    if (parent && parent->HasAncestor(this))
        return;
    mParent = parent;
}

void Clip::SetDrawCenter(bool drawCenter, uint32_t centerColor)
{
    mDrawCenter = drawCenter;
    mCenterColor = centerColor;
}

void Clip::SetFader(const std::shared_ptr<TFader>& fader)
{
    mFader = fader;
}

// ---------------------------------------------------------------- adding

void Clip::Attach(const std::shared_ptr<ClipBase>& child, Children::iterator where)
{
    // By index: the child's transform push runs content code that must not leave a stale iterator here.
    const size_t index = static_cast<size_t>(where - mChildren.begin());
    child->SetParent(mSelf.lock());
    child->SetParentTransform(GetWorldTransform());
    mPushedCurrent = false;
    mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(std::min(index, mChildren.size())), child);
    CountName(child->GetName(), 1);
}

std::shared_ptr<Clip> Clip::AddChildWithContent(const std::shared_ptr<TClipContent>& content, const std::string& name)
{
    return AddChildWithContentAfter(nullptr, content, name);
}

std::shared_ptr<Clip> Clip::AddChildWithContentAfter(const std::shared_ptr<ClipBase>& sibling,
                                                     const std::shared_ptr<TClipContent>& content,
                                                     const std::string& name)
{
    if (!name.empty() && HasChildNamed(name))
        return nullptr;
    const std::shared_ptr<Clip> child = Create(name, mScene.lock());
    Attach(child, AfterSibling(sibling));
    child->SetContent(content);
    return child;
}

std::shared_ptr<Clip> Clip::MakeClone(const std::shared_ptr<ClipBase>& clip)
{
    if (!clip)
        return nullptr;
    const std::string& name = clip->GetName();
    if (!name.empty() && HasChildNamed(name))
        return nullptr;
    return clip->Clone();
}

std::shared_ptr<Clip> Clip::AddClone(const std::shared_ptr<ClipBase>& clip)
{
    return AddCloneAfter(nullptr, clip);
}

std::shared_ptr<Clip> Clip::AddCloneAfter(const std::shared_ptr<ClipBase>& sibling,
                                          const std::shared_ptr<ClipBase>& clip)
{
    const std::shared_ptr<Clip> copy = MakeClone(clip);
    if (copy)
        Attach(copy, AfterSibling(sibling));
    return copy;
}

bool Clip::AddChild(const std::shared_ptr<ClipBase>& clip)
{
    if (!clip)
        return false;
    if (!clip->GetName().empty() && HasChildNamed(clip->GetName()))
        return false;
    // This clip or one of its ancestors below itself would make a cycle.
    if (HasAncestor(clip.get()))
        return false;
    // A named clip that points here is not in the list (its name was not found above): the loader sets the
    // parent first and attaches the clip when it is complete, so that case needs no walk through the list.
    if (const std::shared_ptr<ClipBase> old = clip->GetParent())
        if (old.get() != this || clip->GetName().empty())
            old->RemoveChildPtr(clip);
    Attach(clip, mChildren.end());
    return true;
}

bool Clip::InsertChildNextTo(const std::shared_ptr<ClipBase>& sibling, const std::shared_ptr<ClipBase>& clip,
                             bool after)
{
    if (!clip || FindByIdentity(sibling.get()) == mChildren.end())
        return false;
    // Tested even for an empty name, so a clip never moves within this clip this way.
    if (HasChildNamed(clip->GetName()))
        return false;
    if (HasAncestor(clip.get()))
        return false;
    if (const std::shared_ptr<ClipBase> old = clip->GetParent())
        old->RemoveChildPtr(clip);
    const auto it = FindByIdentity(sibling.get());
    if (it == mChildren.end())
        return false;
    Attach(clip, after ? it + 1 : it);
    return true;
}

bool Clip::InsertChildBefore(const std::shared_ptr<ClipBase>& sibling, const std::shared_ptr<ClipBase>& clip)
{
    return InsertChildNextTo(sibling, clip, false);
}

bool Clip::InsertChildAfter(const std::shared_ptr<ClipBase>& sibling, const std::shared_ptr<ClipBase>& clip)
{
    return InsertChildNextTo(sibling, clip, true);
}

// ---------------------------------------------------------------- replacing

void Clip::Replace(Children::iterator where, const std::shared_ptr<Clip>& replacement, bool keepTransform)
{
    const std::shared_ptr<ClipBase> old = *where;
    replacement->SetParent(mSelf.lock());
    replacement->SetParentTransform(GetWorldTransform());
    if (keepTransform)
        replacement->AssignTransform(*old);
    replacement->TransformChanged();
    mPushedCurrent = false;
    old->SetParent(nullptr);
    const auto it = FindByIdentity(old.get());
    if (it != mChildren.end()) {
        *it = replacement;
        CountName(old->GetName(), -1);
        CountName(replacement->GetName(), 1);
    }
}

std::shared_ptr<Clip> Clip::ReplaceChildWithClone(const std::shared_ptr<ClipBase>& clip, const std::string& name,
                                                  bool keepTransform)
{
    if (!clip || clip->GetName().empty())
        return nullptr;
    const auto it = FindByName(name);
    if (it == mChildren.end())
        return nullptr;
    const std::shared_ptr<Clip> copy = clip->Clone();
    copy->SetName(name);
    Replace(it, copy, keepTransform);
    return copy;
}

std::shared_ptr<Clip> Clip::ReplaceChildWithContent(const std::shared_ptr<TClipContent>& content,
                                                    const std::string& name, bool keepTransform)
{
    if (name.empty())
        return nullptr;
    const auto it = FindByName(name);
    if (it == mChildren.end())
        return nullptr;
    const std::shared_ptr<Clip> child = Create(name, mScene.lock());
    Replace(it, child, keepTransform);
    child->SetContentPtr(content);
    return child;
}

// ---------------------------------------------------------------- removing

void Clip::Detach(Children::iterator where)
{
    const std::shared_ptr<ClipBase> child = *where;
    mChildren.erase(where);
    CountName(child->GetName(), -1);
    child->SetParent(nullptr);
}

bool Clip::RemoveChildByRenderable(const std::shared_ptr<TRenderable>& renderable)
{
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it) {
        const bool match = renderable ? (*it)->GetRenderable() == renderable : !(*it)->GetContent();
        if (match) {
            Detach(it);
            return true;
        }
    }
    return false;
}

bool Clip::RemoveChild(const std::string& name)
{
    if (name.empty())
        return false;
    const auto it = FindByName(name);
    if (it == mChildren.end())
        return false;
    Detach(it);
    return true;
}

bool Clip::RemoveChildPtr(const std::shared_ptr<ClipBase>& child)
{
    const auto it = FindByIdentity(child.get());
    if (it == mChildren.end())
        return false;
    Detach(it);
    return true;
}

void Clip::RemoveAllChildren()
{
    Children children;
    children.swap(mChildren);
    mNameCounts.clear();
    // A clip whose load broke off may hold empty places in its list.
    for (const std::shared_ptr<ClipBase>& child : children)
        if (child)
            child->SetParent(nullptr);
    mContent.reset();
}

// ---------------------------------------------------------------- deep copy

std::shared_ptr<Clip> Clip::Clone()
{
    std::shared_ptr<Clip> copy(new Clip(*this));
    copy->mSelf = copy;
    copy->mParent.reset();
    copy->mPushedCurrent = false;
    copy->mTransModifier.reset(mTransModifier ? mTransModifier->Clone() : nullptr);
    copy->mRenderModifier.reset(mRenderModifier ? mRenderModifier->Clone() : nullptr);
    copy->mContent.reset();
    if (mContent) {
        copy->SetContent(std::shared_ptr<TClipContent>(mContent->Clone()));
        if (copy->mContent)
            copy->mContent->ClipCopied(this, copy);
    }
    for (std::shared_ptr<ClipBase>& child : copy->mChildren) {
        std::shared_ptr<Clip> childCopy = child->Clone();
        childCopy->SetParent(copy);
        child = childCopy;
    }
    return copy;
}

// ---------------------------------------------------------------- saved form

template <class Archive>
void ClipBase::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<TTransform>(*this);
}

template <class Archive>
void Clip::save(Archive& ar, const unsigned int) const
{
    ar << boost::serialization::base_object<ClipBase>(*this);
    ar << mName;
    ar << mContent;
    ar << mTransModifier;
    ar << mRenderModifier;
    ar << mFader;
    ar << mInheritedColor;
    ar << mOwnColor;
    ar << mParent;
    ar << mScene;
    ar << mSelf;
    ar << mChildren;
    ar << mVisible;
    ar << mDrawCenter;
    ar << mCenterColor;
}

// A damaged save may hold an empty place in a child list, or the clip itself or one above it, which would
// loop or crash in the first update, draw or lookup. Those entries are dropped and the load is failed later:
// throwing here would have the archive free this clip while its children's parent pointers share it.
void Clip::DropDamagedChildren()
{
    const auto bad = [this](const std::shared_ptr<ClipBase>& child) {
        if (!child || child.get() == this)
            return true;
        // The parent chain comes from the same damaged data: it is walked a bounded number of steps.
        std::shared_ptr<ClipBase> above = mParent.lock();
        for (int steps = 0; above && steps < kMaxLoadedDepth; ++steps) {
            if (above == child)
                return true;
            above = above->GetParent();
        }
        return false;
    };
    const auto kept = std::remove_if(mChildren.begin(), mChildren.end(), bad);
    if (kept == mChildren.end())
        return;
    mChildren.erase(kept, mChildren.end());
    ReportDamagedData("a clip's child list holds an empty entry or a clip above it");
}

template <class Archive>
void Clip::load(Archive& ar, const unsigned int)
{
    // Group and the two absolute flags are not saved: a clip read back has the defaults.
    ar >> boost::serialization::base_object<ClipBase>(*this);
    ar >> mName;
    // The content may be a surrogate of a live object (the location's menu): the location's load re-points it.
    LoadStoredSharedPtr(ar, mContent);
    ar >> mTransModifier;
    ar >> mRenderModifier;
    ar >> mFader;
    ar >> mInheritedColor;
    ar >> mOwnColor;
    ar >> mParent;
    ar >> mScene;
    mSceneObject = mScene.lock().get();
    ar >> mSelf;
    ar >> mChildren;
    DropDamagedChildren();
    RecountNames();
    ar >> mVisible;
    ar >> mDrawCenter;
    ar >> mCenterColor;
}

template <class Archive>
void Clip::serialize(Archive& ar, const unsigned int version)
{
    boost::serialization::split_member(ar, *this, version);
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(ClipBase)
MIVO_SCENE_ARCHIVE_INSTANTIATE(Clip)

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::Clip)

namespace Mivo {
MIVO_REGISTER_HANDLER(Clip, mRemoveFromParent);
} // namespace Mivo
