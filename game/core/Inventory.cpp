// Inventory: cells, stacks, the flight of put items, drawing with counts, and the saved form.
#include "game/core/Inventory.h"

#include "app/MivoAppBase.h"
#include "base/IZoomManager.h"
#include "base/System.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/Item.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "resources/ArchiveSupport.h"
#include "scene/SceneArchive.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace Mivo {

// Holds items in twelve cells, where items of one name share a stack, plus a list of items still
// flying to their cell. PutItem writes the item's name into the chosen cell and queues the flight;
// LayoutItems moves the item frame by frame and hands it to InsertIntoGroup on landing, while
// StoreItem inserts at once. TakeItem and RemoveItem go through FindInGroups and RemoveFromGroup,
// and Relayout then puts the front item of each stack on its cell centre. The strip's own
// positions are in screen space, so scene points pass through SceneToScreen first.
const char* const SND_COMMON_GUI_OVER = Snd::SND_COMMON_GUI_OVER;

Font* Inventory::sCountFont = nullptr;
Color Inventory::sCountTextColor(255, 255, 255, 255);
Color Inventory::sCountBoxColor(255, 255, 255, 255);

namespace {

// Cells: a cell centre lies 24 below the strip's top; the drop area is 48 high; the count sits at (5, 43).
constexpr float kCellCentreY = 24.0f;
constexpr float kDropHeight = 48.0f;
constexpr float kCountX = 5.0f;
constexpr float kCountY = 43.0f;
constexpr float kCountBoxWidth = 16.0f;
constexpr float kCountBoxHeight = 20.0f;
// A flying item slows down over its last pixels, by this much per pixel left.
constexpr float kSlowDistance = 100.0f;

// Screen (outside the zoom) coordinates of a point of the zoomed scene.
MivoVector2 SceneToScreen(const MivoVector2& p)
{
    // Without a zoom manager the two spaces are taken as one and the point comes back unchanged.
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    return zoom ? zoom->SceneToDisplay(p) : p;
}

} // namespace

std::shared_ptr<Inventory> Inventory::Create()
{
    return std::make_shared<Inventory>();
}

// The default hit width is the twelve cells of 60 side by side, 720. mGroups gets its full size
// here, and the rest of the code indexes it up to kGroupCount - 1 without asking for its size.
Inventory::Inventory()
    : mCellWidth(60.0f), mLocked(false), mActive(true), mWidth(720), mHeight(64), mGroups(kGroupCount)
{
}

Inventory::~Inventory()
{
    // Items are shared and may outlive the strip, so they are unlinked from it first. In a
    // destructor the virtual call runs this class's Clear, not an override.
    Clear();
}

void Inventory::SetCountColors(const Color& text, const Color& box)
{
    sCountTextColor = text;
    sCountBoxColor = box;
}

void Inventory::mSetActive(bool active)
{
    for (const sFloating& floating : mFloating)
        floating.mItem->mSetActive(active);
    for (const sGroup& group : mGroups)
        for (const std::shared_ptr<Item>& item : group.mItems)
            item->mSetActive(active);
    mActive = active;
}

// ---------------------------------------------------------------- cells

MivoVector2 Inventory::GetCellCentre(int group) const
{
    // With the strip at x = 100 and cells 60 wide, cell 2 has its centre at 100 + 30 + 120 = 250.
    return MivoVector2(mPosition.x + mCellWidth * 0.5f + mCellWidth * static_cast<float>(group),
                       mPosition.y + kCellCentreY);
}

int Inventory::FindGroupFor(const Item& item) const
{
    // Two passes, so that an existing stack of the name wins over a free cell further left. The
    // fallback to the last cell gives callers a valid index even when all the cells are taken.
    for (int i = 0; i < kGroupCount; ++i)
        if (mGroups[static_cast<size_t>(i)].mName == item.GetName())
            return i;
    for (int i = 0; i < kGroupCount; ++i)
        if (mGroups[static_cast<size_t>(i)].mName.empty())
            return i;
    return kGroupCount - 1;
}

