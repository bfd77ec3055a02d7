// ManifestWriter: writes a resource manifest, one "Resources" section per group, each resource
// an empty element with its attributes in the order given.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Mivo {
namespace DataGen {

class ManifestWriter {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    // Starts a section; the resources added next belong to this group. Every section sets its
    // default path (empty clears it), because the game keeps the last one across manifests.
    void BeginSection(const std::string& group, const std::string& defaultPath = std::string());
    // kind: "Image", "Sound", "Font", "Music" or "Particle". Every resource gets "id" and "path";
    // fullPath is the path inside the data, written relative to the section's default path.
    void Add(const std::string& kind, const std::string& id, const std::string& fullPath,
             const Attributes& extra = {});

    std::string Xml() const;
    // Set when a path was not below its section's default path.
    const std::string& GetError() const { return mError; }
    // The (kind, id) pairs declared so far, in order.
    const std::vector<std::pair<std::string, std::string>>& GetDeclared() const { return mDeclared; }

private:
    struct Section {
        std::string mGroup;
        std::string mDefaultPath;
        std::vector<std::string> mLines;
    };
    std::vector<Section> mSections;
    std::vector<std::pair<std::string, std::string>> mDeclared;
    std::string mError;
};

// Escapes the five XML special characters.
std::string XmlEscape(const std::string& text);

} // namespace DataGen
} // namespace Mivo
