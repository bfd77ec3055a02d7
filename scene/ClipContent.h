// TClipContent: the base of everything a scene clip can show or run.
#pragma once

namespace Mivo {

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
};

} // namespace Mivo
