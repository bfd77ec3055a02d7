// WidgetPictures: a widget's pictures read from their images, compared with a drawn frame.
#include "support/WidgetPictures.h"

#include "game/core/BaseObjectTable.h"
#include "base/MivoTransform2D.h"
#include "game/core/BaseObject.h"
#include "game/core/Item.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Mivo {

namespace {

// Filtering, blending at the edges and a colour a scene lays over its pictures stay within this per channel.
constexpr int kChannelTolerance = 40;
// A picture's pixel counts as drawn from this alpha on; softer ones mix with what lies under them.
constexpr uint32_t kOpaque = 200;
// The neighbourhood compared: (2 r + 1) squared points, of which the picture's opaque ones must mostly match.
constexpr int kRadius = 2;
constexpr int kLeastOpaque = 9;

bool NearPictureColour(uint32_t a, uint32_t b)
{
    for (const int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)) >
            kChannelTolerance)
            return false;
    return true;
}

// The pixel as drawn in a colour: each channel multiplied by the colour's.
uint32_t Tinted(uint32_t rgb, uint32_t tint)
{
    uint32_t out = 0;
    for (const int shift : {0, 8, 16})
        out |= (((rgb >> shift) & 0xFFu) * ((tint >> shift) & 0xFFu) / 255u) << shift;
    return out;
}

// Whether a picture is seen around the frame's point: its pixel for each offset there, as `own` gives it (none
// outside it), matches the frame at most opaque points of the neighbourhood and at the point itself.
template <class Own>
bool SeenAround(const SeenFrame& frame, int x, int y, const Own& own, const uint32_t* tint)
{
    int opaque = 0;
    int matching = 0;
    bool centre = false;
    for (int dy = -kRadius; dy <= kRadius; ++dy)
        for (int dx = -kRadius; dx <= kRadius; ++dx) {
            const std::optional<uint32_t> mine = own(dx, dy);
            const std::optional<uint32_t> seen = frame.At(x + dx, y + dy);
            if (!mine || !seen || (*mine >> 24) < kOpaque)
                continue;
            ++opaque;
            if (NearPictureColour(tint != nullptr ? Tinted(*mine, *tint) : *mine & 0xFFFFFFu, *seen)) {
                ++matching;
                centre = centre || (dx == 0 && dy == 0);
            }
        }
    return centre && opaque >= kLeastOpaque && matching * 10 >= opaque * 6;
}

} // namespace

std::optional<uint32_t> WidgetPictures::Picture::At(int x, int y) const
{
    if (mColumns <= 0 || mRows <= 0 || mWidth <= 0.0f || mHeight <= 0.0f || x < 0 || y < 0)
        return std::nullopt;
    const int column = static_cast<int>(static_cast<float>(x) / mWidth * static_cast<float>(mColumns));
    const int row = static_cast<int>(static_cast<float>(y) / mHeight * static_cast<float>(mRows));
    if (column >= mColumns || row >= mRows)
        return std::nullopt;
    return mPixels[static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column)];
}

const WidgetPictures::Picture* WidgetPictures::Get(const std::string& imageId)
{
    if (imageId.empty())
        return nullptr;
    const auto known = mPictures.find(imageId);
    if (known != mPictures.end())
        return known->second ? &*known->second : nullptr;
    std::optional<Picture>& slot = mPictures[imageId];
    ResourceManager* resources = GetGlobalResourceManager();
    // Only an image the data declares: a lookup of another would count as a miss of the game's.
    Image* image = resources != nullptr && resources->HasImage(imageId) ? resources->GetImage(imageId) : nullptr;
    int columns = 0;
    int rows = 0;
    if (image == nullptr || !image->GetLoadedSize(columns, rows) || columns <= 0 || rows <= 0) {
        // Not loaded yet: asked again next time.
        mPictures.erase(imageId);
        return nullptr;
    }
    Picture picture;
    picture.mColumns = columns;
    picture.mRows = rows;
    picture.mWidth = image->GetWidth();
    picture.mHeight = image->GetHeight();
    if (const float cell = image->GetOriginalWidth(); cell > 0.0f && cell < picture.mWidth)
        picture.mCells = std::max(1, static_cast<int>(std::lround(picture.mWidth / cell)));
    picture.mPixels.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    if (!image->GetBits(picture.mPixels.data(), columns * rows * 4)) {
        mPictures.erase(imageId);
        return nullptr;
    }
    slot = std::move(picture);
    return &*slot;
}

