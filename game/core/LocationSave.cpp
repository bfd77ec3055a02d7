// The location save: the file's header and path, the scene base's writer and reader of it, the scene base's
// part of the saved state, and the deletion of a profile together with its save.
#include "game/core/LocationSave.h"

#include "base/OSFunctions.h"
#include "base/Utils.h"
#include "bindings/FunctionInfo.h"
#include "bindings/StoredPtr.h"
#include "game/core/GamesBase.h"
#include "game/core/HiddenObjectsList.h"
#include "game/profile/SaveNotices.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileManager.h"
#include "scene/ArchiveBytes.h"
#include "scene/Command.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include <algorithm>
#include <map>
#include <cstdio>
#include <sstream>

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& ar, Mivo::GamesBase::sSimpleTimer& timer, const unsigned int)
{
    ar& timer.mElapsed;
    ar& timer.mName;
}

template <class Archive>
void serialize(Archive& ar, Mivo::GamesBase::sNewTrophyInfo& notice, const unsigned int)
{
    ar& notice.mCountdown;
    ar& notice.mName;
}

} // namespace serialization
} // namespace boost

namespace Mivo {

namespace {

std::vector<sLocationSaveObjectId>* sObjectIdTrace = nullptr;

// A trophy whose popup was on screen (its countdown run out) is announced again after a continue, as a new one is.
void AnnounceAgain(std::vector<std::shared_ptr<GamesBase::sNewTrophyInfo>>& notices)
{
    for (const std::shared_ptr<GamesBase::sNewTrophyInfo>& notice : notices)
        if (notice->mCountdown <= 0.0f)
            notice->mCountdown = 1.0f;
}

void PutWord(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

uint32_t GetWord(const std::string& in, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(in[at + static_cast<size_t>(i)]);
    return value;
}

// The lists are saved with their class; a build whose lists have no saved form yet writes them as an empty
// list, which reads back the same way.
template <class List>
void SaveHiddenObjectsLists(boost::archive::binary_oarchive& ar, const std::vector<std::weak_ptr<List>>& lists)
{
    if constexpr (boost::serialization::guid_defined<List>::value) {
        ar << lists;
    } else {
        const boost::serialization::collection_size_type count(0);
        const boost::serialization::item_version_type version(0);
        ar << count << version;
    }
}

template <class List>
void LoadHiddenObjectsLists(boost::archive::binary_iarchive& ar, std::vector<std::weak_ptr<List>>& lists)
{
    lists.clear();
    if constexpr (boost::serialization::guid_defined<List>::value) {
        ar >> lists;
    } else {
        boost::serialization::collection_size_type count(0);
        boost::serialization::item_version_type version(0);
        ar >> count >> version;
        if (count != 0)
            throw boost::archive::archive_exception(boost::archive::archive_exception::unregistered_class,
                                                    "HiddenObjectsList");
    }
}

// The binary archive a location save is read with. The library trusts the class ids it reads for pointers
// and indexes its tables with them, so a damaged id would reach outside them. A new class met through a
// pointer has the next id, and one met as a described object is read with an optional class id; these count
// the classes known. Tracked objects without a class description take ids unseen, so some room is left for
// them: only an id that lies beyond every class the archive can know is refused.
//
// It also hands out an object read earlier to any pointer whose object id names it, and casts it to the
// pointer's class: a damaged id would give one class's object out as another. So each object id read
// through a pointer keeps the class that pointer named, and a pointer may refer back only to an object of
// its own class. A pointer names the object's own class, never a base, so a valid save never refers back to
// an object read in place.
class cCheckedLocationArchive : public boost::archive::binary_iarchive {
public:
    // The header is read here; from then on single bytes are booleans.
    explicit cCheckedLocationArchive(cArchiveBytes& bytes) : boost::archive::binary_iarchive(bytes), mBytes(bytes)
    {
        bytes.CheckBooleans();
    }

private:
    static constexpr int kUnseenClasses = 16;
    static constexpr int kNoClass = -1;

    [[noreturn]] static void Refuse(const char* why)
    {
        throw boost::archive::archive_exception(boost::archive::archive_exception::unregistered_class, why);
    }

    void vload(boost::archive::class_id_type& t) override
    {
        static_cast<boost::archive::binary_iarchive&>(*this) >> t;
        const int id = t;
        mPointerPending = false;
        mPointerPreamble = false;
        // -1 stands for a null pointer.
        if (id == -1)
            return;
        if (id < 0 || id > mKnownClasses + kUnseenClasses)
            Refuse("class id out of order");
        if (id >= mKnownClasses) {
            mKnownClasses = id + 1;
            mPointerClassAdded = true;
        }
        // The pointer's object id follows, unless its class is untracked; a class met through a pointer for
        // the first time may bring its description (and tracking) first.
        mPointerClass = id;
        const auto known = mPointerTracked.find(id);
        mPointerPending = known == mPointerTracked.end() || known->second;
        mPointerPreamble = known == mPointerTracked.end();
    }
    void vload(boost::archive::class_id_optional_type& t) override
    {
        static_cast<boost::archive::binary_iarchive&>(*this) >> t;
        // A new pointer class reads it too, once; it is counted already.
        if (mPointerClassAdded)
            mPointerClassAdded = false;
        else
            ++mKnownClasses;
    }
    void vload(boost::archive::tracking_type& t) override
    {
        static_cast<boost::archive::binary_iarchive&>(*this) >> t;
        if (!mPointerPreamble)
            return;
        mPointerPreamble = false;
        mPointerTracked[mPointerClass] = t;
        mPointerPending = t;
    }
    void vload(boost::archive::object_id_type& t) override
    {
        static_cast<boost::archive::binary_iarchive&>(*this) >> t;
        const uint32_t id = t;
        const int owner = mPointerPending ? mPointerClass : kNoClass;
        mPointerPending = false;
        mPointerPreamble = false;
        const bool back = id < mObjects.size();
        if (sObjectIdTrace != nullptr)
            sObjectIdTrace->push_back({mBytes.Offset() - sizeof(uint32_t), owner, id, back});
        if (back) {
            // An object read in place that meets its id again is skipped by the library; a pointer gets the
            // object itself.
            if (owner == kNoClass || mObjects[id] == owner)
                return;
            // Thrown from inside an object, the refusal would have the library free that object without its
            // destructor. So the pointer gets the last object of its own class instead, and the load fails
            // once the archive is done; only without such an object is it refused at once.
            const auto same = std::find(mObjects.rbegin(), mObjects.rend(), owner);
            if (same == mObjects.rend())
                Refuse("object reference to another class");
            t = boost::archive::object_id_type(static_cast<unsigned int>(mObjects.rend() - same - 1));
            ReportDamagedData("object reference to another class");
            return;
        }
        // Any id past the known ones is a new object, which takes the next one.
        mObjects.push_back(owner);
    }

    cArchiveBytes& mBytes;
    int mKnownClasses = 0;
    bool mPointerClassAdded = false;
    // Pointer classes whose description was read, and whether their objects are tracked.
    std::map<int, bool> mPointerTracked;
    int mPointerClass = kNoClass;
    // The next object id is the current pointer's; its class's description may come first.
    bool mPointerPending = false;
    bool mPointerPreamble = false;
    // The class of each tracked object, by object id; -1 for one read in place.
    std::vector<int> mObjects;
};

void ReportLoadFailure(const std::string& why)
{
    std::fprintf(stderr, "Location save not loaded: %s\n", why.c_str());
}

void ReportNotWritten(const char* why)
{
    std::fprintf(stderr, "Location save not written: %s\n", why);
    NoteNotWritten(kSavedLocation);
}

// A save that cannot be read is the only copy of the player's progress there: it moves to a name of its own,
// which no later save writes over, and the player hears that the location starts from its beginning.
void KeepDamagedSave(const std::wstring& path)
{
    for (int i = 1; i < 100; ++i) {
        const std::wstring kept = path + L".damaged" + (i == 1 ? std::wstring() : L"-" + std::to_wstring(i));
        if (MoveDiskFileNoReplace(path, kept)) {
            NoteSaveNotice(CommonTexts::kSaveDamagedKept.mId);
            return;
        }
        if (!DiskFileExists(kept))
            break;
    }
    // Left where it is; the save that follows cannot replace it either when the folder refused the move.
    std::fprintf(stderr, "Location save not kept aside: the file could not be renamed\n");
    NoteSaveNotice(CommonTexts::kSaveDamagedKept.mId);
}

} // namespace

void TraceLocationSaveObjectIds(std::vector<sLocationSaveObjectId>* trace)
{
    sObjectIdTrace = trace;
}

std::wstring GetLocationSavePath(const PlayerProfile& profile)
{
    const std::string id = profile.GetId();
    return id.empty() ? std::wstring() : GetProfileFilePath(id + kLocationSaveExtension);
}

std::string MakeLocationSaveFile(const std::string& body)
{
    std::string file;
    file.reserve(kLocationSaveHeaderSize + body.size());
    PutWord(file, kLocationSaveMagic);
    PutWord(file, kLocationSaveVersion);
    PutWord(file, HashBytes(body.data(), static_cast<uint32_t>(body.size())));
    PutWord(file, static_cast<uint32_t>(body.size()));
    PutWord(file, kLocationSaveHeaderSize);
    file += body;
    return file;
}

eLocationSaveCheck CheckLocationSaveFile(const std::string& file, std::string& body)
{
    if (file.size() < kLocationSaveHeaderSize)
        return eLocationSaveCheck::BadHeader;
    const uint32_t length = GetWord(file, 12);
    if (GetWord(file, 0) != kLocationSaveMagic || GetWord(file, 16) != kLocationSaveHeaderSize ||
        static_cast<uint64_t>(length) + kLocationSaveHeaderSize != file.size())
        return eLocationSaveCheck::BadHeader;
    if (HashBytes(file.data() + kLocationSaveHeaderSize, length) != GetWord(file, 8))
        return eLocationSaveCheck::BadHash;
    body.assign(file, kLocationSaveHeaderSize, std::string::npos);
    return eLocationSaveCheck::Accepted;
}

bool DeleteProfile(const std::wstring& name)
{
    return DeleteProfileByName(name);
}

// ---------------------------------------------------------------- the writer and the reader

void GamesBase::SaveLocationState()
{
    if (!mStarted)
        return;
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile)
        return;
    SaveCurrentProfile();
    const std::wstring path = GetLocationSavePath(*profile);
    if (path.empty())
        return;
    // Nothing that holds a scene still is saved: the quit question and a trophy's popup do not come back with a
    // continue, and a scene continued frozen would stay so for good (its steps never run, its exit never answers).
    struct sThawed {
        bool& mFrozen;
        const bool mWas;
        explicit sThawed(bool& frozen) : mFrozen(frozen), mWas(frozen) { mFrozen = false; }
        ~sThawed() { mFrozen = mWas; }
    } thawed(mFrozen);
    // The body is made whole in memory first: a save that breaks off never touches the file.
    std::string body;
    try {
        std::ostringstream out(std::ios::binary);
        {
            boost::archive::binary_oarchive ar(out);
            const int32_t format = kLocationSaveFormat;
            ar << format;
            RegisterSavedClass(ar);
            SaveOwnState(ar);
        }
        body = out.str();
    } catch (const std::exception& e) {
        ReportNotWritten(e.what());
        return;
    } catch (...) {
        ReportNotWritten("the state could not be written");
        return;
    }
    // Through a temporary file renamed over the old save: a failed write keeps the old one whole. Saved again
    // in the same frame, the file is written once, with the last state; unchanged, it is left as it is.
    ReplaceDiskFileGathered(path, MakeLocationSaveFile(body),
                            [] { ReportNotWritten("the file could not be replaced"); });
}

void GamesBase::LoadLocationState()
{
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile)
        return;
    const std::wstring path = GetLocationSavePath(*profile);
    std::string file;
    if (path.empty() || !ReadDiskFile(path, file))
        return;
    std::string body;
    if (CheckLocationSaveFile(file, body) != eLocationSaveCheck::Accepted) {
        KeepDamagedSave(path);
        OnLocationLoadFailed();
        return;
    }
    file.clear();