int Inventory::InsertIntoGroup(const std::shared_ptr<Item>& item, int group)
{
    // An index outside the range goes to the last cell. The cell really used is returned, and
    // callers must take the centre from that one.
    if (group < 0 || group >= kGroupCount)
        group = kGroupCount - 1;
    sGroup& cell = mGroups[static_cast<size_t>(group)];
    // Checked before the push: in an empty cell the newcomer becomes the front item and keeps its
    // active flag, otherwise it waits inactive under the front one. The cell's name is not set
    // here; PutItem and StoreItem write it beforehand.
    if (!cell.mItems.empty())
        item->mSetActive(false);
    cell.mItems.push_back(item);
    return group;
}

bool Inventory::FindInGroups(int objectId, int& group, int& index) const
{
    // The first match in cell order, then stack order, wins. When nothing matches, group and index
    // keep the caller's values.
    for (size_t g = 0; g < mGroups.size(); ++g) {
        const std::vector<std::shared_ptr<Item>>& items = mGroups[g].mItems;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i]->GetIndex() == objectId) {
                group = static_cast<int>(g);
                index = static_cast<int>(i);
                return true;
            }
        }
    }
    return false;
}

void Inventory::RemoveFromGroup(int group, int index)
{
    if (group < 0 || group >= kGroupCount)
        return;
    sGroup& cell = mGroups[static_cast<size_t>(group)];
    if (index < 0 || static_cast<size_t>(index) >= cell.mItems.size())
        return;
    // Unlinked before the erase, which drops the cell's own reference to the item.
    cell.mItems[static_cast<size_t>(index)]->ResetContainer();
    cell.mItems.erase(cell.mItems.begin() + index);
    // If the front item went, the next one moves up and must be woken, since InsertIntoGroup had
    // put it to sleep. An emptied cell loses its name, which makes it free again for FindGroupFor.
    // The new front item is not moved here, so callers follow up with Relayout.
    if (!cell.mItems.empty())
        cell.mItems.front()->mSetActive(true);
    else
        cell.mName.clear();
}

void Inventory::Relayout()
{
    // Items below the front one stay where they were until they move up, so each removal from a
    // cell needs this call afterwards.
    for (int i = 0; i < kGroupCount; ++i) {
        const sGroup& cell = mGroups[static_cast<size_t>(i)];
        if (!cell.mItems.empty()) {
            const MivoVector2 centre = GetCellCentre(i);
            cell.mItems.front()->MoveTo(centre.x, centre.y);
        }
    }
}

// ---------------------------------------------------------------- putting and taking

bool Inventory::PutItem(std::shared_ptr<Item>& item)
{
    // A refusal leaves the caller's pointer as it was, so the caller still has the item; on
    // success the pointer is emptied at the end.
    if (!mActive || mLocked || !item || item->GetState() == Item::StateInInventory)
        return false;
    const MivoVector2 p = SceneToScreen(item->GetPosition());
    const float c = p.x - mPosition.x;
    const float d = p.y - mPosition.y;
    int cell = -1;
    // The drop counts as aimed at a cell inside the twelve cell widths and the top 48 pixels. With
    // the strip at x = 100 and cells 60 wide, a drop at x = 250 gives c = 150 and 150 / 60 = 2.5,
    // so cell 2. The clamp covers rounding at the right edge.
    if (c >= 0.0f && d >= 0.0f && c < kGroupCount * mCellWidth && d < kDropHeight) {
        const int k = std::clamp(static_cast<int>(c / mCellWidth), 0, kGroupCount - 1);
        const sGroup& under = mGroups[static_cast<size_t>(k)];
        if (under.mName == item->GetName() || under.mItems.empty())
            cell = k;
    }
    // Dropped beside the strip or on a stack of another name: the cell is chosen by name instead.
    if (cell < 0)
        cell = FindGroupFor(*item);
    // The cell is reserved before the item arrives.
    mGroups[static_cast<size_t>(cell)].mName = item->GetName();
    mFloating.push_back(sFloating{item, cell});
    item->SetContainer(GetLinkRef());
    // A flying item catches no clicks.
    item->SetHidden(true);
    // This maps the item from scene to screen space, the space of GetCellCentre that LayoutItems
    // flies it through. It also switches filtering off for this state, so the filtering for the
    // flight has to be set after it; LayoutItems switches it off again on landing.
    item->ChangeState(Item::StateInInventory);
    item->SetFiltered(true);
    item->UseIconImage();
    item.reset();
    return true;
}

