// TClipContent: the base of everything a scene clip can show or run, and the abstract intermediate
// classes TTimeUpdatable, TRenderable and TUpdatable that the concrete contents derive from.
#pragma once

#include <boost/serialization/access.hpp>

#include <memory>

namespace Mivo {

class ClipBase;
class Graphics;
class MivoTransform2D;
class Color;

class TClipContent {
public:
    virtual ~TClipContent();

    // Byte distance from this object to p.
    virtual int GetOffsetOf(const void* p) const;
    // A new copy owned by the caller.
    virtual TClipContent* Clone() const = 0;
    virtual void Reset() {}
    // Draws with the full matrix m.
    virtual void Draw(Graphics* g, const MivoTransform2D& m);
    // The final colour the owning clip computed.
    virtual void SetColor(const Color& c);
    // dt in seconds.
    virtual void Update(float dt);
    // The owning clip's world transform, whenever it changes.
    virtual void SetTransform(const MivoTransform2D& world);
    // Called on this copy when a clip's deep copy took it: a content that acts on the original clip turns to
    // the copy instead.
    virtual void ClipCopied(const ClipBase* /*original*/, const std::shared_ptr<ClipBase>& /*copy*/) {}

private:
    friend class boost::serialization::access;
    // Saved forms exist for the binary archives of location saves only.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class TTimeUpdatable : public TClipContent {
private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Everything drawable.
class TRenderable : public TTimeUpdatable {
private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Contents updated every frame.
class TUpdatable : public TRenderable {
private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo
