// The item conditions' tests and saved forms.
#include "game/core/ItemContainer.h"

#include "game/core/Item.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>

namespace Mivo {

// Tests an item by comparing its name or its type with one stored string, and saves that string
// with the condition. The two kinds differ only in the getter they compare with; the string itself
// lives in their shared base, whose serialize does the actual reading and writing.
bool ItemNameCondition::operator()(std::shared_ptr<Item>& item)
{
    return item && item->GetName() == mValue;
}

bool ItemTypeCondition::operator()(std::shared_ptr<Item>& item)
{
    return item && item->GetType() == mValue;
}

// Saving and loading both run this, so its order is the saved layout. Naming the base also
// registers it with Boost, which saving through an ItemCondition pointer needs.
template <class Archive>
void ItemStringCondition::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("ItemCondition", boost::serialization::base_object<ItemCondition>(*this));
    ar& boost::serialization::make_nvp("m_value", mValue);
}

template <class Archive>
void ItemNameCondition::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("ItemStringCondition",
                                       boost::serialization::base_object<ItemStringCondition>(*this));
}

template <class Archive>
void ItemTypeCondition::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("ItemStringCondition",
                                       boost::serialization::base_object<ItemStringCondition>(*this));
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(ItemStringCondition)
MIVO_SCENE_ARCHIVE_INSTANTIATE(ItemNameCondition)
MIVO_SCENE_ARCHIVE_INSTANTIATE(ItemTypeCondition)

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::ItemStringCondition)
MIVO_EXPORT_IMPLEMENT(Mivo::ItemNameCondition)
MIVO_EXPORT_IMPLEMENT(Mivo::ItemTypeCondition)
