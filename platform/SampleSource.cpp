// Song decoders over a caller's file: Ogg Vorbis through libvorbisfile's callbacks, MP3 through
// libmpg123's replaced reader, chosen by the first bytes of the data.
#include "platform/SampleSource.h"

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace Mivo::Platform {

namespace {

// Opens a song by its first bytes and decodes it to interleaved 16-bit samples in the host's byte
// order. OpenSampleSource picks the decoder, whose Open checks rate, channels and length before
// the fields that Read relies on are filled in. The libraries pull their data through small
// callbacks that translate C-style reads and seeks into StreamFile calls. Each source holds its
// own file reference for as long as its decoder may call back. A decoder and its file share one
// read position, so nothing else may move the file while a song plays.
bool HostIsBigEndian()
{
    const uint16_t one = 1;
    uint8_t first;
    std::memcpy(&first, &one, 1);
    return first == 0;
}

// Any whence other than SEEK_END and SEEK_CUR counts as from the beginning.
StreamFile::SeekMode SeekModeOf(int whence)
{
    return whence == SEEK_END ? StreamFile::End : whence == SEEK_CUR ? StreamFile::Current : StreamFile::Begin;
}

// ---------------------------------------------------------------- Ogg Vorbis

size_t OggRead(void* buffer, size_t size, size_t count, void* source)
{
    if (size == 0 || count == 0)
        return 0;
    auto* file = static_cast<StreamFile*>(source);
    const size_t bytes = size * count;
    size_t done = 0;
    // StreamFile takes its size as an int, so requests go out in pieces of at most 1 MiB, and the
    // loop gathers short reads into one result as fread would.
    while (done < bytes) {
        const int chunk = static_cast<int>(std::min<size_t>(bytes - done, 1 << 20));
        const int got = file->Read(static_cast<char*>(buffer) + done, chunk);
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    // Counts whole items, as fread does: 10 bytes read with a size of 4 answer 2.
    return done / size;
}

// Answers 0 or -1 like fseek. StreamFile positions are ints, so an offset outside 32 bits is
// refused instead of being cut to a wrong place.
int OggSeek(void* source, ogg_int64_t offset, int whence)
{
    if (offset > INT32_MAX || offset < INT32_MIN)
        return -1;
    return static_cast<StreamFile*>(source)->Seek(static_cast<int>(offset), SeekModeOf(whence)) ? 0 : -1;
}

long OggTell(void* source)
{
    return static_cast<StreamFile*>(source)->Tell();
}

class OggSource final : public SampleSource {
public:
    explicit OggSource(StreamFile* file) : mFile(file) {}

    ~OggSource() override
    {
        // This body runs before mFile is destroyed, so the file still exists while the decoder
        // shuts down. mOpen is set as soon as the stream opens, so a song refused by a later check
        // is cleared too.
        if (mOpen)
            ov_clear(&mVorbis);
    }

    bool Open(std::string& error)
    {
        StreamFile* file = mFile.Get();
        // The size is needed for the length check below. If it cannot be found, -1 makes
        // MostVorbisSamples answer 0 and the song is refused.
        const int64_t bytes = file->Seek(0, StreamFile::End) ? file->Tell() : -1;
        if (!file->Seek(0, StreamFile::Begin)) {
            error = "the file cannot be read";
            return false;
        }
        // The file reference is ours; vorbisfile must not close anything.
        const ov_callbacks callbacks = {&OggRead, &OggSeek, nullptr, &OggTell};
        if (ov_open_callbacks(file, &mVorbis, nullptr, 0, callbacks) != 0) {
            error = "it is not an Ogg Vorbis stream that decodes";
            return false;
        }
        mOpen = true;
        const vorbis_info* info = ov_info(&mVorbis, -1);
        const ogg_int64_t total = ov_pcm_total(&mVorbis, -1);
        if (!info || total <= 0) {
            error = "it holds no samples";
            return false;
        }
        error = SampleFormatProblem(info->rate, info->channels, 2);
        if (!error.empty())
            return false;
        // The cast is sound because a total of zero or less, which includes the library's error
        // codes, was refused above.
        if (static_cast<uint64_t>(total) > MostVorbisSamples(mVorbis, bytes)) {
            error = "its length of " + std::to_string(total) + " samples is more than its " + std::to_string(bytes) +
                    " bytes can hold";
            return false;
        }
        mChannels = info->channels;
        mRate = static_cast<int>(info->rate);
        mLength = total;
        return true;
    }

    size_t Read(int16_t* out, size_t frames) override
    {
        if (mFailed)
            return 0;
        // Two bytes per sample: a stereo frame is 4 bytes, so 1000 frames ask for 4000.
        const size_t frameBytes = static_cast<size_t>(mChannels) * 2;
        char* bytes = reinterpret_cast<char*>(out);
        size_t done = 0;
        int holes = 0;
        // ov_read usually hands over less than asked, so it is called until the request is full or
        // the song ends.
        while (done < frames * frameBytes) {
            int section = 0;
            const int want = static_cast<int>(std::min<size_t>(frames * frameBytes - done, 1 << 16));
            const long got = ov_read(&mVorbis, bytes + done, want, HostIsBigEndian() ? 1 : 0, 2, 1, &section);
            // Up to 63 gaps are skipped in one call. The 64th ends this read with what it has, so
            // badly damaged data cannot hold the caller, but mFailed stays unset and the next call
            // may go on.
            if (got == OV_HOLE && ++holes < 64)
                continue; // a gap in the data: decoding goes on after it
            if (got < 0 && got != OV_HOLE) {
                // libvorbis keeps half-made codebooks from a decoder that failed to start: started again (on the
                // next read or a seek) it decodes with them and divides by zero. A stream that failed stays ended.
                mFailed = true;
                break;
            }
            if (got <= 0)
                break;
            // A chained stream that changes its layout ends the song here.
            const vorbis_info* info = ov_info(&mVorbis, section);
            // The new section's bytes are already in the buffer, but they are not added to done,
            // so the caller never counts them.
            if (!info || info->channels != mChannels || info->rate != mRate)
                break;
            done += static_cast<size_t>(got);
        }
        return done / frameBytes;
    }

    bool SetPosition(int64_t frame) override { return !mFailed && ov_pcm_seek(&mVorbis, frame) == 0; }

private:
    StreamFileRef mFile;
    OggVorbis_File mVorbis{};
    bool mOpen = false;
    bool mFailed = false;
};

// ---------------------------------------------------------------- MP3

mpg123_ssize_t Mp3Read(void* source, void* buffer, size_t bytes)
{
    const int chunk = static_cast<int>(std::min<size_t>(bytes, 1 << 20));
    return static_cast<StreamFile*>(source)->Read(buffer, chunk);
}

// Unlike OggSeek this answers the new position, as lseek does, because libmpg123 expects that from
// a replaced reader.
off_t Mp3Seek(void* source, off_t offset, int whence)
{
    auto* file = static_cast<StreamFile*>(source);
    if (offset > INT32_MAX || offset < INT32_MIN || !file->Seek(static_cast<int>(offset), SeekModeOf(whence)))
        return -1;
    return file->Tell();
}

class Mp3Source final : public SampleSource {
public:
    explicit Mp3Source(StreamFile* file) : mFile(file) {}

    ~Mp3Source() override
    {
        // The handle goes first, while mFile still keeps the file alive. It may be null when
        // mpg123_new failed.
        if (mHandle) {
            mpg123_close(mHandle);
            mpg123_delete(mHandle);
        }
    }

    bool Open(std::string& error)
    {
        static std::once_flag initialised;
        std::call_once(initialised, [] { mpg123_init(); });
        // Set ahead of the steps below, which share this message; the format check replaces it.
        error = "it is not an MP3 stream that decodes";
        mHandle = mpg123_new(nullptr, nullptr);
        if (!mHandle)
            return false;
        // Gapless: the encoder's padding is cut, so the length is the samples that play.
        mpg123_param(mHandle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
        // Clears the accepted output formats, then allows only signed 16-bit at each supported
        // rate, so the decoder cannot choose a sample size that Read does not expect.
        mpg123_format_none(mHandle);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(mHandle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_replace_reader_handle(mHandle, &Mp3Read, &Mp3Seek, nullptr) != MPG123_OK ||
            mpg123_open_handle(mHandle, mFile.Get()) != MPG123_OK)
            return false;
        long rate = 0;
        int channels = 0, encoding = 0;
        // The scan walks every frame header (no decoding) for the exact length.
        if (mpg123_getformat(mHandle, &rate, &channels, &encoding) != MPG123_OK || mpg123_scan(mHandle) != MPG123_OK)
            return false;
        // The length comes from the frames the scan walked, so the file's bytes hold it.
        const off_t length = mpg123_length(mHandle);
        if (length <= 0 || encoding != MPG123_ENC_SIGNED_16)
            return false;
        error = SampleFormatProblem(rate, channels, 2);
        if (!error.empty())
            return false;
        mChannels = channels;
        mRate = static_cast<int>(rate);
        mLength = length;
        return mpg123_seek(mHandle, 0, SEEK_SET) == 0;
    }

    size_t Read(int16_t* out, size_t frames) override
    {
        const size_t frameBytes = static_cast<size_t>(mChannels) * 2;
        unsigned char* bytes = reinterpret_cast<unsigned char*>(out);
        size_t done = 0;
        while (done < frames * frameBytes) {
            size_t got = 0;
            const int result = mpg123_read(mHandle, bytes + done, frames * frameBytes - done, &got);
            // Counted before the result is looked at, since bytes may arrive together with a
            // status such as the end of the stream.
            done += got;
            if (result == MPG123_NEW_FORMAT) {
                long rate = 0;
                int channels = 0, encoding = 0;
                mpg123_getformat(mHandle, &rate, &channels, &encoding);
                if (channels != mChannels || rate != mRate)
                    break; // a change of layout ends the song here
                continue;
            }
            // Stopping on an empty result keeps the loop from spinning when the decoder reports
            // success without data.
            if (result != MPG123_OK || got == 0)
                break;
        }
        return done / frameBytes;
    }

    // mpg123_seek answers the position reached or a negative error, so any value from 0 up is
    // success.
    bool SetPosition(int64_t frame) override { return mpg123_seek(mHandle, static_cast<off_t>(frame), SEEK_SET) >= 0; }

private:
    StreamFileRef mFile;
    mpg123_handle* mHandle = nullptr;
};

// ---------------------------------------------------------------- detection

bool IsMpegFrameHeader(const unsigned char* h)
{
    return h[0] == 0xFF && (h[1] & 0xE0) == 0xE0 // frame sync
           && ((h[1] >> 3) & 3) != 1             // version
           && ((h[1] >> 1) & 3) != 0             // layer
           && (h[2] >> 4) != 15                  // bit rate
           && ((h[2] >> 2) & 3) != 3;            // sample rate
}

template <class Source>
std::unique_ptr<SampleSource> OpenAs(StreamFile* file, std::string& error)
{
    auto source = std::make_unique<Source>(file);
    // On failure the half-opened source is destroyed on return, which closes its decoder and drops
    // its file reference.
    if (!source->Open(error))
        return nullptr;
    error.clear();
    return source;
}

} // namespace

// Both limits are inclusive. The rate is tested first, so a file wrong in both is reported for its
// rate only. The decoders call this before narrowing the rate to int.
std::string SampleFormatProblem(long rate, long channels, long maxChannels)
{
    if (rate < kMinSampleRate || rate > kMaxSampleRate)
        return "the sample rate " + std::to_string(rate) + " Hz is outside " + std::to_string(kMinSampleRate) + ".." +
               std::to_string(kMaxSampleRate) + " Hz";
    if (channels < 1 || channels > maxChannels)
        return "the channel count " + std::to_string(channels) + " is outside 1.." + std::to_string(maxChannels);
    return std::string();
}

uint64_t MostVorbisSamples(OggVorbis_File& vorbis, int64_t fileBytes)
{
    if (fileBytes <= 0)
        return 0;
    // A chained file may use a different block size in each link, so the largest one bounds them
    // all. With a long block of 2048, a packet yields at most 1024 samples, and 1000 bytes at most
    // 1,024,000.
    uint64_t mostPerPacket = 0;
    for (long link = 0; link < ov_streams(&vorbis); ++link) {
        vorbis_info* info = ov_info(&vorbis, static_cast<int>(link));
        const long longBlock = info ? vorbis_info_blocksize(info, 1) : 0;
        if (longBlock > 0)
            mostPerPacket = std::max(mostPerPacket, static_cast<uint64_t>(longBlock) / 2);
    }
    return static_cast<uint64_t>(fileBytes) * mostPerPacket;
}

std::unique_ptr<SampleSource> OpenSampleSource(StreamFile* file, std::string* error)
{
    std::string why;
    std::unique_ptr<SampleSource> source;
    if (file) {
        // Keeps the file alive through detection and a failed open. A file that came with no
        // reference is deleted when this goes, unless a source has taken its own, so the caller
        // must not use such a file after a null answer.
        StreamFileRef hold(file);
        unsigned char head[4] = {};
        const bool read = file->Seek(0, StreamFile::Begin) && file->Read(head, 4) == 4;
        // Rewinds past the four bytes just read, since the MP3 decoder starts reading wherever the
        // file stands.
        if (!read || !file->Seek(0, StreamFile::Begin))
            why = "the file is shorter than a song's header";
        else if (std::memcmp(head, "OggS", 4) == 0)
            source = OpenAs<OggSource>(file, why);
        else if (std::memcmp(head, "ID3", 3) == 0 || IsMpegFrameHeader(head))
            source = OpenAs<Mp3Source>(file, why);
        else
            why = "it is neither Ogg nor MP3";
    } else {
        why = "no file";
    }
    if (error)
        *error = why;
    return source;
}

} // namespace Mivo::Platform