std::vector<std::string> WidgetPictures::PictureIds(const Widget& widget)
{
    std::vector<std::string> ids;
    const auto* button = dynamic_cast<const ButtonWidget*>(&widget);
    if (button == nullptr)
        return ids;
    // A button drawn by itself shows its state images; one kept hidden for its hit test only (a scene object's, a
    // board cell's) is seen by the picture its hit mask takes its shape from, which its scene draws there, or by
    // the hover and pressed pictures the scene puts in its place while the mouse is on it.
    std::vector<const std::string*> candidates;
    if (button->mUseHitMask)
        for (const std::string* id : {&button->mHitMaskImageId, &button->mOverImageId, &button->mDownImageId})
            candidates.push_back(id);
    // A scene object's hidden button names the picture the object's clip draws in the button's place (an item in
    // the inventory strip or on the scene). A clip drawn faint blends with what lies behind it, which the picture
    // alone cannot tell, so a faint object is not looked for.
    if (const BaseObject* object = BaseObjectTable::GetSlot(button->mId - BaseObject::kButtonIdBase);
        object != nullptr && object->GetButton().get() == button) {
        const std::shared_ptr<ClipBase> clip = object->GetClip();
        int alpha = clip != nullptr ? clip->GetFinalColor().mAlpha : 255;
        // An item draws its picture in its own colour.
        if (const auto* item = dynamic_cast<const Item*>(object))
            alpha = alpha * item->GetColor().mAlpha / 255;
        if (static_cast<uint32_t>(alpha) >= kOpaque)
            candidates.push_back(&button->mButtonImageId);
    }
    if (button->mVisible && !button->mBtnNoDraw)
        for (const std::string* id :
             {&button->mButtonImageId, &button->mOverImageId, &button->mDownImageId, &button->mDisabledImageId})
            candidates.push_back(id);
    for (const std::string* id : candidates)
        if (!id->empty() && std::find(ids.begin(), ids.end(), *id) == ids.end())
            ids.push_back(*id);
    return ids;
}

std::vector<const WidgetPictures::Picture*> WidgetPictures::PicturesOf(const Widget& widget)
{
    std::vector<const Picture*> pictures;
    for (const std::string& id : PictureIds(widget))
        if (const Picture* picture = Get(id))
            pictures.push_back(picture);
    return pictures;
}

bool WidgetPictures::HasPicture(const Widget& widget)
{
    const auto* button = dynamic_cast<const ButtonWidget*>(&widget);
    return !PictureIds(widget).empty() || (button != nullptr && mSceneLooks.count(button->mId) > 0);
}

std::string WidgetPictures::Describe(Widget& widget, int localX, int localY)
{
    std::string text;
    auto* button = dynamic_cast<ButtonWidget*>(&widget);
    for (const std::string& id : PictureIds(widget)) {
        text += text.empty() ? "" : ", ";
        text += id;
        int u = localX;
        int v = localY;
        if (button != nullptr && button->mHitTransform)
            button->MapPoint(&u, &v, true);
        const Picture* picture = Get(id);
        const std::optional<uint32_t> own = picture ? picture->At(u, v) : std::nullopt;
        char colour[32];
        std::snprintf(colour, sizeof colour, " #%08x", own.value_or(0));
        text += picture == nullptr ? " (not loaded)" : own ? colour : " (outside)";
    }
    return text.empty() ? "no picture" : text;
}

void WidgetPictures::AddLook(const std::string& imageId, const std::string& lookId, int frames)
{
    mLooks[imageId].emplace_back(lookId, std::max(1, frames));
}

