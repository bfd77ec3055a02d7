// BaseObject: what every interactive thing in a scene is: a place in the scene's clip tree (through a small
// render delegate), an invisible button in the owner scene's widgets, and a position and size; plus the
// process-wide object table that names each object by its index.
#pragma once

#include "base/MivoVector.h"
#include "resources/ExportKeys.h"
#include "scene/ClipContent.h"

#include <boost/serialization/split_member.hpp>

#include <memory>
#include <string>

namespace PYX {
class pyxParticleSystem;
}

namespace Mivo {

class ButtonEx;
class ClipBase;
class GamesBase;
class Hint;
class Scene;
class TTransformTree;

class BaseObject : public TRenderable, public std::enable_shared_from_this<BaseObject> {
public:
    // Button ids are this plus the table index (999 for an object without a slot).
    static constexpr int kButtonIdBase = 1000;
    // Alpha a pixel must exceed for a dropped item's point to count as on the object.
    static constexpr int kContainsThreshold = 128;

    // The clip content an object installs in its clip. It holds only the object's index, so a clip that
    // outlives its object draws nothing.
    class BaseRenderDelegate : public TUpdatable {
    public:
        BaseRenderDelegate() = default;
        BaseRenderDelegate(int objectIndex, bool followClip) : mObjectIndex(objectIndex), mFollowClip(followClip) {}

        BaseRenderDelegate* Clone() const override { return new BaseRenderDelegate(*this); }
        void Draw(Graphics* g, const MivoTransform2D& m) override;
        // With follow-clip set the object (and its button) follows its animated clip.
        void SetTransform(const MivoTransform2D& world) override;

        int GetObjectIndex() const { return mObjectIndex; }
        void SetObjectIndex(int index) { mObjectIndex = index; }
        bool IsFollowingClip() const { return mFollowClip; }
        void SetFollowClip(bool follow) { mFollowClip = follow; }

    private:
        int32_t mObjectIndex = -1;
        bool mFollowClip = false;

        friend class boost::serialization::access;
        template <class Archive>
        void serialize(Archive& ar, const unsigned int version);
    };

    // For loading: no slot, name, scene or clip.
    BaseObject();
    // Takes the first free table slot and attaches to the clip parentPath + "." + name of the scene. An empty
    // name becomes "BaseObject" with the two-digit index, an empty parent path "_root".
    BaseObject(const char* name, const char* parentPath, const std::shared_ptr<Scene>& scene);
    // Member by member, sharing transform, render content, button and scene; the copy owns no slot, clip
    // content or button (bound handlers hold objects by value).
    BaseObject(const BaseObject& other);
    BaseObject& operator=(const BaseObject&) = delete;
    // The slot's owner leaves the table, its clip and its button's container.
    ~BaseObject() override;

    TClipContent* Clone() const override { return nullptr; }
    // Draws unless the container that lists the object draws it.
    void Draw(Graphics* g, const MivoTransform2D& m) override;

    // Sizes: false (nothing changed) without an owner. An image the resource manager lacks keeps the size.
    virtual bool SetSize(int width, int height, bool force);
    virtual bool SetImage(const std::string& imageId, bool force);
    // Makes the button when forced or missing; false without an owner.
    virtual bool EnsureButton(bool force);
    virtual void SetUseMask(bool useMask);
    // Draws only when the listing container draws the object.
    virtual void DrawFromContainer(Graphics* g);
    // The centre, in the coordinates of the object's transform; the button follows.
    virtual void SetPosition(float x, float y);
    virtual void DrawObject(Graphics* g);
    virtual void OnMouseDown();
    virtual void OnRightMouseDown();
    virtual void OnMouseUp();
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();

    std::shared_ptr<ClipBase> GetClip() const;
    bool AttachToClip();
    void DetachFromClip();
    bool Rename(const std::string& name);
    bool SetName(const std::string& name) { return Rename(name); }
    void ReleaseButton();
    void UpdateButtonRect();
    void BringButtonToFront();
    void SetMaskImage(const std::string& imageId);

    // Scripts bind it by name. Ends a hover first, so the hover text goes with it.
    void mSetActive(bool active);
    void SetEnabled(bool enabled) { mSetActive(enabled); }
    void SetBlocked(bool blocked);
    void SetInputLocked(bool locked) { SetBlocked(locked); }
    // A hidden object catches no click at all.
    void SetHidden(bool hidden);
    void SetRenderFlag(bool followClip);
    // Whether a dropped item's point lies on the object: its rectangle (edges inside), then its hit mask.
    bool ContainsPoint(float x, float y) const;
    // The same test on an object that is not active yet (or any more): its place where a player may see it.
    bool CoversPoint(float x, float y) const;
    // Whether the point lies inside the object's outline: in its rectangle, off its hit mask, but with the mask on
    // all four sides of it in its row and column (the open middle of a frame drawn round what it names).
    bool EnclosesPoint(float x, float y) const;
    // Particles at the object through the owner; dontKeep: the manager draws them, else the caller does.
    std::shared_ptr<PYX::pyxParticleSystem> SpawnParticle(const char* resourceId, bool dontKeep);

