// System: the process entry object that owns the platform services; every other part reaches the
// services through its static accessors, which hand out shared copies (empty while a service does
// not exist). The accessors are base/System.cpp's; the run (Main, StartUp, Shutdown) is app/System.cpp's.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class IApplication;
class OSServices;
class InputManager;
class ICursorManager;
class IMainLoop;
class MusicInterface;
class SoundManager;
class IZoomManager;
class Renderer;
class ResourceManager;
class IConfiguration;

// How the System makes each service. Tests replace single creators (a stand-in main loop, the
// recording renderer, a test application); an empty creator leaves its service empty.
struct SystemFactory {
    std::function<std::shared_ptr<OSServices>()> mServices;
    std::function<std::shared_ptr<InputManager>()> mInput;
    std::function<std::shared_ptr<ICursorManager>()> mCursor;
    std::function<std::shared_ptr<IMainLoop>()> mMainLoop;
    std::function<std::shared_ptr<MusicInterface>()> mMusic;
    std::function<std::shared_ptr<SoundManager>(const std::shared_ptr<OSServices>& services)> mSound;
    // From the raw command line (renderer switches).
    std::function<std::shared_ptr<Renderer>(const std::string& commandLine)> mRenderer;
    std::function<std::shared_ptr<IApplication>()> mApplication;
    // Makes the settings store and loads it.
    std::function<std::shared_ptr<IConfiguration>(int profileArgument)> mConfiguration;
};

class System {
public:
    virtual ~System();

    // The whole run of the program: StartUp, the frame loop, Shutdown. Answers the process exit code.
    virtual int Main(int argc, char** argv, int profileArgument);
    // Everything before the first frame. Answers -1 without an application (there is then nothing to shut
    // down), else the exit code so far; run is true when the frame loop may run. Shutdown follows either way.
    int StartUp(int argc, char** argv, int profileArgument, bool& run);
    // Creates the platform services and the renderer.
    virtual void InitPlatform() = 0;
    // Shuts the services down and releases them.
    virtual void Shutdown();

    static std::shared_ptr<IApplication> GetApplication();
    static std::shared_ptr<OSServices> GetOSServices();
    static std::shared_ptr<InputManager> GetInputManager();
    static std::shared_ptr<ICursorManager> GetCursorManager();
    static std::shared_ptr<IMainLoop> GetMainLoop();
    static std::shared_ptr<MusicInterface> GetMusicInterface();
    static std::shared_ptr<SoundManager> GetSoundManager();
    static std::shared_ptr<IZoomManager> GetZoomManager();
    static std::shared_ptr<Renderer> GetRenderer();
    // The same renderer without taking a share of it: the graphics state asks for it on every call it makes, where
    // the two atomic counts of a copy cost a tenth of a scene's frame.
    static Renderer* GetRendererPointer();
    static std::shared_ptr<ResourceManager> GetResourceManager();
    static std::shared_ptr<IConfiguration> GetConfiguration();

    // The run ends before it began (another copy of the game runs): the process ends without the
    // shutdown sequence, so nothing is written; the System's destruction only releases the services.
    static void EndWithoutShutdown();

    // The debug-mode flag of the application's key listener; false without one.
    static bool IsAppKeyFlagSet();

    // The one System of the process (not owned here); null until one is installed.
    static System* GetInstance();
    static void SetInstance(System* system);

    void SetFactory(const SystemFactory& factory) { mFactory = factory; }
    SystemFactory& GetFactory() { return mFactory; }

    char** GetArgv() const { return mArgv; }
    int GetArgc() const { return mArgc; }

protected:
    System() = default;

    std::shared_ptr<IApplication> mApplication;
    std::shared_ptr<OSServices> mOSServices;
    std::shared_ptr<InputManager> mInputManager;
    std::shared_ptr<ICursorManager> mCursorManager;
    std::shared_ptr<IMainLoop> mMainLoop;
    std::shared_ptr<MusicInterface> mMusic;
    std::shared_ptr<SoundManager> mSound;
    std::shared_ptr<IZoomManager> mZoomManager;
    std::shared_ptr<Renderer> mRenderer;
    std::shared_ptr<ResourceManager> mResourceManager;
    std::shared_ptr<IConfiguration> mConfiguration;
    char** mArgv = nullptr;
    int mArgc = 0;

    SystemFactory mFactory;
    // Set from the start of Main until Shutdown.
    bool mRunning = false;

    // Installs the hooks through which graphics, resources and the services reach the System.
    void InstallHooks();
};

// Runs the global System's Main; -1 when there is none.
int RunSystemMain(int argc, char** argv, int profileArgument);

// The creators of the application and the settings store that a System uses when its own factory has none: the
// game's front end and profile model fill them in as the program loads (CreateGameApplication,
// CreateSettingsStore), so the layers below the game name nothing of it. The other creators stay empty.
SystemFactory& GameSideCreators();

} // namespace Mivo
