// The notebook's data: "properties\localized\Notebook.xml" with the notebook's labels, chapter titles and lesson.
#pragma once

#include <string>

#include "tools/qm-data/DataFolder.h"

namespace Mivo {
namespace DataGen {

bool AddNotebookTexts(DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
