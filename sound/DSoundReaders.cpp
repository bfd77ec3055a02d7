// The sound file readers of DSoundManager: Ogg Vorbis, RIFF WAVE (with our own
// "xor " and "dep " chunks) and AU, all read through the file layer.
#include "sound/DSoundManager.h"

#include "base/PakInterface.h"
#include "platform/SampleSource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

namespace Mivo {

namespace {

// Loads Ogg Vorbis, WAVE and AU files into locked sound buffers held under an id. A loader opens
// the file, checks the header's claims about format and size against the file's real length, and
// asks for a buffer afterwards. Samples are then copied or converted into the locked memory, and
// the buffer is unlocked, or dropped when something came up short. The WAVE and AU loaders leave
// closing to a scope guard, while the Ogg loader hands the file to vorbisfile, whose callbacks
// read and close it. Some refusals leave a message through Refuse; others just return false.
class PakFileCloser {
public:
    explicit PakFileCloser(PakFile* file) : mFile(file) {}
    ~PakFileCloser()
    {
        if (mFile)
            PakFileClose(mFile);
    }
    // A copy would close the same file a second time when it went out of scope.
    PakFileCloser(const PakFileCloser&) = delete;
    PakFileCloser& operator=(const PakFileCloser&) = delete;

private:
    PakFile* mFile;
};

uint32_t ReadLE32(const uint8_t* p)
{
    // The top byte is cast before the shift because a byte of 128 or more shifted by 24 does not
    // fit a signed int. Bytes 44 AC 00 00 give 0xAC44, which is 44100.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t ReadLE16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The AU header stores its numbers with the high byte first: 00 00 1F 40 gives 8000.
uint32_t ReadBE32(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

bool ReadExactly(void* buffer, size_t bytes, PakFile* file)
{
    // With an element size of 1 the result counts bytes, so a short read at the end of the file
    // gives false.
    return PakFileRead(buffer, 1, bytes, file) == bytes;
}

// The file's length, leaving the position where it was; -1 when unknown.
long FileLength(PakFile* file)
{
    long here = PakFileTell(file);
    if (here < 0 || PakFileSeek(file, 0, SEEK_END) != 0)
        return -1;
    long end = PakFileTell(file);
    // The callers read on from where they were, so the position has to be put back after the jump
    // to the end.
    PakFileSeek(file, here, SEEK_SET);
    return end;
}

// True when `bytes` more bytes can exist from position `from`: a size field
// beyond the end of the file is refused before anything is allocated for it.
bool FitsInFile(long length, long from, uint64_t bytes)
{
    // The size is compared with what is left instead of being added to `from`, so a huge size
    // cannot wrap around. The test of `from` comes first and keeps the subtraction from going
    // negative. With length 1000 and from 44, 956 bytes fit and 957 do not.
    return length >= 0 && from >= 0 && from <= length && bytes <= static_cast<uint64_t>(length - from);
}

size_t PakReadCallback(void* buffer, size_t size, size_t count, void* source)
{
    return PakFileRead(buffer, size, count, static_cast<PakFile*>(source));
}

int PakCloseCallback(void* source)
{
    // Once the stream has opened, ov_clear closes the file through here, so the loader must not
    // close it as well.
    return PakFileClose(static_cast<PakFile*>(source));
}

long PakTellCallback(void* source)
{
    return PakFileTell(static_cast<PakFile*>(source));
}

// 8-bit mu-law to a 16-bit sample.
int16_t MuLawToLinear(uint8_t c)
{
    // Codes from 128 up are positive and the lower ones negative. Setting the top bit below lets
    // both halves share the same segments.
    const int sign = c >= 128 ? 1 : -1;
    const int l = c | 128;
    int m;
    if (l >= 240)
        m = (255 - l) * 2;
    else if (l >= 224)
        m = (247 - l) * 4;
    else if (l >= 208)
        m = (235 - l) * 8;
    else if (l >= 192)
        m = (221 - l) * 16;
    else if (l >= 176)
        m = (206 - l) * 32;
    else if (l >= 160)
        m = 12192 - l * 64;
    else if (l >= 144)
        m = 22368 - l * 128;
    else
        m = 40672 - l * 256; // 128 continues the last segment: the loudest code
    // The segments work in quarter units, hence the factor 4. Code 255 gives 0; code 128 gives
    // 40672 - 32768 = 7904, so 31616; code 0 gives -31616. The extremes therefore fit 16 bits.
    return static_cast<int16_t>(m * sign * 4);
}

int PakSeekCallback(void* source, ogg_int64_t offset, int origin)
{
    if (!source)
        return -1;
    return PakFileSeek(static_cast<PakFile*>(source), static_cast<long>(offset), origin);
}

} // namespace

bool DSoundManager::Refuse(const std::string& fileName, const std::string& why)
{
    // The first message stays and later ones are ignored. An empty reason records nothing, which
    // LoadOGGSound relies on when the buffer failed and not the file.
    if (mLoadError.empty() && !why.empty())
        mLoadError = fileName + ": " + why;
    return false;
}

bool DSoundManager::LoadOGGSound(unsigned int id, const std::string& fileName)
{
    PakFile* file = PakFileOpen(fileName, "rb");
    if (!file)
        return false;
    // Measured before vorbisfile takes over the file. FileLength restores the position, so the
    // stream is still opened from its start.
    const long length = FileLength(file);

    ov_callbacks callbacks;
    callbacks.read_func = &PakReadCallback;
    callbacks.seek_func = &PakSeekCallback;
    callbacks.close_func = &PakCloseCallback;
    callbacks.tell_func = &PakTellCallback;
    OggVorbis_File vorbis;
    if (ov_open_callbacks(file, &vorbis, nullptr, 0, callbacks) < 0) {
        // A failed open leaves the file with the caller, so it is closed here; after a successful
        // open ov_clear does it.
        PakFileClose(file);
        return Refuse(fileName, "it is not an Ogg Vorbis stream that decodes");
    }

    bool ok = false;
    const vorbis_info* info = ov_info(&vorbis, -1);
    // The length comes from the last page's granule position, which is only a number in the file.
    const ogg_int64_t samples = ov_pcm_total(&vorbis, -1);
    // From here on the first problem found stays in `problem`, and the later steps run only while
    // it is empty. That also keeps a null `info` from being read below.
    std::string problem = info ? Platform::SampleFormatProblem(info->rate, info->channels, 2) : "it has no format";
    // ov_pcm_total answers with a negative number on failure, so this test must come before the
    // casts to unsigned.
    if (problem.empty() && samples <= 0)
        problem = "it holds no samples";
    if (problem.empty() && static_cast<uint64_t>(samples) > Platform::MostVorbisSamples(vorbis, length))
        problem = "its length of " + std::to_string(samples) + " samples is more than its " + std::to_string(length) +
                  " bytes can hold";
    // Two bytes per sample and channel, multiplied in 64 bits so that the limit below sees the
    // true size. 441000 stereo samples need 441000 * 2 * 2 = 1764000 bytes.
    const uint64_t size = problem.empty() ? static_cast<uint64_t>(samples) * static_cast<uint64_t>(info->channels) * 2
                                          : 0;
    if (problem.empty() && size > 0xFFFFFFFFu)
        problem = "its length of " + std::to_string(samples) + " samples is more than a sound buffer holds";
    if (problem.empty()) {
        // Decoded before the buffer is made, so the buffer holds what the packets gave, never only what the
        // length claims.
        std::vector<uint8_t> decoded;
        int section = 0;
        // The vector grows by at most 65536 bytes a turn, then shrinks to what really arrived,
        // since ov_read may deliver less than asked. Memory thus follows the decoded data and not
        // the claimed length.
        while (decoded.size() < size) {
            const size_t at = decoded.size();
            const size_t want = static_cast<size_t>(std::min<uint64_t>(size - at, 1 << 16));
            decoded.resize(at + want);
            // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples.
            const long got = ov_read(&vorbis, reinterpret_cast<char*>(decoded.data() + at), static_cast<int>(want),
                                     0, 2, 1, &section);
            // A negative result is an error code; taken as 0 it removes the unused space instead
            // of becoming a huge size. Both an error and the end of the stream leave the loop, and
            // the size test below then decides.
            decoded.resize(at + static_cast<size_t>(std::max(got, 0L)));
            if (got <= 0)
                break;
        }
        if (decoded.size() != size) {
            problem = "it decodes to fewer samples than its length of " + std::to_string(samples);
        } else if (uint8_t* data = CreateLockedBuffer(id, static_cast<uint32_t>(info->channels),
                                                      static_cast<uint32_t>(info->rate), 16,
                                                      static_cast<uint32_t>(size))) {
            std::memcpy(data, decoded.data(), decoded.size());
            // If unlocking fails, the buffer made for this id is dropped again, so a failed load
            // does not keep it.
            ok = UnlockBuffer(id, data);
            if (!ok)
                DropBuffer(id);
        }
    }
    ov_clear(&vorbis); // closes the file
    return ok || Refuse(fileName, problem);
}

bool DSoundManager::LoadWAVSound(unsigned int id, const std::string& fileName)
{
    PakFile* file = PakFileOpen(fileName, "rb");
    if (!file)
        return false;
    // The many early returns below rely on this guard to close the file.
    PakFileCloser closer(file);

    // Bytes 4 to 7 hold the RIFF size, which is not checked; the chunk walk below relies on the
    // real file instead.
    uint8_t header[12];
    if (!ReadExactly(header, sizeof header, file) || std::memcmp(header, "RIFF", 4) != 0
        || std::memcmp(header + 8, "WAVE", 4) != 0)
        return false;
    const long length = FileLength(file);

    // These values apply when no "fmt " chunk comes before the data.
    uint32_t bits = 16;
    uint32_t channels = 1;
    uint32_t rate = 22050;
    // 0 means the samples are stored plain. The "xor " chunk has to come before "data", because
    // the data chunk ends the walk.
    uint8_t scramble = 0;

    // The loop has no end condition of its own: the data chunk returns, and a file without one
    // fails at the next chunk header.
    for (;;) {
        uint8_t chunk[8];
        if (!ReadExactly(chunk, sizeof chunk, file))
            return false;
        const uint32_t size = ReadLE32(chunk + 4);
        // The next chunk is found from this position, so a branch may read less than the whole
        // chunk body. A "fmt " chunk of 18 bytes has its last 2 skipped that way.
        const long start = PakFileTell(file);

        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            uint8_t fmt[16];
            if (!ReadExactly(fmt, sizeof fmt, file))
                return false;
            // Format tag 1 is plain PCM; compressed formats are refused.
            if (ReadLE16(fmt) != 1)
                return false;
            channels = ReadLE16(fmt + 2);
            rate = ReadLE32(fmt + 4);
            bits = ReadLE16(fmt + 14);
        } else if (std::memcmp(chunk, "dep ", 4) == 0) {
            uint8_t lengthBytes[2];
            if (!ReadExactly(lengthBytes, 2, file))
                return false;
            // Clamped so that the name fits the 256-byte array. The name has no terminator, so the
            // string below is built with its length.
            size_t nameLength = ReadLE16(lengthBytes);
            if (nameLength > 255)
                nameLength = 255;
            char name[256];
            uint8_t stamp[8];
            if (!ReadExactly(name, nameLength, file) || !ReadExactly(stamp, sizeof stamp, file))
                return false;
            // The stamp is 64 bits with the low half first. If the named source file now has
            // another time, the load is refused.
            const uint64_t wanted = ReadLE32(stamp) | (static_cast<uint64_t>(ReadLE32(stamp + 4)) << 32);
            if (GetSourceFileTime(std::string(name, nameLength)) != wanted)
                return false;
        } else if (std::memcmp(chunk, "xor ", 4) == 0) {
            if (!ReadExactly(&scramble, 1, file))
                return false;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            std::string problem = Platform::SampleFormatProblem(rate, channels, 2);
            if (problem.empty() && bits != 8 && bits != 16)
                problem = "its " + std::to_string(bits) + " bits per sample are neither 8 nor 16";
            if (problem.empty() && !FitsInFile(length, start, size))
                problem = "its data of " + std::to_string(size) + " bytes runs past the end of the file";
            // Checked before the buffer is created, so a bad size field allocates nothing.
            if (!problem.empty())
                return Refuse(fileName, problem);
            uint8_t* data = CreateLockedBuffer(id, channels, rate, bits, size);
            if (!data)
                return false;
            const size_t got = PakFileRead(data, 1, size, file);
            // The key is applied to the bytes that arrived, in place: with key 0x5A a stored 0x7A
            // becomes 0x20.
            if (scramble != 0) {
                for (size_t i = 0; i < got; ++i)
                    data[i] ^= scramble;
            }
            // UnlockBuffer stands first in the condition so that it runs after a short read too;
            // the incomplete buffer is then dropped.
            const bool ok = UnlockBuffer(id, data) && got == size;
            if (!ok)
                DropBuffer(id);
            return ok;
        }
        // No pad byte is skipped after an odd-sized chunk: our files never need one.
        if (PakFileSeek(file, start + static_cast<long>(size), SEEK_SET) != 0)
            return false;
    }
}

bool DSoundManager::LoadAUSound(unsigned int id, const std::string& fileName)
{
    PakFile* file = PakFileOpen(fileName, "rb");
    if (!file)
        return false;
    PakFileCloser closer(file);

    uint8_t header[24];
    if (!ReadExactly(header, sizeof header, file) || std::memcmp(header, ".snd", 4) != 0)
        return false;
    // The samples start at this offset, counted from the start of the file, so a header longer
    // than 24 bytes is skipped by the seek below.
    const uint32_t offset = ReadBE32(header + 4);
    const uint32_t size = ReadBE32(header + 8);
    const uint32_t encoding = ReadBE32(header + 12);
    const uint32_t rate = ReadBE32(header + 16);
    const uint32_t channels = ReadBE32(header + 20);
    if (encoding != 1 && encoding != 2)
        return Refuse(fileName, "its encoding " + std::to_string(encoding) + " is neither mu-law (1) nor 8-bit (2)");
    const std::string problem = Platform::SampleFormatProblem(static_cast<long>(rate), static_cast<long>(channels), 2);
    if (!problem.empty())
        return Refuse(fileName, problem);

    const long length = FileLength(file);
    // FitsInFile also refuses an offset past the end. A size of 0xFFFFFFFF, which AU uses for an
    // unknown length, is refused too unless that many bytes follow.
    if (PakFileSeek(file, static_cast<long>(offset), SEEK_SET) != 0 || !FitsInFile(length, offset, size))
        return Refuse(fileName, "its data of " + std::to_string(size) + " bytes runs past the end of the file");

    bool ok = false;
    if (encoding == 2) {
        uint8_t* data = CreateLockedBuffer(id, channels, rate, 8, size);
        if (!data)
            return false;
        // Flipping the top bit below moves the range: -128 (0x80) becomes 0, 0 becomes 128 and 127
        // becomes 255.
        const size_t got = PakFileRead(data, 1, size, file);
        // AU samples are signed; the buffer's 8-bit samples are unsigned.
        for (size_t i = 0; i < got; ++i)
            data[i] ^= 0x80;
        ok = UnlockBuffer(id, data) && got == size;
    } else {
        // The codes are read aside because one input byte becomes two bytes in the buffer.
        std::vector<uint8_t> raw(size);
        const size_t got = PakFileRead(raw.data(), 1, size, file);
        // Doubled in 64 bits first: a size of 0x80000000 would wrap to 0 in 32 bits. Too large a
        // size takes the same way out as a buffer that could not be made.
        uint8_t* data = static_cast<uint64_t>(size) * 2 <= 0xFFFFFFFFu
                            ? CreateLockedBuffer(id, channels, rate, 16, size * 2)
                            : nullptr;
        if (!data)
            return false;
        for (size_t i = 0; i < got; ++i) {
            // Written low byte first: -31616 is 0x8480 and is stored as 80 84.
            const uint16_t sample = static_cast<uint16_t>(MuLawToLinear(raw[i]));
            data[i * 2] = static_cast<uint8_t>(sample & 0xFF);
            data[i * 2 + 1] = static_cast<uint8_t>(sample >> 8);
        }
        ok = UnlockBuffer(id, data) && got == size;
    }
    // Both encodings end here, so a short read or a failed unlock drops the buffer in either case.
    if (!ok)
        DropBuffer(id);
    return ok;
}

} // namespace Mivo
