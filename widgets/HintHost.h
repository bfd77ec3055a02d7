// What a button needs of a scene's hint text box and of the scene that owns it. The scene base and
// its hint box implement these, so the toolkit does not depend on the scene layer.
#pragma once

#include <memory>
#include <string>

namespace Mivo {

class IHintBox {
public:
    virtual ~IHintBox() = default;
    virtual void SetText(const std::string& text) = 0;
    // Starts showing the box for the given seconds (plus its fade in and out).
    virtual void Show(float seconds) = 0;
    // Ends the showing at once, or lets it fade out when keepFadeOut is set.
    virtual void Hide(bool keepFadeOut) = 0;
};

class IHintScene {
public:
    virtual ~IHintScene() = default;
    // The scene's hint box; possibly empty.
    virtual std::shared_ptr<IHintBox> GetHintBox() = 0;
};

} // namespace Mivo
