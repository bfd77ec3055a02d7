// TGraph: a graph of named points read from a scene file, with TGraphNode (a point and the links it lists)
// and TGraphNeighbour (one link, weighted by the straight distance it spans).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

struct TGraphNeighbour {
    // The node the link leads to.
    std::string mName;
    // Read as a factor; times the distance between the two nodes once the graph is read.
    float mWeight = 0.0f;
    int mGroup = -1;
};

struct TGraphNode {
    std::string mName;
    std::string mId;
    float mX = 0.0f;
    float mY = 0.0f;
    int mGroup = -1;
    // Links belong to the node that lists them; no reverse link is added.
    std::vector<std::shared_ptr<TGraphNeighbour>> mNeighbours;
};

class TGraph {
public:
    // False, and nothing added, for an empty pointer, an empty name or a name the graph has.
    bool AddNode(const std::shared_ptr<TGraphNode>& node);
    // Empty when no node has the name.
    std::shared_ptr<TGraphNode> FindNode(const std::string& name) const;
    // Each link's weight times the distance between its two nodes; a link to a missing node keeps its weight.
    void ScaleWeights();

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    // In the order added.
    const std::vector<std::shared_ptr<TGraphNode>>& GetNodes() const { return mNodes; }

private:
    std::string mName;
    std::vector<std::shared_ptr<TGraphNode>> mNodes;
    std::map<std::string, std::shared_ptr<TGraphNode>> mNodesByName;
};

} // namespace Mivo
