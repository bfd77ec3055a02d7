// Paths and the path walker: the geometry of lines, arcs and Bézier chains, paths that cannot move, the walk
// across path ends, waiting start functions, looping, and a walk saved mid-way.
#include "scene/Path.h"
#include "scene/PathWalker.h"

#include "bindings/FunctionInfoRecord.h"
#include "bindings/StoredPtr.h"
#include "scene/Clip.h"
#include "scene/CommandManager.h"
#include "support/OutputCapture.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

constexpr float kPi = 3.14159265f;

// Records the start and end functions a walk calls; they are registered so that a walk can be saved.
struct WalkLog {
    // Holds the calls in the order they came. The tests compare the whole list, so a missing,
    // repeated or misplaced call fails them.
    std::vector<std::string> mEvents;
    // The number of coming mStart calls that return false; each such call lowers it by one until
    // it is zero.
    int mRefusals = 0;

    // Writes nothing, because the log matters in an archive as an object that saved functions
    // point to. A loaded log therefore has no events and no refusals, whatever the saved one held.
    template <class Archive>
    void serialize(Archive&, const unsigned int) {}

    // With mRefusals at 2 the first two calls log "refused" and return false, and the third logs
    // "start" and returns true. A false answer makes the walk wait and ask again.
    bool mStart(int path) {
        if (mRefusals > 0) {
            --mRefusals;
            mEvents.push_back("refused " + std::to_string(path));
            return false;
        }
        mEvents.push_back("start " + std::to_string(path));
        return true;
    }
    bool mEnd(int path) {
        mEvents.push_back("end " + std::to_string(path));
        return true;
    }
};

} // namespace
} // namespace Mivo

// The registrations stand at global scope, so the namespaces are closed above and reopened below.
// Mivo::WalkLog still finds the class, since names in an unnamed namespace are visible through the
// namespace around it.
MIVO_REGISTER_HANDLER(Mivo::WalkLog, mStart);
MIVO_REGISTER_HANDLER(Mivo::WalkLog, mEnd);

