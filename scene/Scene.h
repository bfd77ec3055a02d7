// Scene: the object model of one scene file: the "_root" tree (drawn and updated), the "_library" of
// template clips, and the named variables with their typed readers and object definitions.
#pragma once

#include "base/MivoVector.h"
#include "scene/Graph.h"
#include "scene/ObjectDefs.h"

#include <boost/serialization/access.hpp>

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace PYX {
class pyxParticleManager;
}

namespace Mivo {

class Clip;
class ClipBase;
class Graphics;
class ISceneOwner;
class TClipContent;
class TFader;
class TRectRenderable;
class TTransModifer;
class TTransform;
class XMLElement;
class XMLParsedFile;
class XMLParser;
class sVar;
struct TKeyframeAttributes;
struct TTimeline;
struct sClipAttributes;
struct sFaderAttributes;
struct sFrameAttributes;
struct sHoItemAttributes;
struct sImageAttributes;
struct sItemAttributes;
struct sParticleAttributes;
struct sPathAttributes;
struct sRectAttributes;
struct sRotatorAttributes;
struct sScalerAttributes;
struct sSinFaderAttributes;
struct sTextAttributes;
struct sWaverAttributes;

class Scene {
public:
    // Which part of a scene file is being read.
    enum eSection { SectionRoot = 0, SectionLibrary = 1, SectionVariables = 2, SectionNone = 3 };

    // The only way scenes are made: the scene knows its own shared pointer.
    static std::shared_ptr<Scene> Create();
    // The run's first hidden-object list name not yet taken, as at program start (for tests).
    static void ResetRunState();
    virtual ~Scene();

    std::shared_ptr<Scene> GetShared() const { return mSelf.lock(); }

    // ---- loading a scene file (SceneLoader.cpp, SceneAttributes.cpp)

    // Nested clip lists, and nested files; far beyond what a scene uses, well within the stack. Cutscene files
    // keep the same bound, with the same error.
    static constexpr int kMaxNesting = 256;
    static constexpr const char* kTooDeepError = "Zbyt gleboko zagniezdzone elementy";

    // A format error of a scene file; its text keeps at most 254 characters.
    class xSceneException : public std::exception {
    public:
        explicit xSceneException(const std::string& text);
        const char* what() const noexcept override { return mText.c_str(); }

    private:
        std::string mText;
    };

    // New root and library, then the file; the variables of earlier loads stay. False when the file
    // cannot be read whole: a format error leaves an empty root and keeps the library and variables.
    bool Load(const std::string& fileName);
    // Load for a file many scenes of a run read (the HUD, the options dialog): the first load parses it whole and
    // keeps the parse, later ones build from it without reading the file again. Dropped by ResetRunState.
    bool LoadKept(const std::string& fileName);
    // The text of the format error that ended the last load; empty when there was none.
    const std::string& GetErrorText() const { return mErrorText; }

    // Attribute readers: a missing or empty attribute gives the default. True when the attribute was used.
    static bool ReadBoolAttribute(const XMLElement& element, const char* name, bool& out, bool defaultValue);
    static bool ReadIntAttribute(const XMLElement& element, const char* name, int& out, int defaultValue);
    static bool ReadFloatAttribute(const XMLElement& element, const char* name, float& out, float defaultValue);
    // out is empty when the attribute is missing; true when present and not empty.
    static bool ReadStringAttribute(const XMLElement& element, const char* name, std::string& out);
    // A mask of '1' and '0' read from the last character backwards; other characters are passed over.
    static bool ReadGroupAttribute(const XMLElement& element, const char* name, int& out, int defaultValue);
    static void ReadCommonAttributes(const XMLElement& element, sClipAttributes& out);
    static void ReadImageAttributes(const XMLElement& element, sImageAttributes& out);
    // The records of the content elements (SceneContentAttributes.cpp).
    static void ReadWaverAttributes(const XMLElement& element, sWaverAttributes& out);
    static void ReadScalerAttributes(const XMLElement& element, sScalerAttributes& out);
    static void ReadRotatorAttributes(const XMLElement& element, sRotatorAttributes& out);
    static void ReadItemAttributes(const XMLElement& element, sItemAttributes& out);
    static void ReadTextAttributes(const XMLElement& element, sTextAttributes& out);
    static void ReadRectAttributes(const XMLElement& element, sRectAttributes& out);
    static void ReadFrameAttributes(const XMLElement& element, sFrameAttributes& out);
    static void ReadHoItemAttributes(const XMLElement& element, sHoItemAttributes& out);
    // For Fader and InfFader; "fWaitTime", when not 0, sets both wait times.
    static void ReadFaderAttributes(const XMLElement& element, sFaderAttributes& out);
    static void ReadSinFaderAttributes(const XMLElement& element, sSinFaderAttributes& out);
    static void ReadParticleAttributes(const XMLElement& element, sParticleAttributes& out);
    // "PX<i>" and "PY<i>" for i below "PointsCount" (20 by default, at most 10,000).
    static void ReadPathAttributes(const XMLElement& element, sPathAttributes& out);
    // Flips, scale, rotation, then translation plus the screen alignment, composed with what t holds.
    static void ApplyTransformAttributes(const std::shared_ptr<TTransform>& t, const sClipAttributes& a);
    // Root and library empty, variables gone, not loaded; the particle manager stays.
    void Clear();

