// sVar: one variable of a scene file, plain (a value) or a struct (named members, sNamedSubVar), with the
// typed readers of struct members.
#pragma once

#include <boost/serialization/access.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

struct sNamedSubVar {
    sNamedSubVar() = default;
    sNamedSubVar(const std::string& name, const std::string& value) : mName(name), mValue(value) {}

    std::string mName;
    std::string mValue;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class sVar {
public:
    sVar() = default;
    // A plain variable.
    explicit sVar(const std::string& value) : mValue(value) {}
    // A struct variable.
    explicit sVar(const std::vector<sNamedSubVar>& members)
        : mMembers(std::make_shared<std::vector<sNamedSubVar>>(members))
    {
    }
    virtual ~sVar();

    bool IsStruct() const { return mMembers != nullptr; }
    const std::string& GetValue() const { return mValue; }
    const std::shared_ptr<std::vector<sNamedSubVar>>& GetMembers() const { return mMembers; }
    // The first member of exactly that name, or null; null for a plain variable.
    const sNamedSubVar* FindMember(const std::string& name) const;

    // Each writes the member's converted value or the default; true when the member exists.
    // "true"/"false" in any case, or exactly "1"/"0"; other texts give the default.
    bool GetSubBool(const std::string& name, bool& out, bool defaultValue) const;
    // "0x" and hexadecimal digits, else decimal; an out-of-range number gives the default.
    bool GetSubInt(const std::string& name, int& out, int defaultValue) const;
    bool GetSubFloat(const std::string& name, float& out, float defaultValue) const;
    // The value unchanged.
    bool GetSubString(const std::string& name, std::string& out, const std::string& defaultValue) const;

private:
    std::string mValue;
    std::shared_ptr<std::vector<sNamedSubVar>> mMembers;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo
