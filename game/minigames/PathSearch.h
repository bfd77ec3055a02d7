// PathSearch: the A* search of the minigame hints, generic over the state type, with its fixed pool of search
// nodes. A state type supplies Heuristic(goal), MatchesGoal(goal), SameAs(other), Expand(search, parentState)
// and StepCost(successor); the wheels and the sliders minigames each bring one. A state that also brings
// KeyHash() gets its closed list indexed by it, which finds the same node a linear search would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Mivo {

// Finds a cheapest chain of states from a start to a goal, one expansion per Step call. Start
// takes two nodes from the pool and puts the start on the open heap; Step pops the smallest f,
// asks the state to expand, and receives the successors through AddSuccessor before sorting them
// into the open and closed lists. On success the parent links are mirrored into child links, which
// SolutionStart and SolutionNext follow. FreeSolution then returns the chain to the pool and
// belongs before another Start, which overwrites the start and goal pointers. The trait below
// decides at compile time whether the closed list is also hashed.
template <class State, class = void>
struct sHasKeyHash : std::false_type {};
// Chosen when KeyHash() can be called on a const State; otherwise the substitution fails quietly
// and the primary template answers false.
template <class State>
struct sHasKeyHash<State, std::void_t<decltype(std::declval<const State&>().KeyHash())>> : std::true_type {};

template <class State>
class PathSearch {
public:
    static constexpr int kPoolSize = 10000;

    enum eSearchState { kNotStarted = 0, kSearching = 1, kSucceeded = 2, kFailed = 3, kOutOfMemory = 4 };

    // mParent leads back to the start. mChild stays null until the goal is reached, and a null
    // there then marks a node that is not part of the solution.
    struct SearchNode {
        SearchNode* mParent;
        SearchNode* mChild;
        float mG;
        float mH;
        float mF;
        State mState;
        // The pool's list links.
        SearchNode* mPrev;
        SearchNode* mNext;
    };

    // Every node of one search comes from here: one zero-filled block, a free list and a used list.
    class SearchNodePool {
    public:
        // The array is chained in index order, so a fresh pool hands out block 0 first. After that
        // the most recently released node is reused first.
        explicit SearchNodePool(int size) : mBlock(new SearchNode[size]()), mSize(size)
        {
            for (int i = 0; i < size; ++i) {
                SearchNode* node = &mBlock[i];
                node->mPrev = i > 0 ? &mBlock[i - 1] : nullptr;
                node->mNext = i + 1 < size ? &mBlock[i + 1] : nullptr;
            }
            mFree = size > 0 ? &mBlock[0] : nullptr;
        }
        SearchNodePool(const SearchNodePool&) = delete;
        SearchNodePool& operator=(const SearchNodePool&) = delete;

        // None when the pool is empty. The node keeps whatever its last use left in it.
        SearchNode* Allocate()
        {
            SearchNode* node = mFree;
            if (node == nullptr)
                return nullptr;
            // Unlinking has to come first, since both lists use the same two link fields and
            // PushFront overwrites them.
            Unlink(node, mFree);
            PushFront(node, mUsed);
            ++mAllocated;
            return node;
        }
        // The node must currently be on the used list; unlinking works against that list's head,
        // and the count drops by one. Null is ignored.
        void Release(SearchNode* node)
        {
            if (node == nullptr)
                return;
            --mAllocated;
            Unlink(node, mUsed);
            PushFront(node, mFree);
        }
        int GetAllocated() const { return mAllocated; }
        int GetSize() const { return mSize; }

    private:
        static void Unlink(SearchNode* node, SearchNode*& head)
        {
            // A node without a predecessor is the head of its list, so the head itself has to move
            // on.
            if (node->mPrev != nullptr)
                node->mPrev->mNext = node->mNext;
            else
                head = node->mNext;
            if (node->mNext != nullptr)
                node->mNext->mPrev = node->mPrev;
            node->mPrev = node->mNext = nullptr;
        }
        static void PushFront(SearchNode* node, SearchNode*& head)
        {
            node->mPrev = nullptr;
            node->mNext = head;
            if (head != nullptr)
                head->mPrev = node;
            head = node;
        }

