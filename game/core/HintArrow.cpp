// HintArrow: its clock, its images and its drawing.
#include "game/core/HintArrow.h"

#include "game/core/Hint.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

// Arrow, frame, and the icons of index 0, 1 and 2.
constexpr int kImageCount = 5;

// The five picture ids and what they resolved to, slot for slot, shared by all arrows. An entry in
// mImages is null until it is looked up, and stays null when the resource manager does not have
// its id.
struct ArrowImages {
    std::string mIds[kImageCount] = {"IMAGE_BLACK_PIXEL", "IMAGE_BLACK_PIXEL", "IMAGE_BLACK_PIXEL",
                                     "IMAGE_BLACK_PIXEL", "IMAGE_BLACK_PIXEL"};
    Image* mImages[kImageCount] = {};
};

ArrowImages& Images()
{
    static ArrowImages images;
    return images;
}

// The arrow stops this far short of its target and bobs this far along its direction.
constexpr float kArrowGap = 48.0f;
constexpr float kArrowBob = 16.0f;
// A pulse: its length, and how much wider and faster the arrow bobs meanwhile.
constexpr float kPulseSeconds = 0.6f;
constexpr float kPulseBob = 3.0f;
constexpr float kPulseSpeed = 4.0f;

// The five pictures, resolved on first use.
Image* const* LoadedImages(bool& loaded)
{
    ArrowImages& images = Images();
    // The flag belongs to the caller while the pictures are shared. Draw passes the arrow's own
    // flag; the const queries pass a copy, so before the first Draw they look the pictures up on
    // each call.
    if (!loaded) {
        ResourceManager* resources = GetGlobalResourceManager();
        for (int i = 0; i < kImageCount; ++i)
            images.mImages[i] = resources != nullptr && resources->HasImage(images.mIds[i])
                                    ? resources->GetImage(images.mIds[i])
                                    : nullptr;
        loaded = true;
    }
    return images.mImages;
}

void DrawCentred(Graphics* g, Image* image, float x, float y)
{
    if (image != nullptr)
        g->DrawImage(image, x - image->GetWidth() * 0.5f, y - image->GetHeight() * 0.5f);
}

} // namespace

// Also forgets the pictures found for the old ids. An arrow that has already loaded does not look
// them up again, so set the ids before arrows are drawn.
void HintArrow::SetImages(const std::string& arrow, const std::string& frame, const std::string& icon0,
                          const std::string& icon1, const std::string& icon2)
{
    ArrowImages& images = Images();
    const std::string ids[kImageCount] = {arrow, frame, icon0, icon1, icon2};
    for (int i = 0; i < kImageCount; ++i) {
        images.mIds[i] = ids[i];
        images.mImages[i] = nullptr;
    }
}

// The Hint serves here as a clock and a source of alpha, not for its text.
HintArrow::HintArrow()
    : mHint(std::make_shared<Hint>()), mFrameX(512.0f), mFrameY(384.0f), mTargetX(0.0f), mTargetY(0.0f),
      mIconIndex(0), mShowFrame(true), mTime(0.0f), mImagesLoaded(false)
{
    // A timed hint that was not shown has its end at 0 and is inactive, so nothing is drawn before
    // Start.
    mHint->SetTimed(true);
}

// The bob's clock and the icon index are left alone, so the bob goes on from its current phase.
// Show works the fade time into its end, so SetFadeTime belongs before this.
void HintArrow::Start(float frameX, float frameY, float targetX, float targetY, float duration, bool showFrame)
{
    mFrameX = frameX;
    mFrameY = frameY;
    mTargetX = targetX;
    mTargetY = targetY;
    mShowFrame = showFrame;
    mHint->Show(duration);
}

// Returns whether there was something to stop. A fading arrow still counts as active, so a second
// call starts the fade-out again.
bool HintArrow::Stop()
{
    if (!mHint->IsActive())
        return false;
    mHint->Hide(true);
    return true;
}

void HintArrow::SetFadeTime(float seconds)
{
    mHint->SetFadeTime(seconds);
}

void HintArrow::Pulse()
{
    if (mHint->IsActive())
        mPulse = kPulseSeconds;
}

void HintArrow::Update(float dt)
{
    // The pulse speeds up the clock itself rather than the sine's factor, so the phase does not
    // jump when a pulse starts or ends. A step of 0.1 adds 0.4 to mTime and takes 0.1 off the
    // pulse.
    mTime += mPulse > 0.0f ? dt * kPulseSpeed : dt;
    mPulse = mPulse > dt ? mPulse - dt : 0.0f;
    mHint->Update(dt);
}

void HintArrow::Direction(float& nx, float& ny) const
{
    Direction(mFrameX, mFrameY, mTargetX, mTargetY, nx, ny);
}

