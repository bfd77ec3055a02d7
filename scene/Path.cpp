// Paths: construction and evaluation of lines, arcs and Bézier chains, and their saved forms.
#include "scene/Path.h"

#include "bindings/FunctionInfo.h"
#include "resources/ArchiveSupport.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/vector.hpp>

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The largest share of a Bézier chain that is evaluated: the last control point itself is never reached.
constexpr float kBezierEnd = 0.999f;

// Row vectors times the cubic Bézier basis give (1-f)^3, 3f(1-f)^2, 3f^2(1-f), f^3.
cMatrix4x4 BezierBasis()
{
    // Rows stand for the powers f^3, f^2, f and 1, columns for the four control points. The last
    // row, 1 0 0 0, makes f = 0 give exactly the first point.
    static const float rows[16] = {-1, 3, -3, 1, 3, -6, 3, 0, -3, 3, 0, 0, 1, 0, 0, 0};
    cMatrix4x4 basis;
    std::copy(rows, rows + 16, basis.m);
    return basis;
}

} // namespace

Path::~Path() = default;

// The functions go through nsFunctionInfo, as a std::function cannot be written to an archive
// directly. The start function comes first, and load keeps that order.
template <class Archive>
void Path::save(Archive& ar, const unsigned int) const
{
    nsFunctionInfo::SaveFunctor(ar, mStartFunction);
    nsFunctionInfo::SaveFunctor(ar, mEndFunction);
}

template <class Archive>
void Path::load(Archive& ar, const unsigned int)
{
    nsFunctionInfo::LoadFunction(ar, mStartFunction);
    nsFunctionInfo::LoadFunction(ar, mEndFunction);
}

// The derived paths serialize this class as their base, so both functions precede the curve's own
// fields in the archive.
template <class Archive>
void Path::serialize(Archive& ar, const unsigned int version)
{
    ar& boost::serialization::base_object<TRenderable>(*this);
    boost::serialization::split_member(ar, *this, version);
}

// Lines.

LinePath::LinePath() : mLength(0.0f) {}

// Starts out as a jump, with the offset in mVelocity and length 0, and becomes a timed move only
// if the checks pass. Offset (30, 40) in 2 seconds has length 50 and speed 25, giving velocity
// (15, 20).
LinePath::LinePath(float duration, const MivoVector2& offset) : mVelocity(offset), mLength(0.0f)
{
    const float length = offset.Length();
    // Written as negated comparisons so that NaN also ends up as a jump.
    if (!(duration > 0.0f) || !(length > 0.0f))
        return;
    const float speed = length / duration;
    if (!std::isfinite(speed))
        return;
    mVelocity = offset.Normalized() * speed;
    mLength = length;
}

std::unique_ptr<Path> LinePath::Clone()
{
    return std::make_unique<LinePath>(*this);
}

// The time is not clamped: beyond GetDuration the point runs on past the offset in the same
// direction. A jump ignores t.
MivoVector2 LinePath::GetPoint(float t) const
{
    if (mLength > 0.0f)
        return mVelocity * t;
    return mVelocity;
}

float LinePath::GetDuration() const
{
    if (!(mLength > 0.0f))
        return 0.0f;
    // The duration is not stored but recovered from length and speed: 50 / 25 gives back 2
    // seconds. A zero velocity would divide to infinity, which counts as no duration.
    const float duration = mLength / mVelocity.Length();
    return std::isfinite(duration) ? duration : 0.0f;
}

template <class Archive>
void LinePath::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<Path>(*this);
    ar& mVelocity;
    ar& mLength;
}

// Arcs.

CirclePath::CirclePath() : mRadius(0.0f), mSweep(0.0f), mSpeed(0.0f), mStartAngle(0.0f) {}

CirclePath::CirclePath(float radius, float startAngle, float sweep, float speed) : CirclePath()
{
    const float a0 = startAngle * 0.017453292f;
    mRadius = radius;
    mSweep = static_cast<float>(sweep * kPi / 180.0);
    // The y term is negated because angles count upwards while y grows down the screen. With
    // radius 10 and startAngle 90 the centre is (0, -10), above the start.
    mCenter = MivoVector2(radius * std::cos(a0), -radius * std::sin(a0));
    // startAngle points from the start to the centre, whereas mStartAngle is the start seen from
    // the centre, half a turn away.
    mStartAngle = a0 - static_cast<float>(kPi);
    SetAngularSpeed(speed / radius);
}

