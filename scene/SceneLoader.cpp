// Scene files: reading one file into a scene as it streams past: the sections, the variables, the
// lists of clip elements with the structural elements (clip, include, import, merge), and the errors.
#include "scene/Scene.h"

#include "base/PakInterface.h"
#include "base/TextUtils.h"
#include "resources/XMLParser.h"
#include "scene/Clip.h"
#include "scene/SceneAttributes.h"
#include "scene/SceneVar.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace Mivo {

namespace {

const size_t kMaxErrorCharacters = 254;
const int kMaxNesting = Scene::kMaxNesting;
// Files one load may read, its includes and merges with theirs: files that include or merge each other
// several times over would otherwise be read an exponential number of times.
const int kMaxFilesPerLoad = 1000;

// The files being read on this thread, by lookup key: a file that includes or merges itself, directly
// or through others, counts as one that cannot be opened, and so does any file once the budget is spent.
thread_local std::vector<std::string> tFilesBeingRead;
thread_local int tFilesRead = 0;
thread_local int tNesting = 0;

bool MayRead(const std::string& fileName)
{
    if (tFilesBeingRead.empty())
        tFilesRead = 0;
    if (tFilesRead >= kMaxFilesPerLoad || tFilesBeingRead.size() >= static_cast<size_t>(kMaxNesting))
        return false;
    const std::string key = PakInterface::NormalizePath(fileName);
    return std::find(tFilesBeingRead.begin(), tFilesBeingRead.end(), key) == tFilesBeingRead.end();
}

// One file while it is read, when it may be read at all.
class ReadingFile {
public:
    explicit ReadingFile(const std::string& fileName) : mAllowed(MayRead(fileName))
    {
        if (mAllowed) {
            tFilesBeingRead.push_back(PakInterface::NormalizePath(fileName));
            ++tFilesRead;
        }
    }
    ~ReadingFile()
    {
        if (mAllowed)
            tFilesBeingRead.pop_back();
    }
    ReadingFile(const ReadingFile&) = delete;
    ReadingFile& operator=(const ReadingFile&) = delete;
    bool IsAllowed() const { return mAllowed; }

private:
    bool mAllowed;
};

class Nesting {
public:
    Nesting() { ++tNesting; }
    ~Nesting() { --tNesting; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    bool TooDeep() const { return tNesting > kMaxNesting; }
};

bool CanOpen(const std::string& fileName)
{
    if (fileName.empty() || !MayRead(fileName))
        return false;
    PakFile* file = PakFileOpen(fileName, "rb");
    if (file == nullptr)
        return false;
    PakFileClose(file);
    return true;
}

// The parses LoadKept keeps, by lookup key, each with the file layer it was read through.
struct sKeptParse {
    const PakInterface* mPaks = nullptr;
    std::shared_ptr<const XMLParsedFile> mParsed;
};
std::mutex gKeptParsesLock;
std::map<std::string, sKeptParse> gKeptParses;

std::shared_ptr<const XMLParsedFile> FindKeptParse(const std::string& key)
{
    const std::lock_guard<std::mutex> lock(gKeptParsesLock);
    const auto found = gKeptParses.find(key);
    return found != gKeptParses.end() && found->second.mPaks == GetPakInterface() ? found->second.mParsed : nullptr;
}

void KeepParse(const std::string& key, const std::shared_ptr<const XMLParsedFile>& parsed)
{
    const std::lock_guard<std::mutex> lock(gKeptParsesLock);
    gKeptParses[key] = {GetPakInterface(), parsed};
}

// Text items have no name.
const char* NameOf(const XMLElement& element)
{
    return element.mName != nullptr ? element.mName : "";
}

// At most that many characters: a multi-byte UTF-8 character is kept whole or not at all.
std::string CutToCharacters(const std::string& text, size_t characters)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (!continuation && count++ == characters)
            return text.substr(0, i);
    }
    return text;
}

} // namespace

// The game's error texts are Polish, as they always were; only Scene::Load sees them.
Scene::xSceneException::xSceneException(const std::string& text) : mText(CutToCharacters(text, kMaxErrorCharacters)) {}

void Scene::Error(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);
    throw xSceneException(text);
}