void WidgetPictures::AddTint(const std::string& imageId, uint32_t rgb)
{
    std::vector<uint32_t>& tints = mTints[imageId];
    if (std::find(tints.begin(), tints.end(), rgb & 0xFFFFFFu) == tints.end())
        tints.push_back(rgb & 0xFFFFFFu);
}

namespace {

// The button's own normal picture, or for one its scene draws, its hit mask's.
std::string OwnPictureId(const ButtonWidget& button)
{
    return button.mVisible && !button.mBtnNoDraw && !button.mButtonImageId.empty()
               ? button.mButtonImageId
               : (button.mUseHitMask ? button.mHitMaskImageId : std::string());
}

// The inks the generator writes words in: black or white on a fill, the captions' ink on their plate.
bool IsInk(uint32_t rgb)
{
    return rgb == 0x000000u || rgb == 0xFFFFFFu || rgb == 0xFFF0B4u;
}

} // namespace

const std::vector<std::pair<std::pair<int, int>, uint32_t>>& WidgetPictures::InkOf(const std::string& imageId,
                                                                                   const Picture& picture)
{
    const auto known = mInk.find(imageId);
    if (known != mInk.end())
        return known->second;
    std::vector<std::pair<std::pair<int, int>, uint32_t>>& ink = mInk[imageId];
    const int columns = picture.mColumns / picture.mCells;
    const auto pixel = [&](int column, int row) {
        return picture.mPixels[static_cast<size_t>(row) * static_cast<size_t>(picture.mColumns) +
                               static_cast<size_t>(column)];
    };
    // An outline (open in its middle) writes its words in its own colour, on a plate of it: whatever is opaque well
    // inside it.
    const bool open = columns > 8 && picture.mRows > 8 && (pixel(4, 4) >> 24) < kOpaque &&
                      (pixel(2, 0) >> 24) >= kOpaque && (pixel(0, 2) >> 24) >= kOpaque;
    int opaque = 0;
    for (int row = 0; row < picture.mRows; ++row)
        for (int column = 0; column < columns; ++column) {
            const uint32_t argb = pixel(column, row);
            if ((argb >> 24) < kOpaque || (column < 2 && row < 2))
                continue;
            ++opaque;
            const bool inside = column >= 4 && row >= 4 && column < columns - 4 && row < picture.mRows - 4;
            if (IsInk(argb & 0xFFFFFFu) || (open && inside))
                ink.push_back({{column, row}, argb & 0xFFFFFFu});
        }
    // Words are thin strokes on a fill: a picture mostly of these colours (a dark glow, a white flash) has none.
    if (!open && ink.size() * 3 > static_cast<size_t>(opaque))
        ink.clear();
    return ink;
}

std::vector<WidgetPictures::WordPoint> WidgetPictures::ImageWordPoints(const std::string& imageId)
{
    std::vector<WordPoint> points;
    const Picture* picture = Get(imageId);
    if (picture == nullptr)
        return points;
    // Pixels to the picture's own units.
    for (const auto& [at, rgb] : InkOf(imageId, *picture))
        points.push_back({static_cast<int>(static_cast<float>(at.first) * picture->mWidth / picture->mColumns),
                          static_cast<int>(static_cast<float>(at.second) * picture->mHeight / picture->mRows), rgb});
    return points;
}

std::string WidgetPictures::OwnPicture(const Widget& widget)
{
    const auto* button = dynamic_cast<const ButtonWidget*>(&widget);
    return button != nullptr ? OwnPictureId(*button) : std::string();
}