bool Inventory::StoreItem(std::shared_ptr<Item>& item)
{
    if (!mActive || mLocked || !item || item->GetState() == Item::StateInInventory)
        return false;
    int cell = FindGroupFor(*item);
    mGroups[static_cast<size_t>(cell)].mName = item->GetName();
    cell = InsertIntoGroup(item, cell);
    // This brings just the front items into place; the stored item gets its own move further down.
    Relayout();
    item->SetContainer(GetLinkRef());
    item->ChangeState(Item::StateInInventory);
    const MivoVector2 centre = GetCellCentre(cell);
    // Must follow ChangeState, which can remap the item's position from scene to screen. Relayout
    // would not do, as it skips an item that landed under others in its stack.
    item->MoveTo(centre.x, centre.y);
    item->SetHidden(false);
    item->SetNoHoverHint(false);
    item->StopFloating();
    item->UseIconImage();
    item.reset();
    return true;
}

std::shared_ptr<Item> Inventory::TakeItem(int objectId)
{
    if (!mActive || mLocked)
        return nullptr;
    int group = -1;
    int index = -1;
    if (!FindInGroups(objectId, group, index))
        return nullptr;
    // An own reference, taken before RemoveFromGroup erases the one in the cell.
    std::shared_ptr<Item> item = mGroups[static_cast<size_t>(group)].mItems[static_cast<size_t>(index)];
    item->ChangeState(Item::StateCarried);
    // The item may come from deep in a stack, where it was inactive.
    item->mSetActive(true);
    RemoveFromGroup(group, index);
    Relayout();
    return item;
}

bool Inventory::RemoveItem(int objectId)
{
    int group = -1;
    int index = -1;
    if (FindInGroups(objectId, group, index)) {
        RemoveFromGroup(group, index);
        Relayout();
        return true;
    }
    for (auto it = mFloating.begin(); it != mFloating.end(); ++it) {
        if (it->mItem->GetIndex() == objectId) {
            it->mItem->ResetContainer();
            // The erase invalidates the iterator, so the method returns at once instead of going
            // on with the loop.
            mFloating.erase(it);
            return true;
        }
    }
    return false;
}

bool Inventory::HasItem(int objectId)
{
    int group = -1;
    int index = -1;
    if (FindInGroups(objectId, group, index))
        return true;
    // An item counts as held from the moment PutItem accepts it, not from its landing.
    return std::any_of(mFloating.begin(), mFloating.end(),
                       [objectId](const sFloating& f) { return f.mItem->GetIndex() == objectId; });
}

void Inventory::Clear()
{
    // Each item is unlinked before its list is emptied, because other owners may keep it alive.
    for (const sFloating& floating : mFloating)
        floating.mItem->ResetContainer();
    mFloating.clear();
    for (sGroup& cell : mGroups) {
        for (const std::shared_ptr<Item>& item : cell.mItems)
            item->ResetContainer();
        cell.mItems.clear();
    }
}

// ---------------------------------------------------------------- flight

