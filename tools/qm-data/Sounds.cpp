// Tone synthesis and the WAVE and Ogg Vorbis writers.
#include "tools/qm-data/Sounds.h"

#include "tools/qm-data/Manifests.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace Mivo {
namespace DataGen {

namespace {

// Writes the low byte first, as WAVE fields need, whatever the host's byte order; bits above the
// sixteenth are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// The low half goes first, so 22050 (0x5622) becomes the bytes 22 56 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Copies exactly four characters and no terminator, so a shorter name needs its trailing space, as
// in "fmt ".
void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// A page's header and body point into the stream's own buffers, so both are copied before the next
// call on that stream.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<int16_t> MakeTone(double hz, double seconds, int rate)
{
    const size_t frames = size_t(std::max(0.0, seconds * rate));
    // Each fade lasts a hundredth of a second, or a quarter of a shorter tone: at 22050 Hz that is
    // 220 samples, but 25 for a tone of 100. The minimum of 1 keeps the first and last samples at
    // zero.
    const size_t fade = std::max<size_t>(1, std::min<size_t>(frames / 4, size_t(rate / 100)));
    std::vector<int16_t> out(frames);
    const double pi = 3.14159265358979323846;
    for (size_t i = 0; i < frames; ++i) {
        double envelope = 1.0;
        if (i < fade)
            envelope = double(i) / fade;
        else if (frames - i <= fade)
            envelope = double(frames - i - 1) / fade;
        const double t = double(i) / rate;
        const double v = 0.8 * std::sin(2 * pi * hz * t) + 0.2 * std::sin(4 * pi * hz * t);
        // The two sines sum to at most 1.0, so halving keeps peaks near 16384, well inside 16
        // bits.
        out[i] = int16_t(std::lround(v * envelope * 0.5 * 32767.0));
    }
    return out;
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate, uint8_t scramble)
{
    std::vector<uint8_t> body;
    PutTag(body, "WAVE");
    PutTag(body, "fmt ");
    Put32(body, 16);
    Put16(body, 1);                 // PCM
    Put16(body, 1);                 // mono
    Put32(body, uint32_t(rate));
    // Bytes per second: two for each mono sample.
    Put32(body, uint32_t(rate) * 2);
    Put16(body, 2);
    Put16(body, 16);
    if (scramble != 0) {
        // One byte and no pad byte: the reader continues right after the chunk's size.
        PutTag(body, "xor ");
        Put32(body, 1);
        body.push_back(scramble);
    }
    PutTag(body, "data");
    Put32(body, uint32_t(samples.size() * 2));
    for (int16_t s : samples) {
        // Only sample bytes are XORed, the tags and sizes stay plain; a scramble of 0 changes
        // nothing.
        body.push_back(uint8_t(uint16_t(s)) ^ scramble);
        body.push_back(uint8_t(uint16_t(s) >> 8) ^ scramble);
    }
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The size counts "WAVE" and all after it, but not these first eight bytes: 100 unscrambled
    // samples give 236 in a file of 244.
    Put32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, int rate)
{
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x514D); // fixed serial: reproducible files

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // Flushing forces out partly filled pages, so the audio starts on a fresh page, as Vorbis
    // requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    const size_t chunk = 1024;
    bool ended = false;
    // 2500 samples go in as 1024, 1024, 452 and then 0; that last empty pass makes the encoder
    // release what it still holds.
    for (size_t done = 0; !ended; done += chunk) {
        const size_t n = done < samples.size() ? std::min(chunk, samples.size() - done) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t i = 0; i < n; ++i)
                buffer[0][i] = float(samples[done + i]) / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, int(n)); // 0 marks the end of the stream
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
        // Ends the loop even if no page carried the end mark; the flush below writes what remains.
        if (n == 0)
            ended = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    // The info goes last because the encoder state and block still refer to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// An FNV-1a hash, wrapping at 32 bits, picks one of 25 pitches: remainder 0 gives 293.66 Hz, 12
// gives 587.32 and 24 gives 1174.64.
double PitchFor(const std::string& id)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : id)
        hash = (hash ^ c) * 16777619u;
    // Semitone steps over two octaves from D4.
    return 293.66 * std::pow(2.0, double(hash % 25u) / 12.0);
}

bool AddToneSound(DataFolder& out, ManifestWriter& manifest, Archive archive, const std::string& folder,
                  const std::string& id, double seconds, std::string* error)
{
    constexpr int kRate = 22050;
    const std::string path = folder + "/" + id;
    // The manifest path has no extension, unlike the file's, and the entry is added before the
    // write, so it remains if that fails.
    manifest.Add("Sound", id, path);
    return out.Add(archive, path + ".wav", EncodeWav(MakeTone(PitchFor(id), seconds, kRate), kRate)) ||
           Fail(error, out.GetError());
}

} // namespace DataGen
} // namespace Mivo