    std::shared_ptr<ButtonEx> GetButton() const { return mButton; }
    MivoVector2 GetPosition() const;
    const std::string& GetDescription() const { return mDescription; }
    void SetDescription(const std::string& text) { mDescription = text; }
    void SetHint(const std::string& text) { SetDescription(text); }
    const std::string& GetHoverText() const { return mHoverText; }
    void SetHoverText(const std::string& text) { mHoverText = text; }
    int GetHintTime() const { return mHintTime; }
    void SetHintTime(int seconds) { mHintTime = seconds; }
    float GetHoverTime() const { return mHoverTime; }
    void SetHoverTime(float seconds) { mHoverTime = seconds; }

    GamesBase* GetOwner() const { return mOwner; }
    void SetOwner(GamesBase* owner) { mOwner = owner; }
    std::shared_ptr<Scene> GetScene() const { return mScene.lock(); }
    const std::shared_ptr<TTransformTree>& GetTransform() const { return mTransform; }
    std::shared_ptr<TRenderable> GetRenderContent() const { return mRenderContent; }
    void SetSelf(const std::weak_ptr<BaseObject>& self) { mSelf = self; }
    // The object's own shared pointer: the one its factory set (a copy keeps the original's), else the one that
    // owns it (a loaded object's).
    std::weak_ptr<BaseObject> GetSelfRef() const
    {
        return mSelf.expired() ? const_cast<BaseObject*>(this)->weak_from_this() : mSelf;
    }
    std::shared_ptr<BaseObject> GetSelfObject() const { return GetSelfRef().lock(); }
    const std::string& GetName() const { return mName; }
    const std::string& GetParentPath() const { return mParentPath; }
    int GetIndex() const { return mIndex; }
    // 1000 + index; 999 without a slot.
    int GetButtonId() const { return kButtonIdBase + mIndex; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    bool IsDrawnByContainer() const { return mDrawnByContainer; }
    // A hidden-object list draws the items it took without changing their state.
    void SetDrawnByContainer(bool drawn) { mDrawnByContainer = drawn; }
    bool IsVisible() const { return mVisible; }
    void SetVisible(bool visible) { mVisible = visible; }
    bool IsPressed() const { return mPressed; }
    bool IsHovered() const { return mHovered; }
    bool IsShown() const { return mShown; }
    bool IsUnblocked() const { return mUnblocked; }
    bool IsActive() const { return mActive; }
    bool GetUseMask() const { return mUseMask; }
    bool IsGlimmering() const { return mGlimmering; }
    void SetGlimmering(bool glimmering) { mGlimmering = glimmering; }

    // The table: null or false outside 0..255 and for empty slots.
    static BaseObject* GetByIndex(int index);
    static bool IsValidIndex(int index);
    // The first object named so in the slots after the given one.
    static int FindIndexByName(int after, const std::string& name);

protected:
    // Whether the button should take input now.
    bool IsInteractive() const { return mShown && mUnblocked && mActive; }
    void MoveButtonToPosition();
    // The owner's message line, where hover texts go.
    Hint* GetOwnerMessageHint() const;
    // Shows the hover text in the owner's message line for the seconds given.
    void ShowHoverText(float seconds);
    // Hides the hover text when the message line still shows this object's.
    void HideHoverText();
    // Runs the rest of a load. When it throws, the archive leaves the half-read object behind: it gives up its
    // slot, clip, button and everything it already holds, so a failed load keeps none of them.
    template <class F>
    void LoadRest(F&& rest)
    {
        try {
            rest();
        } catch (...) {
            AbandonLoad();
            throw;
        }
    }
    virtual void AbandonLoad();
    // The text as the owner's message, with a fade of 0.2 s, for mHintTime seconds unless that is -1.
    void ShowOwnerMessage(const std::string& text);

    GamesBase* mOwner;
    int32_t mWidth;
    int32_t mHeight;
    int32_t mHintTime;
    std::string mDescription;
    std::string mHoverText;
    Hint* mShownHint;
    float mHoverTime;
    float mHoverFade;
    std::shared_ptr<TTransformTree> mTransform;
    bool mDrawnByContainer;
    bool mReserved;
    std::weak_ptr<BaseObject> mSelf;
    bool mVisible;
    bool mPressed;
    bool mHovered;
    bool mShown;
    bool mUnblocked;
    bool mActive;
    bool mUseMask;
    bool mGlimmering;
    std::string mName;
    std::string mParentPath;
    std::shared_ptr<TRenderable> mRenderContent;
    int32_t mIndex;
    std::shared_ptr<ButtonEx> mButton;
    std::weak_ptr<Scene> mScene;

private:
    // Whether the point lies in the object's rectangle (edges inside), and where in its pixels (u, v).
    bool PlaceAt(float x, float y, int& u, int& v) const;

    // False in copies: they own no slot, clip content or button.
    bool mOwnsResources;

    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::BaseObject, "BaseObject")
MIVO_EXPORT_KEY(Mivo::BaseObject::BaseRenderDelegate, "BaseObject::BaseRenderDelegate")
