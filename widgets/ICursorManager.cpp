// ICursorManager: the platform-free part of the cursor manager: image table, choice, current id,
// animation frames and the drawn image cursor.
#include "base/ICursorManager.h"

#include "base/IZoomManager.h"
#include "base/MivoMatrix.h"
#include "base/System.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"

#include <memory>

namespace Mivo {

// Keeps a table of cursor images by id and the id in use, and draws that id's custom image at the
// mouse when the cursor is visible, custom cursors are on and the id has an image. Update calls
// ApplyCursor, which does nothing here, and advances the clock that GetAnimationFrame turns into a
// frame. The table holds plain pointers that are not deleted here, so an image must outlive its
// entry.
ICursorManager::ICursorManager() : mCursorTime(0.0f), mCurrentId(CURSOR_POINTER), mVisible(true), mCustomCursors(true) {
    for (int i = 0; i < NUM_CURSORS; ++i) {
        mCustomImages[i] = nullptr;
        mSystemImages[i] = nullptr;
    }
}

ICursorManager::~ICursorManager() {}

void ICursorManager::ApplyCursor() {}

bool ICursorManager::ShouldDrawCustomCursor() {
    return mVisible && mCustomCursors && GetCursorImage(static_cast<unsigned>(mCurrentId)) != nullptr;
}

void ICursorManager::SetCursorVisible(bool visible) { mVisible = visible; }

void ICursorManager::SetCustomCursors(bool on) { mCustomCursors = on; }

bool ICursorManager::GetCustomCursors() { return mCustomCursors; }

bool ICursorManager::SetCursorImages(int id, Image* custom, Image* system) {
    // A bad id throws the int 0 instead of returning false, before either table is written.
    if (!IsValidId(id))
        throw 0;
    mCustomImages[id] = custom;
    mSystemImages[id] = system;
    return true;
}

bool ICursorManager::SetCursorImage(int id, Image* custom) { return SetCursorImages(id, custom, nullptr); }

void ICursorManager::SetCursor(int id) { mCurrentId = id; }

int ICursorManager::GetCursor() { return mCurrentId; }

// SetCursor stores its id unchecked, so the range is tested here: a negative id cast to unsigned
// becomes huge and gives null, as does an id past the table.
Image* ICursorManager::GetCursorImage(unsigned id) const {
    return id < static_cast<unsigned>(NUM_CURSORS) ? mCustomImages[id] : nullptr;
}

void ICursorManager::Update(float dt) {
    ApplyCursor();
    mCursorTime += dt;
}

TRect<float> ICursorManager::GetAnimationFrame(Image* image) const {
    const int cw = static_cast<int>(image->GetOriginalWidth());
    const int ch = static_cast<int>(image->GetOriginalHeight());
    const TRect<float> whole(0.0f, 0.0f, static_cast<float>(cw), static_cast<float>(ch));
    if (cw <= 0 || ch <= 0)
        return whole;
    // When the nominal size equals the original size, the image is taken as a single cell and no
    // grid is worked out.
    if (image->GetHeight() == static_cast<float>(ch) && image->GetWidth() == static_cast<float>(cw))
        return whole;
    const int rows = image->GetPixelHeight() / ch;
    const int columns = image->GetPixelWidth() / cw;
    // A cell larger than the picture has no grid to pick from.
    if (rows <= 0 || columns <= 0)
        return whole;
    // The clock is passed on in steps of 0.01, so a time of 0.5 asks for the frame at about tick
    // 50. An image without an animation stays on frame 0.
    int frame = image->GetAnimation() != nullptr ? image->GetAnimFrame(static_cast<int>(mCursorTime / 0.01f)) : 0;
    if (frame < 0)
        frame = 0;
    // Frames run left to right, then down, and wrap to the top row. With 32 by 32 cells in a 128
    // by 64 picture there are 4 columns and 2 rows: frame 5 lies at (32, 32), and frame 9 wraps to
    // (32, 0).
    return TRect<float>(static_cast<float>(cw * (frame % columns)), static_cast<float>(ch * ((frame / columns) % rows)),
                        static_cast<float>(cw), static_cast<float>(ch));
}

void ICursorManager::DrawCustomCursor(Graphics* g) {
    if (g == nullptr || !ShouldDrawCustomCursor())
        return;
    Image* image = GetCursorImage(static_cast<unsigned>(mCurrentId));
    Renderer* renderer = GetAppRenderer();
    std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    if (image == nullptr || renderer == nullptr || !zoom)
        return;

    g->SetColor(Color(255, 255, 255, 255));
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
    g->SetBlendEnabled(true);
    g->SetLinearFilter(false);
    g->SetSnapToPixels(false);
    g->SetWrapMode(WRAP_CLAMP);

    // The hot spot is measured from the image's top-left corner, as for a hardware cursor.
    const MivoVector2 mouse = zoom->GetMouseWindowPos();
    const MivoMatrix3 transform = MivoMatrix3::MakeTranslation(mouse.x - static_cast<float>(image->GetHotSpotX()),
                                                               mouse.y - static_cast<float>(image->GetHotSpotY()));
    DrawImageParams params;
    params.mFlags = DRAWIMAGE_WIDTH | DRAWIMAGE_HEIGHT | DRAWIMAGE_SRC_PIXELS;
    params.mWidth = image->GetOriginalWidth();
    params.mHeight = image->GetOriginalHeight();
    params.mSrcRect = GetAnimationFrame(image);
    renderer->DrawImageTransformedParams(image, transform, &params);
}

} // namespace Mivo
