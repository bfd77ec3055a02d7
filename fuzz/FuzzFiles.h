// The scratch folder the fuzz entries write their input into, searched by a file layer of their own, so each
// reader opens the bytes by name as it opens the game's files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Mivo {

class PakInterface;

namespace Fuzz {

// The folder (made once per process, with "/" at its end).
const std::string& Folder();

// One input written as `name` inside the folder; while it lives the game's files are read through the folder's
// file layer, and the layer before (a running game's) comes back after.
class Input {
public:
    Input(const std::string& name, const uint8_t* data, size_t size);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The absolute path.
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
    PakInterface* mPrevious = nullptr;
};

} // namespace Fuzz
} // namespace Mivo
