// Profile files through boost's wide-character XML archives, and the stored members of PlayerProfile.
// Files are read through a checked archive, so that a damaged file answers false instead of crashing.
#include "game/profile/ProfileArchive.h"

#include "base/TextUtils.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/Trophy.h"
#include "resources/CollectionHead.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/detail/basic_pointer_iserializer.hpp>
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include <cwctype>
#include <set>
#include <sstream>

namespace {

using TrophyVector = std::vector<std::shared_ptr<Mivo::Trophy>>;
using NameVector = std::vector<std::string>;
using VarMap = std::map<std::string, std::wstring>;
using VarPair = std::pair<const std::string, std::wstring>;

using boost::archive::archive_exception;

// A collection read in the library's form (count, item version, items) with the count checked against
// what is left of the file before anything is kept, and without reserving room for the count.
template <class List>
struct CheckedListLoad {
    List* mList;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);
};

} // namespace

// The collections are written in place and never tracked.
BOOST_CLASS_TRACKING(TrophyVector, boost::serialization::track_never)
BOOST_CLASS_TRACKING(NameVector, boost::serialization::track_never)
BOOST_CLASS_TRACKING(VarMap, boost::serialization::track_never)
BOOST_CLASS_TRACKING(VarPair, boost::serialization::track_never)
BOOST_CLASS_TRACKING(CheckedListLoad<TrophyVector>, boost::serialization::track_never)
BOOST_CLASS_TRACKING(CheckedListLoad<NameVector>, boost::serialization::track_never)
BOOST_CLASS_TRACKING(CheckedListLoad<VarMap>, boost::serialization::track_never)

namespace {

// The wide XML archive a profile is read with. The library trusts the class and object ids it reads and
// indexes its tables with them, so a damaged id would reach outside them or hand one object out as another
// type. The archive follows every class the library registers, so it knows their exact number: a pointer may
// name the next new class (whose export key must belong to a class this archive can read and has not met
// yet) or a class met through a pointer before; a reference to an object read earlier must be to an object
// of the pointer's own class.
//
// Registrations: a class read as an object the first time reads its description; a new pointer class reads
// its id, its key and its description; and the first trophy pointer registers the root class Trophy without
// reading anything, whose description then comes with its first object. Pointers in a profile are all
// trophies.
class cCheckedProfileArchive : public boost::archive::xml_wiarchive {
public:
    cCheckedProfileArchive(std::wistream& in, size_t length)
        : boost::archive::xml_wiarchive(in), mIn(in), mLength(length)
    {
    }
    // The archive's own destructor reads the closing tag and would throw from there (ending the process)
    // when a damaged file ends early; a failed stream makes it skip that. EndsWhole checks the tag instead.
    ~cCheckedProfileArchive() override { mIn.setstate(std::ios::failbit); }

    // The characters not read yet.
    size_t Remaining()
    {
        const std::streamoff at = mIn.tellg();
        return at < 0 || static_cast<size_t>(at) > mLength ? 0 : mLength - static_cast<size_t>(at);
    }

    // After the last element: only the document's end tag and white space remain.
    bool EndsWhole()
    {
        std::wstring rest;
        std::getline(mIn, rest, L'\0');
        size_t begin = 0;
        size_t end = rest.size();
        while (begin < end && std::iswspace(rest[begin]))
            ++begin;
        while (end > begin && std::iswspace(rest[end - 1]))
            --end;
        return rest.compare(begin, end - begin, L"</boost_serialization>") == 0;
    }

    // The root trophy's first object read its description, counted as a new class already.
    void RootTrophyRead()
    {
        if (mRootUncounted && !mRootRead) {
            mRootRead = true;
            --mKnownClasses;
        }
    }

private:
    static constexpr int kNoClass = -1;

    [[noreturn]] static void Refuse(const char* why)
    {
        throw archive_exception(archive_exception::unregistered_class, why);
    }

