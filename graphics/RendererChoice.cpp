// Renderer back-end choice: parsing the switches and walking the fall-back chain.
#include "graphics/RendererChoice.h"

#include "graphics/NullRenderer.h"
#include "platform/LibraryTable.h"

#include <map>
#include <mutex>

namespace Mivo {

// Turns a command line into a renderer by way of a registry of creator functions. Parsing yields a
// choice, the choice selects one back end, and a back end that comes out empty sends control down
// the default chain, which ends in the null renderer. The Direct3D paths also share one library
// handle, recorded before their creator runs. A back end must therefore be registered before the
// choice is made, or it is passed over.
const char* const kDirect3D9Library = "d3d9.dll";
const char* const kDirect3D8Library = "d3d8.dll";
const char* const kOpenGLLibrary = "opengl32.dll";

namespace {

// The mutex guards both the creator map and the Direct3D handle; it is not recursive, so code
// holding it must not call another function here that locks it.
struct BackEndRegistry {
    std::mutex mMutex;
    std::map<RendererBackEnd, RendererCreator> mCreators;
    Platform::LibraryHandle mDirect3DLibrary = nullptr;
};

BackEndRegistry& GetRegistry() {
    // Built on first use, so a back end registering from a static initialiser in another source
    // file finds it ready whatever the initialisation order.
    static BackEndRegistry registry;
    return registry;
}

RendererCreator FindCreator(RendererBackEnd backEnd) {
    BackEndRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    auto it = registry.mCreators.find(backEnd);
    // The pointer is copied out and the lock ends here, so creators run unlocked and may use the
    // registry themselves.
    return it != registry.mCreators.end() ? it->second : nullptr;
}

void CreateDirect3DRenderer(const char* library, RendererBackEnd backEnd, std::shared_ptr<Renderer>& out) {
    out.reset();
    FreeDirect3DLibrary();
    Platform::LibraryHandle handle = Platform::LoadLibrary(library);
    if (handle == nullptr)
        return;
    RendererCreator creator = FindCreator(backEnd);
    if (creator == nullptr)
        return;
    {
        BackEndRegistry& registry = GetRegistry();
        std::lock_guard<std::mutex> lock(registry.mMutex);
        // Stored before the creator is called, so that it can fetch the handle through
        // GetDirect3DLibrary; the block ends the lock first, since that call takes the same mutex.
        registry.mDirect3DLibrary = handle;
    }
    out = creator();
    // A creator that returns nothing must not leave its handle recorded.
    if (!out)
        FreeDirect3DLibrary();
}

} // namespace

RendererChoice ParseRendererChoice(const std::string& commandLine) {
    RendererChoice choice = RendererChoice::Default;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type space = commandLine.find(' ', start);
        // For "-gl -dx8" the first space is at 3, giving "-gl"; start becomes 4, no space follows,
        // and the rest, "-dx8", wins. Doubled spaces give an empty token, which matches nothing.
        const std::string token =
            commandLine.substr(start, space == std::string::npos ? std::string::npos : space - start);
        if (token == "-null_renderer")
            choice = RendererChoice::Null;
        else if (token == "-gl")
            choice = RendererChoice::OpenGL;
        else if (token == "-dx9")
            choice = RendererChoice::Direct3D9;
        else if (token == "-dx8")
            choice = RendererChoice::Direct3D8;
        // Tested after the comparisons, so the last token counts too.
        if (space == std::string::npos)
            break;
        start = space + 1;
    }
    return choice;
}

void RegisterRendererBackEnd(RendererBackEnd backEnd, RendererCreator creator) {
    BackEndRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    if (creator != nullptr)
        registry.mCreators[backEnd] = creator;
    else
        registry.mCreators.erase(backEnd);
}

RendererCreator GetRendererBackEnd(RendererBackEnd backEnd) { return FindCreator(backEnd); }

const void* GetDirect3DLibrary() {
    BackEndRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    return registry.mDirect3DLibrary;
}

// The library table has nothing to unload; forgetting the handle is what freeing means here.
void FreeDirect3DLibrary() {
    BackEndRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    registry.mDirect3DLibrary = nullptr;
}

void CreateD3D9Renderer(std::shared_ptr<Renderer>& out) {
    CreateDirect3DRenderer(kDirect3D9Library, RendererBackEnd::Direct3D9, out);
}

void CreateD3D8Renderer(std::shared_ptr<Renderer>& out) {
    CreateDirect3DRenderer(kDirect3D8Library, RendererBackEnd::Direct3D8, out);
}

void CreateGLRenderer(std::shared_ptr<Renderer>& out) {
    out.reset();
    if (RendererCreator creator = FindCreator(RendererBackEnd::OpenGL))
        out = creator();
}

void CreateDefaultRenderer(std::shared_ptr<Renderer>& out) {
    CreateD3D9Renderer(out);
    if (!out)
        CreateD3D8Renderer(out);
    // Only the default chain asks for the library first; an explicit OpenGL choice goes straight
    // to the creator.
    if (!out && Platform::LoadLibrary(kOpenGLLibrary) != nullptr)
        CreateGLRenderer(out);
    if (!out)
        out = std::make_shared<NullRenderer>();
}

std::shared_ptr<Renderer> CreateRenderer(RendererChoice choice) {
    std::shared_ptr<Renderer> renderer;
    switch (choice) {
    case RendererChoice::Null:
        renderer = std::make_shared<NullRenderer>();
        break;
    case RendererChoice::OpenGL:
        CreateGLRenderer(renderer);
        break;
    case RendererChoice::Direct3D9:
        CreateD3D9Renderer(renderer);
        break;
    case RendererChoice::Direct3D8:
        CreateD3D8Renderer(renderer);
        break;
    case RendererChoice::Default:
        break;
    }
    // Reached for Default and for any failed choice; a failed Direct3D 9 is thus tried once more
    // before Direct3D 8.
    if (!renderer)
        CreateDefaultRenderer(renderer);
    return renderer;
}

std::shared_ptr<Renderer> CreateRendererFromCommandLine(const std::string& commandLine) {
    return CreateRenderer(ParseRendererChoice(commandLine));
}

} // namespace Mivo