    void Draw(Graphics* g);
    void DrawAt(Graphics* g, float x, float y);
    void Update(float dt);

    std::shared_ptr<ClipBase> GetRoot() const { return mRoot; }
    std::shared_ptr<ClipBase> GetLibrary() const { return mLibrary; }
    void SetRoot(const std::shared_ptr<ClipBase>& root) { mRoot = root; }
    void SetLibrary(const std::shared_ptr<ClipBase>& library) { mLibrary = library; }
    std::shared_ptr<PYX::pyxParticleManager> GetParticleManager() const { return mParticleManager; }
    void SetParticleManager(const std::shared_ptr<PYX::pyxParticleManager>& manager) { mParticleManager = manager; }
    // ANDed with each clip's group: a clip whose result is 0 is neither drawn nor updated.
    int GetGroupMask() const { return mGroupMask; }
    void SetGroupMask(int mask) { mGroupMask = mask; }
    // The scene widget that owns the scene; not owned.
    ISceneOwner* GetOwner() const { return mOwner; }
    void SetOwner(ISceneOwner* owner) { mOwner = owner; }
    int GetSection() const { return mSection; }
    bool IsLoaded() const { return mLoaded; }
    // One per graph element read, in file order; kept by Clear and by later loads.
    const std::vector<TGraph>& GetGraphs() const { return mGraphs; }

    // ---- clips by dotted path: "_root" or "_library", then child names. Each lookup starts anew. GetClip
    // reports a path it does not find as a lookup miss; FindClip asks quietly.

    std::shared_ptr<ClipBase> GetClip(const std::string& path) const;
    // Walks all parts but the last n: n = 1 gives the parent of the path.
    std::shared_ptr<ClipBase> FindClip(const std::string& path, int n) const;
    // Cuts the path in place at every '.' and lists the parts. A final '.' adds no part; ".x" has an
    // empty first part.
    static void SplitPath(std::string& path, std::vector<const char*>& parts);
    std::shared_ptr<ClipBase> FindClipByParts(const char* const* parts, int count) const;
    // Never empty: a free identity transform when no clip has the path, so callers can move optional clips.
    std::shared_ptr<TTransform> GetTransform(const std::string& path) const;
    // A deep copy of the clip added under the clip at the path.
    std::shared_ptr<Clip> AddClone(const std::string& path, const std::shared_ptr<ClipBase>& clip) const;
    bool SetContent(const std::string& path, const std::shared_ptr<TClipContent>& content) const;
    template <class T>
    bool SetContentCopy(const std::string& path, const std::shared_ptr<T>& content) const
    {
        return SetContent(path, std::static_pointer_cast<TClipContent>(content));
    }
    // The content of the clip at the path; empty without one.
    std::shared_ptr<TClipContent> GetContent(const std::string& path) const;
    // The same, empty when the content is of another class.
    template <class T>
    std::shared_ptr<T> GetContentAs(const std::string& path) const
    {
        return std::dynamic_pointer_cast<T>(GetContent(path));
    }
    // A path of one part is never removed.
    bool RemoveClip(const std::string& path) const;
    // On the parent of the path: the child called childName gives way, at its index.
    std::shared_ptr<Clip> ReplaceWithClone(const std::string& path, const std::shared_ptr<ClipBase>& clip,
                                           const std::string& childName, bool keepTransform) const;
    std::shared_ptr<Clip> ReplaceWithContent(const std::string& path, const std::shared_ptr<TClipContent>& content,
                                             const std::string& childName, bool keepTransform) const;

    // ---- variables, looked up by exact name. Each reader writes the default and answers false on a miss.

    std::shared_ptr<sVar> FindVar(const std::string& name) const;
    // Enters a new variable; the first definition of a name wins (false for a later one).
    bool AddVar(const std::string& name, const std::shared_ptr<sVar>& var);
    const std::map<std::string, std::shared_ptr<sVar>>& GetVariables() const { return mVariables; }
    // The variables in the order they were added.
    const std::vector<std::shared_ptr<sVar>>& GetVariableList() const { return mVariableList; }

    // True only for exactly "1" or "true".
    bool GetBoolVar(const std::string& name, bool& out, bool defaultValue) const;
    // Leading decimal digits; a value written in hexadecimal gives 0.
    bool GetIntVar(const std::string& name, int& out, int defaultValue) const;
    bool GetFloatVar(const std::string& name, float& out, float defaultValue) const;
    float GetFloat(const std::string& name, float defaultValue) const;
    // One leading "L#" removed.
    bool GetStringVar(const std::string& name, std::string& out, const std::string& defaultValue) const;
    // GetStringVar, then one more "L#" removed from the result or the default.
    std::string GetString(const std::string& name, const std::string& defaultValue) const;
    // Members "x" and "y" of a struct variable.
    bool GetVectorVar(const std::string& name, MivoVector2& out, const MivoVector2& defaultValue) const;
    // Removes an "L#" prefix from a string longer than two characters.
    static bool StripTextPrefix(std::string& text);