        std::unique_ptr<SearchNode[]> mBlock;
        int mSize;
        SearchNode* mFree = nullptr;
        SearchNode* mUsed = nullptr;
        int mAllocated = 0;
    };

    explicit PathSearch(int poolSize = kPoolSize) : mPool(poolSize) {}
    PathSearch(const PathSearch&) = delete;
    PathSearch& operator=(const PathSearch&) = delete;

    void Start(const State& start, const State& goal)
    {
        mCancel = false;
        mStart = mPool.Allocate();
        mGoal = mPool.Allocate();
        if (mStart == nullptr || mGoal == nullptr) {
            mState = kOutOfMemory;
            return;
        }
        mStart->mState = start;
        mGoal->mState = goal;
        mState = kSearching;
        mStart->mG = 0.0f;
        mStart->mH = mStart->mState.Heuristic(mGoal->mState);
        mStart->mF = mStart->mG + mStart->mH;
        mStart->mParent = nullptr;
        mStart->mChild = nullptr;
        // Pool nodes keep old contents, so this link is cleared explicitly; SolutionNext stops at
        // the goal because of it.
        mGoal->mChild = nullptr;
        PushHeap(mStart);
        mSteps = 0;
    }

    // Performs at most one expansion and returns the state, so a caller can spread a search over
    // many calls until it is no longer kSearching. Once finished, further calls just repeat the
    // result.
    int Step()
    {
        if (mState == kSucceeded || mState == kFailed || mState == kOutOfMemory || mState == kNotStarted)
            return mState;
        // The cancel flag is read here alone, so a cancelled search ends as kFailed at its next
        // Step, with its nodes returned to the pool.
        if (mOpen.empty() || mCancel) {
            ReleaseAllNodes();
            mState = kFailed;
            return mState;
        }
        ++mSteps;
        SearchNode* n = PopHeap();

        if (n->mState.MatchesGoal(mGoal->mState)) {
            // The goal node takes n's place at the end of the chain. If the start already matches
            // the goal there is no chain, and n stays allocated for FreeSolution.
            mGoal->mParent = n->mParent;
            if (!n->mState.SameAs(mStart->mState)) {
                mPool.Release(n);
                SearchNode* child = mGoal;
                SearchNode* parent = mGoal->mParent;
                // Mirrors the parent links. For start, A, goal this sets A's child to the goal,
                // then the start's child to A, and stops on reaching the start.
                while (parent != nullptr && child != mStart) {
                    parent->mChild = child;
                    child = parent;
                    parent = parent->mParent;
                }
            }
            // The child links now mark the solution, so nodes without one can go back. This has to
            // follow the walk above, or the path itself would be released.
            for (SearchNode* node : mOpen)
                if (node->mChild == nullptr)
                    mPool.Release(node);
            for (SearchNode* node : mClosed)
                if (node->mChild == nullptr)
                    mPool.Release(node);
            mOpen.clear();
            mClosed.clear();
            mClosedIndex.clear();
            mState = kSucceeded;
            return mState;
        }

        mSuccessors.clear();
        const State* parentState = n->mParent != nullptr ? &n->mParent->mState : nullptr;
        // A false return is treated as an exhausted pool. The successors gathered so far and n are
        // on neither list, so they are released separately before ReleaseAllNodes.
        if (!n->mState.Expand(*this, parentState)) {
            for (SearchNode* s : mSuccessors)
                mPool.Release(s);
            mSuccessors.clear();
            mPool.Release(n);
            ReleaseAllNodes();
            mState = kOutOfMemory;
            return mState;
        }

        for (SearchNode* s : mSuccessors) {
            const float newG = n->mG + n->mState.StepCost(s->mState);
            const std::ptrdiff_t openAt = Find(mOpen, s->mState);
            // An equal cost keeps the known node, so the way found first stands.
            if (openAt >= 0 && mOpen[openAt]->mG <= newG) {
                mPool.Release(s);
                continue;
            }
            const std::ptrdiff_t closedAt = FindClosed(s->mState);
            if (closedAt >= 0 && mClosed[closedAt]->mG <= newG) {
                mPool.Release(s);
                continue;
            }
            s->mParent = n;
            s->mG = newG;
            s->mH = s->mState.Heuristic(mGoal->mState);
            s->mF = s->mG + s->mH;
            // A cheaper way to a closed state replaces its node and reopens the state. The index
            // entry goes first, while closedAt still names the node.
            if (closedAt >= 0) {
                UnindexClosed(mClosed[closedAt]);
                mPool.Release(mClosed[closedAt]);
                mClosed.erase(mClosed.begin() + closedAt);
            }
            // Erasing from the middle shifts the later entries and breaks the heap order, so the
            // heap is rebuilt before the push, which assumes a valid one.
            if (openAt >= 0) {
                mPool.Release(mOpen[openAt]);
                mOpen.erase(mOpen.begin() + openAt);
                RebuildHeap();
            }
            PushHeap(s);
        }
        mClosed.push_back(n);
        // The index must change together with mClosed, because FindClosed looks states up solely
        // through it when a hash exists.
        if constexpr (kIndexed)
            mClosedIndex.emplace(n->mState.KeyHash(), n);
        return mState;
    }

