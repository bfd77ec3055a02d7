// TImageExRenderable: the clip content that shows an image: the whole picture, one cell of a sprite
// sheet, a cell animation timed by the image resource, or a scrolling texture. The image is held only by
// resource id and weakly, and fetched again whenever it has been unloaded.
#pragma once

#include "base/MivoTransform2D.h"
#include "base/TRect.h"
#include "resources/ExportKeys.h"
#include "scene/ClipContent.h"
#include "scene/ContentColor.h"
#include "scene/WeakImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class Image;
class TFader;

class TImageExRenderable : public TUpdatable {
public:
    // No image.
    TImageExRenderable();
    explicit TImageExRenderable(const std::string& resourceId);
    // The fader's image, fading with that fader.
    explicit TImageExRenderable(const std::shared_ptr<TFader>& fader);

    // Shares the image and the fader object; copies the end notification.
    TImageExRenderable* Clone() const override;
    void Draw(Graphics* g, const MivoTransform2D& m) override;
    // The owning clip's final colour.
    void SetColor(const Color& c) override;
    // Advances the animation clock and the scroll.
    void Update(float dt) override;

    // Animation control; none of these draws or touches the image.
    void Play() { PlayFrom(0); }
    void PlayFrom(int startFrame);
    void Rewind();
    void Pause() { mPaused = true; }
    void Resume() { mPaused = false; }
    void Stop() { mAnimating = false; }
    // Negative values become 0.
    void SetSourceRect(float x, float y, float w, float h);

    // A new image; the cell grid and the source rectangle are taken from it, the rest stays.
    void SetImage(const std::string& resourceId);
    void SetOwnColor(const Color& c);
    void SetUseAlpha(bool useAlpha) { mUseAlpha = useAlpha; }
    // 1 additive, 0 normal.
    void SetDrawMode(int mode) { mDrawMode = mode; }
    void SetFiltering(bool filtering) { mFiltering = filtering; }
    // The colour tints the image, and a fader scales the colour's alpha instead of a white one's.
    void SetColorize(bool colorize) { mColorize = colorize; }
    // Cells shown from the last to the first.
    void SetReversed(bool reversed) { mReversed = reversed; }
    // Units per second.
    void SetScrollSpeed(float u, float v);
    // Scripts bind it by name.
    void mSetVisible(bool visible) { mVisible = visible; }
    // Called on every draw once the image's animation has run its whole length.
    void SetOnAnimationEnd(const std::function<void()>& onEnd) { mOnAnimationEnd = onEnd; }

    // Made on first request, for the same image.
    std::shared_ptr<TFader> GetFader();
    // Fetched again by id when unloaded; null without an image.
    Image* GetImage();
    // The cell size, truncated; 0 without an image.
    int GetWidth();
    int GetHeight();

    bool IsVisible() const { return mVisible; }
    bool IsAnimating() const { return mAnimating; }
    bool IsPaused() const { return mPaused; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    int GetStartFrame() const { return mStartFrame; }
    int GetFrameCount() const { return mFrameCount; }
    int GetColumns() const { return mColumns; }
    int GetRows() const { return mRows; }
    float GetElapsedTime() const { return mElapsedTime; }
    float GetUOffset() const { return mUOffset; }
    float GetVOffset() const { return mVOffset; }
    const TRect<float>& GetSourceRect() const { return mSourceRect; }
    const std::string& GetResourceId() const { return mResourceId; }
    const Color& GetFinalColor() const { return mColor.mFinal; }
    bool HasImagePointer() const { return mImage.IsHeld(); }

private:
    // Everything but the image back to its start, then the grid of the image when there is one.
    void Assign(const Image* image);
    // Columns, rows, cell size, frame count and the source rectangle of the image.
    void TakeGeometry(const Image& image);
    Image* FetchImage() { return mImage.Get(mResourceId); }
    // The image's cell size truncated; the renderable's own when the image reports none.
    static int TruncatedCell(float size, float cellSize);

    int16_t mCurrentFrame;
    bool mColorize;
    bool mAnimating;
    bool mVisible;
    bool mReversed;
    sWeakImage mImage;
    TRect<float> mSourceRect;
    float mElapsedTime;
    int16_t mColumns;
    int16_t mRows;
    float mCellWidth;
    float mCellHeight;
    int16_t mStartFrame;
    int16_t mFrameCount;
    float mUOffset;
    float mVOffset;
    float mUSpeed;
    float mVSpeed;
    bool mPaused;
    bool mFiltering;
    bool mUseAlpha;
    // Matrix of the previous draw and how many draws in a row had it: a still image is drawn snapped to
    // pixels, a moving one is not.
    MivoTransform2D mLastMatrix;
    int32_t mSteadyCount;
    int32_t mDrawMode;
    sContentColor mColor;
    std::shared_ptr<TFader> mFader;
    std::function<void()> mOnAnimationEnd;
    std::string mResourceId;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::TImageExRenderable, "Mivo::TImageExRenderable")
