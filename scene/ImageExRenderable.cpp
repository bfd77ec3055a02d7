// TImageExRenderable: cell grid, animation clock, scrolling, drawing, saved form and registered member.
#include "scene/ImageExRenderable.h"

#include "base/Utils.h"
#include "bindings/FunctionInfoRecord.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/ArchiveSupport.h"
#include "resources/ExportKeys.h"
#include "resources/ResourceRecords.h"
#include "scene/Fader.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/void_cast.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Mivo {

namespace {

// Draws one cell of an image, chosen by an animation clock and tinted or faded on the way. Assign
// and TakeGeometry set up the cell grid, Update moves only the clock and the scroll offsets, and
// Draw does the rest: it fetches the image, applies the fader, works out the frame, reports the
// animation's end and submits the region. Frame and end notification therefore stand still while
// nothing is drawn. The two constants serve the count of draws with an unchanged matrix, which
// decides on pixel snapping.
constexpr int32_t kSteadyDraws = 10;
constexpr int32_t kNeverDrawn = 100000;

// A grid count as the 16-bit fields hold it: at least 1.
int16_t GridCount(float count)
{
    // The negated test sends NaN to 1 as well.
    if (!(count >= 1.0f))
        return 1;
    return static_cast<int16_t>(std::min(count, static_cast<float>(std::numeric_limits<int16_t>::max())));
}

// A cell size above 0: a grid that gives none (no rows or columns declared, an image of no size) is taken
// as one cell of the whole image, or of one pixel.
float CellSize(float size, float imageSize)
{
    if (size > 0.0f && std::isfinite(size))
        return size;
    return imageSize > 0.0f && std::isfinite(imageSize) ? imageSize : 1.0f;
}

// u moved by dt at speed and wrapped into (-size, size); without a size there is nothing to wrap in.
float Scroll(float offset, float dt, float speed, float size)
{
    const float u = offset + dt * speed;
    if (size == 0.0f)
        return u;
    // Keeps the sign: with size 256, 260 becomes 4 and -260 becomes -4.
    return u - size * std::trunc(u / size);
}

} // namespace

TImageExRenderable::TImageExRenderable() : TImageExRenderable(std::string()) {}

TImageExRenderable::TImageExRenderable(const std::string& resourceId) : mResourceId(resourceId)
{
    // Most plain members have no initialiser, so this call gives them their first values, with or
    // without an image.
    Assign(FetchImage());
}

TImageExRenderable::TImageExRenderable(const std::shared_ptr<TFader>& fader)
    : TImageExRenderable(fader ? fader->GetImageId() : std::string())
{
    // Set in the body because a delegating constructor cannot initialise members itself.
    mFader = fader;
}

TImageExRenderable* TImageExRenderable::Clone() const
{
    return new TImageExRenderable(*this);
}

void TImageExRenderable::Assign(const Image* image)
{
    mCellWidth = 1.0f;
    mCellHeight = 1.0f;
    mUOffset = mVOffset = mUSpeed = mVSpeed = 0.0f;
    mColumns = mRows = mFrameCount = 1;
    mCurrentFrame = mStartFrame = 0;
    // A count above kSteadyDraws marks the next draw as the first one.
    mSteadyCount = kNeverDrawn;
    mColorize = mAnimating = mPaused = mReversed = false;
    mVisible = mFiltering = mUseAlpha = true;
    mColor = sContentColor();
    mDrawMode = 0;
    if (image)
        TakeGeometry(*image);
    mElapsedTime = 0.0f;
}

void TImageExRenderable::TakeGeometry(const Image& image)
{
    mCellWidth = CellSize(image.GetOriginalWidth(), image.GetWidth());
    mCellHeight = CellSize(image.GetOriginalHeight(), image.GetHeight());
    // The "original" size is that of one cell, the plain size that of the whole picture: 256 x 128
    // with cells of 64 x 64 gives 4 columns, 2 rows and 8 frames.
    mRows = GridCount(image.GetHeight() / mCellHeight);
    mColumns = GridCount(image.GetWidth() / mCellWidth);
    // Multiplied as floats so that a large grid is capped at the 16-bit maximum instead of
    // overflowing: 200 x 200 cells give 32767.
    mFrameCount = GridCount(static_cast<float>(mRows) * static_cast<float>(mColumns));
    mSourceRect = TRect<float>(0.0f, 0.0f, mCellWidth, mCellHeight);
}

void TImageExRenderable::PlayFrom(int startFrame)
{
    mElapsedTime = 0.0f;
    mStartFrame = static_cast<int16_t>(startFrame);
    mCurrentFrame = mStartFrame;
    mPaused = false;
    // A single cell has nothing to step through, so playing it leaves the animation off.
    mAnimating = !(mColumns == 1 && mRows == 1);
}

void TImageExRenderable::Rewind()
{
    mCurrentFrame = mStartFrame;
    mElapsedTime = 0.0f;
}

void TImageExRenderable::SetSourceRect(float x, float y, float w, float h)
{
    mSourceRect = TRect<float>(std::max(x, 0.0f), std::max(y, 0.0f), std::max(w, 0.0f), std::max(h, 0.0f));
}

