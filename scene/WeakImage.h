// sWeakImage: an image held the way clip contents hold theirs: weakly and by resource id. The resource
// manager owns the image; one that was unloaded is fetched again by id when next needed.
#pragma once

#include <memory>
#include <string>

namespace Mivo {

class Image;

class sWeakImage {
public:
    // The held image, or the one the resource manager has for the id now; null when there is none.
    Image* Get(const std::string& id);
    void Set(const std::shared_ptr<Image>& image)
    {
        mImage = image;
        mRaw = image.get();
    }
    void Reset() { Set(nullptr); }
    bool IsHeld() const { return !mImage.expired(); }

private:
    std::weak_ptr<Image> mImage;
    // The same image: every draw asks for it, and testing the weak pointer for expiry is cheaper than
    // taking a reference through it.
    Image* mRaw = nullptr;
};

} // namespace Mivo