std::vector<WidgetPictures::WordPoint> WidgetPictures::OwnWordPoints(Widget& widget)
{
    auto* button = dynamic_cast<ButtonWidget*>(&widget);
    if (button == nullptr)
        return {};
    std::vector<WordPoint> points = ImageWordPoints(OwnPictureId(*button));
    if (!button->mHitTransform)
        return points;
    // Forward through the transform the hit test inverts (MapPoint), pixel centre to pixel.
    const TPoint<float> centre = button->PictureCentre();
    const MivoTransform2D toParent =
        *button->mHitTransform * MivoTransform2D::MakeTranslation(button->mX + centre.mX, button->mY + centre.mY);
    for (WordPoint& point : points) {
        const MivoVector2 at = toParent.TransformPoint(MivoVector2(static_cast<float>(point.mX) + 0.5f - centre.mX,
                                                                   static_cast<float>(point.mY) + 0.5f - centre.mY));
        point.mX = static_cast<int>(std::floor(at.x)) - static_cast<int>(button->mX);
        point.mY = static_cast<int>(std::floor(at.y)) - static_cast<int>(button->mY);
    }
    return points;
}

bool WidgetPictures::OpaqueAt(Widget& widget, int localX, int localY)
{
    auto* button = dynamic_cast<ButtonWidget*>(&widget);
    if (button == nullptr)
        return false;
    const Picture* picture = Get(OwnPictureId(*button));
    if (picture == nullptr)
        return false;
    int u = localX;
    int v = localY;
    if (button->mHitTransform)
        button->MapPoint(&u, &v, true);
    if (u >= static_cast<int>(picture->mWidth) / picture->mCells)
        return false;
    const std::optional<uint32_t> own = picture->At(u, v);
    return own && (*own >> 24) >= kOpaque;
}

bool WidgetPictures::ImageOpaqueAt(const std::string& imageId, int x, int y)
{
    const Picture* picture = Get(imageId);
    if (picture == nullptr || x >= static_cast<int>(picture->mWidth) / picture->mCells)
        return false;
    const std::optional<uint32_t> own = picture->At(x, y);
    return own && (*own >> 24) >= kOpaque;
}

uint32_t WidgetPictures::ImagePixelAt(const std::string& imageId, int x, int y)
{
    const Picture* picture = Get(imageId);
    if (picture == nullptr || x >= static_cast<int>(picture->mWidth) / picture->mCells)
        return 0;
    return picture->At(x, y).value_or(0u);
}

uint32_t WidgetPictures::ImageAlphaAt(const std::string& imageId, int x, int y)
{
    const Picture* picture = Get(imageId);
    if (picture == nullptr || x >= static_cast<int>(picture->mWidth) / picture->mCells)
        return 0;
    const std::optional<uint32_t> own = picture->At(x, y);
    return own ? *own >> 24 : 0;
}

bool WidgetPictures::ShowsDrawnBox(const SeenFrame& frame, int left, int top, int right, int bottom, int x, int y,
                                   const std::string& borderImageId)
{
    const Picture* border = Get(borderImageId);
    if (border == nullptr || x <= left || x >= right || y <= top || y >= bottom)
        return false;
    const std::optional<uint32_t> line =
        border->At(static_cast<int>(border->mWidth) / 2, static_cast<int>(border->mHeight) / 2);
    if (!line || (*line >> 24) < kOpaque)
        return false;
    // The line is a few pixels thick, centred on the edge: a pixel of its colour within reach of the edge.
    const auto lineAcross = [&](int ex, int ey, int dx, int dy) {
        for (int d = -3; d <= 3; ++d)
            if (const std::optional<uint32_t> seen = frame.At(ex + d * dx, ey + d * dy);
                seen && NearPictureColour(*line & 0xFFFFFFu, *seen))
                return true;
        return false;
    };
    return lineAcross(x, top, 0, 1) && lineAcross(x, bottom, 0, 1) && lineAcross(left, y, 1, 0) &&
           lineAcross(right, y, 1, 0);
}

bool WidgetPictures::ShowsImageAt(const std::string& imageId, const SeenFrame& frame, int x, int y, int left, int top)
{
    const Picture* picture = Get(imageId);
    if (picture == nullptr)
        return false;
    const int cellWidth = static_cast<int>(picture->mWidth) / picture->mCells;
    return SeenAround(
        frame, x, y,
        [&](int dx, int dy) -> std::optional<uint32_t> {
            const int u = x + dx - left;
            if (u >= cellWidth)
                return std::nullopt;
            return picture->At(u, y + dy - top);
        },
        nullptr);
}