    void vload(boost::archive::class_id_type& t) override
    {
        if (!mRootUncounted) {
            mRootUncounted = true;
            mRootClass = mKnownClasses++;
        }
        static_cast<boost::archive::xml_wiarchive&>(*this) >> t;
        const int id = t;
        mPointerPending = false;
        // -1 stands for a null pointer.
        if (id == kNoClass)
            return;
        if (id == mKnownClasses) {
            ++mKnownClasses;
            mNewPointerClass = true;
            mPointerClasses[id] = true;
        } else if (id < 0 || id > mKnownClasses || mPointerClasses.count(id) == 0) {
            Refuse("class id out of order");
        }
        mPointerClass = id;
        mPointerPending = mPointerClasses[id];
    }

    void vload(boost::archive::class_name_type& t) override
    {
        static_cast<boost::archive::xml_wiarchive&>(*this) >> t;
        const boost::serialization::extended_type_info* type = boost::serialization::extended_type_info::find(t);
        // A class of the program that this archive cannot read through a pointer would be used all the same.
        const auto* reader = type == nullptr ? nullptr
                                             : static_cast<const boost::archive::detail::basic_pointer_iserializer*>(
                                                   boost::archive::detail::archive_serializer_map<
                                                       boost::archive::xml_wiarchive>::find(*type));
        if (reader == nullptr)
            Refuse("unknown class");
        // A class met before keeps its first id: the new id would index past the library's table.
        if (!mNamedClasses.insert(&reader->get_basic_serializer()).second)
            Refuse("class named twice");
    }

    void vload(boost::archive::class_id_optional_type& t) override
    {
        static_cast<boost::archive::xml_wiarchive&>(*this) >> t;
        // A new pointer class reads it too, once; it is counted already.
        if (mNewPointerClass) {
            mNewPointerClass = false;
            mReadingPointerClass = true;
            return;
        }
        mReadingPointerClass = false;
        mPointerPending = false;
        // The library drops the id written with an object's class; a file that numbers its classes otherwise
        // is damaged all the same.
        boost::archive::class_id_type written;
        static_cast<boost::archive::xml_wiarchive&>(*this) >> written;
        const bool root = mRootUncounted && !mRootRead && written == mRootClass;
        if (written != mKnownClasses && !root)
            Refuse("class id out of order");
        ++mKnownClasses;
    }

    void vload(boost::archive::tracking_type& t) override
    {
        static_cast<boost::archive::xml_wiarchive&>(*this) >> t;
        // An untracked pointer class reads no object id; what follows belongs to the objects inside.
        if (mReadingPointerClass) {
            mReadingPointerClass = false;
            mPointerClasses[mPointerClass] = t;
            mPointerPending = t;
        }
    }

    void vload(boost::archive::object_id_type& t) override
    {
        static_cast<boost::archive::xml_wiarchive&>(*this) >> t;
        const unsigned int id = t;
        const int owner = mPointerPending ? mPointerClass : kNoClass;
        mPointerPending = false;
        if (id < mObjects.size()) {
            if (owner == kNoClass || mObjects[id] != owner)
                Refuse("object reference to another class");
            return;
        }
        mObjects.push_back(owner);
    }

    std::wistream& mIn;
    size_t mLength;
    int mKnownClasses = 0;
    bool mRootUncounted = false;
    bool mRootRead = false;
    int mRootClass = kNoClass;
    // Class ids met through pointers, and whether their objects are tracked.
    std::map<int, bool> mPointerClasses;
    std::set<const void*> mNamedClasses;
    // The class of each tracked object, by object id; -1 for one not read through a pointer.
    std::vector<int> mObjects;
    int mPointerClass = kNoClass;
    bool mPointerPending = false;
    bool mNewPointerClass = false;
    bool mReadingPointerClass = false;
};

template <class List>
template <class Archive>
void CheckedListLoad<List>::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    const boost::serialization::collection_size_type count = Mivo::LoadCollectionCount(ar);
    auto* checked = dynamic_cast<cCheckedProfileArchive*>(&ar);
    if (checked == nullptr || static_cast<size_t>(count) > checked->Remaining())
        throw archive_exception(archive_exception::input_stream_error, "count beyond the end of the file");
    mList->clear();
    for (size_t i = 0; i < count; ++i) {
        typename List::value_type item;
        ar >> make_nvp("item", item);
        mList->insert(mList->end(), std::move(item));
    }
}

