// Cutscene: a timed slide show read from a cutscene description file: frames of images, texts, sounds and
// groups that fade, move, zoom and rotate on the scene's command manager, with skip ranges the player clicks
// over, a Skip button from its overlay scene file, its own playlist and a finish callback.
#pragma once

#include "base/Color.h"
#include "base/MivoTransform2D.h"
#include "game/core/TakeUseGamesBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class ButtonEx;
class Font;
class Scene;
class TFader;
class TImageExRenderable;
class TRenderableString;
class TTransform;
class XMLElement;
class XMLParser;

class Cutscene : public TakeUseGamesBase {
public:
    using FinishCallback = std::function<void()>;

    // The name of the stopwatch that is the cutscene's clock.
    static constexpr const char* kClockName = "Cutscene";

    struct Move {
        float mSpeedX = 0.0f;
        float mSpeedY = 0.0f;
        float mDelay = 0.0f;
        float mTime = 1.0f;
        float mAccelTime = 0.0f;
        float mSlowdownTime = 0.0f;
        // Time into the current speed change.
        float mElapsed = 0.0f;
    };
    struct Zoom {
        float mScaleX = 1.0f;
        float mScaleY = 1.0f;
        float mDelay = 0.0f;
        float mTime = 1.0f;
    };
    struct Rotation {
        float mAngle = 0.0f;
        float mDelay = 0.0f;
        float mTime = 1.0f;
    };
    struct SkipRange {
        float mBegTime = 0.0f;
        float mEndTime = 0.0f;
    };

    class FrameBase;
    class FrameText;

    class Frame {
    public:
        virtual ~Frame() = default;
        float mTime = 5.0f;
        std::vector<std::shared_ptr<FrameText>> mTexts;
        std::vector<std::shared_ptr<FrameBase>> mItems;
    };

    class FrameBase {
    public:
        virtual ~FrameBase() = default;
        std::string mName;
        std::shared_ptr<TTransform> mTransform;
        std::shared_ptr<TFader> mFader;
        float mDelay = 0.0f;
        float mFadeInTime = 0.0f;
        float mFadeOutTime = 0.0f;
        float mX = 0.0f;
        float mY = 0.0f;
        float mScaleX = 1.0f;
        float mScaleY = 1.0f;
        float mStartAnimTime = -1.0f;
        float mStopAnimTime = -1.0f;
        float mTime = 0.0f;
        std::vector<Move> mMoves;
        std::vector<Zoom> mZooms;
        std::vector<Rotation> mRotations;
    };

    class FrameText : public FrameBase {
    public:
        FrameText();
        std::shared_ptr<TRenderableString> mContent;
        float mFadingTime = 0.0f;
        int mJustification = 0;
        int mWrapWidth;
        bool mDarkBackground = false;
        Font* mFont = nullptr;
        Color mColor = Color(255, 255, 255, 255);
    };

    class FrameImage : public FrameBase {
    public:
        FrameImage();
        std::shared_ptr<TImageExRenderable> mContent;
        bool mFocus = false;
        uint8_t mAlpha = 192;
    };

    class FrameSound : public FrameBase {
    public:
        std::string mId;
        bool mLooping = false;
        bool mFadeout = false;
        int mBalance = 0;
        double mVolume = 1.0;
    };

    // A group: its own items are drawn and scheduled inside its transform.
    class ClipCutscene : public FrameBase, public Frame {};

    // No side effects: nothing is read or loaded until the screen is added or PreLoadMap runs.
    Cutscene();
    Cutscene(MivoAppBase* app, const std::string& descriptionFile, const std::string& sceneFile);
    ~Cutscene() override;

    void AddResourceGroup(const char* name);
    void AddAtlas(const char* name);
    void SetFade(bool fade) { mFade = fade; }
    void SetOnFinished(const FinishCallback& callback) { mOnFinished = callback; }

    // Reads the description file and appends its frames, defaults and skip ranges; false on any error, which
    // keeps the frames read completely before it.
    bool PreLoadMap();
    static int ParseDirection(const std::string& text);

    void Start();
    bool IsRunning() const { return mRunning; }

