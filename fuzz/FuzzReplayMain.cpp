// The replay program of the fuzz targets:
//
//   qm_fuzz_replay TARGET [FILE | FOLDER]...   runs the target's initialisation, then its entry once on each file
//                                              (a folder's files in name order); exit 0 when all ran
//   qm_fuzz_replay --list                      the targets, one a line
//
// A target with a custom mutator also runs each input as its mutator leaves it after a change of one byte, so the
// mutator itself runs too. A crash is the finding, as under libFuzzer.
#include "fuzz/FuzzReplay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// libFuzzer's own change, which the custom mutators call first: here one byte of the input, chosen by its size.
size_t sMutations = 0;

std::vector<uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t /*maxSize*/)
{
    if (size > 0) {
        data[(size * 7 + sMutations) % size] ^= 0x01;
        ++sMutations;
    }
    return size;
}

int main(int argc, char** argv)
{
    using Mivo::sReplayTarget;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TARGET [FILE | FOLDER]... | --list\n", argv[0]);
        return 2;
    }
    const std::vector<sReplayTarget>& targets = Mivo::ReplayTargets();
    if (std::strcmp(argv[1], "--list") == 0) {
        for (const sReplayTarget& target : targets)
            std::printf("%s\n", target.mName);
        return 0;
    }
    const auto found = std::find_if(targets.begin(), targets.end(),
                                    [&](const sReplayTarget& t) { return std::strcmp(t.mName, argv[1]) == 0; });
    if (found == targets.end()) {
        std::fprintf(stderr, "no fuzz target \"%s\" (--list names them)\n", argv[1]);
        return 2;
    }
    // The initialisation sees the inputs as libFuzzer would give them.
    int restArgc = argc - 1;
    char** restArgv = argv + 1;
    if (found->mInitialize)
        found->mInitialize(&restArgc, &restArgv);

    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        std::error_code error;
        if (fs::is_directory(argv[i], error)) {
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(argv[i], error))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (fs::is_regular_file(argv[i], error)) {
            inputs.emplace_back(argv[i]);
        } else {
            std::fprintf(stderr, "no input \"%s\"\n", argv[i]);
            return 2;
        }
    }
    for (const fs::path& input : inputs) {
        std::vector<uint8_t> bytes = ReadFile(input);
        std::printf("%s: %s (%zu bytes)\n", found->mName, input.string().c_str(), bytes.size());
        std::fflush(stdout);
        found->mTestOneInput(bytes.data(), bytes.size());
        if (found->mCustomMutator) {
            const size_t size = found->mCustomMutator(bytes.data(), bytes.size(), bytes.size(), 0);
            found->mTestOneInput(bytes.data(), size);
        }
    }
    std::printf("%s: %zu inputs ran\n", found->mName, inputs.size());
    std::fflush(stdout);
    return 0;
}
