// TTransModifer and TRenderModifer: the abstract modifiers a clip can carry. A transform modifier puts its
// matrix in front of the clip's local transform while the clip draws; a render modifier is called around
// the clip's drawing.
#pragma once

#include "base/MivoTransform2D.h"

#include <boost/serialization/access.hpp>

namespace Mivo {

class Clip;
class Graphics;

// "Modifer": the saved modifiers name their base element so.
class TTransModifer {
public:
    virtual ~TTransModifer();
    // The modifier's current transform, owned by the modifier.
    virtual const MivoTransform2D& GetMatrix() = 0;
    virtual void Update(float dt) = 0;
    virtual void Reset() = 0;
    // A new copy owned by the caller.
    virtual TTransModifer* Clone() const = 0;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// "Modifer", as its sibling TTransModifer, whose name the saves carry.
class TRenderModifer {
public:
    virtual ~TRenderModifer();
    virtual void BeginDraw(Clip* clip, Graphics* g) = 0;
    virtual void EndDraw(Clip* clip, Graphics* g) = 0;
    // A new copy owned by the caller.
    virtual TRenderModifer* Clone() const = 0;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo
