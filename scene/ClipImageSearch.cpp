// Clip::FindImageContent: the depth-first search for the first image content under a clip.
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"

namespace Mivo {

std::shared_ptr<TImageExRenderable> Clip::FindImageContent() const
{
    if (auto image = std::dynamic_pointer_cast<TImageExRenderable>(mContent))
        return image;
    for (const std::shared_ptr<ClipBase>& child : mChildren)
        if (auto image = FindImageContentIn(child.get()))
            return image;
    return nullptr;
}

std::shared_ptr<TImageExRenderable> FindImageContentIn(const ClipBase* clip)
{
    const auto* asClip = dynamic_cast<const Clip*>(clip);
    return asClip != nullptr ? asClip->FindImageContent() : nullptr;
}

} // namespace Mivo