    // Once the scene has begun to take in the state, a load that breaks off leaves it set up anew.
    bool reading = false;
    std::string failure;
    try {
        cArchiveBytes bytes(body);
        cCheckedLocationArchive ar(bytes);
        int32_t format = 0;
        ar >> format;
        if (format != kLocationSaveFormat) {
            KeepDamagedSave(path);
            OnLocationLoadFailed();
            return;
        }
        RegisterSavedClass(ar);
        reading = true;
        TakeDamagedData();
        LoadOwnState(ar);
        failure = TakeDamagedData();
        if (failure.empty())
            return;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (int) {
        failure = "a check value differs";
    } catch (...) {
        failure = "unreadable data";
    }
    // Nothing may re-point into objects the failed load has destroyed.
    ClearStoredPtrs();
    ReportLoadFailure(failure);
    KeepDamagedSave(path);
    OnLocationLoadFailed();
    if (reading)
        RestartAfterFailedLoad();
}

void GamesBase::RestartAfterFailedLoad()
{
    mMenuResetPending = true;
    mReset();
    StartSceneInit();
}

// ---------------------------------------------------------------- the scene base's state

void GamesBase::SaveSceneState(boost::archive::binary_oarchive& ar)
{
    SaveWidgetState(ar);
    const int32_t observationPoints = mObservationPoints;
    const int32_t tracePoints = mTracePoints;
    ar << observationPoints << tracePoints;
    ar << mStarted;
    SaveHiddenObjectsLists(ar, mHiddenObjectsLists);
    ar << mClosingScene;
    SaveTrackedCommands(ar);
    ar << mTimers;
    nsFunctionInfo::SaveFunctor(ar, mDetachAction);
    // A popup on screen goes with the game: the save holds its trophy as still to announce.
    std::vector<std::shared_ptr<sNewTrophyInfo>> notices;
    for (const std::shared_ptr<sNewTrophyInfo>& notice : GetTrophyNotices())
        notices.push_back(std::make_shared<sNewTrophyInfo>(*notice));
    AnnounceAgain(notices);
    ar << notices;
}

void GamesBase::LoadSceneState(boost::archive::binary_iarchive& ar)
{
    LoadWidgetState(ar);
    // Saves of earlier builds may hold a frozen scene: nothing that froze it comes back (see SaveLocationState).
    mFrozen = false;
    int32_t observationPoints = 0;
    int32_t tracePoints = 0;
    ar >> observationPoints >> tracePoints;
    mObservationPoints = observationPoints;
    mTracePoints = tracePoints;
    ar >> mStarted;
    LoadHiddenObjectsLists(ar, mHiddenObjectsLists);
    // A continued scene is not on its way out, whatever it was doing when it was saved (a close saves too).
    bool closing = false;
    ar >> closing;
    mClosingScene = false;
    LoadTrackedCommands(ar);
    mTimers.clear();
    ar >> mTimers;
    // Read in place: a binding of it is re-pointed through this very member.
    nsFunctionInfo::LoadFunction(ar, mDetachAction);
    std::vector<std::shared_ptr<sNewTrophyInfo>> notices;
    ar >> notices;
    // A damaged save may hold empty entries; the queue never does.
    notices.erase(std::remove(notices.begin(), notices.end(), nullptr), notices.end());
    AnnounceAgain(notices);
    ReplaceTrophyNotices(std::move(notices));
    SetCurrentScene(this);
}

} // namespace Mivo