    // Object definitions from struct variables: the defaults first, then every member present.
    bool GetObjectDef(const std::string& name, ObjectDef& out, const ObjectDef& defaults) const;
    bool GetButtonDef(const std::string& name, ButtonDef& out, const ButtonDef& defaults) const;
    // OverImage, OnImage and ClickSound are never read.
    bool GetPickableDef(const std::string& name, PickableDef& out, const PickableDef& defaults) const;
    // Name and Type are the caller's.
    bool GetItemDef(const std::string& name, ItemDef& out, const ItemDef& defaults) const;

private:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A reader of one clip element; it consumes the element up to its end tag.
    using ElementReader = void (Scene::*)(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    // The reader of the elements of that exact name, or null.
    static ElementReader FindElementReader(const char* name);

    // A new reader on the file, read up to its first element, which must be firstElement; false when the
    // file holds no element. A file that may not be read counts as one that cannot be opened.
    // With a kept parse the reader hands out its items instead of reading the file.
    bool StartFile(bool allowed, const std::string& fileName, const std::string& shownName, const char* firstElement,
                   const std::shared_ptr<const XMLParsedFile>& kept = nullptr);
    bool LoadFile(const std::string& fileName, bool kept);
    static void DropKeptParses();
    void LoadSections();
    // Adds the clips of a library file to the library; its errors end only that file.
    void LoadLibraryFile(const std::string& fileName);
    void LoadVariables();
    // Reads clip elements up to the end tag that ends the list, attaching what they make to parent.
    // element: the name of the element whose children these are, for the error of a file cut short.
    void LoadClipChildren(const std::shared_ptr<ClipBase>& parent, const char* element);
    [[noreturn]] static void EndOfFileInside(const char* element);
    std::shared_ptr<Clip> LoadClip(XMLElement& element, const std::shared_ptr<ClipBase>& parent, bool isRoot);
    void LoadClipElement(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadInclude(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadImport(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadMerge(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void MergeVariables(XMLElement& element);

    // The elements of animations, timelines, sounds and graphs (SceneTimelines.cpp).
    void LoadAnimation(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadTimelines(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadTimeline(XMLElement& element, TTimeline& out);
    void LoadKeyFrames(XMLElement& element, TKeyframeAttributes& out);
    void LoadNamedFrames(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadSounds(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadGraph(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadGraphNode(const std::shared_ptr<TGraphNode>& node, XMLElement& element);
    // The next item of an element that must be closed; a file that ends first fails the load.
    void NextItemOf(XMLElement& item, const char* element);

    // The content elements (SceneContents.cpp).
    void LoadWaver(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadRotator(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadScaler(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    // The common part of the three modifier elements: the clip, its children and its colour.
    std::shared_ptr<Clip> LoadModifierClip(const XMLElement& element, const sClipAttributes& a,
                                           const std::shared_ptr<TTransModifer>& modifier,
                                           const std::shared_ptr<ClipBase>& parent);
    void LoadText(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadImage(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadFilledRect(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadFrame(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadRectClip(const sRectAttributes& a, const std::shared_ptr<TRectRenderable>& rect,
                      const std::shared_ptr<ClipBase>& parent);
    void LoadHoItem(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadItem(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    // The clip of an item element, transformed and attached.
    std::shared_ptr<Clip> AttachItemClip(const sClipAttributes& a, const std::shared_ptr<ClipBase>& parent);
    void LoadFader(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadInfFader(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadSinFader(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    // The common part of the three fader elements: transformed, aligned to the image, holding the fader.
    void AttachFaderClip(const sImageAttributes& a, const std::shared_ptr<Clip>& clip,
                         const std::shared_ptr<TFader>& fader);
    void LoadBezierPath(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadParticle(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadInt(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadFloat(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadBool(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    void LoadString(XMLElement& element, const std::shared_ptr<ClipBase>& parent);
    // A hidden clip holding the value.
    void AttachValueClip(const XMLElement& element, const std::shared_ptr<TClipContent>& value,
                         const std::shared_ptr<ClipBase>& parent);
    // Another scene with this scene's particle manager, loaded from the element's "scene" file; empty
    // when the attribute is missing or the file cannot be opened or loaded.
    std::shared_ptr<Scene> LoadMergedScene(const XMLElement& element);
    // Reads the next item, which must be an end tag.
    void SkipElement();
    [[noreturn]] static void Error(const char* format, ...) __attribute__((format(printf, 1, 2)));

    std::shared_ptr<ClipBase> mRoot;
    std::shared_ptr<ClipBase> mLibrary;
    std::weak_ptr<Scene> mSelf;
    std::shared_ptr<PYX::pyxParticleManager> mParticleManager;
    std::map<std::string, std::shared_ptr<sVar>> mVariables;
    std::vector<std::shared_ptr<sVar>> mVariableList;
    std::vector<TGraph> mGraphs;
    // The reader of the file being loaded.
    std::shared_ptr<XMLParser> mReader;
    int mGroupMask;
    ISceneOwner* mOwner;
    int mSection;
    bool mLoaded;
    std::string mErrorText;

    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo
