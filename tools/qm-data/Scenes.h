// Scene files: SceneWriter, which writes scene XML element by element, and the scene files of the data
// folder: the game's "properties/PointsMap.xml" and the structural scenes of the test pack.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/qm-data/DataFolder.h"

namespace Mivo {
namespace DataGen {

class SceneWriter {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    // A start tag; its children follow until Close.
    SceneWriter& Open(const std::string& name, const Attributes& attributes = {});
    SceneWriter& Close();
    // A self-closing element.
    SceneWriter& Empty(const std::string& name, const Attributes& attributes = {});

    std::string Xml() const;
    // Set when an element is left open or closed twice, or a value holds a double quote: the scene
    // reader decodes no entities in attribute values, so such a value cannot be written.
    std::string GetError() const;

private:
    void Tag(const std::string& name, const Attributes& attributes, bool empty);

    std::string mText;
    std::vector<std::string> mOpen;
    std::string mError;
};

// An element's name and place, then the extra attributes.
SceneWriter::Attributes At(const std::string& name, int x, int y, SceneWriter::Attributes extra = {});
// <var name value/>, a scene variable.
void Var(SceneWriter& scene, const std::string& name, const std::string& value);
// A sub-scene's start text that answers the HUD's "How to play" but does not come up by itself on arrival.
void AskedStartText(SceneWriter& scene, const std::string& textId);
// An empty clip at (x, y), a place the game fills or looks up.
void Clip(SceneWriter& scene, const std::string& name, int x, int y);

// Adds a written scene file to the archive; false with the reason when the writer or the folder refused.
bool AddScene(DataFolder& out, Archive archive, const std::string& path, const SceneWriter& scene,
              std::string* error);

// Adds "properties/PointsMap.xml" and "properties/Trophies.xml" to the main archive and the structural
// test scenes to the test pack.
bool AddScenes(DataFolder& out, std::string* error);
// The pictures the game's scenes name as their objects' hit images (the game pack's, not the test pack's).
std::set<std::string>& HitPictures();

} // namespace DataGen
} // namespace Mivo
