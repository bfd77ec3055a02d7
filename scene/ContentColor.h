// sContentColor: the colour model of clip contents: a colour of their own, the colour their clip passes
// down, and the product of the two, which is what they draw with.
#pragma once

#include "base/Color.h"

namespace Mivo {

struct sContentColor {
    void SetOwn(const Color& c)
    {
        mOwn = c;
        mFinal = mOwn * mInherited;
    }
    void SetInherited(const Color& c)
    {
        mInherited = c;
        mFinal = mOwn * mInherited;
    }

    Color mOwn{255, 255, 255, 255};
    Color mInherited{255, 255, 255, 255};
    Color mFinal{255, 255, 255, 255};
};

} // namespace Mivo
