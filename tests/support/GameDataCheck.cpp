/*
 * Checks that the names the game's code and scene files use exist in the mounted archives, and
 * lists those that do not. FindMissingNames mounts the archives, builds one DataIndex over them
 * and runs the name tables through it. The index loads the manifests, fonts, atlases and set list
 * up front, in that order, and reads scenes, texts and pictures when a name first needs them,
 * keeping the results for later tables. A scene yields names in two ways: its variables hold them,
 * and the engine's lookup-miss listener reports what it could not find while the scene loaded.
 * Archives, resource manager, renderer and listener are process-wide settings swapped in for the
 * work, so two checks must not run at the same time.
 */
#include "support/GameDataCheck.h"

#include "base/PakInterface.h"
#include "graphics/NullRenderer.h"
#include "resources/LookupMisses.h"
#include "resources/PropertiesParser.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceRecords.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/SceneOwner.h"
#include "scene/SceneVar.h"
#include "scene/pyxParticleManager.h"
#include "support/FixedWidthFont.h"
#include "support/RecordingRenderer.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace Mivo {

// Gives the word that DescribeMisses prints for a kind. The switch has no default, so a compiler
// that warns about unhandled enumerators points here when a kind is added.
const char* NameKindName(eNameKind kind)
{
    switch (kind) {
    case eNameKind::File: return "file";
    case eNameKind::Level: return "level";
    case eNameKind::Atlas: return "atlas";
    case eNameKind::Group: return "group";
    case eNameKind::Image: return "image";
    case eNameKind::Sound: return "sound";
    case eNameKind::Particle: return "particle";
    case eNameKind::Font: return "font";
    case eNameKind::Music: return "music";
    case eNameKind::Playlist: return "playlist";
    case eNameKind::Text: return "text";
    case eNameKind::Clip: return "clip";
    case eNameKind::Definition: return "definition";
    case eNameKind::Variable: return "variable";
    }
    // Reached for a value outside the cases above, so the function has a printable result for it
    // too.
    return "?";
}

// Has looks for a text id in these files before it turns to the table's own, so a table need not
// list them. The vector is built at the first call and handed out by reference afterwards.
const std::vector<std::string>& CommonTextFiles()
{
    static const std::vector<std::string> files = {"properties/localized/TeamNames.xml",
                                                   "properties/localized/Common.xml"};
    return files;
}

// DataIndex loads these in the order given and passes over one that the archives do not hold,
// without reporting it.
const std::vector<std::string>& GameManifests()
{
    static const std::vector<std::string> files = {
        "properties/KesaVoran_res.xml", "properties/KesaVoran_res_fonts.xml",
        "properties/KesaVoran_res_mgBackgr.xml", "properties/KesaVoran_res_sounds.xml",
        "properties/2DGame_res2.xml"};
    return files;
}

