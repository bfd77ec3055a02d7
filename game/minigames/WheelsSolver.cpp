// The wheels solver: the state's estimate, goal test and successors, and the solve loop with its step limit.
#include "game/minigames/WheelsSolver.h"

#include <algorithm>
#include <cstring>

namespace Mivo {

WheelsState::sSolveParams& WheelsState::Params()
{
    // One set of parameters per thread: a solve must run on the thread that called SetSolveParams.
    static thread_local sSolveParams params;
    return params;
}

void WheelsState::SetSolveParams(int wheelCount, int goal, const std::vector<int>& links)
{
    sSolveParams& params = Params();
    params.mWheelCount = static_cast<uint8_t>(std::clamp(wheelCount, 1, kMaxWheels));
    params.mGoal = static_cast<uint8_t>(goal);
    std::memset(params.mLinks, 0, sizeof(params.mLinks));
    const size_t count = std::min<size_t>(links.size(), kMaxWheels);
    // A link of -1 becomes 255 in the byte, which Expand then passes over as no partner.
    for (size_t i = 0; i < count; ++i)
        params.mLinks[i] = static_cast<uint8_t>(links[i]);
}

float WheelsState::Heuristic(const WheelsState& goal) const
{
    const int n = Params().mWheelCount;
    int sum = 0;
    for (int i = 1; i <= n; ++i)
        sum += (goal.mBytes[i] - mBytes[i] + 4) & 3;
    return static_cast<float>(sum);
}

bool WheelsState::MatchesGoal(WheelsState& goal) const
{
    if (!SameAs(goal))
        return false;
    goal.mBytes[0] = mBytes[0];
    return true;
}

bool WheelsState::SameAs(const WheelsState& other) const
{
    // Starts at byte 1: two states with equal orientations are the same whichever move led to
    // them.
    return std::memcmp(mBytes + 1, other.mBytes + 1, Params().mWheelCount) == 0;
}

bool WheelsState::Expand(PathSearch<WheelsState>& search, const WheelsState* /*parent*/) const
{
    const sSolveParams& params = Params();
    for (int i = 0; i < params.mWheelCount; ++i) {
        WheelsState next = *this;
        next.mBytes[0] = static_cast<uint8_t>(i);
        // The mask wraps 3 to 0. With wheel 0 linked to wheel 2, the values 3, 1, 2 become 0, 1,
        // 3.
        next.mBytes[1 + i] = static_cast<uint8_t>((next.mBytes[1 + i] + 1) & 3);
        // A link outside the wheels in play would turn a byte no comparison reads.
        const int partner = params.mLinks[i];
        if (partner < kMaxWheels)
            next.mBytes[1 + partner] = static_cast<uint8_t>((next.mBytes[1 + partner] + 1) & 3);
        search.AddSuccessor(next);
    }
    return true;
}

void SolveWheels(const std::vector<int>& values, std::vector<uint8_t>& moves)
{
    const WheelsState::sSolveParams& params = WheelsState::Params();
    WheelsState start{};
    WheelsState goal{};
    const size_t count = std::min<size_t>(values.size(), WheelsState::kMaxWheels);
    // The mask brings a value outside 0 to 3 into range, so 4 becomes 0 and -1 becomes 3.
    for (size_t i = 0; i < count; ++i)
        start.mBytes[1 + i] = static_cast<uint8_t>(values[i] & 3);
    for (int i = 0; i < params.mWheelCount; ++i)
        goal.mBytes[1 + i] = params.mGoal;

    // The pool is large: it lives on the heap for the one solve.
    auto search = std::make_unique<PathSearch<WheelsState>>();
    search->Start(start, goal);
    int state = search->GetState();
    while (state == PathSearch<WheelsState>::kSearching) {
        state = search->Step();
        // Cancel does not leave the loop by itself; the loop ends when Step returns a state other
        // than kSearching.
        if (search->GetStepCount() == kWheelsStepLimit)
            search->Cancel();
    }
    if (state != PathSearch<WheelsState>::kSucceeded)
        return;
    search->SolutionStart();
    while (const WheelsState* node = search->SolutionNext())
        moves.push_back(node->mBytes[0]);
    search->FreeSolution();
}

int WheelsHintArrowCount(size_t moveCount)
{
    if (moveCount >= 6)
        return 4;
    if (moveCount >= 4)
        return 3;
    if (moveCount == 3)
        return 2;
    return moveCount >= 1 ? 1 : 0;
}

float WheelsHintArrowRadius(int index)
{
    // The four arrows a hint can have get the radii 26, 39, 52 and 65.
    return static_cast<float>((index + 2) * 13);
}

} // namespace Mivo