void Inventory::LayoutItems(float dt)
{
    bool arrived = false;
    // The index moves on just for items still in flight; a landing erases the entry, so the same
    // index is looked at again.
    for (size_t i = 0; i < mFloating.size();) {
        const std::shared_ptr<Item>& item = mFloating[i].mItem;
        // This is 1000 pixels per second: a frame of 0.016 s gives a step of 16.
        float step = dt / 0.01f * 10.0f;
        // Worked out anew in each frame, so a flight follows the strip when it moves.
        const MivoVector2 target = GetCellCentre(mFloating[i].mGroup);
        const MivoVector2 from = item->GetPosition();
        const float dx = target.x - from.x;
        const float dy = target.y - from.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // At a distance of 50 a step of 16 shrinks to 50 * 0.01 * 16 = 8. The floor of 1 is what
        // ends the flight: a step that is a fraction of the distance left would stay below it in
        // frames shorter than 0.1 s, and the item would creep without landing.
        if (distance < kSlowDistance)
            step = std::max(distance * 0.01f * step, 1.0f);
        if (distance >= step) {
            // The division is sound because the distance is at least 100 here, or at least the
            // step's floor of 1.
            item->MoveBy(dx / distance * step, dy / distance * step);
            ++i;
            continue;
        }
        // Landed: the entry goes and the next one takes its index.
        const std::shared_ptr<Item> landed = item;
        // The copy just taken keeps the item alive past the erase below, since the name item
        // refers into the erased entry.
        const int cell = InsertIntoGroup(landed, mFloating[i].mGroup);
        mFloating.erase(mFloating.begin() + static_cast<std::ptrdiff_t>(i));
        const MivoVector2 centre = GetCellCentre(cell);
        landed->MoveTo(centre.x, centre.y);
        landed->SetHidden(false);
        landed->SetNoHoverHint(false);
        landed->StopFloating();
        landed->SetFiltered(false);
        arrived = true;
    }
    if (arrived)
        Relayout();
}

// ---------------------------------------------------------------- drawing and hit tests

void Inventory::Draw(Graphics* g, const MivoTransform2D&)
{
    if (!mActive)
        return;
    // The matrix is not needed: SetTransform has already stored the strip's corner.
    DrawItems(*GuiGraphics::GetInstance(g));
}

void Inventory::DrawItems(Graphics& g)
{
    // Flying items come first, so the items in the cells are painted over them.
    for (const sFloating& floating : mFloating)
        floating.mItem->DrawFromContainer(&g);
    g.SetFont(sCountFont);
    for (int i = 0; i < kGroupCount; ++i) {
        const sGroup& cell = mGroups[static_cast<size_t>(i)];
        if (cell.mItems.empty())
            continue;
        cell.mItems.front()->DrawFromContainer(&g);
        // A single item shows no number.
        if (sCountFont == nullptr || cell.mItems.size() < 2)
            continue;
        // With the strip at (100, 500), the count of cell 2 is written at (100 + 120 + 5, 543) =
        // (225, 543), and its box spans (223, 525) to (239, 545).
        const float x = mPosition.x + mCellWidth * static_cast<float>(i) + kCountX;
        const float y = mPosition.y + kCountY;
        g.SetColor(sCountBoxColor);
        g.SetDrawMode(0);
        g.SetColorizeImages(true);
        g.SetBlendEnabled(true);
        g.SetSnapToPixels(false);
        g.FillRect(x - 2.0f, y - 18.0f, kCountBoxWidth, kCountBoxHeight);
        g.SetColor(sCountTextColor);
        wchar_t digits[16];
        std::swprintf(digits, sizeof(digits) / sizeof(digits[0]), L"%d", static_cast<int>(cell.mItems.size()));
        std::wstring count(digits);
        g.DrawString(count, x, y, -1, nullptr);
    }
}

void Inventory::SetTransform(const MivoTransform2D& world)
{
    // Just the translation is used; scale and rotation of the clip have no effect on the cells.
    mPosition = world.GetTranslation();
    Relayout();
}

bool Inventory::IsPointOver(const MivoVector2& p) const
{
    const MivoVector2 s = SceneToScreen(p);
    // The corner is cut to whole pixels before the test. A strip at (10.7, 500.9) of the default
    // size takes points from (10, 500) to (730, 564).
    const float x0 = static_cast<float>(static_cast<int>(mPosition.x));
    const float y0 = static_cast<float>(static_cast<int>(mPosition.y));
    return s.x >= x0 && s.x <= x0 + static_cast<float>(mWidth) && s.y >= y0 && s.y <= y0 + static_cast<float>(mHeight);
}

void Inventory::OnItemMouseEnter(Item& item)
{
    if (!mActive || !item.IsShown())
        return;
    if (MivoAppBase* app = GetMivoApp())
        app->PlaySampleByName(SND_COMMON_GUI_OVER);
}