Scene::ElementReader Scene::FindElementReader(const char* name)
{
    // The clip elements by exact name; a name not listed is ignored and its end tag ends the list.
    struct Entry {
        const char* mName;
        ElementReader mRead;
    };
    static const Entry kReaders[] = {
        {"clip", &Scene::LoadClipElement},
        {"include", &Scene::LoadInclude},
        {"import", &Scene::LoadImport},
        {"merge", &Scene::LoadMerge},
        {"waver", &Scene::LoadWaver},
        {"rotator", &Scene::LoadRotator},
        {"scaler", &Scene::LoadScaler},
        {"text", &Scene::LoadText},
        {"Image", &Scene::LoadImage},
        {"ImageEx", &Scene::LoadImage},
        {"FilledRect", &Scene::LoadFilledRect},
        {"Frame", &Scene::LoadFrame},
        {"HoItem", &Scene::LoadHoItem},
        {"item", &Scene::LoadItem},
        {"Fader", &Scene::LoadFader},
        {"InfFader", &Scene::LoadInfFader},
        {"SinFader", &Scene::LoadSinFader},
        {"BezierPath", &Scene::LoadBezierPath},
        {"int", &Scene::LoadInt},
        {"float", &Scene::LoadFloat},
        {"bool", &Scene::LoadBool},
        {"string", &Scene::LoadString},
        {"particle", &Scene::LoadParticle},
        {"Animation", &Scene::LoadAnimation},
        {"graph", &Scene::LoadGraph},
        {"Timelines", &Scene::LoadTimelines},
        {"SoundXAudio", &Scene::LoadSounds},
    };
    if (name == nullptr)
        return nullptr;
    for (const Entry& entry : kReaders) {
        if (std::strcmp(entry.mName, name) == 0)
            return entry.mRead;
    }
    return nullptr;
}

bool Scene::StartFile(bool allowed, const std::string& fileName, const std::string& shownName,
                      const char* firstElement, const std::shared_ptr<const XMLParsedFile>& kept)
{
    mReader = std::make_shared<XMLParser>();
    if (allowed && kept)
        mReader->OpenParsed(kept);
    else if (!allowed || !mReader->OpenFile(fileName, XMLParser::kBytes, true))
        Error("Nie mog\u00ea otworzy\u00e6 pliku %s", shownName.c_str());
    XMLElement element(false);
    if (mReader->HasFailed() || !mReader->NextElement(&element))
        return false;
    if (element.mKind != XMLElement::kStart)
        Error("Nieoczekiwana sekcja '%s'", NameOf(element));
    if (!CStringCompare(element, firstElement))
        Error("Oczekiwalem sekcji '%s'a dostalem '%s'", firstElement, element.mName);
    return true;
}

void Scene::DropKeptParses()
{
    const std::lock_guard<std::mutex> lock(gKeptParsesLock);
    gKeptParses.clear();
}

bool Scene::Load(const std::string& fileName)
{
    return LoadFile(fileName, false);
}

bool Scene::LoadKept(const std::string& fileName)
{
    return LoadFile(fileName, true);
}

bool Scene::LoadFile(const std::string& fileName, bool kept)
{
    const std::shared_ptr<Scene> self = GetShared();
    mRoot = Clip::Create("_root", self);
    mLibrary = Clip::Create("_library", self);
    mLoaded = false;
    mErrorText.clear();
    try {
        std::string name = fileName;
        Mivo::SplitPath(name);
        const ReadingFile reading(name);
        // A file is kept once a load of it has succeeded; until then each load reads it and meets its error.
        const std::string key = kept ? PakInterface::NormalizePath(name) : std::string();
        std::shared_ptr<const XMLParsedFile> parsed = kept ? FindKeptParse(key) : nullptr;
        const bool fresh = kept && !parsed && reading.IsAllowed();
        if (fresh)
            parsed = XMLParser::ParseWhole(name, XMLParser::kBytes, true);
        if (!StartFile(reading.IsAllowed(), name, fileName, "scene", parsed)) {
            mReader.reset();
            return false;
        }
        LoadSections();
        // A syntax error ends the reader as the end of the file would; the file was not read whole.
        if (mReader->HasFailed()) {
            mRoot = Clip::Create("_root", self);
            mSection = SectionNone;
            mReader.reset();
            return false;
        }
        mReader.reset();
        mLoaded = true;
        if (fresh && parsed)
            KeepParse(key, parsed);
        return true;
    } catch (const xSceneException& e) {
        mErrorText = e.what();
        mRoot = Clip::Create("_root", self);
    } catch (...) {
        mLibrary = Clip::Create("_library", self);
    }
    mSection = SectionNone;
    mReader.reset();
    return false;
}

