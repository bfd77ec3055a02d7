// ClipBase and Clip: the node of the scene graph. A clip is a transform with a name, one content, ordered
// children (first drawn first), modifiers, an optional fader that sets its alpha, colours that flow down
// the tree, a group tested against the scene's mask, and flags. Clips are addressed by dotted paths.
#pragma once

#include "base/Color.h"
#include "resources/ExportKeys.h"
#include "scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Mivo {

class Clip;
class Scene;
class TFader;
class TImageExRenderable;
class TRenderModifer;
class TTransModifer;

// The clip operations, as every holder of a clip sees them.
class ClipBase : public TTransform {
public:
    using Children = std::vector<std::shared_ptr<ClipBase>>;

    // Draws with the matrix handed down from the parent (usually identity).
    void Draw(Graphics* g, const MivoTransform2D& p) override = 0;
    void DrawAt(Graphics* g, float x, float y) { Draw(g, MivoTransform2D::MakeTranslation(x, y)); }
    void DrawAtOrigin(Graphics* g) { DrawAt(g, 0.0f, 0.0f); }
    // Hidden clips are updated too.
    void Update(float dt) override = 0;

    virtual void SetVisible(bool visible) = 0;
    void Show(bool visible) { SetVisible(visible); }
    virtual bool IsVisible() const = 0;

    // Walks the children by exact name, one part per level.
    virtual std::shared_ptr<ClipBase> FindChildByParts(const char* const* parts, int count) = 0;
    virtual std::shared_ptr<ClipBase> FindChild(const std::string& path) = 0;
    // The content as a renderable; empty when it is not one.
    virtual std::shared_ptr<TRenderable> GetRenderable() const = 0;
    virtual std::shared_ptr<TClipContent> GetContent() const = 0;
    virtual const std::string& GetName() const = 0;
    // This clip as a transform; a free transform when the clip was not made through Clip::Create.
    virtual std::shared_ptr<TTransform> GetTransform() = 0;
    virtual std::shared_ptr<Scene> GetScene() const = 0;
    // This clip and its whole subtree now belong to the scene (kept weakly), so its group mask applies to them.
    virtual void SetSceneOfTree(const std::shared_ptr<Scene>& /*scene*/) {}
    virtual int GetChildCount() const = 0;
    virtual std::shared_ptr<ClipBase> GetChild(int index) const = 0;
    virtual const Children& GetChildren() const = 0;
    virtual std::shared_ptr<TTransModifer> GetTransModifier() const = 0;
    // "_root.Door.Handle": the parent's path, a point and the name.
    virtual std::string GetPath() const = 0;
    // Own colour x inherited colour: what the children and the content receive.
    virtual Color GetFinalColor() const = 0;
    virtual void SetGroup(int group) = 0;
    virtual int GetGroup() const = 0;

    virtual void BringToFront(const std::shared_ptr<ClipBase>& child) = 0;
    // Just after the sibling, or last when the sibling is not a child.
    virtual void PlaceAbove(const std::shared_ptr<ClipBase>& child, const std::shared_ptr<ClipBase>& sibling) = 0;
    virtual void SendToBack(const std::shared_ptr<ClipBase>& child) = 0;

    virtual void SetContent(const std::shared_ptr<TClipContent>& content) = 0;
    template <class T>
    void SetContentPtr(const std::shared_ptr<T>& content)
    {
        SetContent(std::static_pointer_cast<TClipContent>(content));
    }
    // Refused when this clip is the new parent or one of its ancestors.
    virtual void SetParent(const std::shared_ptr<ClipBase>& parent) = 0;
    virtual std::shared_ptr<ClipBase> GetParent() const = 0;
    virtual void SetRenderModifier(const std::shared_ptr<TRenderModifer>& modifier) = 0;
    virtual void SetTransModifier(const std::shared_ptr<TTransModifer>& modifier) = 0;
    virtual void SetDrawCenter(bool drawCenter, uint32_t centerColor) = 0;
    // Kept weakly: the fader belongs to whoever made it.
    virtual void SetFader(const std::shared_ptr<TFader>& fader) = 0;
    virtual void ApplyTransModifier() = 0;

