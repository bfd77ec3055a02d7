// The scratch folder the fuzz entries write their input into, searched by a file layer of their own, so each
// reader opens the bytes by name as it opens the game's files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Mivo::Fuzz {

// The folder (made once per process, with "/" at its end).
const std::string& Folder();
// Writes the bytes as name inside the folder; the absolute path.
std::string WriteInput(const std::string& name, const uint8_t* data, size_t size);

} // namespace Mivo::Fuzz
