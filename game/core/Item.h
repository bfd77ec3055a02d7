// Item: an inventory item. It draws its own image, which depends on where it is (lying in the scene, in the
// inventory, carried, in an item slot, taken by a hidden-object list), plays its pick and drop sounds as it
// changes place, can float, glow and carry particles, and runs its on-used animation after a successful use.
#pragma once

#include "base/Color.h"
#include "game/core/BaseObject.h"
#include "scene/TakeUseOwner.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class ItemContainer;
class TCommandManager;
class TImageExRenderable;

class Item : public BaseObject, public ISceneItem {
public:
    // Where an item is.
    enum eState : int32_t {
        StateInScene = 0,
        StateInInventory = 1,
        StateCarried = 2,
        StateInSlot = 3,
        StateHidden = 4,
        // Only inside the constructors, before the first state.
        StateNone = 5,
    };
    using OnUsed = std::function<void(std::shared_ptr<TTransformTree>, TCommandManager&)>;

    static constexpr float kHoverTime = 4.0f;

    // The particles an item floats in.
    static std::string sFloatingParticle;

    // For loading.
    Item();
    Item(const char* name, const char* parentPath, const std::shared_ptr<Scene>& scene, const std::string& sceneImage,
         const std::string& iconImage, const std::string& placedImage, const std::string& pickSound,
         const std::string& dropSound);
    Item(const Item& other) = default;
    // Shows the cursor again: a carried item that goes must not leave it hidden.
    ~Item() override;
    static std::shared_ptr<Item> Create(const char* name, const char* parentPath, const std::shared_ptr<Scene>& scene,
                                        const std::string& sceneImage, const std::string& iconImage,
                                        const std::string& placedImage, const std::string& pickSound,
                                        const std::string& dropSound);

    // The button sized to the placed image.
    bool EnsureButton(bool force) override;
    void DrawObject(Graphics* g) override;
    void OnMouseDown() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    // The hit mask on or off, and the current state's own mask image.
    virtual void SetLook(bool useMask);
    // Moves the item and its particles.
    virtual void MoveTo(float x, float y);

    // ISceneItem, for the scene loader.
    void SetEnabled(bool enabled) override { mSetActive(enabled); }
    void SetHoverState(bool hoverable, int state) override
    {
        (void)state;
        SetLook(hoverable);
    }
    void SetHoverable(bool hoverable, int state) { SetHoverState(hoverable, state); }

    // Sounds, cursor, image, size, coordinates and who draws it.
    void ChangeState(int state);
    // Image, size and button of a state; with moveBetweenSpaces the position is mapped between the zoomed
    // scene and the screen when the item enters or leaves the inventory's space.
    void ApplyState(int state, bool moveBetweenSpaces);
    // The picture drawn, sizing the item and naming its button's picture; the state stays.
    void ShowImage(const std::shared_ptr<TImageExRenderable>& image);
    void SetStateMask(int index, const std::string& imageId);
    void UseIconImage();
    void SetFrontParticle(const std::string& id);
    void AttachParticle(const std::string& id) { SetFrontParticle(id); }
    void StartFloating();
    void StartGlimmer() { StartFloating(); }
    void StopFloating();
    void SetBackParticle(const std::string& id);
    void SetFiltered(bool filtered);
    void PlayPickSound();
    void PlayDropSound();
    void PlayGatherSound();
    void SetOnUsed(const OnUsed& onUsed) { mOnUsed = onUsed; }
    void CallOnUsed();
    void MoveBy(float dx, float dy);
    std::shared_ptr<Item> GetSelf() const;

    void SetShowGlow(bool show) { mShowGlow = show; }
    void SetType(const std::string& type) { mType = type; }
    void SetPickable(bool pickable) { mPickable = pickable; }
    void SetNoHoverHint(bool noHint) { mNoHoverHint = noHint; }
    void SetGatherSound(const std::string& id) { mGatherSound = id; }
    void SetPickSound(const std::string& id) { mPickSound = id; }
    void SetDropSound(const std::string& id) { mDropSound = id; }
    void SetScale(float scale) { mScale = scale; }
    void SetScale2(float scale) { mScale2 = scale; }
    void SetColor(const Color& color) { mColor = color; }
    void SetContainer(const std::weak_ptr<ItemContainer>& container) { mContainer = container; }
    void ResetContainer() { mContainer.reset(); }

    int GetState() const { return mState; }
    const std::string& GetType() const { return mType; }
    bool IsPickable() const { return mPickable; }
    bool GetNoHoverHint() const { return mNoHoverHint; }
    bool GetShowGlow() const { return mShowGlow; }
    const std::string& GetStateMask(int index) const { return mStateMasks.at(static_cast<size_t>(index)); }
    const std::string& GetPickSound() const { return mPickSound; }
    const std::string& GetDropSound() const { return mDropSound; }
    const std::string& GetGatherSound() const { return mGatherSound; }
    float GetScale() const { return mScale; }
    float GetScale2() const { return mScale2; }
    const Color& GetColor() const { return mColor; }
    std::shared_ptr<ItemContainer> GetContainer() const { return mContainer.lock(); }
    const std::weak_ptr<ItemContainer>& GetContainerRef() const { return mContainer; }
    std::shared_ptr<TImageExRenderable> GetImage() const { return mImage; }
    std::shared_ptr<TImageExRenderable> GetSceneImage() const { return mSceneImage; }
    std::shared_ptr<TImageExRenderable> GetIconImage() const { return mIconImage; }
    std::shared_ptr<TImageExRenderable> GetPlacedImage() const { return mPlacedImage; }
    std::shared_ptr<PYX::pyxParticleSystem> GetFrontParticle() const { return mFrontParticle; }
    std::shared_ptr<PYX::pyxParticleSystem> GetBackParticle() const { return mBackParticle; }
    const OnUsed& GetOnUsed() const { return mOnUsed; }

protected:
    void AbandonLoad() override;
    std::shared_ptr<TImageExRenderable> ImageOfState(int state) const;
    void PlayItemSound(const std::string& id);

    std::shared_ptr<TImageExRenderable> mPlacedImage;
    std::shared_ptr<TImageExRenderable> mIconImage;
    std::shared_ptr<TImageExRenderable> mSceneImage;
    std::shared_ptr<PYX::pyxParticleSystem> mBackParticle;
    std::shared_ptr<PYX::pyxParticleSystem> mFrontParticle;
    std::shared_ptr<TImageExRenderable> mImage;
    std::string mType;
    std::weak_ptr<ItemContainer> mContainer;
    bool mNoHoverHint;
    bool mPickable;
    int32_t mState;
    std::array<std::string, 4> mStateMasks;
    std::string mPickSound;
    std::string mDropSound;
    std::string mGatherSound;
    float mScale;
    float mScale2;
    Color mColor;
    bool mShowGlow;
    OnUsed mOnUsed;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

// The two ready-made on-used animations: the item turns about its local point (40, 40) and back.
struct ItemsUseAnimations {
    static void mHammerAnim(std::shared_ptr<TTransformTree> transform, TCommandManager& commands);
    static void mMacheteAnim(std::shared_ptr<TTransformTree> transform, TCommandManager& commands);
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::Item, "Item")
