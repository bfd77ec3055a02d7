// TTransformTree: pushing the world transform down, drawing, and the saved form.
#include "scene/TransformTree.h"

#include "resources/ArchiveSupport.h"
#include "resources/ExportKeys.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>

#include <algorithm>

namespace Mivo {

// Each node pushes its world matrix into its children as their parent transform, when it changes
// and when a child is added, so the change travels down the tree node by node. Drawing then only
// reads the world transforms already in place and visits a node before its children. Children are
// shared pointers, and a cycle would make every one of these walks endless, so AddChild refuses
// one.
TTransformTree* TTransformTree::Clone() const
{
    return new TTransformTree(*this);
}

// Searches depth first and counts the node itself, so AddChild also refuses to put a node under
// itself.
bool TTransformTree::Contains(const TTransformTree* node) const
{
    if (node == this)
        return true;
    for (const auto& child : mChildren)
        if (child->Contains(node))
            return true;
    return false;
}

void TTransformTree::AddChild(const std::shared_ptr<TTransformTree>& child)
{
    if (!child || child->Contains(this))
        return;
    mChildren.push_back(child);
    // TransformChanged pushes only on later changes, so the new child needs its parent matrix now.
    child->SetParentTransform(GetWorldTransform());
}

void TTransformTree::RemoveChild(const std::shared_ptr<TTransformTree>& child)
{
    const auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it != mChildren.end())
        mChildren.erase(it);
}

std::shared_ptr<TTransformTree> TTransformTree::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return mChildren[index];
}

void TTransformTree::Draw(Graphics* g, const MivoTransform2D& p)
{
    if (mRenderable)
        mRenderable->Draw(g, GetWorldTransform() * p);
    // A child's world already includes this node through its parent matrix; passing the product
    // down would apply this node twice.
    for (const auto& child : mChildren)
        child->Draw(g, p);
}

void TTransformTree::DrawTree(Graphics* g)
{
    if (mRenderable)
        mRenderable->Draw(g, GetWorldTransform());
    for (const auto& child : mChildren)
        child->DrawTree(g);
}

void TTransformTree::TransformChanged()
{
    const MivoTransform2D world = GetWorldTransform();
    for (const auto& child : mChildren)
        child->SetParentTransform(world);
    if (mSecondContent)
        mSecondContent->SetTransform(world);
}

template <class Archive>
void TTransformTree::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<TTransform>(*this);
    ar& boost::serialization::make_nvp("m_renderable", mRenderable);
    ar& boost::serialization::make_nvp("m_secondContent", mSecondContent);
    ar& boost::serialization::make_nvp("m_children", mChildren);
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(TTransformTree)

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::TTransformTree)