    void Cancel() { mCancel = true; }
    int GetStepCount() const { return mSteps; }
    int GetState() const { return mState; }

    // False when the pool has no node left: the successor is dropped.
    bool AddSuccessor(const State& state)
    {
        SearchNode* node = mPool.Allocate();
        if (node == nullptr)
            return false;
        node->mState = state;
        node->mChild = nullptr;
        mSuccessors.push_back(node);
        return true;
    }

    // The solution walk from the start node along the child links.
    State* SolutionStart()
    {
        mCurrentSolution = mStart;
        return mStart != nullptr ? &mStart->mState : nullptr;
    }
    // Returns null after the goal, and also when SolutionStart has not set a position. It moves
    // one node per call.
    State* SolutionNext()
    {
        if (mCurrentSolution == nullptr || mCurrentSolution->mChild == nullptr)
            return nullptr;
        mCurrentSolution = mCurrentSolution->mChild;
        return &mCurrentSolution->mState;
    }
    void FreeSolution()
    {
        if (mStart == nullptr)
            return;
        // No child means the start matched the goal at once, so just the two nodes from Start
        // remain. Otherwise the chain is released node by node, with the goal last.
        if (mStart->mChild == nullptr) {
            mPool.Release(mStart);
            mPool.Release(mGoal);
        } else {
            SearchNode* node = mStart;
            while (node != mGoal && node != nullptr) {
                SearchNode* next = node->mChild;
                mPool.Release(node);
                node = next;
            }
            mPool.Release(mGoal);
        }
        mStart = mGoal = mCurrentSolution = nullptr;
    }

    const SearchNodePool& GetPool() const { return mPool; }

private:
    static constexpr bool kIndexed = sHasKeyHash<State>::value;

    // No two nodes of the lists hold one position, so the index finds the node the linear search would.
    std::ptrdiff_t FindClosed(const State& state) const
    {
        if constexpr (kIndexed) {
            // Different states may share a hash, so SameAs makes the decision within the bucket
            // range.
            const auto range = mClosedIndex.equal_range(state.KeyHash());
            for (auto it = range.first; it != range.second; ++it) {
                if (it->second->mState.SameAs(state)) {
                    // The index stores pointers rather than positions, since erasing from mClosed
                    // shifts positions. The scan for the position compares pointers only.
                    const auto at = std::find(mClosed.begin(), mClosed.end(), it->second);
                    return at - mClosed.begin();
                }
            }
            return -1;
        } else {
            return Find(mClosed, state);
        }
    }
    void UnindexClosed(SearchNode* node)
    {
        if constexpr (kIndexed) {
            const auto range = mClosedIndex.equal_range(node->mState.KeyHash());
            for (auto it = range.first; it != range.second; ++it) {
                // Matched by pointer, so another node with an equal hash keeps its entry.
                if (it->second == node) {
                    mClosedIndex.erase(it);
                    return;
                }
            }
        }
    }