    // ---- scene and widget operations

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void UpdateF(float dt) override;
    void Draw(Graphics* g) override;
    // Keys have no effect in a cutscene.
    void KeyDown(int key) override;
    // Inside a skip range a release jumps the clock and every command to the range's end.
    void MouseUpAt(int x, int y) override;
    cMatrix4x4 GetZoomTransform() override;
    void GetResourceGroups(NameList& groups, NameList& atlases) override;
    void StartSceneInit() override {}
    void CloseScene() override;

    // ---- steps, reachable for the screens that host or test a cutscene

    void SceneInit();
    void NextFrame();
    void OnSkipPressed();
    void Finish() override;

    // ---- accessors

    const std::vector<std::shared_ptr<Frame>>& GetFrames() const { return mFrames; }
    const std::vector<SkipRange>& GetSkipRanges() const { return mSkipRanges; }
    const std::shared_ptr<Frame>& GetDefaultFrame() const { return mDefaultFrame; }
    // -1 before the first frame.
    int GetCurrentFrameIndex() const { return mCurrentFrame; }
    std::shared_ptr<Frame> GetCurrentFrame() const;
    const std::vector<CommandPtr>& GetFrameCommands() const { return mFrameCommands; }
    float GetClock() const { return GetTimerTime(kClockName); }
    std::shared_ptr<Scene> GetOverlayScene() const { return mOverlay; }
    std::shared_ptr<ButtonEx> GetSkipButton() const { return mSkipButton; }
    const std::string& GetDescriptionFile() const { return mDescriptionFile; }
    // The text of the last read error, kept for tests and debugging; never shown.
    const std::string& GetReadError() const { return mReadError; }
    // The playlist of a description file: its name without folder and extension.
    static std::string PlaylistName(const std::string& descriptionFile);
    // The file's name without its folder and extension: "Credits" for "cutscenes\\Credits.xml".
    static std::string FileStem(const std::string& descriptionFile);

private:
    // ---- reading
    void ReadCutscene();
    void ReadFrameItems(Frame& target, ClipCutscene* clip);
    void ReadItemAttributes(FrameBase& item, const XMLElement& element);
    bool ReadAnimation(FrameBase& item, const XMLElement& element);
    void ReadAnimations(FrameBase& item);
    void ReadSkipRanges();
    std::shared_ptr<FrameText> ReadText(const XMLElement& element);
    std::shared_ptr<FrameImage> ReadImage(const XMLElement& element);
    std::shared_ptr<FrameImage> ReadFocus(const XMLElement& element);
    std::shared_ptr<FrameSound> ReadSound(const XMLElement& element);
    // The next item of the file; false at its end.
    bool Next(XMLElement& element);
    // The same, raising a read error at the end of the file.
    void NextIn(XMLElement& element, const char* section);

    // ---- playing
    void StartFrame(Frame& frame);
    void StartTextFades(Frame& frame);
    void StartImageFade(FrameImage& image);
    void StartMoves(const std::shared_ptr<FrameBase>& item);
    void StartZooms(FrameBase& item);
    void StartRotations(FrameBase& item);
    void DrawFrame(Graphics* g, Frame& frame, const MivoTransform2D& m);
    void CreateSkipButton();
    void RemoveFrameCommands();
    CommandPtr Track(const CommandPtr& command);

    std::vector<std::string> mResourceGroups;
    std::vector<std::string> mAtlases;
    std::shared_ptr<Scene> mOverlay;
    std::string mSceneFile;
    std::string mDescriptionFile;
    std::vector<std::shared_ptr<Frame>> mFrames;
    int mCurrentFrame = 0;
    std::shared_ptr<Frame> mDefaultFrame;
    bool mRunning = false;
    CommandPtr mNextFrameCommand;
    std::vector<CommandPtr> mFrameCommands;
    FinishCallback mOnFinished;
    std::unique_ptr<XMLParser> mParser;
    bool mFade = true;
    std::vector<SkipRange> mSkipRanges;
    // x, y, width, height, twice; all 0 until the scene initialization.
    double mView[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::shared_ptr<ButtonEx> mSkipButton;
    std::string mReadError;
    // The frame shown when the cutscene finished: a frame change still pending after a Skip only moves the
    // index, and that frame, never started, is not drawn.
    int mFinishedFrame = -1;
};

} // namespace Mivo