// Unit vector from the frame to the target: an offset of (300, 400) has length 500 and gives (0.6,
// 0.8).
void HintArrow::Direction(float frameX, float frameY, float targetX, float targetY, float& nx, float& ny)
{
    float dx = targetX - frameX;
    const float dy = targetY - frameY;
    // With both points the same the length would be 0, so the arrow is taken to point right.
    if (dx == 0.0f && dy == 0.0f)
        dx = 1.0f;
    const float length = std::sqrt(dx * dx + dy * dy);
    nx = dx / length;
    ny = dy / length;
}

// Distance from the target back to the middle of the arrow picture at the centre of its bob.
// Without a picture or a target box of positive size it is the fixed gap.
float HintArrow::Gap(float nx, float ny) const
{
    bool loaded = mImagesLoaded;
    const Image* arrow = LoadedImages(loaded)[0];
    if (!mTargetBox || arrow == nullptr || mTargetBox->mWidth <= 0.0f || mTargetBox->mHeight <= 0.0f)
        return kArrowGap;
    // The oval inside the box, along the way the arrow comes: its point at the near end of the bob stops this
    // far inside it.
    constexpr float kInside = 3.0f;
    const float a = nx / (mTargetBox->mWidth * 0.5f);
    const float b = ny / (mTargetBox->mHeight * 0.5f);
    // Radius of the oval in the arrow's direction. Coming straight down on a box 200 by 100 it is
    // 50; with an arrow 64 high the gap is 32 + 16 + 50 - 3 = 95, and at the near end the point
    // stops 47 from the target.
    const float rim = 1.0f / std::sqrt(a * a + b * b);
    return std::max(kArrowGap, arrow->GetHeight() * 0.5f + kArrowBob + rim - kInside);
}

// The y is negated because screen y grows downwards, and the quarter turn is taken off because the
// picture points up: a target straight above gives 0, one to the right minus a quarter turn.
float HintArrow::GetArrowRotation() const
{
    float nx = 0.0f;
    float ny = 0.0f;
    Direction(nx, ny);
    return std::atan2(-ny, nx) - MivoTransform2D::kPi / 2.0f;
}

// Gives the picture's middle. At normal speed a full bob takes 2 seconds, and at the pulse's speed
// half a second; a pulse swings from 48 back to 16 forward.
void HintArrow::GetArrowPosition(float& x, float& y) const
{
    float nx = 0.0f;
    float ny = 0.0f;
    Direction(nx, ny);
    const float bob = mPulse > 0.0f ? kArrowBob * kPulseBob : kArrowBob;
    // A pulse bobs wider away from the target only: its point comes no nearer than at rest, where it stops short
    // of what it points at (a bar button's rim, clear of its words).
    const float along = std::min(bob * std::sin(mTime * MivoTransform2D::kPi), kArrowBob);
    const float gap = Gap(nx, ny);
    x = mTargetX - gap * nx + along * nx;
    y = mTargetY - gap * ny + along * ny;
}

// The bob runs from -1, farthest from the target, to 1, nearest. With a picture 64 high and a gap
// of 48, a bob of 1 gives 32 - 48 + 16 = 0, the target itself, and -1 gives 32 short of it.
// Without the picture x and y are left untouched.
bool HintArrow::GetArrowTip(float bob, float& x, float& y) const
{
    bool loaded = mImagesLoaded;
    const Image* arrow = LoadedImages(loaded)[0];
    if (arrow == nullptr)
        return false;
    float nx = 0.0f;
    float ny = 0.0f;
    Direction(nx, ny);
    // The picture points up before its turn: its point is the middle of its top edge.
    const float reach = arrow->GetHeight() * 0.5f - Gap(nx, ny) + kArrowBob * bob;
    x = mTargetX + reach * nx;
    y = mTargetY + reach * ny;
    return true;
}

std::vector<TRect<float>> HintArrow::GetFrameAreas() const
{
    return FrameAreasAt(mFrameX, mFrameY, mShowFrame);
}

std::vector<TRect<float>> HintArrow::FrameAreasAt(float frameX, float frameY, bool showFrame) const
{
    bool loaded = mImagesLoaded;
    Image* const* images = LoadedImages(loaded);
    std::vector<TRect<float>> areas;
    // The same condition as in Draw: an icon index outside 0 to 2 drops the frame along with the
    // icon.
    if (showFrame && mIconIndex >= 0 && mIconIndex <= 2)
        for (const Image* image : {images[1], images[2 + mIconIndex]})
            if (image != nullptr)
                areas.emplace_back(frameX - image->GetWidth() * 0.5f, frameY - image->GetHeight() * 0.5f,
                                   image->GetWidth(), image->GetHeight());
    return areas;
}