    std::ptrdiff_t Find(const std::vector<SearchNode*>& list, const State& state) const
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->mState.SameAs(state))
                return static_cast<std::ptrdiff_t>(i);
        return -1;
    }

    // Every node of both lists and the goal node go back to the pool.
    void ReleaseAllNodes()
    {
        for (SearchNode* node : mOpen)
            mPool.Release(node);
        for (SearchNode* node : mClosed)
            mPool.Release(node);
        mOpen.clear();
        mClosed.clear();
        mClosedIndex.clear();
        // The goal node is on neither list and needs its own release. The start node was on one of
        // them or was released by Step, so its pointer is merely cleared.
        mPool.Release(mGoal);
        mGoal = nullptr;
        mStart = nullptr;
    }

    // The heap keeps the smallest f at the front. These rules decide which of several equal nodes is taken
    // first, and the standard heap functions order ties differently, so they are written out here.
    void SiftUp(size_t hole, size_t top, SearchNode* value)
    {
        while (hole > top) {
            const size_t parent = (hole - 1) / 2;
            // Strictly smaller is required to rise, so a node with an equal f stays below the one
            // already there.
            if (!(value->mF < mOpen[parent]->mF))
                break;
            mOpen[hole] = mOpen[parent];
            hole = parent;
        }
        mOpen[hole] = value;
    }
    // The hole goes down to the bottom through the child with the smaller f (the right one on a tie), then the
    // value rises from there.
    void SiftDown(size_t hole, size_t length, SearchNode* value)
    {
        const size_t top = hole;
        size_t child = hole;
        // Runs while the hole has two children. With length 6 that holds for holes 0 and 1; hole 2
        // has a single child.
        while (length >= 2 && child < (length - 1) / 2) {
            child = 2 * (child + 1);
            if (mOpen[child - 1]->mF < mOpen[child]->mF)
                --child;
            mOpen[hole] = mOpen[child];
            hole = child;
        }
        // An even length leaves the last parent with just a left child. With length 6 and the hole
        // at 2, child becomes 6, entry 5 moves up and the hole becomes 5.
        if ((length & 1) == 0 && length >= 2 && child == (length - 2) / 2) {
            child = 2 * (child + 1);
            mOpen[hole] = mOpen[child - 1];
            hole = child - 1;
        }
        SiftUp(hole, top, value);
    }
    void PushHeap(SearchNode* node)
    {
        mOpen.push_back(node);
        SiftUp(mOpen.size() - 1, 0, node);
    }
    SearchNode* PopHeap()
    {
        SearchNode* front = mOpen.front();
        const size_t last = mOpen.size() - 1;
        // The front is parked in the last slot and the old last value is sifted into the remaining
        // entries. For f values 3, 5, 4 the 4 is sifted over length 2, leaving 4, 5 and then the
        // parked 3, which pop_back drops.
        if (last > 0) {
            SearchNode* value = mOpen[last];
            mOpen[last] = front;
            SiftDown(0, last, value);
        }
        mOpen.pop_back();
        return front;
    }
    void RebuildHeap()
    {
        const size_t count = mOpen.size();
        if (count < 2)
            return;
        // Starts at the last parent and works back to the root, so both subtrees are already heaps
        // when a parent is sifted. A count of 5 visits 1, then 0.
        for (size_t index = count / 2; index-- > 0;)
            SiftDown(index, count, mOpen[index]);
    }

    std::vector<SearchNode*> mOpen;
    std::vector<SearchNode*> mClosed;
    std::unordered_multimap<size_t, SearchNode*> mClosedIndex;
    std::vector<SearchNode*> mSuccessors;
    int mState = kNotStarted;
    int mSteps = 0;
    SearchNode* mStart = nullptr;
    SearchNode* mGoal = nullptr;
    SearchNode* mCurrentSolution = nullptr;
    SearchNodePool mPool;
    bool mCancel = false;
};

} // namespace Mivo
