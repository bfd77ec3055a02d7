// sVar: member lookup, the typed member readers and the saved forms.
#include "scene/SceneVar.h"

#include "base/TextUtils.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

namespace Mivo {

// Finds struct members by name and turns their stored text into typed values. Each typed reader
// hands the result of FindMember to ReadMember, which writes the default for a missing member or
// runs the reader's conversion on the text. The returned flag tells whether the member exists, not
// whether its text could be converted. The serialize templates name the same fields in the same
// order for saving and loading.
sVar::~sVar() = default;

const sNamedSubVar* sVar::FindMember(const std::string& name) const
{
    if (!mMembers)
        return nullptr;
    // With duplicate names the earliest entry wins. The returned pointer leads into the shared
    // vector, so it lasts only as long as that vector lives and is not reallocated.
    for (const sNamedSubVar& member : *mMembers)
        if (member.mName == name)
            return &member;
    return nullptr;
}

namespace {

// The member's text through the conversion, or the default when there is no such member.
template <class T, class Convert>
bool ReadMember(const sNamedSubVar* member, T& out, const T& defaultValue, Convert convert)
{
    if (!member) {
        out = defaultValue;
        return false;
    }
    // The default goes along because the conversion falls back on it for unreadable text; the
    // result is then still true.
    convert(member->mValue, out, defaultValue);
    return true;
}

} // namespace

bool sVar::GetSubBool(const std::string& name, bool& out, bool defaultValue) const
{
    return ReadMember(FindMember(name), out, defaultValue,
                      [](const std::string& text, bool& o, bool d) { StringToBool(text, o, d); });
}

bool sVar::GetSubInt(const std::string& name, int& out, int defaultValue) const
{
    return ReadMember(FindMember(name), out, defaultValue,
                      [](const std::string& text, int& o, int d) { StringToInt(text, o, d); });
}

bool sVar::GetSubFloat(const std::string& name, float& out, float defaultValue) const
{
    return ReadMember(FindMember(name), out, defaultValue,
                      [](const std::string& text, float& o, float d) { StringToFloat(text, o, d); });
}

bool sVar::GetSubString(const std::string& name, std::string& out, const std::string& defaultValue) const
{
    return ReadMember(FindMember(name), out, defaultValue,
                      [](const std::string& text, std::string& o, const std::string&) { o = text; });
}

template <class Archive>
void sNamedSubVar::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("name", mName);
    ar& boost::serialization::make_nvp("value", mValue);
}

template <class Archive>
void sVar::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("value", mValue);
    // A null pointer is saved as null, which keeps a plain variable distinct from a struct after
    // loading.
    ar& boost::serialization::make_nvp("members", mMembers);
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(sNamedSubVar)
MIVO_SCENE_ARCHIVE_INSTANTIATE(sVar)

} // namespace Mivo
