// MinigamePointer and ChangeLocationPtr: the animated pointers a location puts over the object that opens a
// minigame and over the exit to another sub-scene. Shown, they slide in from below, bob and change the cursor
// (and for a minigame the hover text) of the object they stand for.
#pragma once

#include "base/MivoVector.h"
#include "resources/ExportKeys.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/split_member.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class ActiveObject;
class ClipBase;
class Scene;
class TakeUseGamesBase;
class TCommand;
class TTransform;

// Where a pointer is seen while it comes to its place: it slides in from this far below it, then bobs up to this far
// above it, so a frame can catch it anywhere between.
inline constexpr float kPointerSlideDistance = 100.0f;
inline constexpr float kPointerBobReach = 40.0f;

class MinigamePointer : public std::enable_shared_from_this<MinigamePointer> {
public:
    using Launcher = std::function<void(ActiveObject&)>;

    // For loading.
    MinigamePointer();
    MinigamePointer(const std::shared_ptr<TakeUseGamesBase>& owner, const char* name);
    virtual ~MinigamePointer();

    // Hidden, then without target, clip and area.
    void Reset();
    // Puts the pointer's clip in place of the clip "_root.<name>" and its clickable area over it; false when the
    // owner, its scene, the clip or the template is missing, or when the pointer is already set up.
    bool Init(const std::shared_ptr<ActiveObject>& target, bool show);
    // A pointer of its own, without a target object: a click runs the launcher.
    void SetLauncher(const Launcher& launcher);
    // Scripts bind it by name.
    void mMinigamePointerEnable(bool show);
    void Show(bool show) { mMinigamePointerEnable(show); }
    std::shared_ptr<TTransform> GetTransform() const;

    // The cursor over a target while a pointer is shown; negative numbers are stored as -1.
    static void SetTargetCursor(int cursor);
    static int GetTargetCursor() { return sTargetCursor; }
    // The hover text given to a target; none is swapped while it is empty.
    static void SetTargetText(const std::string& text) { sTargetText = text; }
    static const std::string& GetTargetText() { return sTargetText; }

    std::shared_ptr<TakeUseGamesBase> GetOwner() const { return mOwner.lock(); }
    const std::string& GetName() const { return mName; }
    const std::string& GetPath() const { return mPath; }
    std::shared_ptr<ActiveObject> GetPointerObject() const { return mPointerObject; }
    std::shared_ptr<ActiveObject> GetTarget() const { return mTarget; }
    std::shared_ptr<ClipBase> GetClip() const { return mClip; }
    std::shared_ptr<TCommand> GetSlideCommand() const { return mSlideCommand; }
    std::shared_ptr<Scene> GetScene() const { return mScene.lock(); }
    MivoVector2 GetStartPosition() const { return mStartPosition; }
    int GetSavedCursor() const { return mSavedCursor; }
    const std::string& GetSavedHoverText() const { return mSavedHoverText; }

private:
    // Drops the slide command once it has finished, if it is still the pointer's.
    std::function<void(const std::shared_ptr<TCommand>&)> ReleaseSlide();

    static int sTargetCursor;
    static std::string sTargetText;

    std::weak_ptr<TakeUseGamesBase> mOwner;
    std::string mName;
    std::string mPath;
    std::string mSavedHoverText;
    int32_t mSavedCursor;
    std::shared_ptr<ActiveObject> mPointerObject;
    std::shared_ptr<ActiveObject> mTarget;
    std::shared_ptr<ClipBase> mClip;
    Launcher mLauncher;
    MivoVector2 mStartPosition;
    std::shared_ptr<TCommand> mSlideCommand;
    std::weak_ptr<Scene> mScene;

    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

class ChangeLocationPtr : public std::enable_shared_from_this<ChangeLocationPtr> {
public:
    // For loading.
    ChangeLocationPtr();
    // The arrow is a copy of "_library.<templateName>"; the sound (may be empty) plays when it is shown.
    ChangeLocationPtr(const std::shared_ptr<TakeUseGamesBase>& owner, const char* name, const char* templateName,
                      const char* sound);
    virtual ~ChangeLocationPtr();

    // Hidden, then without target and clip.
    void Reset();
    bool Init(const std::shared_ptr<ActiveObject>& target, bool show);
    void Show(bool show);
    std::shared_ptr<TTransform> GetTransform() const;

    // The cursor over the exit once the arrow has been shown; negative numbers are stored as -1.
    static void SetTargetCursor(int cursor);
    static int GetTargetCursor() { return sTargetCursor; }

    std::shared_ptr<TakeUseGamesBase> GetOwner() const { return mOwner.lock(); }
    const std::string& GetName() const { return mName; }
    const std::string& GetPath() const { return mPath; }
    const std::string& GetTemplate() const { return mTemplate; }
    const std::string& GetSound() const { return mSound; }
    std::shared_ptr<ActiveObject> GetTarget() const { return mTarget; }
    std::shared_ptr<ClipBase> GetClip() const { return mClip; }
    std::shared_ptr<TCommand> GetSlideCommand() const { return mSlideCommand; }
    MivoVector2 GetStartPosition() const { return mStartPosition; }

private:
    std::function<void(const std::shared_ptr<TCommand>&)> ReleaseSlide();

    static int sTargetCursor;

    std::weak_ptr<TakeUseGamesBase> mOwner;
    std::string mName;
    std::string mPath;
    std::string mTemplate;
    std::string mSound;
    std::shared_ptr<ActiveObject> mTarget;
    std::shared_ptr<ClipBase> mClip;
    MivoVector2 mStartPosition;
    std::shared_ptr<TCommand> mSlideCommand;

    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::MinigamePointer, "MinigamePointer")
