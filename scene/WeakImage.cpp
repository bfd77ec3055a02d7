// sWeakImage: the lookup by id once the held image has gone.
#include "scene/WeakImage.h"

#include "graphics/Image.h"
#include "resources/ResourceManager.h"

namespace Mivo {

Image* sWeakImage::Get(const std::string& id)
{
    if (mRaw != nullptr && !mImage.expired())
        return mRaw;
    std::shared_ptr<Image> image;
    ResourceManager* resources = id.empty() ? nullptr : GetGlobalResourceManager();
    if (resources != nullptr)
        resources->GetSharedImage(image, id);
    Set(image);
    // The resource manager keeps the image alive.
    return mRaw;
}

} // namespace Mivo