void TImageExRenderable::SetImage(const std::string& resourceId)
{
    mResourceId = resourceId;
    mImage.Reset();
    // If no image is found the old grid stays. The current frame stays either way; Draw wraps it
    // into the new grid.
    if (const Image* image = FetchImage())
        TakeGeometry(*image);
}

void TImageExRenderable::SetOwnColor(const Color& c)
{
    mColor.SetOwn(c);
}

void TImageExRenderable::SetColor(const Color& c)
{
    mColor.SetInherited(c);
}

void TImageExRenderable::SetScrollSpeed(float u, float v)
{
    mUSpeed = u;
    mVSpeed = v;
}

std::shared_ptr<TFader> TImageExRenderable::GetFader()
{
    if (!mFader)
        mFader = std::make_shared<TFader>(mResourceId);
    return mFader;
}

Image* TImageExRenderable::GetImage()
{
    return FetchImage();
}

int TImageExRenderable::TruncatedCell(float size, float cellSize)
{
    return static_cast<int>(CellSize(size, cellSize));
}

int TImageExRenderable::GetWidth()
{
    const Image* image = FetchImage();
    return image != nullptr ? TruncatedCell(image->GetOriginalWidth(), mCellWidth) : 0;
}

int TImageExRenderable::GetHeight()
{
    const Image* image = FetchImage();
    return image != nullptr ? TruncatedCell(image->GetOriginalHeight(), mCellHeight) : 0;
}

void TImageExRenderable::Update(float dt)
{
    // Pausing stops the animation clock but not the scroll.
    if (mAnimating && !mPaused)
        mElapsedTime = mElapsedTime + dt;
    // Offsets already reached are kept, so a scroll set to speed 0 stops where it is and does not
    // jump back.
    if (mUSpeed == 0.0f && mVSpeed == 0.0f)
        return;
    mUOffset = Scroll(mUOffset, dt, mUSpeed, mSourceRect.mWidth);
    mVOffset = Scroll(mVOffset, dt, mVSpeed, mSourceRect.mHeight);
}

void TImageExRenderable::Draw(Graphics* g, const MivoTransform2D& m)
{
    // Fetched before the visibility test, so a hidden image is requested too.
    Image* image = FetchImage();
    if (!mVisible || image == nullptr)
        return;

    Color c = mColor.mFinal;
    if (mFader) {
        const float value = mFader->GetValue();
        // Below 0.05 nothing is drawn and from 0.95 on the colour passes unchanged. Between them a
        // value of 0.4 turns a colorized alpha of 200 into 80, or without colorizing gives white
        // with alpha 102.
        if (value < 0.05f)
            return;
        if (value < 0.95f) {
            if (mColorize)
                c.mAlpha = TruncateToInt(value * static_cast<float>(c.mAlpha));
            else
                c = Color(255, 255, 255, TruncateToInt(value * 255.0));
        }
    }

    if (mElapsedTime < 0.0f)
        mElapsedTime = 0.0f;
    if (mAnimating) {
        // The image's timings are in hundredths of a second: 0.25 s asks for the frame at 25.
        const int hundredths = TruncateToInt(mElapsedTime * 100.0f);
        mCurrentFrame = static_cast<int16_t>(mStartFrame + image->GetAnimFrame(hundredths));
        if (mOnAnimationEnd && !mPaused) {
            const ImageAnimation* animation = image->GetAnimation();
            const int length = animation != nullptr ? animation->mTotalDuration : 0;
            // A length of 120 is reached at 1.2 s. The clock is not reset here, so the condition
            // holds on later draws until something rewinds or stops the animation.
            if (length > 0 && static_cast<float>(length) <= mElapsedTime * 100.0f) {
                // Through a copy: the notification may replace itself.
                const std::function<void()> onEnd = mOnAnimationEnd;
                onEnd();
            }
        }
        // Inside the animating branch because the frame has just been computed afresh; mirroring a
        // still frame would flip it back and forth on successive draws. Of 8 frames, 0 becomes 7
        // and 3 becomes 4.
        if (mReversed)
            mCurrentFrame = static_cast<int16_t>(mFrameCount - (mCurrentFrame % mFrameCount) - 1);
    }

    // Frames past the grid wrap round: with 4 columns and 2 rows, frame 6 is column 2, row 1, and
    // frame 9 is column 1, row 0.
    const int column = mCurrentFrame % mColumns;
    const int row = (mCurrentFrame / mColumns) % mRows;

    // On a first draw the matrix counts as already steady, so a still image is snapped at once and
    // not after ten draws.
    if (mSteadyCount > kSteadyDraws) {
        mLastMatrix = m;
        mSteadyCount = kSteadyDraws;
    }
    // The comparison reads only the translation, rotation and scale: an equal matrix need not be stored again.
    if (m == mLastMatrix) {
        mSteadyCount = std::min(mSteadyCount + 1, kSteadyDraws);
    } else {
        // After a move the count starts at 0, and the tenth draw in a row with the same matrix
        // snaps again.
        mSteadyCount = 0;
        mLastMatrix = m;
    }

    g->SetColor(c);
    g->SetDrawMode(mDrawMode);
    g->SetColorizeImages(mColorize);
    g->SetBlendEnabled(mUseAlpha);
    g->SetLinearFilter(mFiltering);
    g->SetSnapToPixels(mSteadyCount == kSteadyDraws);

    const TRect<float>& r = mSourceRect;
    TRect<float> source(mCellWidth * static_cast<float>(column) + r.mX, mCellHeight * static_cast<float>(row) + r.mY,
                        r.mWidth, r.mHeight);
    // Scrolling relies on texture repeat, used here for power-of-two images; for others the
    // offsets have no effect on the picture.
    if ((mUOffset != 0.0f || mVOffset != 0.0f) && image->IsPowerOfTwo()) {
        g->SetWrapMode(WRAP_REPEAT);
        source.mX = source.mX - mUOffset;
        source.mY = source.mY - mVOffset;
    } else {
        g->SetWrapMode(WRAP_CLAMP);
        // A negative start frame gets here, since the remainder keeps its sign: frame -1 of 4
        // columns is column -1. Clamped sampling has nothing there, so the draw is skipped; under
        // repeat a negative origin is normal.
        if (source.mX < 0.0f || source.mY < 0.0f)
            return;
    }
    // Half the width by which the source rectangle exceeds the cell: 100 against 64 gives 18,
    // equal widths give 0.
    const float offset = (r.mWidth - static_cast<float>(TruncatedCell(image->GetOriginalWidth(), mCellWidth))) / 2.0f;
    g->DrawImageRegionTransformed(image, m, source, offset, 0.0f);
}

