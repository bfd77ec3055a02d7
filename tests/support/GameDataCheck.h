// The completeness check of generated data: every name a name table lists is looked up in a set of mounted
// archives the way the game looks it up, and every name not found comes back, none hidden behind the first.
// Besides the listed names, the data's own names are followed from each table's scene files: what the scenes
// name as they load (pictures, particles, fonts), the texts, sounds and pictures their definitions name, and
// their "L#" texts.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Mivo {

class PakInterface;

enum class eNameKind {
    File,       // an entry of the archives
    Level,      // a minigame's level file
    Atlas,      // an atlas file that loads
    Group,      // a resource group the manifests declare
    Image,      // ids the manifests declare, each picture loading from its file or its atlas page
    Sound,
    Particle,
    Font,
    Music,
    Playlist,   // a playlist of the set list, each of its songs declared as music
    Text,       // a text id of the table's text files or the common ones
    Clip,       // a clip path of one of the table's scene files
    Definition, // a struct variable of one of the table's scene files
    Variable,   // a plain variable of one of the table's scene files, its value a text of the table (or a text)
};

const char* NameKindName(eNameKind kind);

// What one part of the game looks up.
struct NameTable {
    std::string mOwner;
    // Where the table's clips and definitions are looked up (also checked as files).
    std::vector<std::string> mSceneFiles;
    // Where its texts are looked up, besides the files every screen has (also checked as files).
    std::vector<std::string> mTextFiles;
    std::vector<std::pair<eNameKind, std::string>> mNames;
    // Names the code numbers as it goes ("_root.Sign" 1, 2, ...): a family is there when at least one name of
    // its kind is the prefix, a number and the suffix. Reported as "prefix<n>suffix".
    struct Family {
        eNameKind mKind;
        std::string mPrefix;
        std::string mSuffix;
        bool operator==(const Family& other) const
        {
            return mKind == other.mKind && mPrefix == other.mPrefix && mSuffix == other.mSuffix;
        }
    };
    std::vector<Family> mFamilies;

    // An empty name stands for "none" in the code and is left out.
    void Add(eNameKind kind, const std::string& name)
    {
        if (!name.empty())
            mNames.emplace_back(kind, name);
    }
    void Add(eNameKind kind, const char* name)
    {
        if (name != nullptr && *name != '\0')
            mNames.emplace_back(kind, name);
    }
    void Add(eNameKind kind, const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            Add(kind, name);
    }
};

struct NameMiss {
    std::string mOwner;
    eNameKind mKind;
    std::string mName;
};

// The text files the game keeps loaded from its start.
const std::vector<std::string>& CommonTextFiles();
// The manifests the game loads at its start; their ids stand for every image, sound, font, particle and music.
const std::vector<std::string>& GameManifests();
// The playlists' file.
constexpr const char* kSetListFile = "properties/SetList.xml";

// Mounts the archive set process-wide while it runs. Every miss, in table order (a name missed by several
// tables once per table).
std::vector<NameMiss> FindMissingNames(PakInterface& paks, const std::vector<NameTable>& tables);
// "kind name (owner)" per line.
std::string DescribeMisses(const std::vector<NameMiss>& misses);

} // namespace Mivo
