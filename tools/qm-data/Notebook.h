// The notebook's data: its scene "properties\SceneNotebook.xml" with the map of the chapters and their locations,
// "properties\localized\Notebook.xml" with the notebook's labels, chapter titles and lesson, the pictures of the
// "Notebook" group, the page sound, and a few note sketches in the test pack.
#pragma once

#include <string>
#include <vector>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/FrontDoor.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

extern const char* const kNotebookAtlas;
extern const char* const kNotebookTestManifest;
// The notebook's scene with broken tuning values and places missing from its map, in the test pack.
extern const char* const kNotebookBrokenScene;

// The pictures of the "Notebook" group, the small ones on its atlas.
std::vector<FrontDoorImage> NotebookImages();

// The chapter's name that a map piece's picture carries; empty for any other picture.
std::string NotebookPieceTitle(const std::string& imageId);
// Declares the page sound and writes its file.
bool AddNotebookSounds(ManifestWriter& manifest, DataFolder& out, std::string* error);
// The scene, the texts, and the test pack's sketches with their manifest.
bool AddNotebookFiles(DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
