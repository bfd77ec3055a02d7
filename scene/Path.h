// Path and its curves: small 2D moves evaluated by time, each starting at its own origin so the same path
// can be walked from wherever an object stands: straight lines, circular arcs and chains of cubic Béziers.
#pragma once

#include "base/MivoMatrix.h"
#include "base/MivoVector.h"
#include "resources/ExportKeys.h"
#include "scene/ClipContent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Mivo {

class Path : public TRenderable {
public:
    // Start and end functions: a start function that answers false holds the walker at the path's start.
    using Function = std::function<bool()>;

    ~Path() override;

    // The content copy clips make: none, except for Bézier paths (the only paths scene files hold).
    TClipContent* Clone() const override { return nullptr; }
    // The walker's copy, functions included.
    using TRenderable::Clone;
    virtual std::unique_ptr<Path> Clone() = 0;

    // The point t seconds into the path, relative to its start. A path of no duration is at its end at
    // every time.
    virtual MivoVector2 GetPoint(float t) const = 0;
    // Seconds the path takes; always finite and at least 0.
    virtual float GetDuration() const = 0;

    virtual void SetStartFunction(const Function& function) { mStartFunction = function; }
    virtual Function GetStartFunction() const { return mStartFunction; }
    virtual void SetEndFunction(const Function& function) { mEndFunction = function; }
    virtual Function GetEndFunction() const { return mEndFunction; }

private:
    Function mStartFunction;
    Function mEndFunction;

    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// A straight move at constant speed.
class LinePath : public Path {
public:
    // Made by archives.
    LinePath();
    // A move by offset in duration seconds. No duration (or no finite speed) makes a jump: the path takes
    // no time and is at the offset at once.
    LinePath(float duration, const MivoVector2& offset);
    LinePath(float duration, float dx, float dy) : LinePath(duration, MivoVector2(dx, dy)) {}

    using Path::Clone;
    std::unique_ptr<Path> Clone() override;
    MivoVector2 GetPoint(float t) const override;
    float GetDuration() const override;

    MivoVector2 GetVelocity() const { return mVelocity; }
    float GetLength() const { return mLength; }

private:
    // Pixels per second; for a jump (length 0) the whole offset.
    MivoVector2 mVelocity;
    float mLength;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// A circular arc from the start, turning at a constant angular speed (positive: counter-clockwise on the
// screen). Angles are counted with y up the screen.
class CirclePath : public Path {
public:
    // Selects the constructor that walks an arc through an end point in a given time.
    struct InTime {};
    static constexpr InTime kInTime{};

    // Made by archives.
    CirclePath();
    // startAngle: the direction from the start to the centre (degrees, 0 to the right, 90 up the screen);
    // sweep in degrees; speed in pixels per second along the arc.
    CirclePath(float radius, float startAngle, float sweep, float speed);
    // The arc of the given radius from the start to (endX, endY), walked at speed pixels per second. A
    // radius below half the distance to the end point is taken as that half.
    CirclePath(float endX, float endY, float radius, float speed, bool clockwise, bool shortArc);
    // The same arc, walked in duration seconds.
    CirclePath(InTime, float duration, float endX, float endY, float radius, bool clockwise, bool shortArc);

    using Path::Clone;
    std::unique_ptr<Path> Clone() override;
    MivoVector2 GetPoint(float t) const override;
    float GetDuration() const override;

    float GetRadius() const { return mRadius; }
    // Radians, never negative.
    float GetSweep() const { return mSweep; }
    // Radians per second, signed.
    float GetAngularSpeed() const { return mSpeed; }
    float GetStartAngle() const { return mStartAngle; }
    MivoVector2 GetCenter() const { return mCenter; }

private:
    // The arc through the end point; the angular speed is set by the caller.
    void SetThrough(float endX, float endY, float radius, bool clockwise, bool shortArc);
    // Keeps a zero or non-finite angular speed as a signed zero: the path then takes no time and is at its
    // end at once, on the side the sign gives.
    void SetAngularSpeed(float speed);

    float mRadius;
    float mSweep;
    float mSpeed;
    float mStartAngle;
    MivoVector2 mCenter;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// A chain of cubic Bézier segments sharing their end points (points 0-3, 3-6, ...), each taking an equal
// share of the duration. The first point is not subtracted: callers that give absolute points set the
// offset to minus the start.
class cBezierPath : public Path {
public:
    cBezierPath();

    cBezierPath* Clone() const override;
    using Path::Clone;
    std::unique_ptr<Path> Clone() override;
    MivoVector2 GetPoint(float t) const override;
    float GetDuration() const override;

    // Completes a segment when its fourth point arrives.
    void AddPoint(const MivoVector2& point);

    const std::vector<MivoVector3>& GetPoints() const { return mPoints; }
    int GetSegmentCount() const { return mSegmentCount; }

    // 0xAARRGGBB, copied from the scene file; nothing reads it.
    uint32_t mColor;
    // Seconds for the whole chain.
    float mDuration;
    // Added to every evaluated point.
    MivoVector2 mOffset;

private:
    std::vector<MivoVector3> mPoints;
    // One coefficient matrix per segment: the Bézier basis times the segment's four points.
    std::vector<cMatrix4x4> mSegments;
    int mSegmentCount;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::LinePath, "LinePath")
MIVO_EXPORT_KEY(Mivo::CirclePath, "CirclePath")
MIVO_EXPORT_KEY(Mivo::cBezierPath, "cBezierPath")