    // The adding operations refuse a name that a child already has (empty result or false).
    virtual std::shared_ptr<Clip> AddChildWithContent(const std::shared_ptr<TClipContent>& content,
                                                      const std::string& name) = 0;
    template <class T>
    std::shared_ptr<Clip> AddChildWithContentPtr(const std::shared_ptr<T>& content, const std::string& name)
    {
        return AddChildWithContent(std::static_pointer_cast<TClipContent>(content), name);
    }
    // A deep copy of the clip, keeping its name.
    virtual std::shared_ptr<Clip> AddClone(const std::shared_ptr<ClipBase>& clip) = 0;
    virtual std::shared_ptr<Clip> AddCloneAfter(const std::shared_ptr<ClipBase>& sibling,
                                                const std::shared_ptr<ClipBase>& clip) = 0;
    virtual std::shared_ptr<Clip> AddChildWithContentAfter(const std::shared_ptr<ClipBase>& sibling,
                                                           const std::shared_ptr<TClipContent>& content,
                                                           const std::string& name) = 0;
    // Put in place of the child called name, at its index.
    virtual std::shared_ptr<Clip> ReplaceChildWithClone(const std::shared_ptr<ClipBase>& clip, const std::string& name,
                                                        bool keepTransform) = 0;
    virtual std::shared_ptr<Clip> ReplaceChildWithContent(const std::shared_ptr<TClipContent>& content,
                                                          const std::string& name, bool keepTransform) = 0;
    // An empty renderable matches the first child without content.
    virtual bool RemoveChildByRenderable(const std::shared_ptr<TRenderable>& renderable) = 0;
    virtual bool RemoveChild(const std::string& name) = 0;
    virtual bool RemoveChildPtr(const std::shared_ptr<ClipBase>& child) = 0;
    // The content goes too.
    virtual void RemoveAllChildren() = 0;
    // Moves an existing clip here, out of its old parent. Refuses this clip and its ancestors.
    virtual bool AddChild(const std::shared_ptr<ClipBase>& clip) = 0;
    virtual bool InsertChildBefore(const std::shared_ptr<ClipBase>& sibling, const std::shared_ptr<ClipBase>& clip) = 0;
    virtual bool InsertChildAfter(const std::shared_ptr<ClipBase>& sibling, const std::shared_ptr<ClipBase>& clip) = 0;

    void TranslateBy(const MivoVector2& d) { Translate(d); }
    void SetTranslationXY(float x, float y) { SetTranslation(x, y); }
    void SetTranslationAbsolute(float x, float y) { mTTransformSetTranslationAbsolute(x, y); }

    // No uniqueness check.
    virtual void SetName(const std::string& name) = 0;
    // 0xAARRGGBB.
    virtual void SetColorARGB(uint32_t argb) = 0;
    virtual void SetOwnColor(const Color& c) = 0;
    // Drawn through the overlay, on top of the whole scene.
    virtual void SetDrawAbsolute(bool drawAbsolute) = 0;
    virtual bool IsDrawAbsolute() const = 0;
    // Keeps its on-screen size while the view zooms.
    virtual void SetAbsoluteSize(bool absoluteSize) = 0;
    virtual bool IsAbsoluteSize() const = 0;

    // The content copy of a transform is null; this is the clip's deep copy.
    using TTransform::Clone;
    virtual std::shared_ptr<Clip> Clone() = 0;