namespace {

// Makes the given archives the process's own for the length of a scope. It does not own them: they
// must outlive it, and the interface found at construction comes back at the end.
class ScopedPaks {
public:
    explicit ScopedPaks(PakInterface& paks) : mPrevious(SetPakInterface(&paks)) {}
    ~ScopedPaks() { SetPakInterface(mPrevious); }

private:
    PakInterface* mPrevious;
};

// The scene widget a scene is loaded for: its particles need a manager.
class ParticleOwner : public ISceneOwner {
public:
    std::shared_ptr<PYX::pyxParticleManager> GetParticleManager() const override { return mManager; }

private:
    std::shared_ptr<PYX::pyxParticleManager> mManager = std::make_shared<PYX::pyxParticleManager>();
};

// Everything loaded once per file, whichever table names it first.
class DataIndex {
public:
    explicit DataIndex(PakInterface& paks) : mPaks(paks)
    {
        // The atlas paths are set before the manifests and atlases load, so that those loads run
        // with them in place.
        mResources->SetAtlasTexturePath("properties/atlases/textures");
        mResources->SetAtlasFilePath("");
        for (const std::string& manifest : GameManifests())
            if (HasFile(manifest))
                mResources->LoadManifest(manifest);
        // The fonts the game loads first, each standing in for its descriptor when that is in the archives.
        mResources->SetFontFactory([this](const FontRes& record) -> std::shared_ptr<Font> {
            return HasFile(record.mPath) ? std::make_shared<FixedWidthFont>() : nullptr;
        });
        // The cast relies on the font map holding nothing but FontRes records. The factory has to
        // be set before this loop, as it decides which font a record gets.
        for (const auto& font : mResources->GetFontMap())
            mResources->LoadFont(static_cast<FontRes*>(font.second.get()));
        // Scenes take their pictures from the global manager, with every atlas placed as the game has placed
        // a screen's atlases before it loads the screen's scenes.
        SetGlobalResourceManager(mResources);
        // The archives keep their names in capitals.
        for (const PakCollection& collection : paks.GetCollections())
            for (const PakRecord& record : collection.mEntries) {
                const std::string name = PakInterface::NormalizePath(record.mName);
                // The size test comes before the subtraction: for a name shorter than four
                // characters, size() - 4 would wrap round and compare would throw.
                if (name.find("ATLASES") != std::string::npos && name.size() > 4 &&
                    name.compare(name.size() - 4, 4, ".XML") == 0)
                    LoadsAtlas(record.mName);
            }
        // Comes after the global manager and the atlases are in place, as loading a scene uses
        // both. The set list's top clips are the playlists, by name. Without a set list the map
        // stays empty and a playlist name asked for counts as missing.
        const std::shared_ptr<Scene> setList = LoadScene(kSetListFile);
        if (setList && setList->GetRoot())
            for (const std::shared_ptr<ClipBase>& list : setList->GetRoot()->GetChildren())
                if (list)
                    mPlaylists[list->GetName()] = list;
    }

    // Clears the global manager while the members still exist. An earlier manager is not put back,
    // so a caller that had one must set it again.
    ~DataIndex() { SetGlobalResourceManager(nullptr); }

    bool HasFile(const std::string& name) const { return mPaks.FindRecord(name) != nullptr; }
    // A scene file is there when it loads.
    bool HasScene(const std::string& name) { return LoadScene(name) != nullptr; }

    // Decides whether one name exists. The table matters for texts, clips, definitions and
    // variables, which are looked for in its own files (texts in the common ones too); the other
    // kinds are looked up across all the data. It is not const because a question may load a
    // scene, picture, text file or atlas.
    bool Has(const NameTable& table, eNameKind kind, const std::string& name)
    {
        switch (kind) {
        case eNameKind::File:
        case eNameKind::Level:
            return HasFile(name);
        case eNameKind::Atlas:
            return LoadsAtlas(name);
        case eNameKind::Group:
            // A group counts by its contents: one with an empty list is reported like one that is
            // absent.
            return !mResources->GetGroupList(name).empty();
        case eNameKind::Image:
            // The declaration is tested first, so an id the manifests do not know is not handed to
            // the picture loader.
            return mResources->GetImageMap().count(name) != 0 && LoadsPicture(name);
        case eNameKind::Sound:
            return mResources->GetSoundMap().count(name) != 0;
        case eNameKind::Particle:
            return mResources->GetParticleMap().count(name) != 0;
        case eNameKind::Font:
            return mResources->GetFontMap().count(name) != 0;
        case eNameKind::Music:
            return mResources->GetMusicMap().count(name) != 0;
        case eNameKind::Playlist:
            return HasPlaylist(name);
        case eNameKind::Text:
            for (const std::string& file : CommonTextFiles())
                if (Texts(file).count(name) != 0)
                    return true;
            for (const std::string& file : table.mTextFiles)
                if (Texts(file).count(name) != 0)
                    return true;
            return false;
        case eNameKind::Clip:
            for (const std::string& file : table.mSceneFiles) {
                const std::shared_ptr<Scene> scene = LoadScene(file);
                if (scene && scene->FindClip(name, 0))
                    return true;
            }
            return false;
        case eNameKind::Definition:
            return FindVariable(table, name, true) != nullptr;
        case eNameKind::Variable:
            // A reader may fall back on the name as a text id.
            return FindVariable(table, name, false) != nullptr || Has(table, eNameKind::Text, name);
        }
        return false;
    }

