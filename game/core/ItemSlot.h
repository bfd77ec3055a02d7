// ItemSlot: a clickable socket that holds one item (a key in a lock, a gem in a setting). It takes the item it
// accepts, tells the scene and the location when its content changes and whether the item is the right one,
// and hands the item back when it is taken.
#pragma once

#include "game/core/ActiveObject.h"
#include "game/core/ItemContainer.h"

#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class ItemSlot : public ActiveObject, public ItemContainer {
public:
    using AcceptFilter = std::function<bool(std::shared_ptr<Item>&)>;
    // The bool is true when the item was put in, false when it was taken out.
    using ChangeHandler = std::function<void(ItemSlot&, std::shared_ptr<Item>&, bool)>;

    // For loading: no particle.
    ItemSlot();
    ItemSlot(const char* name, const char* parentPath, const std::shared_ptr<Scene>& scene);
    // Every field, the handlers included; the copy owns nothing.
    ItemSlot(const ItemSlot& other) = default;
    // Unlinks the held item when its link names this slot (not a copy).
    ~ItemSlot() override;
    static std::shared_ptr<ItemSlot> Create(const char* name, const char* parentPath,
                                            const std::shared_ptr<Scene>& scene);

    // Scripts bind it by name.
    void mLockSlot(bool locked) { mLocked = locked; }

    // The held item moves with the slot when it follows.
    void SetPosition(float x, float y) override;
    void DrawObject(Graphics* g) override;
    // The object's own use handler first; then the item is put in: 1 when it is right, 2 when not.
    eUseResult UseItem(std::shared_ptr<Item>& item) override;
    // Hands the held item out (carried), calling the handlers; empty when inactive, locked or empty.
    virtual std::shared_ptr<Item> GetItem();

    bool PutItem(std::shared_ptr<Item>& item) override;
    std::shared_ptr<Item> TakeItem(int objectId) override;
    // Works while locked or inactive and calls no handler.
    bool RemoveItem(int objectId) override;
    bool HasItem(int objectId) override;
    // The slot and its held item.
    void SetBlocked(bool blocked) override;

    void SetOnCorrect(const ChangeHandler& handler) { mOnCorrect = handler; }
    void SetOnItemChanged(const ChangeHandler& handler) { mOnItemChanged = handler; }
    void SetAcceptFilter(const AcceptFilter& filter) { mAcceptFilter = filter; }
    void SetAcceptCondition(const std::shared_ptr<ItemCondition>& condition) { mAcceptCondition = condition; }
    void SetCorrectCondition(const std::shared_ptr<ItemCondition>& condition) { mCorrectCondition = condition; }
    void SetRejected(bool rejected) { mRejected = rejected; }
    void SetSwap(bool swap) { mSwap = swap; }
    void SetFollow(bool follow) { mFollow = follow; }
    void SetFireParticle(bool fire) { mFireParticle = fire; }
    void SetItemOffset(const MivoVector2& offset) { mItemOffset = offset; }
    void SetParticle(const std::string& id) { mParticle = id; }

    std::shared_ptr<Item> GetHeldItem() const { return mItem; }
    bool IsLocked() const { return mLocked; }
    bool IsRejected() const { return mRejected; }
    bool IsCorrect() const { return mCorrect; }
    bool GetSwap() const { return mSwap; }
    bool GetFollow() const { return mFollow; }
    bool GetFireParticle() const { return mFireParticle; }
    const MivoVector2& GetItemOffset() const { return mItemOffset; }
    const std::string& GetParticle() const { return mParticle; }
    std::shared_ptr<ItemCondition> GetAcceptCondition() const { return mAcceptCondition; }
    std::shared_ptr<ItemCondition> GetCorrectCondition() const { return mCorrectCondition; }
    const AcceptFilter& GetAcceptFilter() const { return mAcceptFilter; }
    const ChangeHandler& GetOnCorrect() const { return mOnCorrect; }
    const ChangeHandler& GetOnItemChanged() const { return mOnItemChanged; }

protected:
    void AbandonLoad() override;

private:
    std::shared_ptr<ItemCondition> mAcceptCondition;
    std::shared_ptr<ItemCondition> mCorrectCondition;
    AcceptFilter mAcceptFilter;
    bool mLocked;
    bool mRejected;
    std::shared_ptr<Item> mItem;
    bool mCorrect;
    bool mSwap;
    bool mFollow;
    bool mFireParticle;
    MivoVector2 mItemOffset;
    ChangeHandler mOnCorrect;
    ChangeHandler mOnItemChanged;
    std::string mParticle;

    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::ItemSlot, "ItemSlot")
