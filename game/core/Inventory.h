// Inventory: the strip of twelve item cells at the bottom of a take-and-use scene. Items of one name stack in
// one cell with a count; a put item flies from where it was into its cell; the strip can be switched off,
// locked, cleared and saved with the scene.
#pragma once

#include "base/Color.h"
#include "base/MivoVector.h"
#include "game/core/ItemContainer.h"
#include "scene/ClipContent.h"

#include <boost/serialization/split_member.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class Font;

extern const char* const SND_COMMON_GUI_OVER;

class Inventory : public TUpdatable, public ItemContainer {
public:
    struct sGroup {
        // Element 0 is the visible one; only it reacts to the mouse.
        std::vector<std::shared_ptr<Item>> mItems;
        // The name the cell holds; empty when it is free.
        std::string mName;

        template <class Archive>
        void serialize(Archive& ar, const unsigned int version);
    };
    struct sFloating {
        std::shared_ptr<Item> mItem;
        int32_t mGroup = 0;

        template <class Archive>
        void serialize(Archive& ar, const unsigned int version);
    };

    static constexpr int kGroupCount = 12;
    // Pixels per second of a flying item, before it slows down over its last 100 pixels.
    static constexpr float kFlightSpeed = 1000.0f;

    static std::shared_ptr<Inventory> Create();
    Inventory();
    ~Inventory() override;

    // The count font (none: no counts drawn) and colours of every inventory.
    static void SetCountFont(Font* font) { sCountFont = font; }
    static Font* GetCountFont() { return sCountFont; }
    static void SetCountColors(const Color& text, const Color& box);
    static const Color& GetCountTextColor() { return sCountTextColor; }
    static const Color& GetCountBoxColor() { return sCountBoxColor; }

    // Scripts bind it by name: every held item, whole stacks included, then the strip.
    void mSetActive(bool active);
    void SetItemsEnabled(bool enabled) { mSetActive(enabled); }

    TClipContent* Clone() const override { return nullptr; }
    // Through the overlay, outside the zoom; nothing while inactive.
    void Draw(Graphics* g, const MivoTransform2D& m) override;
    // The strip's top-left corner follows its clip.
    void SetTransform(const MivoTransform2D& world) override;
    // The direct add, without flight.
    virtual bool StoreItem(std::shared_ptr<Item>& item);
    // Drops every item; the cells keep their names.
    virtual void Clear();

    // The flying add.
    bool PutItem(std::shared_ptr<Item>& item) override;
    // An item in flight cannot be taken.
    std::shared_ptr<Item> TakeItem(int objectId) override;
    // Works while locked or inactive, and on items in flight.
    bool RemoveItem(int objectId) override;
    bool HasItem(int objectId) override;
    void DrawItems(Graphics& g) override;
    void OnItemMouseEnter(Item& item) override;

    // The per-frame flight; its owners call it from their frame update.
    void LayoutItems(float dt);
    // The visible item of every cell to its cell centre.
    void Relayout();
    // A point given in scene coordinates, over the strip's hit area (edges inside).
    bool IsPointOver(const MivoVector2& p) const;
    void BringItemsToFront();

    MivoVector2 GetCellCentre(int group) const;
    const std::vector<sGroup>& GetGroups() const { return mGroups; }
    const std::vector<sFloating>& GetFloating() const { return mFloating; }
    void SetLocked(bool locked) { mLocked = locked; }
    bool IsLocked() const { return mLocked; }
    bool IsActive() const { return mActive; }
    void SetPosition(const MivoVector2& topLeft) { mPosition = topLeft; }
    const MivoVector2& GetPosition() const { return mPosition; }
    float GetCellWidth() const { return mCellWidth; }
    void SetCellWidth(float width) { mCellWidth = width; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    void SetHitSize(int width, int height)
    {
        mWidth = width;
        mHeight = height;
    }

private:
    // The cell of the item's name, else the first free cell, else the last one.
    int FindGroupFor(const Item& item) const;
    // A negative index means the last cell. Only the first item of a stack stays active.
    int InsertIntoGroup(const std::shared_ptr<Item>& item, int group);
    bool FindInGroups(int objectId, int& group, int& index) const;
    void RemoveFromGroup(int group, int index);
    void LinkItems(const std::vector<std::shared_ptr<Item>>& items);

    float mCellWidth;
    bool mLocked;
    bool mActive;
    MivoVector2 mPosition;
    int32_t mWidth;
    int32_t mHeight;
    std::vector<sGroup> mGroups;
    std::vector<sFloating> mFloating;

    static Font* sCountFont;
    static Color sCountTextColor;
    static Color sCountBoxColor;

    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::Inventory, "Inventory")