CirclePath::CirclePath(float endX, float endY, float radius, float speed, bool clockwise, bool shortArc)
    : CirclePath()
{
    SetThrough(endX, endY, radius, clockwise, shortArc);
    // Uses mRadius, not the parameter, since SetThrough may have enlarged it. For an empty arc
    // mRadius is 0, and SetAngularSpeed turns the resulting infinity or NaN into a signed zero.
    const float omega = std::fabs(speed / mRadius);
    SetAngularSpeed(clockwise ? -omega : omega);
}

CirclePath::CirclePath(InTime, float duration, float endX, float endY, float radius, bool clockwise, bool shortArc)
    : CirclePath()
{
    SetThrough(endX, endY, radius, clockwise, shortArc);
    // A duration of 0 gives no finite speed, so the path becomes one that is at its end at once;
    // the sign still carries the direction.
    const float omega = std::fabs(mSweep / duration);
    SetAngularSpeed(clockwise ? -omega : omega);
}

// Solves for the centre at distance r from both the start (0, 0) and the end. For a clockwise
// short arc to (10, 10) with radius 10, d is 200, k is -1 and the square root is 8000, so the
// centre is (0, 10). The start angle and the sweep are then both a quarter turn. An early return
// leaves the zeros from the default constructor.
void CirclePath::SetThrough(float endX, float endY, float radius, bool clockwise, bool shortArc)
{
    const double x = endX;
    const double y = endY;
    const double d = x * x + y * y;
    // An end point at the start is an empty arc.
    if (!(d > 0.0))
        return;
    // No circle of a smaller radius reaches the end point.
    double r = radius;
    const double halfChord = std::sqrt(d) * 0.5;
    if (!(r >= halfChord))
        r = halfChord;

    // The centre lies on the chord's perpendicular bisector; k picks the side that gives the arc asked for.
    bool side = clockwise;
    // k = 1 picks the centre with the larger x, which lies on the other side of the chord when the
    // chord points up the screen. A level chord to the left is flipped likewise, because its
    // centre is chosen by y.
    if (y < 0.0 || (y == 0.0 && x < 0.0))
        side = !side;
    const double k = side != shortArc ? 1.0 : -1.0;
    // Rounding can take the discriminants a little below 0 when the radius is exactly half the chord.
    const double discriminant = std::max(0.0, 16.0 * d * d * x * x - 16.0 * d * (d * d - 4.0 * r * r * y * y));
    const double cx = (k * std::sqrt(discriminant) + 4.0 * d * x) / (8.0 * d);
    // Normally cy follows from the bisector's equation. A level chord has y = 0 and would divide
    // by zero, so cy comes from the radius instead, with k choosing above or below.
    const double cy = y != 0.0 ? (d - 2.0 * x * cx) / (2.0 * y) : -k * std::sqrt(std::max(0.0, r * r - cx * cx));

    // The start seen from the centre, y counted upwards; the angle between start and end seen from there.
    const double startX = -cx;
    const double startY = -cy;
    const double endFromX = x - cx;
    const double endFromY = y - cy;
    const double cosine = (startX * endFromX + startY * endFromY) /
                          (std::sqrt(startX * startX + startY * startY) *
                           std::sqrt(endFromX * endFromX + endFromY * endFromY));
    // Rounding can push the cosine slightly outside -1 to 1, where acos returns NaN.
    const double theta = std::acos(std::clamp(cosine, -1.0, 1.0));

    mRadius = static_cast<float>(r);
    mCenter = MivoVector2(static_cast<float>(cx), static_cast<float>(cy));
    // cy equals -startY, the start's height above the centre with y counted upwards.
    mStartAngle = static_cast<float>(std::atan2(cy, startX));
    mSweep = shortArc ? static_cast<float>(theta) : 6.2831855f - static_cast<float>(theta);
}

// Relies on mRadius being set already, so constructors call it last. The sign of a zero speed
// matters: GetPoint copies it onto the sweep.
void CirclePath::SetAngularSpeed(float speed)
{
    mSpeed = std::isfinite(speed) && speed != 0.0f ? speed : std::copysign(0.0f, speed);
    if (mRadius == 0.0f)
        mSpeed = std::copysign(0.0f, mSpeed);
}

std::unique_ptr<Path> CirclePath::Clone()
{
    return std::make_unique<CirclePath>(*this);
}

MivoVector2 CirclePath::GetPoint(float t) const
{
    // With no duration the angle jumps to the end of the sweep, whatever t is. Otherwise t is not
    // clamped, and a later time keeps turning round the circle.
    const float angle =
        GetDuration() > 0.0f ? mSpeed * t + mStartAngle : mStartAngle + std::copysign(mSweep, mSpeed);
    return MivoVector2(mCenter.x + mRadius * std::cos(angle), mCenter.y - mRadius * std::sin(angle));
}

