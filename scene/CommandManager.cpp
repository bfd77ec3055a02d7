// TCommandManager: running, removing and saving the commands of one owner.
#include "scene/CommandManager.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace Mivo {

TCommandManager::TCommandManager() = default;

TCommandManager::~TCommandManager() { RemoveAll(); }

TCommandManager::CommandPtr TCommandManager::Add(const CommandPtr& command) {
    mCommands.push_back(command);
    return command;
}

TCommandManager::CommandPtr TCommandManager::AddCommand(const TCommand::Action& action, float duration, float delay,
                                                        bool saved) {
    return Add(std::make_shared<TCommand>(action, duration, delay, saved));
}

TCommandManager::CommandPtr TCommandManager::AddUpdateCommand(const TCommand::UpdateFunction& update, float duration,
                                                              float delay, bool saved) {
    return Add(std::make_shared<TCommand>(update, duration, delay, saved));
}

void TCommandManager::Remove(const CommandPtr& command) { mRemovals.push_back(command); }

TCommandManager::CommandPtr TCommandManager::FindPending(const std::string& tag) const {
    for (const CommandPtr& command : mCommands)
        if (command && command->mActive && command->mTag == tag && !command->IsFinished() &&
            std::find(mRemovals.begin(), mRemovals.end(), command) == mRemovals.end())
            return command;
    return nullptr;
}

void TCommandManager::RemoveAll() {
    if (mUpdating) {
        const std::vector<CommandPtr> listed = mCommands;
        for (const CommandPtr& command : listed)
            Remove(command);
        return;
    }
    // Released outside the list: a command's destruction may reach back into this manager.
    std::vector<CommandPtr> released;
    released.swap(mCommands);
}

void TCommandManager::RunGuarded(TCommand& command, float dt) {
    // A command that throws is cancelled, so that it is dropped below and the others still run now and later.
    try {
        command.Update(dt);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "A command failed and was dropped: %s\n", e.what());
        command.mActive = false;
    } catch (...) {
        std::fprintf(stderr, "A command failed and was dropped\n");
        command.mActive = false;
    }
}

void TCommandManager::Update(float dt) {
    Update(dt, nullptr);
}

void TCommandManager::UpdateTagged(const std::string& tag, float dt) {
    Update(dt, &tag);
}

void TCommandManager::Update(float dt, const std::string* tag) {
    // An update inside a command's run would run commands twice in one pass.
    if (mUpdating && tag != nullptr)
        return;
    const auto chosen = [tag](const CommandPtr& command) {
        return tag == nullptr || (command && command->mTag == *tag);
    };
    mUpdating = true;
    const size_t count = mCommands.size();
    for (size_t i = 0; i < count && i < mCommands.size(); ++i) {
        // Held here: the command may drop the list's reference while it runs.
        const CommandPtr command = mCommands[i];
        if (command && command->mActive && chosen(command))
            RunGuarded(*command, dt);
    }
    std::vector<CommandPtr> dropped;
    for (size_t i = count; i-- > 0;) {
        if (i < mCommands.size() && chosen(mCommands[i]) && (!mCommands[i] || mCommands[i]->IsFinished())) {
            dropped.push_back(mCommands[i]);
            mCommands.erase(mCommands.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    mUpdating = false;
    std::vector<CommandPtr> removals;
    removals.swap(mRemovals);
    for (size_t r = removals.size(); r-- > 0;) {
        // Another's removal waits for the update that runs it.
        if (!chosen(removals[r])) {
            mRemovals.insert(mRemovals.begin(), removals[r]);
            continue;
        }
        auto found = std::find(mCommands.begin(), mCommands.end(), removals[r]);
        if (found != mCommands.end())
            mCommands.erase(found);
    }
    // The dropped commands are released here, once the lists are settled.
}

// Written inline by its owner; the commands go through tracked pointers with their export keys.
template <class Archive>
void TCommandManager::serialize(Archive& ar, const unsigned int) {
    ar& mCommands;
    ar& mRemovals;
    mUpdating = false;
}

template void TCommandManager::serialize(boost::archive::binary_oarchive&, const unsigned int);
template void TCommandManager::serialize(boost::archive::binary_iarchive&, const unsigned int);

} // namespace Mivo