template <class Archive, class List>
void SerializeList(Archive& ar, const char* name, List& list)
{
    if constexpr (Archive::is_saving::value) {
        ar << boost::serialization::make_nvp(name, list);
    } else {
        CheckedListLoad<List> load{&list};
        ar >> boost::serialization::make_nvp(name, load);
    }
}

} // namespace

namespace Mivo {

void NoteRootTrophyRead(boost::archive::xml_wiarchive& ar)
{
    if (auto* checked = dynamic_cast<cCheckedProfileArchive*>(&ar))
        checked->RootTrophyRead();
}

template <class Archive>
void PlayerProfile::serialize(Archive& ar, const unsigned int /*version*/) {
    using boost::serialization::make_nvp;
    if (Archive::is_saving::value)
        StoreSettingsInVars();
    ar& make_nvp("mfActiveTime", mfActiveTime);
    ar& make_nvp("miPoints", miPoints);
    ar& make_nvp("msCurLocation", msCurLocation);
    ar& make_nvp("m_Name", m_Name);
    ar& make_nvp("mbFullscreen", mbFullscreen);
    ar& make_nvp("mfSoundVolume", mfSoundVolume);
    ar& make_nvp("mfMusicVolume", mfMusicVolume);
    ar& make_nvp("m_customCursor", m_customCursor);
    SerializeList(ar, "mTrophies", mTrophies);
    SerializeList(ar, "m_completedGames", m_completedGames);
    SerializeList(ar, "m_Vars", m_Vars);
    if (Archive::is_loading::value)
        TakeSettingsFromVars();
    RegisterListeners();
}

bool WriteProfileArchive(PlayerProfile& profile, std::string& utf8) {
    std::wostringstream stream;
    try {
        boost::archive::xml_woarchive archive(stream);
        const std::wstring name = profile.GetName();
        archive << boost::serialization::make_nvp("name", name);
        archive << boost::serialization::make_nvp("profile", profile);
    } catch (...) {
        return false;
    }
    // The archive ends its document when it closes.
    if (!stream)
        return false;
    utf8 = WStringToUTF8(stream.str());
    return true;
}

bool ReadProfileArchive(const std::string& utf8, PlayerProfile& profile, std::string* why) {
    // The game writes UTF-8 only; other bytes are damage, and would change the name when written back.
    if (!IsValidUTF8(utf8)) {
        if (why != nullptr)
            *why = "not UTF-8 text";
        return false;
    }
    const std::wstring text = UTF8ToWString(utf8);
    std::wistringstream stream(text);
    try {
        cCheckedProfileArchive archive(stream, text.size());
        std::wstring name;
        archive >> boost::serialization::make_nvp("name", name);
        archive >> boost::serialization::make_nvp("profile", profile);
        if (!archive.EndsWhole()) {
            if (why != nullptr)
                *why = "the file is cut short";
            return false;
        }
    } catch (const archive_exception& e) {
        // The stream's errors carry whatever errno held, which says nothing about the file.
        if (why != nullptr)
            *why = e.code == archive_exception::input_stream_error ? "unreadable or cut short" : e.what();
        return false;
    } catch (const std::exception& e) {
        if (why != nullptr)
            *why = e.what();
        return false;
    } catch (...) {
        if (why != nullptr)
            *why = "unreadable data";
        return false;
    }
    return true;
}

eProfileNameRead ReadProfileArchiveName(const std::string& utf8, std::wstring& name) {
    if (!IsValidUTF8(utf8))
        return eProfileNameRead::NoHeader;
    const std::wstring text = UTF8ToWString(utf8);
    std::wistringstream stream(text);
    std::unique_ptr<cCheckedProfileArchive> archive;
    try {
        archive = std::make_unique<cCheckedProfileArchive>(stream, text.size());
    } catch (...) {
        return eProfileNameRead::NoHeader;
    }
    try {
        std::wstring read;
        *archive >> boost::serialization::make_nvp("name", read);
        name = read;
    } catch (...) {
        return eProfileNameRead::NoName;
    }
    return eProfileNameRead::Read;
}

} // namespace Mivo
