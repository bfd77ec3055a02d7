// Short tones for the sound effects: synthesis, WAVE files (optionally with a scrambled "data"
// chunk announced by an "xor " chunk) and Ogg Vorbis files encoded with libvorbisenc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/qm-data/DataFolder.h"

namespace Mivo {
namespace DataGen {

class ManifestWriter;

// A mono tone: a sine at hz with a second harmonic, faded in and out so it does not click.
std::vector<int16_t> MakeTone(double hz, double seconds, int rate);

// A 16-bit PCM mono WAVE file. A non-zero scramble byte writes an "xor " chunk before "data"
// and stores every data byte XORed with it.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate, uint8_t scramble = 0);

// An Ogg Vorbis file of the samples (mono); empty when the encoder refuses. The stream serial
// number is fixed, so the same samples always give the same bytes.
std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, int rate);

// A tone pitch of its own for every id (between about 300 and 1200 Hz).
double PitchFor(const std::string& id);

// A tone of the id's pitch written as folder/id.wav (22,050 Hz) and declared in the manifest's current
// section; false with the reason when the folder refused it.
bool AddToneSound(DataFolder& out, ManifestWriter& manifest, Archive archive, const std::string& folder,
                  const std::string& id, double seconds, std::string* error);

} // namespace DataGen
} // namespace Mivo
