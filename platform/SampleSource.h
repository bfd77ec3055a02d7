// Decoded 16-bit samples of a song read through a file interface of the caller: Ogg Vorbis
// through libvorbisfile, MP3 through libmpg123, the format told by the data itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct OggVorbis_File;

namespace Mivo::Platform {

// A file the caller opens, from an archive or from the disk. Reference counted, as the files of
// the music library this stands in for: a new file holds no reference, Release at 0 deletes it.
class StreamFile {
public:
    enum SeekMode { Begin = 0, Current = 1, End = 2 };

    virtual void AddRef() = 0;
    virtual void Release() = 0;
    // Bytes read.
    virtual int Read(void* buffer, int size) = 0;
    // With End the distance counts back from the end, whatever its sign.
    virtual bool Seek(int position, SeekMode mode) = 0;
    virtual int Tell() = 0;

protected:
    virtual ~StreamFile() = default;
};

// Holds one reference to a file.
class StreamFileRef {
public:
    StreamFileRef() = default;
    explicit StreamFileRef(StreamFile* file) : mFile(file)
    {
        if (mFile)
            mFile->AddRef();
    }
    ~StreamFileRef()
    {
        if (mFile)
            mFile->Release();
    }
    StreamFileRef(const StreamFileRef&) = delete;
    StreamFileRef& operator=(const StreamFileRef&) = delete;

    StreamFile* Get() const { return mFile; }

private:
    StreamFile* mFile = nullptr;
};

// A song's samples, read in order from any position. Not thread-safe: one reader at a time.
class SampleSource {
public:
    virtual ~SampleSource() = default;

    int GetChannels() const { return mChannels; }
    int GetRate() const { return mRate; }
    // Exact length in sample frames.
    int64_t GetLength() const { return mLength; }

    // Reads up to frames interleaved frames; fewer only at the end of the song (or on broken data).
    virtual size_t Read(int16_t* out, size_t frames) = 0;
    // Moves to a frame (0..length); false when the data does not allow it.
    virtual bool SetPosition(int64_t frame) = 0;

protected:
    int mChannels = 0;
    int mRate = 0;
    int64_t mLength = 0;
};

// What a song or sound may claim: a rate or channel count outside these is refused before anything is sized
// by it (half a second of a song is buffered at its own rate).
constexpr long kMinSampleRate = 1000;
constexpr long kMaxSampleRate = 192000;

// Why a file's sample rate and channel count (at most maxChannels) cannot be played, as "the sample rate
// 2147483647 Hz is outside 1000..192000 Hz"; empty when they can.
std::string SampleFormatProblem(long rate, long channels, long maxChannels);

// The most samples per channel an Ogg Vorbis stream of `fileBytes` bytes can decode to: every audio packet
// takes at least one byte and yields at most half of its stream's long block. The length a stream claims is
// only the number on its last page.
uint64_t MostVorbisSamples(OggVorbis_File& vorbis, int64_t fileBytes);

// The songs of the file: Ogg when it starts with an Ogg page, MP3 when it starts with an ID3 tag or an
// MPEG audio frame header, whatever its name. Null for anything else, for a song that does not decode,
// has no samples, a rate outside kMinSampleRate..kMaxSampleRate, more than two channels or a length its
// bytes cannot hold; then `error` (when given) says why. The source keeps a reference to the file.
std::unique_ptr<SampleSource> OpenSampleSource(StreamFile* file, std::string* error = nullptr);

} // namespace Mivo::Platform
