// ItemContainer: what holds items (the inventory, item slots); every held item points back at its container
// weakly. ItemCondition and its kinds: predicates over an item's name or type that item slots accept by.
#pragma once

#include "resources/ExportKeys.h"

#include <boost/serialization/access.hpp>

#include <memory>
#include <string>

namespace Mivo {

class Graphics;
class Item;

class ItemContainer {
public:
    virtual ~ItemContainer() = default;

    // What a held item points back at. It ends with the container, so links expire with it, and it needs no
    // shared owner: a container read from a save links its items while no owner exists yet. A locked link does
    // not keep the container alive.
    std::weak_ptr<ItemContainer> GetLinkRef() const { return mLinkAnchor; }

    // Takes the item in; on success the caller's pointer is emptied.
    virtual bool PutItem(std::shared_ptr<Item>& item) = 0;
    // Items are named by their object index, never compared by pointer.
    virtual std::shared_ptr<Item> TakeItem(int objectId) = 0;
    // Drops the item without handing it out.
    virtual bool RemoveItem(int objectId) = 0;
    virtual bool HasItem(int objectId) = 0;
    virtual void DrawItems(Graphics& g) { (void)g; }
    virtual void SetBlocked(bool blocked) { (void)blocked; }
    virtual void OnItemMouseEnter(Item& item) { (void)item; }
    virtual void OnItemMouseLeave(Item& item) { (void)item; }

protected:
    ItemContainer() : mLinkAnchor(this, [](ItemContainer*) {}) {}
    // A copy is a container of its own: links to the original stay the original's.
    ItemContainer(const ItemContainer&) : ItemContainer() {}
    ItemContainer& operator=(const ItemContainer&) { return *this; }

private:
    std::shared_ptr<ItemContainer> mLinkAnchor;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive&, const unsigned int)
    {
    }
};

class ItemCondition {
public:
    virtual ~ItemCondition() = default;
    // False for an empty pointer.
    virtual bool operator()(std::shared_ptr<Item>& item) = 0;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive&, const unsigned int)
    {
    }
};

class ItemStringCondition : public ItemCondition {
public:
    ItemStringCondition() = default;
    explicit ItemStringCondition(const std::string& value) : mValue(value) {}

    const std::string& GetValue() const { return mValue; }

protected:
    std::string mValue;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// The item's name equals the string, exactly.
class ItemNameCondition : public ItemStringCondition {
public:
    ItemNameCondition() = default;
    explicit ItemNameCondition(const std::string& name) : ItemStringCondition(name) {}
    bool operator()(std::shared_ptr<Item>& item) override;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// The item's type string equals the string, exactly.
class ItemTypeCondition : public ItemStringCondition {
public:
    ItemTypeCondition() = default;
    explicit ItemTypeCondition(const std::string& type) : ItemStringCondition(type) {}
    bool operator()(std::shared_ptr<Item>& item) override;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::ItemStringCondition, "ItemStringCondition")
MIVO_EXPORT_KEY(Mivo::ItemNameCondition, "ItemNameCondition")
MIVO_EXPORT_KEY(Mivo::ItemTypeCondition, "ItemTypeCondition")
