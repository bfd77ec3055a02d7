// TCommandManager: the list of commands a scene or the application runs once per frame, with
// removals queued until the end of the update.
#pragma once

#include "resources/ArchiveSupport.h"
#include "scene/Command.h"

#include <boost/serialization/access.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class TCommandManager {
public:
    using CommandPtr = std::shared_ptr<TCommand>;

    TCommandManager();
    ~TCommandManager();
    TCommandManager(const TCommandManager&) = delete;
    TCommandManager& operator=(const TCommandManager&) = delete;

    // Appends the command, also while updating (it then first runs at the next update).
    CommandPtr Add(const CommandPtr& command);
    // With duration 0 this is the delayed call: the action runs once, when the delay is used up.
    CommandPtr AddCommand(const TCommand::Action& action, float duration, float delay, bool saved = true);
    CommandPtr AddUpdateCommand(const TCommand::UpdateFunction& update, float duration, float delay,
                                bool saved = true);

    // The command stays listed, and is updated, until the end of the next update.
    void Remove(const CommandPtr& command);
    void RemoveCommand(const CommandPtr& command) { Remove(command); }
    // While updating, queues every listed command for removal; otherwise empties the list at once.
    void RemoveAll();
    void Clear() { RemoveAll(); }

    // Runs every command listed now with dt seconds, then drops the finished and the removed ones. A command
    // that throws is reported on stderr and dropped; the others run as usual.
    void Update(float dt);
    // The same for the listed commands with the tag only; the others neither run nor go.
    void UpdateTagged(const std::string& tag, float dt);

    // The first listed command with the tag that is still to run: active, not finished and not queued for
    // removal; null without one.
    CommandPtr FindPending(const std::string& tag) const;

    const std::vector<CommandPtr>& GetCommands() const { return mCommands; }
    const std::vector<CommandPtr>& GetRemovals() const { return mRemovals; }
    bool IsUpdating() const { return mUpdating; }

private:
    static void RunGuarded(TCommand& command, float dt);
    void Update(float dt, const std::string* tag);

    friend class boost::serialization::access;
    // Writing also runs here (the library casts const away): both directions clear mUpdating.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    std::vector<CommandPtr> mCommands;
    std::vector<CommandPtr> mRemovals;
    bool mUpdating = false;
};

} // namespace Mivo

MIVO_ARCHIVE_VALUE_TYPE(Mivo::TCommandManager)
