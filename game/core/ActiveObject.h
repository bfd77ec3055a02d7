// ActiveObject: a clickable hotspot of a location. It draws nothing itself; a press shows its description and
// plays its click sound, hovering shows its hover text, and the location binds handlers for using an item on
// it, left and right clicks, and the mouse entering and leaving.
#pragma once

#include "game/core/BaseObject.h"

#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class ActiveObject;
class Item;

// The result of a use handler.
enum eUseResult : int32_t {
    UseNotHandled = 0,
    UseDone = 1,
    // The handler has shown its warning.
    UseWrongItem = 2,
};

// A scene that wants to hear of pressed objects (the take-and-use scene offers them to its click hints).
class IObjectClickReceiver {
public:
    virtual ~IObjectClickReceiver() = default;
    virtual void OnObjectClicked(ActiveObject& object) = 0;
};

class ActiveObject : public BaseObject {
public:
    using UseHandler = std::function<eUseResult(ActiveObject&, std::shared_ptr<Item>&)>;
    using ClickHandler = std::function<void(ActiveObject&)>;
    using MouseHandler = std::function<void()>;

    // Written into and read back from every saved active object; the application sets it at start-up.
    static bool sSavedFlag;

    // For loading; clears sSavedFlag.
    ActiveObject();
    ActiveObject(const char* name, const char* parentPath, const std::shared_ptr<Scene>& scene);
    ActiveObject(const ActiveObject& other) = default;
    static std::shared_ptr<ActiveObject> Create(const char* name, const char* parentPath,
                                                const std::shared_ptr<Scene>& scene);

    // With an image the object is hit-tested by the image's alpha.
    bool SetImage(const std::string& imageId, bool force) override;
    // A 16 x 16 button.
    bool EnsureButton(bool force) override;
    void DrawObject(Graphics* g) override;
    void OnMouseDown() override;
    void OnRightMouseDown() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    // Not handled when inactive or without a use handler.
    virtual eUseResult UseItem(std::shared_ptr<Item>& item);
    // The description in the message line, the owner told, then the click handler; false when inactive or
    // without a click handler.
    virtual bool ShowDescription();
    // The right-click handler; false when inactive or without one.
    virtual bool Click();

    std::shared_ptr<ActiveObject> GetSelf() const;

    void SetUseHandler(const UseHandler& handler) { mUseHandler = handler; }
    void SetClickHandler(const ClickHandler& handler) { mClickHandler = handler; }
    void SetRightClickHandler(const ClickHandler& handler) { mRightClickHandler = handler; }
    void SetEnterHandler(const MouseHandler& handler) { mEnterHandler = handler; }
    void SetLeaveHandler(const MouseHandler& handler) { mLeaveHandler = handler; }
    void SetClickSound(const std::string& id) { mClickSound = id; }
    void SetOverObject(const std::string& name) { mOverObject = name; }
    void SetExtraText(const std::string& text) { mExtraText = text; }
    void SetShowDescription(bool show) { mShowDescription = show; }

    const UseHandler& GetUseHandler() const { return mUseHandler; }
    const ClickHandler& GetClickHandler() const { return mClickHandler; }
    const ClickHandler& GetRightClickHandler() const { return mRightClickHandler; }
    const MouseHandler& GetEnterHandler() const { return mEnterHandler; }
    const MouseHandler& GetLeaveHandler() const { return mLeaveHandler; }
    const std::string& GetClickSound() const { return mClickSound; }
    const std::string& GetOverObject() const { return mOverObject; }
    const std::string& GetExtraText() const { return mExtraText; }
    bool GetShowDescription() const { return mShowDescription; }

protected:
    void AbandonLoad() override;

    bool mReservedFlag;
    bool mShowDescription;
    UseHandler mUseHandler;
    ClickHandler mClickHandler;
    ClickHandler mRightClickHandler;
    MouseHandler mEnterHandler;
    MouseHandler mLeaveHandler;
    std::string mClickSound;
    std::string mOverObject;
    std::string mExtraText;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::ActiveObject, "ActiveObject")
