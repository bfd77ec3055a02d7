// HitMask: building the alpha mask from an image and testing points against it.
#include "widgets/HitMask.h"

#include "graphics/Image.h"

#include <cstdint>
#include <utility>

namespace Mivo {

HitMask::HitMask()
    : mThreshold(48), mEnabled(true), mColumns(0), mRows(0), mImageWidth(0.0f), mImageHeight(0.0f) {}

void HitMask::Clear() {
    mColumns = 0;
    mRows = 0;
    mImageWidth = 0.0f;
    mImageHeight = 0.0f;
    mMask.clear();
}

bool HitMask::BuildFromImage(Image* image) {
    Clear();
    if (image == nullptr)
        return false;
    int width = 0;
    int height = 0;
    if (!image->GetLoadedSize(width, height) || width <= 0 || height <= 0)
        return false;
    const int64_t bytes = static_cast<int64_t>(width) * height;
    if (bytes * 4 > INT32_MAX)
        return false;
    // The alpha alone: the renderer keeps it from the decoded picture, so nothing is read back from the device.
    std::vector<uint8_t> alpha(static_cast<size_t>(bytes));
    if (!image->GetAlpha(alpha.data(), static_cast<int>(bytes)))
        return false;
    mColumns = width;
    mRows = height;
    mImageWidth = image->GetWidth();
    mImageHeight = image->GetHeight();
    mMask = std::move(alpha);
    return true;
}

bool HitMask::BuildFromPixels(const uint32_t* pixels, int columns, int rows, float imageWidth, float imageHeight) {
    Clear();
    if (pixels == nullptr || columns <= 0 || rows <= 0)
        return false;
    mColumns = columns;
    mRows = rows;
    mImageWidth = imageWidth;
    mImageHeight = imageHeight;
    const size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    mMask.resize(count);
    for (size_t i = 0; i < count; ++i)
        mMask[i] = static_cast<uint8_t>(pixels[i] >> 24);
    return true;
}

bool HitMask::Test(int x, int y, int threshold) const {
    if (mColumns <= 0 || mRows <= 0 || mImageWidth <= 0.0f || mImageHeight <= 0.0f)
        return false;
    const float fx = static_cast<float>(x) / mImageWidth * static_cast<float>(mColumns);
    const float fy = static_cast<float>(y) / mImageHeight * static_cast<float>(mRows);
    // Compare before truncating, so that points just left of or above the mask stay outside.
    if (!(fx >= 0.0f && fy >= 0.0f))
        return false;
    const int column = static_cast<int>(fx);
    const int row = static_cast<int>(fy);
    if (column >= mColumns || row >= mRows)
        return false;
    if (!mEnabled)
        return true;
    if (mMask.empty())
        return false;
    return mMask[static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column)] > threshold;
}

} // namespace Mivo