    // True when the clip is this one or one of its ancestors.
    virtual bool HasAncestor(const ClipBase* clip) const = 0;
    bool HasAncestor(const std::shared_ptr<ClipBase>& clip) const { return HasAncestor(clip.get()); }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class Clip : public ClipBase {
public:
    // The only ways to make clips, so that each knows its own shared pointer. The scene is kept weakly.
    static std::shared_ptr<Clip> Create(const std::string& name, const std::shared_ptr<Scene>& scene);
    static std::shared_ptr<Clip> CreateNamed(const std::string& name) { return Create(name, nullptr); }
    // An unnamed clip whose image, stretched along its width, runs from start to end (scene/SpanClip.cpp).
    static std::shared_ptr<Clip> CreateSpanClip(const std::string& imageId, const MivoVector2& start,
                                                const MivoVector2& end);

    ~Clip() override;

    void SetColor(const Color& c) override;
    void TransformChanged() override;

    void Draw(Graphics* g, const MivoTransform2D& p) override;
    void Update(float dt) override;
    void SetVisible(bool visible) override { mVisible = visible; }
    bool IsVisible() const override { return mVisible; }
    std::shared_ptr<ClipBase> FindChildByParts(const char* const* parts, int count) override;
    std::shared_ptr<ClipBase> FindChild(const std::string& path) override;
    std::shared_ptr<TRenderable> GetRenderable() const override;
    std::shared_ptr<TClipContent> GetContent() const override { return mContent; }
    const std::string& GetName() const override { return mName; }
    std::shared_ptr<TTransform> GetTransform() override;
    std::shared_ptr<Scene> GetScene() const override { return mScene.lock(); }
    void SetSceneOfTree(const std::shared_ptr<Scene>& scene) override;
    int GetChildCount() const override { return static_cast<int>(mChildren.size()); }
    std::shared_ptr<ClipBase> GetChild(int index) const override;
    const Children& GetChildren() const override { return mChildren; }
    std::shared_ptr<TTransModifer> GetTransModifier() const override { return mTransModifier; }
    std::string GetPath() const override;
    Color GetFinalColor() const override { return mOwnColor * mInheritedColor; }
    void SetGroup(int group) override { mGroup = group; }
    int GetGroup() const override { return mGroup; }
    void BringToFront(const std::shared_ptr<ClipBase>& child) override;
    void PlaceAbove(const std::shared_ptr<ClipBase>& child, const std::shared_ptr<ClipBase>& sibling) override;
    void SendToBack(const std::shared_ptr<ClipBase>& child) override;
    void SetContent(const std::shared_ptr<TClipContent>& content) override;
    void SetParent(const std::shared_ptr<ClipBase>& parent) override;
    std::shared_ptr<ClipBase> GetParent() const override { return mParent.lock(); }
    void SetRenderModifier(const std::shared_ptr<TRenderModifer>& modifier) override { mRenderModifier = modifier; }
    void SetTransModifier(const std::shared_ptr<TTransModifer>& modifier) override { mTransModifier = modifier; }
    void SetDrawCenter(bool drawCenter, uint32_t centerColor) override;
    void SetFader(const std::shared_ptr<TFader>& fader) override;
    void ApplyTransModifier() override;
    std::shared_ptr<Clip> AddChildWithContent(const std::shared_ptr<TClipContent>& content,
                                              const std::string& name) override;
    std::shared_ptr<Clip> AddClone(const std::shared_ptr<ClipBase>& clip) override;
    std::shared_ptr<Clip> AddCloneAfter(const std::shared_ptr<ClipBase>& sibling,
                                        const std::shared_ptr<ClipBase>& clip) override;
    std::shared_ptr<Clip> AddChildWithContentAfter(const std::shared_ptr<ClipBase>& sibling,
                                                   const std::shared_ptr<TClipContent>& content,
                                                   const std::string& name) override;
    std::shared_ptr<Clip> ReplaceChildWithClone(const std::shared_ptr<ClipBase>& clip, const std::string& name,
                                                bool keepTransform) override;
    std::shared_ptr<Clip> ReplaceChildWithContent(const std::shared_ptr<TClipContent>& content,
                                                  const std::string& name, bool keepTransform) override;
    bool RemoveChildByRenderable(const std::shared_ptr<TRenderable>& renderable) override;
    bool RemoveChild(const std::string& name) override;
    bool RemoveChildPtr(const std::shared_ptr<ClipBase>& child) override;
    void RemoveAllChildren() override;
    bool AddChild(const std::shared_ptr<ClipBase>& clip) override;
    bool InsertChildBefore(const std::shared_ptr<ClipBase>& sibling, const std::shared_ptr<ClipBase>& clip) override;
    bool InsertChildAfter(const std::shared_ptr<ClipBase>& sibling, const std::shared_ptr<ClipBase>& clip) override;
    void SetName(const std::string& name) override;
    void SetColorARGB(uint32_t argb) override;
    void SetOwnColor(const Color& c) override;
    void SetDrawAbsolute(bool drawAbsolute) override { mDrawAbsolute = drawAbsolute; }
    bool IsDrawAbsolute() const override { return mDrawAbsolute; }
    void SetAbsoluteSize(bool absoluteSize) override { mAbsoluteSize = absoluteSize; }
    bool IsAbsoluteSize() const override { return mAbsoluteSize; }
    using ClipBase::Clone;
    std::shared_ptr<Clip> Clone() override;
    using ClipBase::HasAncestor;
    bool HasAncestor(const ClipBase* clip) const override;

    // Leaves the parent's child list, when it has a parent. Bound by name, so that a removal scheduled as a
    // command is saved with the location and still happens after a load.
    void mRemoveFromParent();

    const Color& GetOwnColor() const { return mOwnColor; }
    const Color& GetInheritedColor() const { return mInheritedColor; }
    std::shared_ptr<TFader> GetFader() const { return mFader.lock(); }
    std::shared_ptr<TRenderModifer> GetRenderModifier() const { return mRenderModifier; }
    bool IsDrawCenter() const { return mDrawCenter; }
    uint32_t GetCenterColor() const { return mCenterColor; }
    // The first image content of the subtree in pre-order: the own content before the children's, an earlier
    // child's subtree before a later one's; children that are not Clips are passed over.
    std::shared_ptr<TImageExRenderable> FindImageContent() const;

private:
    Clip(const std::string& name, const std::shared_ptr<Scene>& scene);
    // Made by archives; hidden until read.
    Clip();
    Clip(const Clip& other) = default;
    Clip& operator=(const Clip&) = delete;

    // The child of that name, or the end.
    Children::iterator FindByName(const std::string& name);
    // Whether a child has that name (empty included), without walking the list.
    bool HasChildNamed(const std::string& name) const;
    void CountName(const std::string& name, int change);
    // Rebuilds the name counts from the list (after a load).
    void RecountNames();
    // A child renamed itself.
    void ChildRenamed(const ClipBase* child, const std::string& oldName, const std::string& newName);
    bool IsMaskedOut() const;
    Children::iterator FindByIdentity(const ClipBase* child);
    // Takes the child out of the list without unhooking it; empty when it is not a child.
    std::shared_ptr<ClipBase> TakeOut(const ClipBase* child);
    // Hangs a new child under this clip and inserts it before the position.
    void Attach(const std::shared_ptr<ClipBase>& child, Children::iterator where);
    // Unhooks the child at the position.
    void Detach(Children::iterator where);
    // The common part of the insert operations; after = false inserts before the sibling.
    bool InsertChildNextTo(const std::shared_ptr<ClipBase>& sibling, const std::shared_ptr<ClipBase>& clip, bool after);
    // A deep copy checked against the names of this clip's children, not yet attached.
    std::shared_ptr<Clip> MakeClone(const std::shared_ptr<ClipBase>& clip);
    Children::iterator AfterSibling(const std::shared_ptr<ClipBase>& sibling);
    // The replacement steps shared by the two replace operations.
    void Replace(Children::iterator where, const std::shared_ptr<Clip>& replacement, bool keepTransform);
    void DropDamagedChildren();
    // Deeper than any scene a file can build.
    static constexpr int kMaxLoadedDepth = 4096;

    // What drawing reads comes first, close together: a frame walks every clip.
    bool mVisible = true;
    bool mDrawAbsolute = false;
    bool mAbsoluteSize = false;
    bool mPushedCurrent = false;
    int mGroup = -1;
    // The scene's object, read while mScene has not expired: drawing tests the mask without locking.
    Scene* mSceneObject = nullptr;
    std::weak_ptr<Scene> mScene;
    std::weak_ptr<TFader> mFader;
    std::shared_ptr<TClipContent> mContent;
    std::shared_ptr<TTransModifer> mTransModifier;
    std::shared_ptr<TRenderModifer> mRenderModifier;
    Children mChildren;
    std::string mName;
    Color mInheritedColor;
    Color mOwnColor;
    std::weak_ptr<ClipBase> mParent;
    std::weak_ptr<ClipBase> mSelf;
    // Stored, copied and saved; drawing does not read it.
    bool mDrawCenter = false;
    uint32_t mCenterColor = 0xFF000000u;
    // How many children carry each name (the empty one too), for the duplicate test of the add operations.
    std::unordered_map<std::string, int> mNameCounts;
    // The world matrix (with the modifier's) that the content and the children last received.
    MivoTransform2D mPushedWorld;

    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Empty when the clip is not a Clip; otherwise its FindImageContent.
std::shared_ptr<TImageExRenderable> FindImageContentIn(const ClipBase* clip);

} // namespace Mivo

// The key is declared wherever the class is serialized, not only where it is registered.
MIVO_EXPORT_KEY(Mivo::Clip, "Clip")
