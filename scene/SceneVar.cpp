// sVar: member lookup, the typed member readers and the saved forms.
#include "scene/SceneVar.h"

#include "app/TextUtils.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

namespace Mivo {

sVar::~sVar() = default;

const sNamedSubVar* sVar::FindMember(const std::string& name) const
{
    if (!mMembers)
        return nullptr;
    for (const sNamedSubVar& member : *mMembers)
        if (member.mName == name)
            return &member;
    return nullptr;
}

bool sVar::GetSubBool(const std::string& name, bool& out, bool defaultValue) const
{
    const sNamedSubVar* member = FindMember(name);
    if (!member) {
        out = defaultValue;
        return false;
    }
    StringToBool(member->mValue, out, defaultValue);
    return true;
}

bool sVar::GetSubInt(const std::string& name, int& out, int defaultValue) const
{
    const sNamedSubVar* member = FindMember(name);
    if (!member) {
        out = defaultValue;
        return false;
    }
    StringToInt(member->mValue, out, defaultValue);
    return true;
}

bool sVar::GetSubFloat(const std::string& name, float& out, float defaultValue) const
{
    const sNamedSubVar* member = FindMember(name);
    if (!member) {
        out = defaultValue;
        return false;
    }
    StringToFloat(member->mValue, out, defaultValue);
    return true;
}

bool sVar::GetSubString(const std::string& name, std::string& out, const std::string& defaultValue) const
{
    const sNamedSubVar* member = FindMember(name);
    if (!member) {
        out = defaultValue;
        return false;
    }
    out = member->mValue;
    return true;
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
    ar& boost::serialization::make_nvp("members", mMembers);
}

template void sNamedSubVar::serialize<boost::archive::binary_oarchive>(boost::archive::binary_oarchive&,
                                                                        const unsigned int);
template void sNamedSubVar::serialize<boost::archive::binary_iarchive>(boost::archive::binary_iarchive&,
                                                                        const unsigned int);
template void sVar::serialize<boost::archive::binary_oarchive>(boost::archive::binary_oarchive&, const unsigned int);
template void sVar::serialize<boost::archive::binary_iarchive>(boost::archive::binary_iarchive&, const unsigned int);

} // namespace Mivo
