// AudiereMusicInterface: the music interface over our streaming stand-in for the music library: songs
// stream from the file layer through TAudiereFile and play as AudiereMusicSource output streams.
#pragma once

#include "platform/SampleSource.h"
#include "sound/MusicInterface.h"

#include <atomic>
#include <memory>
#include <string>

namespace Mivo {

struct PakFile;

namespace Platform {
class StreamDevice;
class StreamOutput;
}

// The library's file interface over a file of the file layer.
class TAudiereFile : public Platform::StreamFile {
public:
    // Opens the path, else the path + ".ogg", else the path + ".mp3". Holds no reference yet.
    explicit TAudiereFile(const std::string& path);

    bool IsOpen() const { return mFile != nullptr; }

    void AddRef() override;
    // Deletes the file at the last reference.
    void Release() override;
    int Read(void* buffer, int size) override;
    // End counts the distance back from the end, for archive entries and loose files alike.
    bool Seek(int position, SeekMode mode) override;
    int Tell() override;

private:
    ~TAudiereFile() override;

    PakFile* mFile = nullptr;
    std::atomic<int> mRefs{0};
};

// One song's output stream.
class AudiereMusicSource : public MusicSource {
public:
    explicit AudiereMusicSource(std::shared_ptr<Platform::StreamOutput> stream);
    ~AudiereMusicSource() override;

    bool Play() override;
    bool Pause() override;
    bool Stop() override;
    bool Rewind() override;
    bool IsPlaying() override;
    bool SetVolume(float volume) override;
    bool SetLooping(bool looping) override;
    bool SetPosition(int position) override;
    int GetLength() override;

    const std::shared_ptr<Platform::StreamOutput>& GetStream() const { return mStream; }

private:
    std::shared_ptr<Platform::StreamOutput> mStream;
};

class AudiereMusicInterface : public MusicInterface {
public:
    // Shares the process-wide device, opening it when needed; without an audio device there is no music.
    AudiereMusicInterface();
    // Plays on the given device instead (tests pull a mixer of their own); null is no device.
    explicit AudiereMusicInterface(std::shared_ptr<Platform::StreamDevice> device);
    ~AudiereMusicInterface() override;

    bool LoadMusic(int songId, const std::string& fileName) override;
    bool LoadMusicResource(int songId, const std::string& resourceId) override;
    void Update(float dt) override;

    bool HasDevice() const { return mDevice != nullptr; }

private:
    std::shared_ptr<Platform::StreamDevice> mDevice;
};

} // namespace Mivo
