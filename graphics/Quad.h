// Quad: four corners in the order top-left, top-right, bottom-right, bottom-left.
#pragma once

#include "base/MivoVector.h"

namespace Mivo {

class Quad {
public:
    Quad() {}
    Quad(float x, float y, float w, float h) { Set(x, y, w, h); }

    void Set(float x, float y, float w, float h) {
        mCorners[0] = MivoVector2(x, y);
        mCorners[1] = MivoVector2(x + w, y);
        mCorners[2] = MivoVector2(x + w, y + h);
        mCorners[3] = MivoVector2(x, y + h);
    }

    // Every corner moves one place on: a quarter turn of the texture on the quad.
    void RotateCorners() {
        const MivoVector2 last = mCorners[3];
        mCorners[3] = mCorners[2];
        mCorners[2] = mCorners[1];
        mCorners[1] = mCorners[0];
        mCorners[0] = last;
    }

    MivoVector2 GetCorner(unsigned index) const { return index > 3 ? MivoVector2() : mCorners[index]; }
    void SetCorner(unsigned index, const MivoVector2& v) {
        if (index <= 3)
            mCorners[index] = v;
    }

    // Maps unit (u, v) corners into this quad's bilinear frame; used to turn a unit source rectangle
    // into texture coordinates.
    Quad Map(const Quad& uv) const {
        Quad r;
        const MivoVector2 du = mCorners[1] - mCorners[0];
        const MivoVector2 dv = mCorners[3] - mCorners[0];
        for (int i = 0; i < 4; ++i)
            r.mCorners[i] = mCorners[0] + du * uv.mCorners[i].x + dv * uv.mCorners[i].y;
        return r;
    }

    bool operator==(const Quad& o) const {
        for (int i = 0; i < 4; ++i)
            if (mCorners[i] != o.mCorners[i])
                return false;
        return true;
    }

    MivoVector2 mCorners[4];
};

} // namespace Mivo
