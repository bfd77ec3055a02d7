// Song and sound files made inside the tests: tones, Ogg Vorbis through libvorbisenc and MP3 through
// the data generator's encoder, as bytes in memory.
#pragma once

#include "tools/qm-data/Mp3Encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace AudioFiles {

// A sine of the given amplitude (0..1) and frequency, interleaved over the channels.
inline std::vector<float> Sine(size_t frames, int channels, long rate, double hz, double amplitude)
{
    std::vector<float> out(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * double(i) / double(rate)));
    return out;
}

inline std::vector<int16_t> ToS16(const std::vector<float>& samples)
{
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

// An Ogg Vorbis file of interleaved samples (-1..1); empty when the encoder refuses.
inline std::string EncodeOgg(int channels, long rate, const std::vector<float>& interleaved)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) {
        vorbis_info_clear(&vi);
        return std::string();
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);

    std::string out;
    auto writePage = [&out](const ogg_page& page) {
        out.append(reinterpret_cast<const char*>(page.header), page.header_len);
        out.append(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0)
        writePage(page);

    const size_t frames = interleaved.size() / channels;
    const size_t chunk = 1024;
    for (size_t done = 0;; done += chunk) {
        size_t n = std::min(chunk, frames - std::min(frames, done));
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = interleaved[(done + i) * channels + c];
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n)); // 0 marks the end of the stream
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0)
                    writePage(page);
            }
        }
        if (n == 0)
            break;
    }
    while (ogg_stream_flush(&os, &page) != 0)
        writePage(page);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// An MP3 file of interleaved 16-bit samples that a gapless decoder gives back whole; empty when lame refuses.
inline std::string EncodeMp3(int channels, int rate, const std::vector<int16_t>& interleaved)
{
    const std::vector<uint8_t> bytes = Mivo::DataGen::EncodeMp3(channels, rate, interleaved);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace AudioFiles
