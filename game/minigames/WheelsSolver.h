// The wheels minigame's solver: the wheel-position state that PathSearch searches, the parameters every state
// of one solve shares, and the whole solve that answers the forward turns reaching the goal.
#pragma once

#include "game/minigames/PathSearch.h"

#include <cstdint>
#include <vector>

namespace Mivo {

// Byte 0: the wheel whose forward turn made this state (0 in the start and goal states); bytes 1..7: the
// orientations of wheels 0..6. Bytes past the wheel count take no part in any comparison.
struct WheelsState {
    static constexpr int kMaxWheels = 7;

    // Shared by every state of one solve; set before it.
    struct sSolveParams {
        uint8_t mWheelCount = 0;
        uint8_t mGoal = 0;
        uint8_t mLinks[kMaxWheels] = {};
    };
    static sSolveParams& Params();
    // n is limited to 1..7; links past the given ones are 0.
    static void SetSolveParams(int wheelCount, int goal, const std::vector<int>& links);

    float Heuristic(const WheelsState& goal) const;
    // When true, the move of this state is copied into the goal, so that the goal node carries the last move.
    bool MatchesGoal(WheelsState& goal) const;
    bool SameAs(const WheelsState& other) const;
    // One forward turn of each wheel in play, in wheel order; the parent state is not needed.
    bool Expand(PathSearch<WheelsState>& search, const WheelsState* parent) const;
    float StepCost(const WheelsState&) const { return 1.0f; }

    uint8_t mBytes[1 + kMaxWheels];
};

// The step limit of one solve.
constexpr int kWheelsStepLimit = 1000000;

// Searches from the first (at most 7) values to the goal with the parameters set before; appends the wheel
// indices of the forward turns, in playing order. Nothing is appended for a solved position or a failed search.
void SolveWheels(const std::vector<int>& values, std::vector<uint8_t>& moves);

// How many of the solution's first moves the hint shows: 4 for 6 or more, 3 for 4 or 5, 2 for 3, 1 for 1 or 2.
int WheelsHintArrowCount(size_t moveCount);
// The radius of the circle of hint arrow j: (j + 2) x 13 pixels.
float WheelsHintArrowRadius(int index);

} // namespace Mivo
