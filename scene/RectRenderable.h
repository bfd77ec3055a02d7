// TRectRenderable and TFrameRenderable: a filled rectangle centred on the clip's origin, and the same
// rectangle framed by a border image stretched along its four sides and a corner image at each corner.
#pragma once

#include "base/Color.h"
#include "resources/ExportKeys.h"
#include "scene/ClipContent.h"

#include <memory>
#include <string>

namespace Mivo {

class Image;
class TFader;

class TRectRenderable : public TRenderable {
public:
    // 1 x 1.
    TRectRenderable();
    TRectRenderable(float width, float height);

    // Shares the fader object.
    TRectRenderable* Clone() const override;
    // Nothing when hidden or faded below 0.05.
    void Draw(Graphics* g, const MivoTransform2D& m) override;
    // The owning clip's final colour.
    void SetColor(const Color& c) override;

    void SetOwnColor(const Color& c) { mOwnColor = c; }
    void SetVisible(bool visible) { mVisible = visible; }
    // Its value scales the fill's alpha.
    void SetFader(const std::shared_ptr<TFader>& fader) { mFader = fader; }
    void SetSize(float width, float height);

    const std::shared_ptr<TFader>& GetFader() const { return mFader; }
    const Color& GetOwnColor() const { return mOwnColor; }
    const Color& GetInheritedColor() const { return mInheritedColor; }
    bool IsVisible() const { return mVisible; }
    float GetWidth() const { return mWidth; }
    float GetHeight() const { return mHeight; }

protected:
    // The fill colour, own x inherited with the fader's alpha; false when nothing is to be drawn.
    bool FillColor(Color& c) const;

    Color mOwnColor;
    Color mInheritedColor;
    std::shared_ptr<TFader> mFader;
    bool mVisible;
    float mWidth;
    float mHeight;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class TFrameRenderable : public TRectRenderable {
public:
    TFrameRenderable();
    // Images by resource id; a missing one is left out of the drawing.
    TFrameRenderable(float width, float height, const std::string& borderImageId, const std::string& cornerImageId);

    TFrameRenderable* Clone() const override;
    // The fill as the rectangle draws it, then the border and the corners in the inherited colour only.
    void Draw(Graphics* g, const MivoTransform2D& m) override;

    Image* GetBorderImage() const { return mBorderImage; }
    Image* GetCornerImage() const { return mCornerImage; }

private:
    // Owned by the resource manager.
    Image* mBorderImage;
    Image* mCornerImage;

    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::TRectRenderable, "Mivo::TRectRenderable")
MIVO_EXPORT_KEY(Mivo::TFrameRenderable, "Mivo::TFrameRenderable")