    // Tells whether at least one numbered name of the family exists; gaps in the numbering go
    // unnoticed. With prefix "btn" and suffix "_over", "btn12_over" matches through its middle
    // "12", while "btnA_over" does not.
    bool HasFamily(const NameTable& table, const NameTable::Family& family)
    {
        const auto matches = [&family](const std::string& name) {
            // The name must be longer than prefix and suffix together, which leaves at least one
            // character for the number: "btn_over" has 8 characters against 3 + 5 and fails. This
            // also keeps the two parts from overlapping and the subtractions below from wrapping.
            if (name.size() <= family.mPrefix.size() + family.mSuffix.size() ||
                name.compare(0, family.mPrefix.size(), family.mPrefix) != 0 ||
                name.compare(name.size() - family.mSuffix.size(), family.mSuffix.size(), family.mSuffix) != 0)
                return false;
            const std::string number =
                name.substr(family.mPrefix.size(), name.size() - family.mPrefix.size() - family.mSuffix.size());
            // all_of is true for an empty range, so it relies on the length test above to have
            // ruled out an empty number.
            return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        const auto anyKey = [&matches](const auto& map) {
            for (const auto& entry : map)
                if (matches(entry.first))
                    return true;
            return false;
        };
        switch (family.mKind) {
        case eNameKind::Image:
            // A matching id whose picture does not load is passed over, and the search goes on to
            // the next one.
            for (const auto& entry : mResources->GetImageMap())
                if (matches(entry.first) && LoadsPicture(entry.first))
                    return true;
            return false;
        case eNameKind::Sound:
            return anyKey(mResources->GetSoundMap());
        case eNameKind::Particle:
            return anyKey(mResources->GetParticleMap());
        case eNameKind::Font:
            return anyKey(mResources->GetFontMap());
        case eNameKind::Music:
            return anyKey(mResources->GetMusicMap());
        case eNameKind::Clip:
            // Clips are matched by their full path from "_root", so the prefix has to start there:
            // "_root.door" with no suffix finds "_root.door3" but not "_root.door3.lid", whose
            // middle would be "3.lid".
            for (const std::string& file : table.mSceneFiles)
                for (const std::string& path : ClipPaths(file))
                    if (matches(path))
                        return true;
            return false;
        // The kinds not handled above have no family search, so a family of such a kind is
        // reported as missing.
        default:
            return false;
        }
    }

    // The struct (or plain) variable of that name in the first of the table's scene files that has one.
    std::shared_ptr<sVar> FindVariable(const NameTable& table, const std::string& name, bool isStruct)
    {
        for (const std::string& file : table.mSceneFiles) {
            const std::shared_ptr<Scene> scene = LoadScene(file);
            const std::shared_ptr<sVar> var = scene ? scene->FindVar(name) : nullptr;
            // A variable of the right name but the other sort does not end the search; a later
            // file may still have the one wanted.
            if (var && var->IsStruct() == isStruct)
                return var;
        }
        return nullptr;
    }

    // The names a scene file of the table names and the data lack, found as the scene loaded.
    std::vector<std::pair<eNameKind, std::string>> SceneMisses(const NameTable& table)
    {
        std::vector<std::pair<eNameKind, std::string>> misses;
        for (const std::string& file : table.mSceneFiles) {
            // Called for its effect: the first load of a file fills its list of misses. A later
            // table naming the same file gets the kept list, so the miss is reported for that
            // owner too.
            LoadScene(file);
            // For a file the archives lack, the lookup adds an empty list, and nothing is added to
            // the result.
            const auto& found = mSceneMisses[file];
            misses.insert(misses.end(), found.begin(), found.end());
        }
        return misses;
    }

    // The names the definitions of the table's scene files hold in their members (texts, sounds and pictures),
    // and the texts its scene files give as "L#" variables.
    std::vector<std::pair<eNameKind, std::string>> DataNames(const NameTable& table)
    {
        // A member is judged by its name alone, whichever struct holds it. A new member that names
        // a text, sound or picture has to be added here to be checked.
        static const std::pair<const char*, eNameKind> members[] = {
            {"Hint", eNameKind::Text},          {"Context", eNameKind::Text},       {"Text", eNameKind::Text},
            {"ClickSound", eNameKind::Sound},   {"PickSound", eNameKind::Sound},    {"DropSound", eNameKind::Sound},
            {"GatherSound", eNameKind::Sound},  {"HitImage", eNameKind::Image},     {"OverImage", eNameKind::Image},
            {"OnImage", eNameKind::Image},      {"Image", eNameKind::Image},        {"Lay", eNameKind::Image},
            {"Icon", eNameKind::Image},         {"Tex", eNameKind::Image}};
        // The three passes below can give the same name more than once, for example a variable the
        // code reads whose value also starts with "L#". Repeats are left in, as the caller reports
        // a name once per table.
        std::vector<std::pair<eNameKind, std::string>> names;
        for (const std::string& file : table.mSceneFiles)
            if (const std::shared_ptr<Scene> scene = LoadScene(file))
                for (const auto& var : scene->GetVariables())
                    if (var.second && var.second->IsStruct())
                        for (const auto& member : members)
                            if (const sNamedSubVar* value = var.second->FindMember(member.first))
                                if (!value->mValue.empty())
                                    names.emplace_back(member.second, WithoutTextPrefix(value->mValue));
        // The texts the variables the code reads give.
        for (const auto& name : table.mNames)
            if (name.first == eNameKind::Variable)
                if (const std::shared_ptr<sVar> var = FindVariable(table, name.second, false))
                    if (!var->GetValue().empty())
                        names.emplace_back(eNameKind::Text, WithoutTextPrefix(var->GetValue()));
        // Takes the plain variables whose value starts with "L#", whether the code names them or
        // not: "L#DOOR" asks for the text "DOOR". A bare "L#" names nothing and is left out by the
        // size test.
        for (const std::string& file : table.mSceneFiles)
            if (const std::shared_ptr<Scene> scene = LoadScene(file))
                for (const auto& var : scene->GetVariables())
                    if (var.second && !var.second->IsStruct() && var.second->GetValue().rfind("L#", 0) == 0 &&
                        var.second->GetValue().size() > 2)
                        names.emplace_back(eNameKind::Text, WithoutTextPrefix(var.second->GetValue()));
        return names;
    }

private:
    // Both picture misses become Image, so a picture reported either way ends up under one kind
    // and one entry.
    static eNameKind KindOfMiss(eLookupMiss kind)
    {
        switch (kind) {
        case eLookupMiss::Image:
        case eLookupMiss::StandInImage: return eNameKind::Image;
        case eLookupMiss::Sound: return eNameKind::Sound;
        case eLookupMiss::Music: return eNameKind::Music;
        case eLookupMiss::Font: return eNameKind::Font;
        case eLookupMiss::Particle: return eNameKind::Particle;
        case eLookupMiss::Text: return eNameKind::Text;
        case eLookupMiss::Clip: return eNameKind::Clip;
        case eLookupMiss::Definition: return eNameKind::Definition;
        }
        return eNameKind::File;
    }

    // "L#DOOR" becomes "DOOR"; a value without the prefix comes back unchanged, so callers need
    // not test for it.
    static std::string WithoutTextPrefix(const std::string& value)
    {
        return value.rfind("L#", 0) == 0 ? value.substr(2) : value;
    }

    // Loads a scene once and keeps the result, null included, so a file that is absent or fails to
    // load is not tried again and its misses are not collected twice.
    std::shared_ptr<Scene> LoadScene(const std::string& file)
    {
        auto found = mScenes.find(file);
        if (found != mScenes.end())
            return found->second;
        std::shared_ptr<Scene> scene;
        if (HasFile(file)) {
            // What the scene names and the data lack (a picture, a particle, a font), as the engine reports it.
            std::vector<std::pair<eNameKind, std::string>>& misses = mSceneMisses[file];
            // The listener writes through a reference into mSceneMisses. That holds because a
            // std::map does not move its entries, and because the previous listener is back before
            // this function returns.
            const LookupMissListener previous =
                SetLookupMissListener([&misses](eLookupMiss kind, const std::string& name) {
                    misses.emplace_back(KindOfMiss(kind), name);
                });
            scene = Scene::Create();
            // The owner is set before the load, since the scene's particles take their manager
            // from it while they are read.
            scene->SetOwner(&mOwner);
            // A failed load drops the scene but keeps the misses heard up to then, so SceneMisses
            // still reports them beside the file itself.
            if (!scene->Load(file))
                scene.reset();
            SetLookupMissListener(previous);
        }
        mScenes[file] = scene;
        return scene;
    }

    // Lists the dotted paths of a scene's clips, parents before children: "_root", "_root.door",
    // "_root.door.lid". A scene that does not load gives an empty list, which is kept as well.
    const std::vector<std::string>& ClipPaths(const std::string& file)
    {
        auto found = mClipPaths.find(file);
        if (found != mClipPaths.end())
            return found->second;
        std::vector<std::string>& paths = mClipPaths[file];
        const std::shared_ptr<Scene> scene = LoadScene(file);
        // A std::function and not auto, because the lambda calls itself by this name; it captures
        // by reference and is used within this call alone.
        std::function<void(const std::shared_ptr<ClipBase>&, const std::string&)> walk =
            [&](const std::shared_ptr<ClipBase>& clip, const std::string& path) {
                paths.push_back(path);
                for (const std::shared_ptr<ClipBase>& child : clip->GetChildren())
                    if (child)
                        walk(child, path + "." + child->GetName());
            };
        if (scene && scene->GetRoot())
            walk(scene->GetRoot(), "_root");
        return paths;
    }

    // Keeps the ids of a text file without their wording, as the check asks just whether an id
    // exists. An absent file gives an empty set, so ids looked up in it are not found.
    const std::set<std::string>& Texts(const std::string& file)
    {
        auto found = mTexts.find(file);
        if (found != mTexts.end())
            return found->second;
        std::set<std::string>& ids = mTexts[file];
        if (HasFile(file)) {
            PropertiesParser parser([&ids](const std::string& key, const std::wstring&) { ids.insert(key); });
            parser.LoadFile(file);
        }
        return ids;
    }

    // A declared picture is there when it loads from its own file or its place in an atlas page, as the game
    // loads it; the id alone would let a picture without a file pass.
    bool LoadsPicture(const std::string& id)
    {
        auto found = mPictures.find(id);
        if (found != mPictures.end())
            return found->second;
        bool missed = false;
        const LookupMissListener previous =
            SetLookupMissListener([&missed](eLookupMiss kind, const std::string&) {
                // GetImage can give a usable picture although the real one is missing, so a
                // non-null result is not enough; a reported miss counts against the picture too.
                // Once set, the flag stays set for this load.
                missed = missed || kind == eLookupMiss::Image || kind == eLookupMiss::StandInImage;
            });
        const bool loads = mResources->GetImage(id) != nullptr && !missed;
        SetLookupMissListener(previous);
        mPictures[id] = loads;
        return loads;
    }

    // Loads an atlas as well as answering for it. The result is kept under the name as spelt, so a
    // table that spells an atlas differently from its archive record causes a second load.
    bool LoadsAtlas(const std::string& file)
    {
        auto found = mAtlases.find(file);
        if (found != mAtlases.end())
            return found->second;
        bool loads = false;
        try {
            // An absent file is settled here without calling the loader. A
            // ResourceManagerException counts as a failed load, so one bad atlas does not end the
            // whole check; other exceptions pass through.
            loads = HasFile(file) && mResources->LoadAtlasFile(file.c_str());
        } catch (const ResourceManagerException&) {
            loads = false;
        }
        mAtlases[file] = loads;
        return loads;
    }

    // A playlist is there when its clips, keywords aside, are all declared as music, so one
    // unknown song makes the whole playlist missing. A playlist without clips passes.
    bool HasPlaylist(const std::string& name) const
    {
        auto found = mPlaylists.find(name);
        if (found == mPlaylists.end())
            return false;
        // The keywords of a playlist are not songs.
        static const std::set<std::string> keywords = {"inorder", "nofade", "makepause"};
        for (const std::shared_ptr<ClipBase>& clip : found->second->GetChildren()) {
            if (!clip)
                continue;
            // The lowered copy serves the keyword test alone, so "InOrder" is taken as "inorder".
            // A song is looked up with its name as spelt.
            std::string lower = clip->GetName();
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (keywords.count(lower) == 0 && mResources->GetMusicMap().count(clip->GetName()) == 0)
                return false;
        }
        return true;
    }

    PakInterface& mPaks;
    // Members are destroyed in reverse order, so the declaration order is part of the design: the
    // scenes, declared further down, go before the owner they point to.
    ParticleOwner mOwner;
    NullRenderer mRenderer;
    // Must follow mRenderer, whose address it takes, and stand before mResources, so that the
    // pictures are released while the renderer is still set.
    ScopedAppRenderer mScopedRenderer{&mRenderer};
    std::shared_ptr<ResourceManager> mResources = std::make_shared<ResourceManager>();
    // A null entry means the file was tried and gave no scene; no entry means it was not asked for
    // yet.
    std::map<std::string, std::shared_ptr<Scene>> mScenes;
    std::map<std::string, std::set<std::string>> mTexts;
    std::map<std::string, std::vector<std::string>> mClipPaths;
    std::map<std::string, std::vector<std::pair<eNameKind, std::string>>> mSceneMisses;
    std::map<std::string, bool> mAtlases;
    std::map<std::string, bool> mPictures;
    std::map<std::string, std::shared_ptr<ClipBase>> mPlaylists;
};

} // namespace

// Returns the misses in the order of the tables and, within one, scene files, text files, listed
// names, families, names held in scene data, then misses heard while loading. The order is stable,
// so two runs over the same data can be compared.
std::vector<NameMiss> FindMissingNames(PakInterface& paks, const std::vector<NameTable>& tables)
{
    // Declared before the index so that it is destroyed after it: the index is built and taken
    // down with these archives mounted.
    ScopedPaks mounted(paks);
    DataIndex index(paks);
    std::vector<NameMiss> misses;
    for (const NameTable& table : tables) {
        // Starts empty for each table, so a name missing in two tables is listed once for each
        // owner.
        std::set<std::pair<eNameKind, std::string>> reported;
        auto check = [&](eNameKind kind, const std::string& name) {
            // The name enters the set only when it is missing, and emplace tells whether it is new
            // there, so a name asked for several times gives one entry.
            if (!index.Has(table, kind, name) && reported.emplace(kind, name).second)
                misses.push_back(NameMiss{table.mOwner, kind, name});
        };
        // These are tested by loading and not by presence, so a scene file that exists but does
        // not load is reported too, under the kind File.
        for (const std::string& file : table.mSceneFiles)
            if (!index.HasScene(file) && reported.emplace(eNameKind::File, file).second)
                misses.push_back(NameMiss{table.mOwner, eNameKind::File, file});
        for (const std::string& file : table.mTextFiles)
            check(eNameKind::File, file);
        for (const auto& name : table.mNames)
            check(name.first, name.second);
        for (const NameTable::Family& family : table.mFamilies) {
            // The family is reported under a pattern, for example "btn<n>_over", as there is no
            // single name to give.
            const std::string name = family.mPrefix + "<n>" + family.mSuffix;
            if (!index.HasFamily(table, family) && reported.emplace(family.mKind, name).second)
                misses.push_back(NameMiss{table.mOwner, family.mKind, name});
        }
        for (const auto& name : index.DataNames(table))
            check(name.first, name.second);
        // These go straight to the list without a second look through Has: the engine has already
        // failed to find them. The set still drops those reported above.
        for (const auto& name : index.SceneMisses(table))
            if (reported.emplace(name.first, name.second).second)
                misses.push_back(NameMiss{table.mOwner, name.first, name.second});
    }
    return misses;
}

// One line per miss, such as "image door_3 (Cellar)" for a picture door_3 missed by the owner
// Cellar. No misses give an empty string.
std::string DescribeMisses(const std::vector<NameMiss>& misses)
{
    std::string text;
    for (const NameMiss& miss : misses)
        text += std::string(NameKindName(miss.mKind)) + " " + miss.mName + " (" + miss.mOwner + ")\n";
    return text;
}

} // namespace Mivo