void WidgetPictures::AddSceneLook(int buttonId, const std::string& lookId, float turnDegrees, float dx, float dy)
{
    // Told again after the scene is built anew: the latest turn and place hold.
    auto& looks = mSceneLooks[buttonId];
    for (auto& look : looks)
        if (look.mLook == lookId) {
            look = {lookId, turnDegrees, dx, dy};
            return;
        }
    looks.push_back({lookId, turnDegrees, dx, dy});
}

bool WidgetPictures::Matches(const Picture& picture, Widget& widget, const SeenFrame& frame, int x, int y, int localX,
                             int localY, int frames, int shown, const SceneLook* look, const uint32_t* tint)
{
    auto* button = dynamic_cast<ButtonWidget*>(&widget);
    const int frameWidth = static_cast<int>(picture.mWidth) / frames;
    // A scene's picture sits centred on the button's picture centre (moved by the look's offset), turned against the
    // button.
    const MivoTransform2D back = MivoTransform2D::MakeRotationDegrees(look != nullptr ? -look->mTurn : 0.0f);
    float cx = 0.0f;
    float cy = 0.0f;
    if (look != nullptr && button != nullptr) {
        const TPoint<float> centre = button->PictureCentre();
        cx = centre.mX + look->mDx;
        cy = centre.mY + look->mDy;
    }
    return SeenAround(
        frame, x, y,
        [&](int dx, int dy) -> std::optional<uint32_t> {
            int u = localX + dx;
            int v = localY + dy;
            // A button drawn turned or scaled maps the point back as its hit test does.
            if (button != nullptr && button->mHitTransform)
                button->MapPoint(&u, &v, true);
            if (look != nullptr) {
                const MivoVector2 q = back.TransformPoint(
                    MivoVector2(static_cast<float>(u) + 0.5f - cx, static_cast<float>(v) + 0.5f - cy));
                u = static_cast<int>(std::floor(q.x + picture.mWidth * 0.5f));
                v = static_cast<int>(std::floor(q.y + picture.mHeight * 0.5f));
            }
            if (frames > 1 && (u < 0 || u >= frameWidth))
                return std::nullopt;
            return picture.At(u + shown * frameWidth, v);
        },
        tint);
}

bool WidgetPictures::ShowsAt(Widget& widget, const SeenFrame& frame, int x, int y, int localX, int localY)
{
    auto* button = dynamic_cast<ButtonWidget*>(&widget);
    // Each picture with the width of one of its frames.
    std::vector<std::pair<const Picture*, int>> pictures;
    for (const std::string& id : PictureIds(widget)) {
        if (const Picture* picture = Get(id)) {
            pictures.emplace_back(picture, picture->mCells);
            if (const auto tints = mTints.find(id); tints != mTints.end())
                for (const uint32_t tint : tints->second)
                    for (int shown = 0; shown < picture->mCells; ++shown)
                        if (Matches(*picture, widget, frame, x, y, localX, localY, picture->mCells, shown, nullptr,
                                    &tint))
                            return true;
        }
        if (const auto looks = mLooks.find(id); looks != mLooks.end())
            for (const auto& [look, frames] : looks->second)
                if (const Picture* picture = Get(look))
                    pictures.emplace_back(picture, frames);
    }
    for (const auto& [picture, frames] : pictures)
        for (int shown = 0; shown < frames; ++shown)
            if (Matches(*picture, widget, frame, x, y, localX, localY, frames, shown, nullptr))
                return true;
    if (button != nullptr)
        if (const auto looks = mSceneLooks.find(button->mId); looks != mSceneLooks.end())
            for (const SceneLook& look : looks->second)
                if (const Picture* picture = Get(look.mLook))
                    if (Matches(*picture, widget, frame, x, y, localX, localY, 1, 0, &look))
                        return true;
    return false;
}

} // namespace Mivo