void Scene::LoadSections()
{
    bool haveLibrary = false;
    bool haveRoot = false;
    XMLElement element(false);
    while (mReader->NextElement(&element)) {
        if (element.mKind == XMLElement::kEnd)
            break;
        if (element.mKind != XMLElement::kStart)
            Error("Nieoczekiwana sekcja '%s' ", NameOf(element));
        if (CStringCompare(element, "library") && !haveLibrary) {
            haveLibrary = true;
            mSection = SectionLibrary;
            mLibrary = Clip::Create("_library", GetShared());
            LoadClipChildren(mLibrary, "library");
        } else if (CStringCompare(element, "root") && !haveRoot) {
            haveRoot = true;
            mSection = SectionRoot;
            element.SetAttribute("name", "_root");
            mRoot = LoadClip(element, nullptr, true);
        } else if (CStringCompare(element, "variables")) {
            mSection = SectionVariables;
            LoadVariables();
        } else if (CStringCompare(element, "properties")) {
            if (!mReader->SkipToEndTag("properties"))
                break;
        } else {
            Error("Nieoczekiwana sekcja '%s' ", element.mName);
        }
    }
    if (!haveRoot)
        Error("Brak sekcji 'root' w scenie !");
    mSection = SectionNone;
}

void Scene::LoadLibraryFile(const std::string& fileName)
{
    const std::shared_ptr<XMLParser> including = mReader;
    try {
        const ReadingFile reading(fileName);
        if (StartFile(reading.IsAllowed(), fileName, fileName, "library"))
            LoadClipChildren(mLibrary, "library");
    } catch (...) {
        // The clips added so far stay; the including file goes on after its include element.
    }
    mReader = including;
}

void Scene::LoadVariables()
{
    XMLElement element(false);
    while (mReader->NextElement(&element)) {
        if (element.mKind == XMLElement::kEnd)
            return;
        if (element.mKind != XMLElement::kStart)
            Error("Nieoczekiwana sekcja '%s' ", NameOf(element));
        const char* name = nullptr;
        if (CStringCompare(element, "var")) {
            if (element.FindAttribute("name", &name) && !FindVar(name)) {
                const char* value = nullptr;
                AddVar(name, std::make_shared<sVar>(std::string(element.FindAttribute("value", &value) ? value : "")));
            }
            SkipElement();
        } else if (CStringCompare(element, "struct")) {
            if (element.FindAttribute("name", &name) && !FindVar(name)) {
                // Every attribute is a member, the name too, in the element's (byte) order of names.
                std::vector<sNamedSubVar> members;
                for (const auto& attribute : element.mAttributes) {
                    std::string value = attribute.second;
                    StripTextPrefix(value);
                    members.emplace_back(attribute.first, value);
                }
                AddVar(name, std::make_shared<sVar>(members));
            }
            SkipElement();
        } else if (CStringCompare(element, "merge")) {
            MergeVariables(element);
            SkipElement();
        } else {
            Error("Nieoczekiwany obiekt '%s' ", element.mName);
        }
    }
    EndOfFileInside("variables");
}

std::shared_ptr<Scene> Scene::LoadMergedScene(const XMLElement& element)
{
    std::string fileName;
    if (!ReadStringAttribute(element, "scene", fileName) || !CanOpen(fileName))
        return nullptr;
    const std::shared_ptr<Scene> other = Create();
    other->SetParticleManager(mParticleManager);
    return other->Load(fileName) ? other : nullptr;
}

void Scene::MergeVariables(XMLElement& element)
{
    const std::shared_ptr<Scene> other = LoadMergedScene(element);
    if (!other)
        return;
    // Shared, not copied; names this scene knows already keep their first definition.
    for (const auto& variable : other->GetVariables())
        AddVar(variable.first, variable.second);
}

