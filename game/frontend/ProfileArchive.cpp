// Profile files through boost's wide-character XML archives, and the stored members of PlayerProfile.
#include "game/frontend/ProfileArchive.h"

#include "app/TextUtils.h"
#include "game/frontend/PlayerProfile.h"
#include "game/frontend/Trophy.h"

#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include <sstream>

namespace {

using TrophyVector = std::vector<std::shared_ptr<Mivo::Trophy>>;
using NameVector = std::vector<std::string>;
using VarMap = std::map<std::string, std::wstring>;
using VarPair = std::pair<const std::string, std::wstring>;

} // namespace

// The collections are written in place and never tracked.
BOOST_CLASS_TRACKING(TrophyVector, boost::serialization::track_never)
BOOST_CLASS_TRACKING(NameVector, boost::serialization::track_never)
BOOST_CLASS_TRACKING(VarMap, boost::serialization::track_never)
BOOST_CLASS_TRACKING(VarPair, boost::serialization::track_never)

namespace Mivo {

// Turns a player profile into XML text and back, with one template listing the stored members for
// both directions. The writer puts the player's name ahead of the profile, so the name can be read
// without loading the rest. Archive exceptions are caught here and become return values.
template <class Archive>
void PlayerProfile::serialize(Archive& ar, const unsigned int /*version*/) {
    using boost::serialization::make_nvp;
    // Has to come before m_Vars is written, because the settings travel inside that map; a save
    // therefore changes the profile itself.
    if (Archive::is_saving::value)
        StoreSettingsInVars();
    // The order and the element names are the file format: the XML archive reads elements in
    // sequence and throws on a tag mismatch, so renaming, moving or adding one makes existing
    // files unreadable.
    ar& make_nvp("mfActiveTime", mfActiveTime);
    ar& make_nvp("miPoints", miPoints);
    ar& make_nvp("msCurLocation", msCurLocation);
    ar& make_nvp("m_Name", m_Name);
    ar& make_nvp("mbFullscreen", mbFullscreen);
    ar& make_nvp("mfSoundVolume", mfSoundVolume);
    ar& make_nvp("mfMusicVolume", mfMusicVolume);
    ar& make_nvp("m_customCursor", m_customCursor);
    ar& make_nvp("mTrophies", mTrophies);
    ar& make_nvp("m_completedGames", m_completedGames);
    ar& make_nvp("m_Vars", m_Vars);
    if (Archive::is_loading::value)
        TakeSettingsFromVars();
    // Runs outside both conditions, so after a save as well as after a load.
    RegisterListeners();
}

// utf8 is assigned only at the end, so a failed write leaves the caller's text as it was.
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

// Members are loaded straight into the profile, so false can leave it half changed: an error in
// m_completedGames comes after mfActiveTime to mTrophies were replaced, and the steps after m_Vars
// are skipped.
bool ReadProfileArchive(const std::string& utf8, PlayerProfile& profile) {
    std::wistringstream stream(UTF8ToWString(utf8));
    try {
        boost::archive::xml_wiarchive archive(stream);
        // Read only to move past the first element; the value is dropped.
        std::wstring name;
        archive >> boost::serialization::make_nvp("name", name);
        archive >> boost::serialization::make_nvp("profile", profile);
    } catch (...) {
        return false;
    }
    return true;
}

eProfileNameRead ReadProfileArchiveName(const std::string& utf8, std::wstring& name) {
    std::wistringstream stream(UTF8ToWString(utf8));
    // Held by pointer so that it can be built in one try and read in the next, which tells a bad
    // header from a bad name.
    std::unique_ptr<boost::archive::xml_wiarchive> archive;
    try {
        archive = std::make_unique<boost::archive::xml_wiarchive>(stream);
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
