// IConfiguration: the settings store. Keys are narrow texts; every value is kept as text.
#pragma once

#include <string>

namespace Mivo {

class IConfiguration {
public:
    virtual ~IConfiguration() = default;

    // Writes the store to its file.
    virtual bool Save() = 0;
    // out = the stored value, or the default when the key is missing (or, for numbers and truth
    // values, not readable); answers whether a value was read.
    virtual bool GetString(const std::string& key, std::string& out, const std::string& def) = 0;
    virtual bool GetInt(const std::string& key, int* out, int def) = 0;
    virtual bool GetBool(const std::string& key, bool* out, bool def) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetBool(const std::string& key, bool value) = 0;

    // The store's key prefix, "." and the key when the store has a prefix, else the key itself.
    // Every settings key of the application and the main loop passes through it.
    virtual std::string QualifyKey(const std::string& key) { return key; }
};

} // namespace Mivo