namespace Mivo {
namespace {

using nsFunctionInfo::Bind;

// Compares x and y separately, so the tolerance bounds each coordinate and not the distance
// between the points.
void ExpectNear(const MivoVector2& expected, const MivoVector2& actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

bool IsFinite(const MivoVector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

TEST(PathTest, LineMovesByItsOffsetInItsDuration) {
    // The offset (30, 40) has length 50 (3-4-5 triangle); spread over 2 s it gives the velocity
    // (15, 20).
    LinePath line(2.0f, 30.0f, 40.0f);
    EXPECT_FLOAT_EQ(50.0f, line.GetLength());
    ExpectNear(MivoVector2(15.0f, 20.0f), line.GetVelocity());
    EXPECT_FLOAT_EQ(2.0f, line.GetDuration());
    ExpectNear(MivoVector2(0.0f, 0.0f), line.GetPoint(0.0f));
    ExpectNear(MivoVector2(30.0f, 40.0f), line.GetPoint(2.0f));
}

TEST(PathTest, ArcFromAnAngleStartsAtItsOriginAndTurnsCounterClockwise) {
    // Radius 60, angle 180 degrees, sweep 180 degrees, speed 240 along the arc. The angle points
    // from the origin to the centre, which puts the centre at (-60, 0). The angular speed is 240 /
    // 60 = 4 radians per second, so half a turn takes pi / 4 s.
    CirclePath arc(60.0f, 180.0f, 180.0f, 240.0f);
    EXPECT_FLOAT_EQ(60.0f, arc.GetRadius());
    ExpectNear(MivoVector2(-60.0f, 0.0f), arc.GetCenter());
    EXPECT_FLOAT_EQ(4.0f, arc.GetAngularSpeed());
    EXPECT_NEAR(kPi / 4.0f, arc.GetDuration(), 1e-5f);
    ExpectNear(MivoVector2(0.0f, 0.0f), arc.GetPoint(0.0f));
    // Half-way the arc is at its top on the screen (y grows downwards).
    ExpectNear(MivoVector2(-60.0f, -60.0f), arc.GetPoint(arc.GetDuration() * 0.5f));
    ExpectNear(MivoVector2(-120.0f, 0.0f), arc.GetPoint(arc.GetDuration()));
}

TEST(PathTest, ArcThroughAnEndPointReachesItWithEveryFlag) {
    // Straight through: the centre is the middle of the chord and the sweep is half a turn either way.
    for (bool clockwise : {false, true}) {
        for (bool shortArc : {false, true}) {
            SCOPED_TRACE(std::to_string(clockwise) + std::to_string(shortArc));
            // The chord to (100, 0) is 100 long, so radius 50 is exactly half of it. Both centres
            // then coincide, and the short and the long arc are equally long.
            CirclePath arc(100.0f, 0.0f, 50.0f, 100.0f, clockwise, shortArc);
            ExpectNear(MivoVector2(50.0f, 0.0f), arc.GetCenter());
            EXPECT_NEAR(kPi, arc.GetSweep(), 1e-5f);
            ExpectNear(MivoVector2(100.0f, 0.0f), arc.GetPoint(arc.GetDuration()));
        }
    }

    // The chords are 100 long, the last one slightly more. Radius 50 thus tests the half-turn
    // limit (for the last end it lies just below half the chord), while 80 and 300 give clearly
    // different short and long arcs.
    const MivoVector2 ends[] = {{60.0f, 80.0f}, {-60.0f, 80.0f}, {60.0f, -80.0f}, {-60.0f, -80.0f},
                                {0.0f, 100.0f}, {-100.0f, 0.0f}, {100.0f, 1.0f}};
    for (const MivoVector2& end : ends) {
        for (float radius : {50.0f, 80.0f, 300.0f}) {
            // Bit 0 is the direction and bit 1 the arc length, so 0 to 3 covers the four
            // combinations.
            for (int flags = 0; flags < 4; ++flags) {
                const bool clockwise = flags & 1;
                const bool shortArc = flags & 2;
                SCOPED_TRACE(std::to_string(end.x) + "," + std::to_string(end.y) + " r " + std::to_string(radius) +
                             " cw " + std::to_string(clockwise) + " short " + std::to_string(shortArc));
                CirclePath bySpeed(end.x, end.y, radius, 120.0f, clockwise, shortArc);
                // The tolerance is wider here than the default: with radius 300 the centre lies
                // far from the points, and single-precision rounding grows with that distance.
                ExpectNear(MivoVector2(0.0f, 0.0f), bySpeed.GetPoint(0.0f), 1e-2f);
                ExpectNear(end, bySpeed.GetPoint(bySpeed.GetDuration()), 1e-2f);
                // The direction is carried by the sign of the angular speed, negative for
                // clockwise; the sweep is compared as a positive size.
                EXPECT_EQ(clockwise, bySpeed.GetAngularSpeed() < 0.0f);
                // Both bounds include half a turn, because at radius 50 either flag gives a sweep
                // of pi, give or take rounding.
                if (shortArc)
                    EXPECT_LE(bySpeed.GetSweep(), kPi + 1e-5f);
                else
                    EXPECT_GE(bySpeed.GetSweep(), kPi - 1e-5f);
                // Time is arc length over speed: with radius 50 and a sweep of pi, 157.08 / 120 =
                // 1.309 s. The radius is read back from the path because it may have been raised
                // to half the chord.
                EXPECT_NEAR(bySpeed.GetSweep() * bySpeed.GetRadius() / 120.0f, bySpeed.GetDuration(), 1e-4f);

                // The other way to build the same arc: the duration is given and the speed follows
                // from it.
                CirclePath inTime(CirclePath::kInTime, 0.75f, end.x, end.y, radius, clockwise, shortArc);
                EXPECT_NEAR(0.75f, inTime.GetDuration(), 1e-5f);
                ExpectNear(end, inTime.GetPoint(0.75f), 1e-2f);
            }
        }
    }
}

TEST(PathTest, RadiusBelowHalfTheChordUsesHalfTheChord) {
    for (float radius : {10.0f, 0.0f, -40.0f}) {
        SCOPED_TRACE(radius);
        // The chord to (60, 80) is 100 long, so no circle with a radius below 50 passes through
        // both ends. Zero and negative radii take the same route: radius 50, centre in the middle
        // of the chord, half a turn.
        CirclePath arc(60.0f, 80.0f, radius, 100.0f, true, true);
        EXPECT_FLOAT_EQ(50.0f, arc.GetRadius());
        ExpectNear(MivoVector2(30.0f, 40.0f), arc.GetCenter());
        EXPECT_NEAR(kPi, arc.GetSweep(), 1e-4f);
        ExpectNear(MivoVector2(60.0f, 80.0f), arc.GetPoint(arc.GetDuration()));
    }
}

TEST(PathTest, PathsThatCannotMoveTakeNoTimeAndStandAtTheirEnd) {
    // One path that cannot move, with the point it must give at each time asked.
    struct Case {
        const char* mWhat;
        std::shared_ptr<Path> mPath;
        MivoVector2 mEnd;
    };
    auto bezier = std::make_shared<cBezierPath>();
    for (const MivoVector2& p : {MivoVector2(0, 0), MivoVector2(10, 0), MivoVector2(20, 0), MivoVector2(30, 0)})
        bezier->AddPoint(p);
    bezier->mDuration = 0.0f;
    // Some paths are built with a positive duration or speed and still must report zero time, such
    // as the line without offset and the arc ending at its start.
    const std::vector<Case> cases = {
        {"line without offset", std::make_shared<LinePath>(1.0f, 0.0f, 0.0f), {0.0f, 0.0f}},
        {"line without duration", std::make_shared<LinePath>(0.0f, 30.0f, -40.0f), {30.0f, -40.0f}},
        {"line with a negative duration", std::make_shared<LinePath>(-1.0f, 30.0f, -40.0f), {30.0f, -40.0f}},
        {"arc without radius", std::make_shared<CirclePath>(0.0f, 45.0f, 90.0f, 100.0f), {0.0f, 0.0f}},
        {"arc without speed", std::make_shared<CirclePath>(50.0f, 180.0f, 90.0f, 0.0f), {-50.0f, -50.0f}},
        {"arc through a point without speed", std::make_shared<CirclePath>(60.0f, 80.0f, 50.0f, 0.0f, false, true),
         {60.0f, 80.0f}},
        {"clockwise arc without duration",
         std::make_shared<CirclePath>(CirclePath::kInTime, 0.0f, 60.0f, 80.0f, 70.0f, true, true), {60.0f, 80.0f}},
        {"counter-clockwise arc without duration",
         std::make_shared<CirclePath>(CirclePath::kInTime, 0.0f, 60.0f, 80.0f, 70.0f, false, false),
         {60.0f, 80.0f}},
        {"arc ending at its start", std::make_shared<CirclePath>(0.0f, 0.0f, 50.0f, 100.0f, false, true),
         {0.0f, 0.0f}},
        // Evenly spaced points on a line: the chain is at 0.999 of it.
        {"Bezier without duration", bezier, {29.97f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        EXPECT_EQ(0.0f, c.mPath->GetDuration());
        // Even at time 0 the path stands at its end and not at the origin, so a walk that passes
        // it in no time still gets the whole offset.
        for (float t : {0.0f, 0.5f, 10.0f}) {
            const MivoVector2 p = c.mPath->GetPoint(t);
            // Stops at a NaN or an infinity, the usual trace of a division by a zero duration,
            // speed or radius.
            ASSERT_TRUE(IsFinite(p));
            ExpectNear(c.mEnd, p, 1e-3f);
        }
    }
}

TEST(PathTest, BezierSegmentsShareEndPointsAndNeverReachTheLastPoint) {
    cBezierPath bezier;
    bezier.mOffset = MivoVector2(5.0f, 7.0f);
    // Three points are one short of a segment, which needs four.
    for (int i = 0; i < 3; ++i)
        bezier.AddPoint(MivoVector2(10.0f * i, 0.0f));
    EXPECT_EQ(0, bezier.GetSegmentCount());
    // Fewer than four points: the origin at every time, without the offset.
    ExpectNear(MivoVector2(0.0f, 0.0f), bezier.GetPoint(0.5f));

    // These become points 3 to 7. The first segment uses points 0 to 3 and the second points 3 to
    // 6, so n segments need 3n + 1 points.
    const MivoVector2 points[] = {{30, 30}, {40, 60}, {50, 60}, {60, 0}, {70, 10}};
    for (const MivoVector2& p : points)
        bezier.AddPoint(p);
    EXPECT_EQ(8u, bezier.GetPoints().size());
    // Seven points make two segments; the eighth alone makes none.
    EXPECT_EQ(2, bezier.GetSegmentCount());
    bezier.mDuration = 4.0f;
    EXPECT_EQ(4.0f, bezier.GetDuration());

    ExpectNear(MivoVector2(5.0f, 7.0f), bezier.GetPoint(0.0f));
    // Each segment has half the time, whatever its length: at half time the walk is at point 3.
    ExpectNear(MivoVector2(35.0f, 37.0f), bezier.GetPoint(2.0f));
    // The end is the point at 0.999 of the chain: f = 0.998 in the second segment, from point 3 to point 6.
    const float f = 0.998f;
    // The cubic Bézier formula by hand: 0.999 of two segments is 1.998, so f is 0.998 in the
    // second. x comes to about 59.94 and y to about 0.36, before the offset.
    const float g = 1.0f - f;
    const float x = g * g * g * 30 + 3 * f * g * g * 40 + 3 * f * f * g * 50 + f * f * f * 60;
    const float y = g * g * g * 30 + 3 * f * g * g * 60 + 3 * f * f * g * 60 + f * f * f * 0;
    ExpectNear(MivoVector2(x + 5.0f, y + 7.0f), bezier.GetPoint(4.0f));
    // Times past the duration give the same point as the duration itself.
    ExpectNear(bezier.GetPoint(4.0f), bezier.GetPoint(100.0f));
    // Point 6 with the offset would have x = 65; the chain stops at about 64.94.
    EXPECT_NE(65.0f, bezier.GetPoint(4.0f).x);

    // Clips copy Bézier paths only; walkers copy every path.
    std::unique_ptr<TClipContent> contentCopy(static_cast<const TClipContent&>(bezier).Clone());
    ASSERT_NE(nullptr, contentCopy);
    ExpectNear(bezier.GetPoint(1.0f), static_cast<cBezierPath&>(*contentCopy).GetPoint(1.0f));
    const LinePath line(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(nullptr, static_cast<const TClipContent&>(line).Clone());
}

// A walker on a fresh transform, run by a command manager at a fixed frame time.
struct Walk {
    // Must stay above mWalker, whose initialiser uses it: members are initialised in the order
    // they are declared.
    std::shared_ptr<TTransform> mTarget = std::make_shared<TTransform>();
    std::shared_ptr<PathWalker> mWalker = std::make_shared<PathWalker>(mTarget);
    TCommandManager mManager;
    // The functions made by Logged point to this member, so a Walk must not be copied or moved
    // once it has logged paths.
    WalkLog mLog;

    // Start and end functions that log under the path's number.
    template <class P>
    P Logged(P path, int number) {
        path.SetStartFunction(Bind(&WalkLog::mStart, &mLog, number));
        path.SetEndFunction(Bind(&WalkLog::mEnd, &mLog, number));
        return path;
    }
};

TEST(PathWalkerTest, LeftoverTimeGoesToTheNextPathInTheSameFrame) {
    Walk walk;
    walk.mWalker->AddLinePath(walk.Logged(LinePath(1.0f, 100.0f, 0.0f), 1));
    walk.mWalker->AddLinePath(walk.Logged(LinePath(1.0f, 0.0f, 100.0f), 2));
    // The duration of the walker is the sum over its queue, and Start gives the command the same
    // length.
    EXPECT_FLOAT_EQ(2.0f, walk.mWalker->GetDuration());
    auto command = PathWalker::Start(walk.mWalker, walk.mManager, 0.0f);
    ASSERT_TRUE(command);
    EXPECT_FLOAT_EQ(2.0f, command->mDuration);

    // 0.9 s into a path of 1 s: 90 of its 100 units, and no end function yet.
    for (int frame = 1; frame <= 3; ++frame)
        walk.mManager.Update(0.3f);
    EXPECT_EQ(std::vector<std::string>{"start 1"}, walk.mLog.mEvents);
    ExpectNear(MivoVector2(90.0f, 0.0f), walk.mTarget->GetTranslation());

    // The frame spends 0.1 s finishing the first path and the other 0.2 s on the second, which
    // gives y = 20.
    walk.mManager.Update(0.3f);
    EXPECT_EQ((std::vector<std::string>{"start 1", "end 1", "start 2"}), walk.mLog.mEvents);
    ExpectNear(MivoVector2(100.0f, 20.0f), walk.mTarget->GetTranslation());
    ExpectNear(walk.mTarget->GetTranslation(), walk.mWalker->GetCurrentPoint());

    // Eight frames make 2.4 s, more than the 2 s of the command, so the manager has dropped it.
    for (int frame = 5; frame <= 8; ++frame)
        walk.mManager.Update(0.3f);
    EXPECT_TRUE(walk.mManager.GetCommands().empty());
    ExpectNear(MivoVector2(100.0f, 100.0f), walk.mTarget->GetTranslation());
}

TEST(PathWalkerTest, RefusingStartFunctionHoldsTheWalkAndTheCommandCutsItShort) {
    Walk walk;
    walk.mLog.mRefusals = 3;
    walk.mWalker->AddLinePath(walk.Logged(LinePath(1.0f, 100.0f, 0.0f), 1));
    PathWalker::Start(walk.mWalker, walk.mManager, 0.0f);
    // 2 s of frames for a command of 1 s. Refused frames use up the command's time without moving
    // the target, which leaves 0.7 s for the path.
    for (int frame = 0; frame < 20; ++frame)
        walk.mManager.Update(0.1f);
    EXPECT_TRUE(walk.mManager.GetCommands().empty());
    // Three frames lost: the command ended 0.3 s before the path did, so its end function never ran.
    ExpectNear(MivoVector2(70.0f, 0.0f), walk.mTarget->GetTranslation());
    EXPECT_EQ((std::vector<std::string>{"refused 1", "refused 1", "refused 1", "start 1"}), walk.mLog.mEvents);
}

TEST(PathWalkerTest, PathCoveredByCarriedTimeStillMovesTheTarget) {
    Walk walk;
    walk.mWalker->AddLinePath(LinePath(1.0f, 100.0f, 0.0f));
    walk.mWalker->AddLinePath(LinePath(0.1f, 0.0f, 50.0f));
    walk.mWalker->AddLinePath(LinePath(0.0f, 0.0f, 25.0f));
    walk.mWalker->AddLinePath(LinePath(1.0f, 10.0f, 0.0f));
    // Called directly, so no command limits the time. Of 1.25 s the first path takes 1 s and the
    // second 0.1 s; the third adds its 25 units in no time, leaving 0.15 s.
    walk.mWalker->mUpdate(1.25f);
    ExpectNear(MivoVector2(100.0f, 75.0f), walk.mTarget->GetTranslation());
    ExpectNear(walk.mTarget->GetTranslation(), walk.mWalker->GetCurrentPoint());
    // The jump used no time, so the frame ended there; the time left over is carried to the next one.
    EXPECT_EQ(1u, walk.mWalker->GetPaths().size());
    EXPECT_NEAR(0.15f, walk.mWalker->GetTime(), 1e-6f);
    // The carried 0.15 s and the new 0.1 s make 0.25 s on the last path, a quarter of its 10
    // units.
    walk.mWalker->mUpdate(0.1f);
    ExpectNear(MivoVector2(102.5f, 75.0f), walk.mTarget->GetTranslation());
}

TEST(PathWalkerTest, LoopingPathsWithoutLengthEndTheFrame) {
    Walk walk;
    walk.mWalker->SetLooping(true);
    // Neither path uses time, so a looping walk that went on while time was left would never leave
    // its update. Passing such a path must end the frame.
    walk.mWalker->AddLinePath(walk.Logged(LinePath(0.0f, 0.0f, 0.0f), 1));
    walk.mWalker->AddLinePath(walk.Logged(LinePath(0.0f, 5.0f, 0.0f), 2));
    // A looping walk has no end, so its duration is the largest float and the command does not run
    // out.
    EXPECT_EQ(std::numeric_limits<float>::max(), walk.mWalker->GetDuration());
    auto command = PathWalker::Start(walk.mWalker, walk.mManager, 0.0f);
    for (int frame = 0; frame < 4; ++frame)
        walk.mManager.Update(0.1f);
    // One path per frame, each passed without using time.
    EXPECT_EQ((std::vector<std::string>{"start 1", "end 1", "start 2", "end 2", "start 1", "end 1", "start 2",
                                        "end 2"}),
              walk.mLog.mEvents);
    // Four frames are two rounds, and each round moves the target by 5.
    ExpectNear(MivoVector2(10.0f, 0.0f), walk.mTarget->GetTranslation());
    EXPECT_FALSE(command->IsFinished());
}

TEST(PathWalkerTest, QueueHoldsCopiesAndAGoneTargetStillRunsTheFunctions) {
    Walk walk;
    auto line = std::make_shared<LinePath>(1.0f, 10.0f, 0.0f);
    walk.mWalker->AddPath(line);
    // A null path is ignored; the queue still holds one entry.
    walk.mWalker->AddPath(nullptr);
    ASSERT_EQ(1u, walk.mWalker->GetPaths().size());
    // The queue holds another object than the caller's, so changing the line afterwards does not
    // alter the walk.
    EXPECT_NE(line, walk.mWalker->GetPaths()[0]);

    auto clip = Clip::CreateNamed("Bat");
    auto onClip = std::make_shared<PathWalker>(clip);
    onClip->AddLinePath(walk.Logged(LinePath(0.5f, 0.0f, 10.0f), 1));
    onClip->AddCirclePath(walk.Logged(CirclePath(10.0f, 0.0f, 90.0f, 10.0f), 2));
    PathWalker::Start(onClip, walk.mManager, 0.0f);
    walk.mManager.Update(0.25f);
    ExpectNear(MivoVector2(0.0f, 5.0f), clip->GetTranslation());
    // Drops the test's reference to the target half-way through the first path. From here the
    // updates must still run the paths and call their functions.
    clip.reset();
    // 5 s of direct updates, well over what is left: 0.25 s of the line and about 1.57 s of the
    // arc (a quarter turn of radius 10 at speed 10).
    for (int frame = 0; frame < 20; ++frame)
        onClip->mUpdate(0.25f);
    EXPECT_EQ((std::vector<std::string>{"start 1", "end 1", "start 2", "end 2"}), walk.mLog.mEvents);
    EXPECT_TRUE(onClip->GetPaths().empty());
}

// The log, the walk's target and the manager, as a location writes them.
std::string SaveWalk(WalkLog* log, const std::shared_ptr<TTransform>& target, const TCommandManager& manager) {
    std::ostringstream out(std::ios::binary);
    SaveWithoutUnregisteredHandlers([&] {
        boost::archive::binary_oarchive ar(out, boost::archive::no_header);
        ar << log;
        ar << target;
        ar << manager;
    });
    return out.str();
}

TEST(PathWalkerTest, WalkSavedMidWayResumesWithItsPathsFunctionsAndTarget) {
    Walk walk;
    // Starts away from the origin, so that a restored walk which lost its place would show.
    walk.mTarget->SetTranslation(400.0f, 300.0f);
    walk.mWalker->AddLinePath(walk.Logged(LinePath(0.5f, 40.0f, 0.0f), 1));
    auto bezier = std::make_shared<cBezierPath>();
    for (const MivoVector2& p : {MivoVector2(10, 10), MivoVector2(20, 40), MivoVector2(40, 40), MivoVector2(50, 10)})
        bezier->AddPoint(p);
    // Cancels the first point (10, 10), so the chain starts where the line before it ended.
    bezier->mOffset = MivoVector2(-10.0f, -10.0f);
    bezier->mDuration = 0.8f;
    // No start function is set here, so this path logs "end 3" and never "start 3".
    bezier->SetEndFunction(Bind(&WalkLog::mEnd, &walk.mLog, 3));
    walk.mWalker->AddPath(bezier);
    walk.mWalker->AddCirclePath(walk.Logged(CirclePath(30.0f, 90.0f, 180.0f, 60.0f), 2));
    // The last path has no functions: whether it reaches its very end is a matter of rounding.
    walk.mWalker->AddLinePath(LinePath(0.5f, 0.0f, 30.0f));
    PathWalker::Start(walk.mWalker, walk.mManager, 0.1f);
    // After these frames the line of 0.5 s is done and the Bézier path of 0.8 s is under way, so
    // the save falls inside a path.
    for (int frame = 0; frame < 5; ++frame)
        walk.mManager.Update(0.2f);

    const std::string bytes = SaveWalk(&walk.mLog, walk.mTarget, walk.mManager);
    // The archive holds the names of classes and handlers as plain text, so a search of the bytes
    // shows that each was written.
    for (const char* key : {"PathWalker::mUpdate", "PathWalker", "LinePath", "CirclePath", "cBezierPath",
                            "WalkLog::mStart", "WalkLog::mEnd"})
        EXPECT_NE(std::string::npos, bytes.find(key)) << key;

    TCommandManager restored;
    std::shared_ptr<TTransform> restoredTarget;
    // Loading through a raw pointer allocates the log; the unique_ptr below takes ownership of it.
    WalkLog* restoredLog = nullptr;
    {
        sStoredPtrScope scope;
        std::istringstream in(bytes, std::ios::binary);
        boost::archive::binary_iarchive ar(in, boost::archive::no_header);
        ar >> restoredLog;
        ar >> restoredTarget;
        ar >> restored;
    }
    std::unique_ptr<WalkLog> ownedLog(restoredLog);
    ASSERT_EQ(1u, restored.GetCommands().size());
    // The position at the moment of saving must survive before either walk moves on.
    ExpectNear(walk.mTarget->GetTranslation(), restoredTarget->GetTranslation());

    // The restored log starts empty, so the original is emptied too and both lists cover just the
    // time after the save.
    walk.mLog.mEvents.clear();
    // Both managers get the same frames and are compared after each one, so a drift shows at the
    // frame where it begins. The 2.8 s here run past the end of the walk, which lasts about 3.37 s
    // in all.
    for (int frame = 0; frame < 14; ++frame) {
        walk.mManager.Update(0.2f);
        restored.Update(0.2f);
        ExpectNear(walk.mTarget->GetTranslation(), restoredTarget->GetTranslation());
    }
    EXPECT_EQ(walk.mLog.mEvents, restoredLog->mEvents);
    // The second comparison fixes the events themselves, as two equal lists could both be wrong.
    // "end 1" is absent because the first path ended before the save.
    EXPECT_EQ((std::vector<std::string>{"end 3", "start 2", "end 2"}), restoredLog->mEvents);
    EXPECT_TRUE(restored.GetCommands().empty());
}

} // namespace
} // namespace Mivo
