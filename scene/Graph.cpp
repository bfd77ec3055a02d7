// TGraph: nodes by name and the distance-scaled weights of their links.
#include "scene/Graph.h"

#include <cmath>

namespace Mivo {

// Keeps nodes in order of adding and by name, sharing the same objects. Links name their target,
// so add the nodes first and call ScaleWeights after. The name map is filled here alone and does
// not follow a later rename.
bool TGraph::AddNode(const std::shared_ptr<TGraphNode>& node)
{
    if (!node || node->mName.empty() || mNodesByName.count(node->mName) != 0)
        return false;
    mNodes.push_back(node);
    mNodesByName[node->mName] = node;
    return true;
}

std::shared_ptr<TGraphNode> TGraph::FindNode(const std::string& name) const
{
    const auto found = mNodesByName.find(name);
    return found != mNodesByName.end() ? found->second : nullptr;
}

void TGraph::ScaleWeights()
{
    for (const std::shared_ptr<TGraphNode>& node : mNodes) {
        for (const std::shared_ptr<TGraphNeighbour>& neighbour : node->mNeighbours) {
            const std::shared_ptr<TGraphNode> other = FindNode(neighbour->mName);
            if (!other)
                continue;
            const float dx = other->mX - node->mX;
            const float dy = other->mY - node->mY;
            // Scaled in place, so a second call would multiply by the distance again. From (0, 0)
            // to (3, 4) a factor of 2 becomes 10.
            neighbour->mWeight = std::sqrt(dx * dx + dy * dy) * neighbour->mWeight;
        }
    }
}

} // namespace Mivo
