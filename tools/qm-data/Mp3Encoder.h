// MP3 files through libmp3lame, with the tag that names the encoder's delay and padding, so that a
// gapless decoder gives back exactly the samples that went in. Shared by qm-data and the tests.
#pragma once

#include <lame/lame.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Mivo {
namespace DataGen {

// interleaved: 16-bit samples of one or two channels. Empty when lame refuses.
inline std::vector<uint8_t> EncodeMp3(int channels, int rate, const std::vector<int16_t>& interleaved)
{
    lame_global_flags* lame = lame_init();
    if (!lame)
        return {};
    lame_set_num_channels(lame, channels);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 64);
    lame_set_bWriteVbrTag(lame, 1);
    std::vector<uint8_t> out;
    if (lame_init_params(lame) >= 0) {
        const int frames = static_cast<int>(interleaved.size() / static_cast<size_t>(channels));
        std::vector<unsigned char> buffer(static_cast<size_t>(frames) * 5 / 4 + 7200 + 16384);
        const int size = static_cast<int>(buffer.size());
        const int written =
            channels == 1
                ? lame_encode_buffer(lame, interleaved.data(), interleaved.data(), frames, buffer.data(), size)
                : lame_encode_buffer_interleaved(lame, const_cast<short*>(interleaved.data()), frames, buffer.data(),
                                                 size);
        const int flushed = written >= 0 ? lame_encode_flush(lame, buffer.data() + written, size - written) : -1;
        if (written >= 0 && flushed >= 0) {
            out.assign(buffer.begin(), buffer.begin() + written + flushed);
            // The first frame was kept free for the tag; it is known only now.
            unsigned char tag[4096];
            const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof(tag));
            if (tagSize > 0 && tagSize <= out.size())
                std::copy(tag, tag + tagSize, out.begin());
        }
    }
    lame_close(lame);
    return out;
}

} // namespace DataGen
} // namespace Mivo
