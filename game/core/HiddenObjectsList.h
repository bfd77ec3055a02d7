// HiddenObjectsList: the panel of things to find in a hidden-object scene. Its scene registers it weakly,
// updates it every frame, tells it about misclicks and empties it on reset; the entries, the flying items
// and the misclick penalty come with the hidden-object lists.
#pragma once

#include "scene/ClipContent.h"

#include <string>

namespace Mivo {

class HiddenObjectsList : public TRenderable {
public:
    explicit HiddenObjectsList(const std::string& name = std::string());
    ~HiddenObjectsList() override;

    TClipContent* Clone() const override { return nullptr; }
    void Update(float dt) override;
    // A mouse release in the scene that no object took.
    virtual void OnMisclick();
    // Drops every entry and every item on its way.
    virtual void Clear();

    const std::string& GetName() const { return mName; }
    float GetTime() const { return mTime; }
    int GetMisclicks() const { return mMisclicks; }

private:
    std::string mName;
    float mTime;
    int mMisclicks;
};

} // namespace Mivo
