// WidgetPictures: what a widget's own picture looks like where it is drawn, read from its image data, and a frame
// read back from the renderer to compare it with. A click by sight lands only where the frame shows the target's
// picture: a flat background of the same colour by chance does not pass, as a small neighbourhood must match.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {

class Widget;

// One drawn frame: rows of game coordinates top to bottom, 0xRRGGBB.
struct SeenFrame {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels;

    bool Empty() const { return mPixels.empty(); }
    std::optional<uint32_t> At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return std::nullopt;
        return mPixels[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)];
    }
};

class WidgetPictures {
public:
    // Whether the widget has a picture of its own to be seen by (a state image or the image of its hit mask).
    bool HasPicture(const Widget& widget);
    // Whether the frame shows one of the widget's pictures around the point (x, y) of the frame, whose point in the
    // widget's own coordinates (as the hit test gives it, before any hit transform) is (localX, localY).
    bool ShowsAt(Widget& widget, const SeenFrame& frame, int x, int y, int localX, int localY);

    // Another picture a widget showing the image shows in its place at times (an animation the screen draws over
    // it, frames side by side in one image); it counts as the widget's own.
    void AddLook(const std::string& imageId, const std::string& lookId, int frames = 1);

    // A colour its scene lays over the image at times (the oil through a pipe), as 0xRRGGBB: the image so
    // coloured counts as the widget's own too.
    void AddTint(const std::string& imageId, uint32_t rgb);

    // A picture its scene draws centred in the place of the button of that id (one without a picture of its own
    // but a glow under the mouse), turned by the degrees against the button's own turn, its centre moved by
    // (dx, dy) in the button's own frame; it counts as the button's.
    void AddSceneLook(int buttonId, const std::string& lookId, float turnDegrees = 0.0f, float dx = 0.0f,
                      float dy = 0.0f);

    // Whether the button's own normal picture (or, for one drawn by its scene, its hit mask's) is opaque at the local
    // point: where a frame should show it once it is fully drawn.
    bool OpaqueAt(Widget& widget, int localX, int localY);

    // Whether the frame shows a box drawn from code around (x, y): the line along the middle of the border picture
    // (of that id) runs along each of the box's four edges across the point's row and column, as the game's message
    // frame lays its border picture centred on its edges. The box is given by its edges, in frame coordinates.
    bool ShowsDrawnBox(const SeenFrame& frame, int left, int top, int right, int bottom, int x, int y,
                       const std::string& borderImageId);

    // Whether the frame shows the image (its first cell), drawn unturned with its top-left corner at (left, top),
    // around the frame's point (x, y).
    bool ShowsImageAt(const std::string& imageId, const SeenFrame& frame, int x, int y, int left, int top);

    // Whether the image (its first cell) is opaque at the point of its own, in its nominal units.
    bool ImageOpaqueAt(const std::string& imageId, int x, int y);
    // The image's alpha (0-255) at the point of its own, in its nominal units; 0 off it.
    uint32_t ImageAlphaAt(const std::string& imageId, int x, int y);
    // The image's ARGB pixel at the point of its first cell, in its own units; 0 off it.
    uint32_t ImagePixelAt(const std::string& imageId, int x, int y);

    // A point of a picture where it writes words, with the ink's colour (0xRRGGBB).
    struct WordPoint {
        int mX;
        int mY;
        uint32_t mInk;
    };
    // The points of an image (its first cell) where its words are written, in its own units from its top-left
    // corner: the letters a player reads it by.
    std::vector<WordPoint> ImageWordPoints(const std::string& imageId);

    // The id of the widget's own normal picture as OpaqueAt takes it (empty for none).
    std::string OwnPicture(const Widget& widget);
    // The points where the widget's own picture writes its words, in the widget's own coordinates, the picture
    // turned or scaled as the button draws it.
    std::vector<WordPoint> OwnWordPoints(Widget& widget);

    // The widget's pictures by id, each with its ARGB pixel at the local point: for messages.
    std::string Describe(Widget& widget, int localX, int localY);

private:
    std::vector<std::string> PictureIds(const Widget& widget);
    struct Picture {
        int mColumns = 0;
        int mRows = 0;
        float mWidth = 0.0f;
        float mHeight = 0.0f;
        // An animation's frames side by side (a lid opening): the picture at rest is the first, and each shows in
        // the same place.
        int mCells = 1;
        // ARGB, rows top to bottom.
        std::vector<uint32_t> mPixels;
        // The ARGB pixel at a point in the image's nominal units; empty outside.
        std::optional<uint32_t> At(int x, int y) const;
    };
    std::vector<const Picture*> PicturesOf(const Widget& widget);
    const Picture* Get(const std::string& imageId);

    std::map<std::string, std::vector<std::pair<std::string, int>>> mLooks;
    struct SceneLook {
        std::string mLook;
        float mTurn;
        float mDx;
        float mDy;
    };
    std::map<int, std::vector<SceneLook>> mSceneLooks;
    std::map<std::string, std::vector<uint32_t>> mTints;
    // Whether the picture, centred on the button's picture centre (moved by the look's offset) and turned against
    // it, and multiplied by the tint when one is given, is seen around the point.
    bool Matches(const Picture& picture, Widget& widget, const SeenFrame& frame, int x, int y, int localX, int localY,
                 int frames, int shown, const SceneLook* look, const uint32_t* tint = nullptr);
    // The picture's ink pixels (column, row, 0xRRGGBB) in its first cell, found once each.
    const std::vector<std::pair<std::pair<int, int>, uint32_t>>& InkOf(const std::string& imageId,
                                                                      const Picture& picture);
    std::map<std::string, std::vector<std::pair<std::pair<int, int>, uint32_t>>> mInk;
    // Images keep their data for the whole game: read once each.
    std::map<std::string, std::optional<Picture>> mPictures;
};

} // namespace Mivo
