// TFader: a content whose value, between a minimum and a maximum in [0, 1], scales an image's opacity;
// attached to a clip, its value becomes the clip's alpha. This holds the value range, the colours and the
// saved form; drawing the image comes with the fader family.
#pragma once

#include "graphics/Color.h"
#include "resources/ExportKeys.h"
#include "scene/ClipContent.h"

#include <memory>
#include <string>

namespace Mivo {

class Image;

class TFader : public TUpdatable {
public:
    TFader();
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
    const Color& GetFinalColor() const { return mFinalColor; }

    void SetAdditive(bool additive) { mAdditive = additive; }
    void SetFiltering(bool filtering) { mFiltering = filtering; }
    const std::string& GetImageId() const { return mImageId; }

protected:
    std::weak_ptr<Image> mImage;
    std::string mImageId;
    float mValue;
    float mMaxValue;
    float mMinValue;
    int mWidth;
    int mHeight;
    Color mOwnColor;
    Color mInheritedColor;
    Color mFinalColor;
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