template <class Archive>
void TImageExRenderable::serialize(Archive& ar, const unsigned int)
{
    // The image pointer, the last matrix, the steady count and the end notification are not saved: the image
    // is fetched again by id at the next draw.
    boost::serialization::void_cast_register<TImageExRenderable, TUpdatable>();
    // Names TRenderable directly, passing over TUpdatable, whose relation to this class the
    // registration above makes known to boost.
    ar& boost::serialization::base_object<TRenderable>(*this);
    ar& boost::serialization::make_nvp("m_resourceId", mResourceId);
    ar& boost::serialization::make_nvp("m_currentFrame", mCurrentFrame);
    ar& boost::serialization::make_nvp("m_colorize", mColorize);
    ar& boost::serialization::make_nvp("m_animating", mAnimating);
    ar& boost::serialization::make_nvp("m_visible", mVisible);
    ar& boost::serialization::make_nvp("m_reversed", mReversed);
    ar& boost::serialization::make_nvp("m_sourceRect", mSourceRect);
    ar& boost::serialization::make_nvp("m_elapsedTime", mElapsedTime);
    // The grid comes back as saved; loading does not measure the image again.
    ar& boost::serialization::make_nvp("m_columns", mColumns);
    ar& boost::serialization::make_nvp("m_rows", mRows);
    ar& boost::serialization::make_nvp("m_cellWidth", mCellWidth);
    ar& boost::serialization::make_nvp("m_cellHeight", mCellHeight);
    ar& boost::serialization::make_nvp("m_startFrame", mStartFrame);
    ar& boost::serialization::make_nvp("m_frameCount", mFrameCount);
    ar& boost::serialization::make_nvp("m_uOffset", mUOffset);
    ar& boost::serialization::make_nvp("m_vOffset", mVOffset);
    ar& boost::serialization::make_nvp("m_uSpeed", mUSpeed);
    ar& boost::serialization::make_nvp("m_vSpeed", mVSpeed);
    ar& boost::serialization::make_nvp("m_paused", mPaused);
    ar& boost::serialization::make_nvp("m_filtering", mFiltering);
    ar& boost::serialization::make_nvp("m_useAlpha", mUseAlpha);
    ar& boost::serialization::make_nvp("m_ownColor", mColor.mOwn);
    ar& boost::serialization::make_nvp("m_inheritedColor", mColor.mInherited);
    ar& boost::serialization::make_nvp("m_finalColor", mColor.mFinal);
    // Saved as a shared pointer, so owners of one fader within an archive share it again after
    // loading.
    ar& boost::serialization::make_nvp("m_fader", mFader);
    ar& boost::serialization::make_nvp("m_drawMode", mDrawMode);
    if (Archive::is_loading::value) {
        // A damaged archive must not make the cell arithmetic divide by zero.
        mColumns = std::max<int16_t>(mColumns, 1);
        mRows = std::max<int16_t>(mRows, 1);
        mFrameCount = std::max<int16_t>(mFrameCount, 1);
        mImage.Reset();
        // The last matrix is not saved, so the first draw after loading must take its own as the
        // reference.
        mSteadyCount = kNeverDrawn;
    }
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(TImageExRenderable)

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::TImageExRenderable)

namespace Mivo {
// Scripts hide and show images through this one by name; its four forms are saved with location saves.
MIVO_REGISTER_HANDLER(TImageExRenderable, mSetVisible);
} // namespace Mivo