float CirclePath::GetDuration() const
{
    if (mSpeed == 0.0f)
        return 0.0f;
    const float duration = std::fabs(mSweep / mSpeed);
    return std::isfinite(duration) ? duration : 0.0f;
}

template <class Archive>
void CirclePath::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<Path>(*this);
    ar& mRadius;
    ar& mSweep;
    ar& mSpeed;
    ar& mStartAngle;
    ar& mCenter;
}

// Bézier chains.

cBezierPath::cBezierPath() : mColor(0xFFFFFFFFu), mDuration(1.0f), mSegmentCount(0) {}

// Differs from the overload below only in const: a const path yields this raw copy for clips,
// owned by the caller, and a non-const one yields the unique_ptr for walkers.
cBezierPath* cBezierPath::Clone() const
{
    return new cBezierPath(*this);
}

std::unique_ptr<Path> cBezierPath::Clone()
{
    return std::make_unique<cBezierPath>(*this);
}

void cBezierPath::AddPoint(const MivoVector2& point)
{
    mPoints.emplace_back(point.x, point.y, 0.0f);
    // The first segment needs four points and each later one three more, reusing the last end
    // point: 4 points make 1 segment, 5 or 6 still 1, and 7 make 2.
    const int full = static_cast<int>((mPoints.size() - 1) / 3);
    if (full <= mSegmentCount)
        return;
    const size_t first = static_cast<size_t>(mSegmentCount) * 3;
    cMatrix4x4 geometry;
    for (int row = 0; row < 4; ++row) {
        const MivoVector3& p = mPoints[first + static_cast<size_t>(row)];
        geometry[row][0] = p.x;
        geometry[row][1] = p.y;
        geometry[row][2] = p.z;
        geometry[row][3] = row == 3 ? 1.0f : 0.0f;
    }
    // Multiplying the basis in once here leaves GetPoint with only the powers of f to apply.
    mSegments.push_back(BezierBasis() * geometry);
    mSegmentCount = full;
}

MivoVector2 cBezierPath::GetPoint(float t) const
{
    // A saved count that disagrees with the matrices read back is not trusted.
    const int segments = std::min(mSegmentCount, static_cast<int>(mSegments.size()));
    if (segments <= 0)
        return MivoVector2(0.0f, 0.0f);
    // Time becomes a share of the whole chain; without a duration it is the end share. The negated
    // test below also sends NaN to 0.
    float u = mDuration > 0.0f ? t / mDuration : kBezierEnd;
    if (!(u >= 0.0f))
        u = 0.0f;
    u = std::min(u, kBezierEnd);
    // The whole part of b selects the segment and the rest is the position within it. With 2
    // segments and u = 0.75, b is 1.5, so segment 1 is evaluated at f = 0.5.
    const float b = static_cast<float>(segments) * u;
    const int i = std::min(static_cast<int>(b), segments - 1);
    const float f = b - static_cast<float>(i);
    const cMatrix4x4& s = mSegments[static_cast<size_t>(i)];
    const float row[4] = {f * f * f, f * f, f, 1.0f};
    float xy[2];
    for (int col = 0; col < 2; ++col)
        xy[col] = row[0] * s[0][col] + row[1] * s[1][col] + row[2] * s[2][col] + row[3] * s[3][col];
    return MivoVector2(xy[0], xy[1]) + mOffset;
}

float cBezierPath::GetDuration() const
{
    return mDuration > 0.0f && std::isfinite(mDuration) ? mDuration : 0.0f;
}

template <class Archive>
void cBezierPath::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<Path>(*this);
    ar& mPoints;
    ar& mSegments;
    // The colour is archived as a signed 32-bit value with the same bits: 0xFFFFFFFF goes out as
    // -1 and comes back unchanged. When saving, the assignment after it merely restores the
    // present value.
    int32_t color = static_cast<int32_t>(mColor);
    ar& color;
    mColor = static_cast<uint32_t>(color);
    ar& mDuration;
    ar& mSegmentCount;
    ar& mOffset;
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(Path)
MIVO_SCENE_ARCHIVE_INSTANTIATE(LinePath)
MIVO_SCENE_ARCHIVE_INSTANTIATE(CirclePath)
MIVO_SCENE_ARCHIVE_INSTANTIATE(cBezierPath)

} // namespace Mivo

// Path has no entry here: it is abstract, so archives never create one by itself.
MIVO_EXPORT_IMPLEMENT(Mivo::LinePath)
MIVO_EXPORT_IMPLEMENT(Mivo::CirclePath)
MIVO_EXPORT_IMPLEMENT(Mivo::cBezierPath)