void Scene::EndOfFileInside(const char* element)
{
    // The data (or a syntax error) ended an open element: a file cut short, not a whole one.
    Error("Nieoczekiwany koniec pliku w sekcji '%s'", element);
}

void Scene::LoadClipChildren(const std::shared_ptr<ClipBase>& parent, const char* element)
{
    if (mReader->HasFailed())
        return;
    const Nesting nesting;
    if (nesting.TooDeep())
        Error("%s", kTooDeepError);
    XMLElement item(false);
    while (mReader->NextElement(&item)) {
        if (item.mKind == XMLElement::kStart) {
            if (const ElementReader read = FindElementReader(item.mName))
                (this->*read)(item, parent);
        } else if (item.mKind == XMLElement::kEnd) {
            return;
        }
    }
    EndOfFileInside(element);
}

std::shared_ptr<Clip> Scene::LoadClip(XMLElement& element, const std::shared_ptr<ClipBase>& parent, bool isRoot)
{
    sClipAttributes a;
    ReadCommonAttributes(element, a);
    const std::shared_ptr<Clip> clip = Clip::Create(a.mName, GetShared());
    ApplyTransformAttributes(clip, a);
    clip->SetDrawCenter(a.mDrawCenter, a.mCenterColor);
    clip->SetVisible(a.mVisible);
    clip->SetDrawAbsolute(a.mDrawAbsolute);
    clip->SetAbsoluteSize(a.mAbsoluteSize);
    // Paths into "_root" resolve while its children load.
    if (isRoot)
        mRoot = clip;
    // The clip knows its parent already, so that the objects its children make get their full path; it joins the
    // parent's children only when complete.
    if (parent)
        clip->SetParent(parent);
    LoadClipChildren(clip, NameOf(element));
    // After the children, so that the colour reaches them; attached last, complete.
    clip->SetColorARGB(a.mColor);
    clip->SetGroup(a.mGroup);
    if (parent)
        parent->AddChild(clip);
    return clip;
}

void Scene::LoadClipElement(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    LoadClip(element, parent, false);
}

// A library file's clips go to the scene's library, wherever the include stands.
void Scene::LoadInclude(XMLElement& element, const std::shared_ptr<ClipBase>& /*parent*/)
{
    if (mSection == SectionLibrary) {
        sClipAttributes a;
        ReadCommonAttributes(element, a);
        std::string fileName = a.mName;
        Mivo::SplitPath(fileName);
        LoadLibraryFile(fileName);
    }
    SkipElement();
}

void Scene::LoadImport(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    sClipAttributes a;
    ReadCommonAttributes(element, a);
    const std::shared_ptr<ClipBase> source = GetClip("_library." + a.mId);
    if (source && !a.mId.empty()) {
        // The copy keeps the template's colour; its transform is composed with the attributes.
        const std::shared_ptr<Clip> copy = source->Clone();
        copy->SetName(a.mName);
        copy->SetDrawCenter(a.mDrawCenter, a.mCenterColor);
        copy->SetVisible(a.mVisible);
        copy->SetGroup(a.mGroup);
        ApplyTransformAttributes(copy, a);
        parent->AddChild(copy);
    }
    SkipElement();
}

void Scene::LoadMerge(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    const std::shared_ptr<Scene> other = LoadMergedScene(element);
    const std::shared_ptr<ClipBase> source =
        !other ? nullptr : mSection == SectionRoot ? other->GetRoot() : other->GetLibrary();
    if (source) {
        // Only names the parent does not have yet move over; the others stay behind.
        const ClipBase::Children children = source->GetChildren();
        for (const std::shared_ptr<ClipBase>& child : children) {
            if (!parent->FindChild(child->GetName())) {
                source->RemoveChildPtr(child);
                parent->AddChild(child);
                // The clips now belong to this scene, whose group mask applies to them.
                child->SetSceneOfTree(GetShared());
            }
        }
        parent->TransformChanged();
    }
    SkipElement();
}

void Scene::SkipElement()
{
    XMLElement element(false);
    if (!mReader->NextElement(&element) || element.mKind != XMLElement::kEnd)
        Error("Brak zamkniecia elementu");
}

} // namespace Mivo
