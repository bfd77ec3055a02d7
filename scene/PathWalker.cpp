// PathWalker: the queue of paths, the per-frame step, the command that runs it and the saved form.
#include "scene/PathWalker.h"

#include "bindings/FunctionInfoRecord.h"
#include "resources/ArchiveSupport.h"
#include "scene/Clip.h"
#include "scene/CommandManager.h"
#include "scene/Path.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/vector.hpp>

#include <algorithm>
#include <limits>

namespace Mivo {

PathWalker::PathWalker() : mTime(0.0f), mLooping(false), mStartPending(false) {}

PathWalker::PathWalker(const std::shared_ptr<Clip>& clip) : PathWalker()
{
    if (clip)
        mTarget = clip->GetTransform();
}

PathWalker::PathWalker(const std::weak_ptr<TTransform>& target) : PathWalker()
{
    mTarget = target;
}

PathWalker::~PathWalker() = default;

PathWalker& PathWalker::AddLinePath(const LinePath& path)
{
    mPaths.push_back(std::make_shared<LinePath>(path));
    return *this;
}

PathWalker& PathWalker::AddCirclePath(const CirclePath& path)
{
    mPaths.push_back(std::make_shared<CirclePath>(path));
    return *this;
}

PathWalker& PathWalker::AddPath(const std::shared_ptr<Path>& path)
{
    if (path)
        mPaths.push_back(path->Clone());
    return *this;
}

float PathWalker::GetDuration() const
{
    if (mLooping)
        return std::numeric_limits<float>::max();
    float duration = 0.0f;
    for (const std::shared_ptr<Path>& path : mPaths)
        duration += path->GetDuration();
    return duration;
}

void PathWalker::MoveTo(const MivoVector2& point)
{
    const MivoVector2 step = point - mCurrentPoint;
    mCurrentPoint = point;
    // Only differences move the target, so other movement of the same transform adds to the walk.
    if (step == MivoVector2(0.0f, 0.0f))
        return;
    if (const std::shared_ptr<TTransform> target = mTarget.lock())
        target->Translate(step);
}

void PathWalker::mUpdate(float dt)
{
    // Time left over when a path ends goes to the next one in the same frame. A pass that used none of
    // the carried time ends the frame, so paths of no length cannot hold a looping walker here for ever.
    while (!mPaths.empty()) {
        const std::shared_ptr<Path> path = mPaths.front();
        if (mStartPending) {
            const Path::Function start = path->GetStartFunction();
            // Refused: the walker asks again on the next update.
            if (start && !start())
                return;
            mStartPending = false;
        }
        const float duration = path->GetDuration();
        if (duration > mTime) {
            mTime += dt;
            dt = 0.0f;
            MoveTo(mBasePoint + path->GetPoint(std::min(mTime, duration)));
            if (duration > mTime)
                return;
        }

        if (const Path::Function end = path->GetEndFunction())
            end();
        mStartPending = true;
        const float carried = mTime;
        mTime -= duration;
        // A path that the carried-over time covered whole still moves the target by its displacement.
        MoveTo(mBasePoint + path->GetPoint(duration));
        mBasePoint = mCurrentPoint;
        // The functions may have changed the queue: the path leaves wherever it now stands.
        const auto it = std::find(mPaths.begin(), mPaths.end(), path);
        if (it != mPaths.end())
            mPaths.erase(it);
        if (mLooping)
            mPaths.push_back(path);
        if (!(mTime < carried))
            return;
    }
}

std::shared_ptr<TCommand> PathWalker::Start(const std::shared_ptr<PathWalker>& walker, TCommandManager& manager,
                                            float delay)
{
    if (!walker)
        return nullptr;
    walker->mStartPending = true;
    const TCommand::UpdateFunction update =
        nsFunctionInfo::Bind(&PathWalker::mUpdate, walker, std::placeholders::_1);
    return manager.AddUpdateCommand(update, walker->GetDuration(), delay);
}

template <class Archive>
void PathWalker::save(Archive& ar, const unsigned int) const
{
    ar << mPaths;
    ar << mBasePoint;
    ar << mCurrentPoint;
    ar << mTime;
    ar << mTarget;
    ar << mLooping;
    ar << mStartPending;
}

template <class Archive>
void PathWalker::load(Archive& ar, const unsigned int)
{
    ar >> mPaths;
    // Empty entries come only from a damaged archive; the walk evaluates every path it holds.
    mPaths.erase(std::remove(mPaths.begin(), mPaths.end(), nullptr), mPaths.end());
    ar >> mBasePoint;
    ar >> mCurrentPoint;
    ar >> mTime;
    LoadStoredWeakPtr(ar, mTarget);
    ar >> mLooping;
    ar >> mStartPending;
}

template <class Archive>
void PathWalker::serialize(Archive& ar, const unsigned int version)
{
    boost::serialization::split_member(ar, *this, version);
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(PathWalker)

// Walks in progress are saved under this name.
MIVO_REGISTER_HANDLER(PathWalker, mUpdate);

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::PathWalker)
