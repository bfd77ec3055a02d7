// TTransformTree: a transform hierarchy that minigames and locations build in code. Each node draws one
// renderable and keeps a second content on its world transform; children own nothing of their parent.
#pragma once

#include "resources/ExportKeys.h"
#include "scene/Transform.h"

#include <memory>
#include <vector>

namespace Mivo {

class TTransformTree : public TTransform {
public:
    TTransformTree() = default;

    // A shallow copy: the renderable, the second content and the very child nodes are shared.
    TTransformTree* Clone() const override;

    void SetRenderable(const std::shared_ptr<TRenderable>& renderable) { mRenderable = renderable; }
    std::shared_ptr<TRenderable> GetRenderable() const { return mRenderable; }
    // Not drawn; it receives this node's world transform on the next change.
    void SetSecondContent(const std::shared_ptr<TUpdatable>& content) { mSecondContent = content; }
    std::shared_ptr<TUpdatable> GetSecondContent() const { return mSecondContent; }

    // Appends the child and gives it this node's world transform. Refuses an empty pointer and a node
    // whose subtree holds this one, which would recurse for ever.
    void AddChild(const std::shared_ptr<TTransformTree>& child);
    // Drops the first child that is the same object; its parent transform stays as it was.
    void RemoveChild(const std::shared_ptr<TTransformTree>& child);
    int GetChildCount() const { return static_cast<int>(mChildren.size()); }
    std::shared_ptr<TTransformTree> GetChild(int index) const;

    // The renderable with (world x P), then every child with the same P.
    void Draw(Graphics* g, const MivoTransform2D& p) override;
    // The renderable with the world transform alone, then every child's tree.
    void DrawTree(Graphics* g);
    void TransformChanged() override;

private:
    bool Contains(const TTransformTree* node) const;

    std::shared_ptr<TRenderable> mRenderable;
    std::shared_ptr<TUpdatable> mSecondContent;
    std::vector<std::shared_ptr<TTransformTree>> mChildren;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

// The key is declared wherever the class is serialized, not only where it is registered.
MIVO_EXPORT_KEY(Mivo::TTransformTree, "Mivo::TTransformTree")
