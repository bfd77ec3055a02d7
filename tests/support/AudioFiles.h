// Song and sound files made inside the tests: tones, Ogg Vorbis through libvorbisenc and MP3 (with
// its gapless tag) through libmp3lame, as bytes in memory.
#pragma once

#include <lame/lame.h>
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

// An MP3 file of interleaved 16-bit samples, its first frame the tag that names the encoder's delay
// and padding, so a gapless decoder gives back exactly as many samples; empty when lame refuses.
inline std::string EncodeMp3(int channels, int rate, const std::vector<int16_t>& interleaved)
{
    lame_global_flags* lame = lame_init();
    if (!lame)
        return std::string();
    lame_set_num_channels(lame, channels);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 64);
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return std::string();
    }
    const int frames = static_cast<int>(interleaved.size() / channels);
    std::vector<unsigned char> buffer(static_cast<size_t>(frames) * 5 / 4 + 7200 + 16384);
    int written = 0;
    if (channels == 1)
        written = lame_encode_buffer(lame, interleaved.data(), interleaved.data(), frames, buffer.data(),
                                     static_cast<int>(buffer.size()));
    else
        written = lame_encode_buffer_interleaved(lame, const_cast<short*>(interleaved.data()), frames, buffer.data(),
                                                 static_cast<int>(buffer.size()));
    int flushed = written >= 0 ? lame_encode_flush(lame, buffer.data() + written,
                                                   static_cast<int>(buffer.size()) - written)
                               : -1;
    std::string out;
    if (written >= 0 && flushed >= 0) {
        out.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written + flushed));
        // The encoder left room for the tag at the start; it is known only now.
        unsigned char tag[4096];
        const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof(tag));
        if (tagSize > 0 && tagSize <= out.size())
            std::memcpy(&out[0], tag, tagSize);
    }
    lame_close(lame);
    return out;
}

} // namespace AudioFiles
