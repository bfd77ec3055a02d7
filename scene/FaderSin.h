// TFaderSin: a fader whose value follows a product of sine waves: (v0 x v1 + v2 x v3) between its
// minimum and maximum, each vi = ((sin(speed x time + phase) + 1) / 2) x scale.
#pragma once

#include "scene/Fader.h"

namespace Mivo {

class TFaderSin : public TFader {
public:
    struct sSinParams {
        float mSpeed = 0.0f; // radians per second
        float mPhase = 0.0f; // radians
        float mScale = 0.0f;

        template <class Archive>
        void serialize(Archive& ar, const unsigned int version);
    };

    TFaderSin();
    explicit TFaderSin(const std::string& imageId);

    TFaderSin* Clone() const override;
    // Both run only while enabled.
    void Draw(Graphics* g, const MivoTransform2D& m) override;
    void Update(float dt) override;

    // An index above 3 is ignored.
    void SetParams(const sSinParams& params, unsigned index);
    const sSinParams& GetParams(unsigned index) const { return mParams[index & 3u]; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }
    float GetTime() const { return mTime; }

private:
    float mTime;
    bool mEnabled;
    sSinParams mParams[4];

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::TFaderSin, "Mivo::TFaderSin")
