// Resource manifest text.
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

// Builds the manifest in memory: each added resource becomes a finished line in the latest
// section, and Xml joins the sections in order. Values are escaped as they are written, but kinds
// and attribute names go in raw. A misplaced path does not stop the work, so callers read GetError
// after the last Add.
std::string XmlEscape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c; break;
        }
    }
    return out;
}

void ManifestWriter::BeginSection(const std::string& group, const std::string& defaultPath)
{
    mSections.push_back(Section{group, defaultPath, {}});
}

void ManifestWriter::Add(const std::string& kind, const std::string& id, const std::string& fullPath,
                         const Attributes& extra)
{
    if (mSections.empty())
        BeginSection("Default");
    std::string path = fullPath;
    // The slash makes the match end at a folder: under "music", "music/MUSIC_FOREST" becomes
    // "MUSIC_FOREST", while "musical/x" is an error.
    const std::string prefix = mSections.back().mDefaultPath.empty() ? std::string() : mSections.back().mDefaultPath + "/";
    // A path that fails here is still written, whole, and a later failure replaces the earlier
    // message.
    if (!prefix.empty() && path.compare(0, prefix.size(), prefix) == 0)
        path.erase(0, prefix.size());
    else if (!prefix.empty())
        mError = "'" + fullPath + "' is not below the default path '" + prefix + "'";
    std::string line = "<" + kind + " id=\"" + XmlEscape(id) + "\" path=\"" + XmlEscape(path) + "\"";
    for (const auto& attribute : extra)
        line += " " + attribute.first + "=\"" + XmlEscape(attribute.second) + "\"";
    line += "/>";
    mSections.back().mLines.push_back(line);
    // The id is kept unescaped here, and a repeated one is listed again.
    mDeclared.emplace_back(kind, id);
}

std::string ManifestWriter::Xml() const
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ResourceManifest>\n";
    for (const Section& section : mSections) {
        xml += "  <Resources id=\"" + XmlEscape(section.mGroup) + "\">\n";
        xml += "    <SetDefaults path=\"" + XmlEscape(section.mDefaultPath) + "\" idprefix=\"\"/>\n";
        for (const std::string& line : section.mLines)
            xml += "    " + line + "\n";
        xml += "  </Resources>\n";
    }
    xml += "</ResourceManifest>\n";
    return xml;
}

} // namespace DataGen
} // namespace Mivo
