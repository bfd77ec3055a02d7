// Small fixtures for the sound tests: a scratch folder, WAVE/AU/Ogg files made
// in memory, and a "dsound.dll" whose device mixes into a mixer the test pulls.
#pragma once

#include "platform/AudioMixer.h"
#include "platform/DirectSound.h"
#include "platform/LibraryTable.h"

#include "support/AudioFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace SoundFixtures {

using Bytes = std::string;

// Supplies the sound tests with input files and with an output they can inspect. Small byte
// writers build chunks, chunks build whole files in memory, and WriteFile puts them into a
// ScratchFolder, which is deleted with its contents when the object dies. On the output side
// TestDirectSound swaps the registered entry point, so that code opening DirectSound reaches a
// shared static mixer; the test then pulls frames from it with Mix. No sound hardware or real
// clock takes part.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // Two random numbers in the name keep test runs that go on at the same time out of each
        // other's folder.
        std::random_device rd;
        mPath = std::filesystem::temp_directory_path() / ("qm_sound_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(mPath);
    }
    ~ScratchFolder()
    {
        // The error_code form reports failure without throwing; an exception leaving a destructor
        // would end the program.
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    std::string Path(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

// Binary mode matters: in text mode some platforms turn the byte 0x0A into two bytes and shift the
// audio data. An existing file is replaced.
inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Keeps the low 16 bits and drops the rest: 0x1234 becomes the bytes 34 12.
inline Bytes LE16(uint32_t v) { return Bytes{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
inline Bytes LE32(uint32_t v) { return LE16(v & 0xFFFF) + LE16(v >> 16); }
// The AU header stores its numbers high byte first, unlike WAVE: 24 becomes 00 00 00 18.
inline Bytes BE32(uint32_t v)
{
    return Bytes{static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                 static_cast<char>(v & 0xFF)};
}

// The size field is passed apart from the payload, so a chunk can announce a length other than the
// one it has. The id must have at least four characters, since four are read.
inline Bytes Chunk(const char* id, const Bytes& payload, uint32_t sizeField)
{
    return Bytes(id, 4) + LE32(sizeField) + payload;
}
inline Bytes Chunk(const char* id, const Bytes& payload)
{
    return Chunk(id, payload, static_cast<uint32_t>(payload.size()));
}

inline Bytes FmtChunk(uint32_t channels, uint32_t rate, uint32_t bits, uint32_t tag = 1)
{
    // Bytes per frame: mono at 16 bits gives 1 * 16 / 8 = 2, and at 44100 Hz a byte rate of 88200.
    uint32_t align = channels * bits / 8;
    return Chunk("fmt ", LE16(tag) + LE16(channels) + LE32(rate) + LE32(rate * align) + LE16(align) + LE16(bits));
}

inline Bytes Riff(const Bytes& chunks)
{
    // The RIFF size leaves out its own eight bytes but counts the word "WAVE", hence the 4.
    return "RIFF" + LE32(static_cast<uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

inline Bytes Samples16(const std::vector<int16_t>& samples)
{
    Bytes out;
    for (int16_t s : samples)
        out += LE16(static_cast<uint16_t>(s));
    return out;
}

// A sine of the given amplitude (0..1) and frequency, as 16-bit samples.
inline std::vector<int16_t> Tone(size_t frames, uint32_t rate, double hz, double amplitude)
{
    std::vector<int16_t> out(frames);
    // The phase is computed afresh from i, so rounding errors don't pile up. At 441 Hz and a rate
    // of 44100 a period takes 100 frames and the first peak falls on i = 25.
    for (size_t i = 0; i < frames; ++i)
        out[i] = static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(2 * M_PI * hz * i / rate)));
    return out;
}

// A 16-bit PCM WAVE file of mono samples.
inline Bytes MonoWav(const std::vector<int16_t>& samples, uint32_t rate)
{
    return Riff(FmtChunk(1, rate, 16) + Chunk("data", Samples16(samples)));
}

inline Bytes AuFile(uint32_t encoding, uint32_t rate, uint32_t channels, const Bytes& data, uint32_t offset = 24)
{
    Bytes header = ".snd" + BE32(offset) + BE32(static_cast<uint32_t>(data.size())) + BE32(encoding) + BE32(rate)
                   + BE32(channels);
    // The six fields take 24 bytes. A larger offset pads the header with zeros up to the data, and
    // a smaller one cuts fields off.
    header.resize(offset, '\0');
    return header + data;
}

// Encodes interleaved float samples (-1..1) as an Ogg Vorbis file.
inline bool WriteOgg(const std::string& path, int channels, long rate, const std::vector<float>& interleaved)
{
    const Bytes bytes = AudioFiles::EncodeOgg(channels, rate, interleaved);
    // An empty result means that nothing was encoded, so no file is written.
    if (bytes.empty())
        return false;
    WriteFile(path, bytes);
    return std::ifstream(path).good();
}

// Replaces "dsound.dll" for the life of the object by one whose device mixes
// into TestDirectSound::Mixer() (or fails to open when asked to).
class TestDirectSound {
public:
    explicit TestDirectSound(bool deviceOpens = true)
    {
        // The mixer is in place before the entry point is registered, because CreateOnMixer reads
        // it when the device is opened.
        Mixer() = std::make_shared<Mivo::Platform::AudioMixer>(44100);
        auto entry = deviceOpens ? &CreateOnMixer : &CreateFails;
        Mivo::Platform::RegisterLibrary("dsound.dll",
                                        {{"DirectSoundCreate", reinterpret_cast<Mivo::Platform::EntryPoint>(entry)}});
    }
    // Puts the platform's own entry point back before letting go of the mixer. The mixer is
    // static, so two of these objects must not be alive together.
    ~TestDirectSound()
    {
        Mivo::Platform::RegisterLibrary(
            "dsound.dll", {{"DirectSoundCreate",
                            reinterpret_cast<Mivo::Platform::EntryPoint>(&Mivo::Platform::DirectSoundCreate)}});
        Mixer().reset();
    }

    // Returns a reference so that the constructor and destructor can replace the pointer. It is
    // static because the plain entry point functions have no object to reach it through.
    static std::shared_ptr<Mivo::Platform::AudioMixer>& Mixer()
    {
        static std::shared_ptr<Mivo::Platform::AudioMixer> mixer;
        return mixer;
    }

    // Returns interleaved stereo, two floats per frame with the left one first. Pulling frames is
    // also what moves playback forward. Needs a live TestDirectSound, as the pointer is empty
    // otherwise.
    static std::vector<float> Mix(size_t frames)
    {
        std::vector<float> out(frames * 2);
        Mixer()->Mix(out.data(), frames);
        return out;
    }

private:
    static Mivo::Platform::HResult CreateOnMixer(const void*, Mivo::Platform::IDirectSound** out, void*)
    {
        return Mivo::Platform::CreateDirectSoundOnMixer(Mixer(), out);
    }
    // Has the same signature as CreateOnMixer, so either one can be registered under the same
    // name.
    static Mivo::Platform::HResult CreateFails(const void*, Mivo::Platform::IDirectSound** out, void*)
    {
        *out = nullptr;
        return Mivo::Platform::DSERR_NODRIVER;
    }
};

} // namespace SoundFixtures
