// GamesBase: delayed steps, the tracked ones that belong to the saved scene, the delayed switches of scene
// objects, the pointer moved along a path, and the scene's handling of a mouse release.
#include "game/core/GamesBase.h"

#include "base/InputManager.h"
#include "base/System.h"
#include "bindings/BoundCall.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "scene/Path.h"
#include "widgets/WidgetManager.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>

#include <algorithm>

namespace Mivo {

namespace {

// StopTrackedCommands runs a step to its end in steps of this many seconds.
constexpr float kFinishStep = 0.01f;
// A step that has not ended after this many of them (an endless one) is ended outright.
constexpr int kFinishStepLimit = 1000000;

} // namespace

GamesBase::CommandPtr GamesBase::AddCommand(const Action& action, float delay)
{
    return mCommands.AddCommand(action, 0.0f, delay);
}

GamesBase::CommandPtr GamesBase::AddCommand(const Action& action, float duration, float delay, bool saved)
{
    return mCommands.AddCommand(action, duration, delay, saved);
}

GamesBase::CommandPtr GamesBase::AddTrackedCommand(const Action& action, float duration, float delay)
{
    const CommandPtr command = mCommands.AddCommand(action, duration, delay);
    mTrackedCommands.push_back(command);
    // Weak, so the finish function does not keep its own command alive. Not a named call: a loaded scene
    // attaches it again (LoadTrackedCommands).
    const std::weak_ptr<TCommand> weak = command;
    command->AddFinishFunction(nsFunctionInfo::Transient([this, weak] { RemoveTrackedCommand(weak); }));
    return command;
}

GamesBase::CommandPtr GamesBase::AddTrackedUpdateCommand(const UpdateFunction& update, float duration, float delay)
{
    const CommandPtr command = mCommands.AddUpdateCommand(update, duration, delay);
    mTrackedCommands.push_back(command);
    const std::weak_ptr<TCommand> weak = command;
    command->AddFinishFunction(nsFunctionInfo::Transient([this, weak] { RemoveTrackedCommand(weak); }));
    return command;
}

bool GamesBase::RemoveTrackedCommand(std::weak_ptr<TCommand> command)
{
    const CommandPtr tracked = command.lock();
    if (!tracked)
        return false;
    const auto found = std::find(mTrackedCommands.begin(), mTrackedCommands.end(), tracked);
    if (found == mTrackedCommands.end())
        return false;
    mTrackedCommands.erase(found);
    return true;
}

bool GamesBase::CancelTrackedCommand(const CommandPtr& command)
{
    if (!RemoveTrackedCommand(command))
        return false;
    mCommands.RemoveCommand(command);
    return true;
}

void GamesBase::WithdrawCommand(CommandPtr& command)
{
    if (!command)
        return;
    const CommandPtr withdrawn = std::move(command);
    command.reset();
    RemoveTrackedCommand(withdrawn);
    mCommands.RemoveCommand(withdrawn);
}

void GamesBase::StopTrackedCommands(bool finish)
{
    // The list is taken out first: what the steps track while they are run to their end (a loop scheduling its
    // next run) is not run now but stays pending, so the stop ends at once and the loops go on afterwards.
    std::vector<CommandPtr> stopping;
    stopping.swap(mTrackedCommands);
    for (auto it = stopping.rbegin(); it != stopping.rend(); ++it) {
        const CommandPtr command = *it;
        if (!command)
            continue;
        if (finish) {
            int steps = 0;
            while (!command->IsFinished() && steps++ < kFinishStepLimit)
                command->Update(kFinishStep);
            if (!command->IsFinished()) {
                command->Stop();
                command->Update(0.0f);
            }
        }
        // Out of the manager's next pass too.
        command->mActive = false;
        mCommands.RemoveCommand(command);
    }
}

// ---------------------------------------------------------------- story steps under way

namespace {

// Marks a held step in the command manager, and in a save.
constexpr const char* kStoryStepTag = "story step";
// Long enough never to run by itself, finite so that a save keeps it.
constexpr float kStoryStepHeld = 1.0e9f;

} // namespace

GamesBase::CommandPtr GamesBase::BeginStoryStep(const Action& end)
{
    const CommandPtr step = mCommands.AddCommand(end, 0.0f, kStoryStepHeld);
    step->mTag = kStoryStepTag;
    return step;
}

void GamesBase::EndStoryStep(const CommandPtr& step)
{
    // Ended already, or dropped with the state a load replaced.
    const std::vector<CommandPtr>& commands = mCommands.GetCommands();
    if (!step || !step->mActive || std::find(commands.begin(), commands.end(), step) == commands.end())
        return;
    step->mActive = false;
    mCommands.RemoveCommand(step);
    if (step->mAction)
        step->mAction();
}

void GamesBase::FinishStoryStepsInFlight()
{
    for (const CommandPtr& command : mCommands.GetCommands())
        if (command && command->mActive && command->mTag == kStoryStepTag)
            command->mDelay = 0.0f;
}

void GamesBase::SaveTrackedCommands(boost::archive::binary_oarchive& ar)
{
    ar << mTrackedCommands;
}

void GamesBase::LoadTrackedCommands(boost::archive::binary_iarchive& ar)
{
    std::vector<CommandPtr> loaded;
    ar >> loaded;
    mTrackedCommands = loaded;
    for (const CommandPtr& command : loaded) {
        if (!command)
            continue;
        const std::weak_ptr<TCommand> weak = command;
        command->AddFinishFunction(nsFunctionInfo::Transient([this, weak] { RemoveTrackedCommand(weak); }));
    }
}

// ---------------------------------------------------------------- delayed switches

void GamesBase::AddDelayedCallWithArg(const std::string& name, float delay, float faderTime, bool restart)
{
    AddTrackedCommand(nsFunctionInfo::Bind<GamesBase>(&GamesBase::StartFaderNoResult, this, name, faderTime, restart),
                      0.0f, delay);
}

void GamesBase::AddDelayedHandler(const std::string& name, float delay, bool visible)
{
    AddTrackedCommand(nsFunctionInfo::Bind<GamesBase>(&SceneControlHelper::SetVisible, this, name, visible), 0.0f,
                      delay);
}

void GamesBase::AddDelayedParticlesSwitch(const std::string& name, float delay, bool active)
{
    AddTrackedCommand(nsFunctionInfo::Bind<GamesBase>(&SceneControlHelper::SetParticlesActive, this, name, active),
                      0.0f, delay);
}

void GamesBase::AddDelayedSceneParticlesSwitch(const std::string& name, const std::weak_ptr<Scene>& scene,
                                               float delay, bool active)
{
    AddTrackedCommand(
        nsFunctionInfo::Bind<GamesBase>(&SceneControlHelper::SetSceneParticlesActive, this, name, scene, active), 0.0f,
        delay);
}

void GamesBase::AddDelayedCall(float delay, const std::string& particleName, const std::string& objectName,
                               Scene* scene)
{
    // Not a named call: a save in between loses it.
    AddTrackedCommand(nsFunctionInfo::Transient([this, particleName, objectName, scene] {
                          AttachParticlesToObject(particleName, objectName, scene);
                      }),
                      0.0f, delay);
}

// ---------------------------------------------------------------- pointer motion

void GamesBase::MoveCursorAlongPath(const std::shared_ptr<Path>& path, float duration)
{
    StopCursorMove();
    mCursorPath = path;
    mCursorPathDuration = duration;
    mCursorPathCommand = AddTrackedUpdateCommand(
        nsFunctionInfo::Transient([this](float dt) { UpdateCursorPath(dt); }), duration, 0.0f);
    mCursorPathCommand->AddFinishFunction(nsFunctionInfo::Transient([this] { StopCursorMove(); }));
    if (const std::shared_ptr<InputManager> input = System::GetInputManager())
        input->LockInput();
}

void GamesBase::UpdateCursorPath(float dt)
{
    if (!mCursorPath || mCursorPathDuration == 0.0f)
        return;
    mCursorPathTime += dt;
    // The motion's share of its time, as seconds along the path.
    const float along = mCursorPathTime / mCursorPathDuration * mCursorPath->GetDuration();
    const MivoVector2 point = mCursorPath->GetPoint(along);
    if (const std::shared_ptr<InputManager> input = System::GetInputManager()) {
        input->LockInput();
        input->SetMousePosition(point.x, point.y);
    }
}

void GamesBase::StopCursorMove()
{
    mCursorPath.reset();
    mCursorPathTime = 0.0f;
    mCursorPathDuration = 0.0f;
    if (mCursorPathCommand)
        mCursorPathCommand->mActive = false;
    if (const std::shared_ptr<InputManager> input = System::GetInputManager())
        input->UnlockInput();
}

void GamesBase::EndCursorMove()
{
    // A scene that never moved the pointer leaves the input lock to whoever set it.
    if (mCursorPath)
        StopCursorMove();
}

// ---------------------------------------------------------------- mouse release

void GamesBase::MouseUpAt(int x, int y)
{
    // The release a loss of focus makes is no click of the player's: it neither puts a text away nor counts as a
    // wrong click.
    if (mWidgetManager != nullptr && mWidgetManager->IsFocusLossRelease()) {
        TGameBaseWidget::MouseUpAt(x, y);
        return;
    }
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    if (mHintBox->IsActive() && !mHintBox->IsComingUp() && mCloseHintOnClick && !HoldsLessonText() && fx >= mHintRectX && fx < mHintRectX + mHintRectWidth &&
        fy >= mHintRectY && fy < mHintRectY + mHintRectHeight)
        EndHint();
    // By index, reading the size each time: a list may register or drop lists.
    for (size_t i = 0; i < mHiddenObjectsLists.size(); ++i)
        if (const std::shared_ptr<HiddenObjectsList> list = mHiddenObjectsLists[i].lock())
            list->OnMisclick();
    TGameBaseWidget::MouseUpAt(x, y);
}

} // namespace Mivo
