// PathWalker: moves one transform along a queue of paths, one after the other, by adding each frame's
// displacement to its translation. It runs as a per-frame command under a registered name, so a walk in
// progress is saved with the location and resumes after loading.
#pragma once

#include "base/MivoVector.h"
#include "resources/ExportKeys.h"

#include <boost/serialization/access.hpp>

#include <memory>
#include <vector>

namespace Mivo {

class CirclePath;
class Clip;
class LinePath;
class Path;
class TCommand;
class TCommandManager;
class TTransform;

class PathWalker {
public:
    // Made by archives.
    PathWalker();
    // Walks the clip's transform.
    explicit PathWalker(const std::shared_ptr<Clip>& clip);
    explicit PathWalker(const std::weak_ptr<TTransform>& target);
    virtual ~PathWalker();

    // Each appends a copy, start and end functions included; a null path appends nothing.
    PathWalker& AddLinePath(const LinePath& path);
    PathWalker& AddCirclePath(const CirclePath& path);
    PathWalker& AddPath(const std::shared_ptr<Path>& path);

    // The queued paths' durations added up; the largest float while looping.
    float GetDuration() const;

    // One step of dt seconds. Scripts bind it by name.
    void mUpdate(float dt);

    // Runs the walker as a per-frame command for its whole duration after the delay. The command holds the
    // walker; when start functions make the walk wait, the command still ends on time, cutting the walk short.
    static std::shared_ptr<TCommand> Start(const std::shared_ptr<PathWalker>& walker, TCommandManager& manager,
                                           float delay);

    // A finished path goes to the back of the queue.
    void SetLooping(bool looping) { mLooping = looping; }
    bool IsLooping() const { return mLooping; }

    const std::vector<std::shared_ptr<Path>>& GetPaths() const { return mPaths; }
    MivoVector2 GetBasePoint() const { return mBasePoint; }
    MivoVector2 GetCurrentPoint() const { return mCurrentPoint; }
    float GetTime() const { return mTime; }
    bool IsStartPending() const { return mStartPending; }
    std::shared_ptr<TTransform> GetTarget() const { return mTarget.lock(); }

private:
    // Moves the target so that it stands at point, counted like the walker's points.
    void MoveTo(const MivoVector2& point);

    // The front is the current path.
    std::vector<std::shared_ptr<Path>> mPaths;
    // Where the current path's origin lies.
    MivoVector2 mBasePoint;
    // The position last reached.
    MivoVector2 mCurrentPoint;
    // Seconds spent in the current path.
    float mTime;
    std::weak_ptr<TTransform> mTarget;
    bool mLooping;
    // The current path's start function has still to be asked.
    bool mStartPending;

    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::PathWalker, "PathWalker")