// Samples a placement that need not be the current one, though Gap still takes its size from this
// arrow's own target box. Frame and icon are sampled separately, so points may repeat.
std::vector<MivoVector2> HintArrow::GetCoveredPoints(float frameX, float frameY, float targetX, float targetY,
                                                     bool showFrame, float step) const
{
    std::vector<MivoVector2> points;
    // A step of zero or less would keep the loops from ending.
    if (step <= 0.0f)
        return points;
    for (const TRect<float>& area : FrameAreasAt(frameX, frameY, showFrame))
        for (float y = area.mY; y <= area.mY + area.mHeight; y += step)
            for (float x = area.mX; x <= area.mX + area.mWidth; x += step)
                points.emplace_back(x, y);
    bool loaded = mImagesLoaded;
    const Image* arrow = LoadedImages(loaded)[0];
    if (arrow == nullptr)
        return points;
    float nx = 0.0f;
    float ny = 0.0f;
    Direction(frameX, frameY, targetX, targetY, nx, ny);
    // Its picture's box along its way, from its tail at the far end of the bob to its point at the near end.
    const float across = arrow->GetWidth() * 0.5f;
    const float gap = Gap(nx, ny);
    const float from = -arrow->GetHeight() * 0.5f - gap - kArrowBob;
    const float to = arrow->GetHeight() * 0.5f - gap + kArrowBob;
    // Here a runs along the direction and c across it, (-ny, nx) being the direction turned by a
    // right angle. A picture 64 high with a gap of 48 is sampled from -96 to 0.
    for (float a = from; a <= to; a += step)
        for (float c = -across; c <= across; c += step)
            points.emplace_back(targetX + a * nx - c * ny, targetY + a * ny + c * nx);
    return points;
}

// The frame's areas come first, then one upright rectangle around the turned arrow. It is taken
// from the picture's four corners at both ends of the normal bob, which also encloses the
// positions between them.
std::vector<TRect<float>> HintArrow::GetDrawnAreas() const
{
    bool loaded = mImagesLoaded;
    Image* const* images = LoadedImages(loaded);
    std::vector<TRect<float>> areas = GetFrameAreas();
    const Image* arrow = images[0];
    if (arrow == nullptr)
        return areas;
    float nx = 0.0f;
    float ny = 0.0f;
    Direction(nx, ny);
    // The picture's corners along and across its direction, at both ends of its bob.
    const float along = arrow->GetHeight() * 0.5f;
    const float across = arrow->GetWidth() * 0.5f;
    const float gap = Gap(nx, ny);
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool any = false;
    for (const float bob : {-1.0f, 1.0f})
        for (const float a : {-along, along})
            for (const float c : {-across, across}) {
                const float reach = a - gap + kArrowBob * bob;
                const float x = mTargetX + reach * nx - c * ny;
                const float y = mTargetY + reach * ny + c * nx;
                // The first corner sets the bounds; starting from the zeros would stretch the
                // rectangle to the origin.
                left = any ? std::min(left, x) : x;
                top = any ? std::min(top, y) : y;
                right = any ? std::max(right, x) : x;
                bottom = any ? std::max(bottom, y) : y;
                any = true;
            }
    areas.emplace_back(left, top, right - left, bottom - top);
    return areas;
}

void HintArrow::Draw(Graphics* g)
{
    // Passing the member itself is what makes the lookup last, and it happens even when the arrow
    // is inactive.
    Image* const* images = LoadedImages(mImagesLoaded);
    if (g == nullptr || !mHint->IsActive())
        return;
    Image* arrow = images[0];
    if (!mShowFrame && arrow == nullptr)
        return;
    g->SetColor(Color(255, 255, 255, mHint->GetAlpha()));
    g->SetDrawMode(0);
    g->SetColorizeImages(true);
    g->SetBlendEnabled(true);
    g->SetLinearFilter(true);
    g->SetSnapToPixels(false);
    g->SetWrapMode(WRAP_CLAMP);
    // Frame, icon and arrow are drawn in this order, so the arrow lies on top where they overlap.
    if (mShowFrame && mIconIndex >= 0 && mIconIndex <= 2) {
        DrawCentred(g, images[1], mFrameX, mFrameY);
        DrawCentred(g, images[2 + mIconIndex], mFrameX, mFrameY);
    }
    if (arrow == nullptr)
        return;
    float x = 0.0f;
    float y = 0.0f;
    GetArrowPosition(x, y);
    g->DrawImageTransformed(arrow, MivoTransform2D::MakeRotation(GetArrowRotation()), x, y);
}

} // namespace Mivo