void Inventory::BringItemsToFront()
{
    for (const sGroup& cell : mGroups)
        for (const std::shared_ptr<Item>& item : cell.mItems)
            item->BringButtonToFront();
}

// Null entries are skipped, because load calls this before it has removed them.
void Inventory::LinkItems(const std::vector<std::shared_ptr<Item>>& items)
{
    for (const std::shared_ptr<Item>& item : items)
        if (item)
            item->SetContainer(GetLinkRef());
}

// ---------------------------------------------------------------- saved form

template <class Archive>
void Inventory::sGroup::serialize(Archive& ar, const unsigned int)
{
    // A binary archive stores no names, so the order of the fields is the format.
    ar& boost::serialization::make_nvp("m_items", mItems);
    ar& boost::serialization::make_nvp("m_name", mName);
}

template <class Archive>
void Inventory::sFloating::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("m_item", mItem);
    ar& boost::serialization::make_nvp("m_group", mGroup);
}

template <class Archive>
void Inventory::save(Archive& ar, const unsigned int) const
{
    // The order here must match load step by step. The cells are written without a count, so
    // kGroupCount is part of the saved form too.
    ar << boost::serialization::make_nvp("TUpdatable", boost::serialization::base_object<TUpdatable>(*this));
    ar << boost::serialization::make_nvp("ItemContainer", boost::serialization::base_object<ItemContainer>(*this));
    // The own pointer as a plain one (see BaseObject's saved form).
    const Inventory* self = this;
    ar << mCellWidth << mLocked << mActive << mPosition << mWidth << mHeight << self;
    for (const sGroup& cell : mGroups)
        ar << cell;
    ar << mFloating;
}

template <class Archive>
void Inventory::load(Archive& ar, const unsigned int)
{
    // A failed load leaves the half-read inventory behind: it lets go of the items it already read.
    try {
        ar >> boost::serialization::make_nvp("TUpdatable", boost::serialization::base_object<TUpdatable>(*this));
        ar >> boost::serialization::make_nvp("ItemContainer", boost::serialization::base_object<ItemContainer>(*this));
        // Read just to move past the pointer that save wrote; its value is not used.
        Inventory* self = nullptr;
        ar >> mCellWidth >> mLocked >> mActive >> mPosition >> mWidth >> mHeight >> self;
        mGroups.resize(kGroupCount);
        for (sGroup& cell : mGroups) {
            ar >> cell;
            LinkItems(cell.mItems);
        }
        ar >> mFloating;
        // A damaged archive must not send an item to a cell that does not exist.
        for (sFloating& floating : mFloating) {
            // A saved index of 40 becomes 11 and one of -3 becomes 0.
            floating.mGroup = std::clamp<int32_t>(floating.mGroup, 0, kGroupCount - 1);
            if (floating.mItem)
                floating.mItem->SetContainer(GetLinkRef());
        }
        // Null items are dropped here and in the cells below, because the other methods use the
        // pointers without checking them.
        mFloating.erase(std::remove_if(mFloating.begin(), mFloating.end(), [](const sFloating& f) { return !f.mItem; }),
                        mFloating.end());
        for (sGroup& cell : mGroups)
            cell.mItems.erase(std::remove(cell.mItems.begin(), cell.mItems.end(), nullptr), cell.mItems.end());
    } catch (...) {
        // Twelve fresh cells, not an empty vector, so the indexing elsewhere still holds after a
        // failed load.
        mGroups.assign(kGroupCount, sGroup());
        mFloating.clear();
        throw;
    }
}

// The template bodies live in this source file, so the archive types in use must be instantiated
// here for other units to link.
template void Inventory::save<boost::archive::binary_oarchive>(boost::archive::binary_oarchive&,
                                                               const unsigned int) const;
template void Inventory::load<boost::archive::binary_iarchive>(boost::archive::binary_iarchive&, const unsigned int);

MIVO_REGISTER_HANDLER(Inventory, mSetActive);

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::Inventory)
