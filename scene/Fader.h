// TFader: a content that draws one image with a variable opacity. Its value, between a minimum and a
// maximum in [0, 1], scales the image's alpha; attached to a clip, it becomes the clip's alpha.
#pragma once

#include "scene/ContentColor.h"
#include "resources/ExportKeys.h"
#include "scene/ClipContent.h"
#include "scene/WeakImage.h"

#include <memory>
#include <string>

namespace Mivo {

// An alpha scaled by a fader value, truncated and kept inside [0, 255].
int FadedAlpha(int alpha, float value);

class TFader : public TUpdatable {
public:
    TFader();
    // Takes the image's size, truncated; 0 x 0 when the resource manager has no such image.
    explicit TFader(const std::string& imageId);

    TFader* Clone() const override;

    float GetValue() const { return mValue; }
    // Clamped to the maximum, then to the minimum, so the minimum wins when it exceeds the maximum.
    virtual void SetValue(float value);
    void SetMaxValue(float value);
    void SetMinValue(float value);
    float GetMaxValue() const { return mMaxValue; }
    float GetMinValue() const { return mMinValue; }

    // The colour the owning clip passes down.
    void SetColor(const Color& c) override;
    void SetOwnColor(const Color& c);
    const Color& GetFinalColor() const { return mColor.mFinal; }

    // The size, in pixels, the image is stretched to.
    virtual void SetSize(int width, int height);
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    void SetAdditive(bool additive) { mAdditive = additive; }
    void SetFiltering(bool filtering) { mFiltering = filtering; }
    bool IsAdditive() const { return mAdditive; }
    const std::string& GetImageId() const { return mImageId; }
    // Another image, whose size it takes as the constructor does; the value and the rest stay.
    void SetImage(const std::string& imageId);

    // Draws only above a value of 0.01; leaves the graphics state as it set it.
    void Draw(Graphics* g, const MivoTransform2D& m) override;
    // Scaled, then turned (degrees), then moved to (x, y); nothing at a value of exactly 0.
    virtual void DrawAt(Graphics* g, int x, int y, double rotation, float scale);

protected:
    // The fields from the renderable part to the filtering flag, as the saved form holds them. The
    // self-driven faders write them a second time after their base part.
    template <class Archive>
    void SerializeFaderFields(Archive& ar);

    sWeakImage mImage;
    std::string mImageId;
    float mValue;
    float mMaxValue;
    float mMinValue;
    int mWidth;
    int mHeight;
    sContentColor mColor;
    bool mAdditive;
    bool mFiltering;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

// The key is declared wherever the class is serialized, not only where it is registered.
MIVO_EXPORT_KEY(Mivo::TFader, "Mivo::TFader")
