// AudiereMusicInterface with its file interface and output streams.
#include "sound/AudiereMusicInterface.h"

#include "base/PakInterface.h"
#include "platform/AudioStream.h"
#include "platform/SampleSource.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Mivo {

// ---------------------------------------------------------------- TAudiereFile

TAudiereFile::TAudiereFile(const std::string& path)
{
    mFile = PakFileOpen(path, "rb");
    // Each retry runs only while nothing is open, so "theme.ogg" is tried next as "theme.ogg.ogg".
    // When all three fail mFile stays null, and Read, Seek and Tell then answer 0 or false.
    if (!mFile)
        mFile = PakFileOpen(path + ".ogg", "rb");
    if (!mFile)
        mFile = PakFileOpen(path + ".mp3", "rb");
}

// Private, so the object can live only on the heap and goes through the delete in Release.
TAudiereFile::~TAudiereFile()
{
    if (mFile)
        PakFileClose(mFile);
}

void TAudiereFile::AddRef()
{
    ++mRefs;
}

// The count starts at 0, so each holder must call AddRef before its Release. The test uses the
// result of the atomic decrement itself, so only one of several threads can see the 0.
void TAudiereFile::Release()
{
    if (--mRefs == 0)
        delete this;
}

int TAudiereFile::Read(void* buffer, int size)
{
    // A negative size would turn into a huge size_t in the cast below.
    if (!mFile || size <= 0)
        return 0;
    return static_cast<int>(PakFileRead(buffer, 1, static_cast<size_t>(size), mFile));
}

bool TAudiereFile::Seek(int position, SeekMode mode)
{
    if (!mFile)
        return false;
    switch (mode) {
    // The mode itself is passed on as the seek origin, so Begin and Current must keep the values
    // the file layer expects.
    case Begin:
    case Current:
        return PakFileSeek(mFile, position, mode) == 0;
    // The sign of the distance does not matter: with 1000 bytes, 100 and -100 both lead to 900. A
    // distance of 1200 gives -200 and is refused.
    case End: {
        // Loose files would take the distance forwards past the end: go by the length instead.
        const long here = PakFileTell(mFile);
        if (here < 0 || PakFileSeek(mFile, 0, SEEK_END) != 0)
            return false;
        const long size = PakFileTell(mFile);
        const long target = size - std::labs(static_cast<long>(position));
        if (size >= 0 && target >= 0 && PakFileSeek(mFile, target, SEEK_SET) == 0)
            return true;
        // Measuring the size has moved the position to the end, so a refused seek puts it back
        // where the reader was.
        PakFileSeek(mFile, here, SEEK_SET);
        return false;
    }
    }
    return false;
}

int TAudiereFile::Tell()
{
    return mFile ? static_cast<int>(PakFileTell(mFile)) : 0;
}

// ---------------------------------------------------------------- AudiereMusicSource

AudiereMusicSource::AudiereMusicSource(std::shared_ptr<Platform::StreamOutput> stream) : mStream(std::move(stream)) {}

AudiereMusicSource::~AudiereMusicSource() = default;

bool AudiereMusicSource::Play()
{
    if (!mStream)
        return false;
    mStream->Play();
    return true;
}

bool AudiereMusicSource::Pause()
{
    if (!mStream)
        return false;
    mStream->Stop();
    return true;
}

// Sends the same call as Pause. The Reset to the start is left to Rewind or SetPosition(0).
bool AudiereMusicSource::Stop()
{
    return Pause();
}

bool AudiereMusicSource::Rewind()
{
    if (!mStream)
        return false;
    mStream->Reset();
    return true;
}

bool AudiereMusicSource::IsPlaying()
{
    return mStream && mStream->IsPlaying();
}

bool AudiereMusicSource::SetVolume(float volume)
{
    if (!mStream)
        return false;
    mStream->SetVolume(volume);
    return true;
}

bool AudiereMusicSource::SetLooping(bool looping)
{
    if (!mStream)
        return false;
    mStream->SetRepeat(looping);
    return true;
}

bool AudiereMusicSource::SetPosition(int position)
{
    if (!mStream)
        return false;
    if (position == 0)
        mStream->Reset();
    else
        mStream->SetPosition(position);
    return true;
}

int AudiereMusicSource::GetLength()
{
    return mStream ? static_cast<int>(mStream->GetLength()) : 0;
}

// ---------------------------------------------------------------- AudiereMusicInterface

AudiereMusicInterface::AudiereMusicInterface() : mDevice(Platform::StreamDevice::Open()) {}

AudiereMusicInterface::AudiereMusicInterface(std::shared_ptr<Platform::StreamDevice> device)
    : mDevice(std::move(device))
{
}

AudiereMusicInterface::~AudiereMusicInterface()
{
    // The songs' streams keep the device until they go with the base.
    mDevice.reset();
}

bool AudiereMusicInterface::LoadMusic(int songId, const std::string& fileName)
{
    if (!mDevice)
        return false;
    // The new file has a count of 0 until a reference takes it.
    auto* file = new TAudiereFile(fileName);
    // Holding a reference frees the file on every way out.
    Platform::StreamFileRef hold(file);
    // A file that is not found fails quietly; only one that opened but gives no stream is reported
    // on stderr.
    if (!file->IsOpen())
        return false;
    std::string error;
    std::shared_ptr<Platform::StreamOutput> stream = mDevice->OpenStream(Platform::OpenSampleSource(file, &error));
    if (!stream) {
        // The game goes on without the song; the reason is for whoever looks at the data.
        std::fprintf(stderr, "Song not loaded: %s: %s\n", fileName.c_str(),
                     error.empty() ? "no output stream" : error.c_str());
        return false;
    }
    // The rate is read before the stream is moved away: inside the AddSong call the order of the
    // arguments is not fixed, and the pointer could already be null.
    const int rate = stream->GetRate();
    AddSong(songId, std::make_shared<AudiereMusicSource>(std::move(stream)), rate);
    return true;
}

// The base class does the loading; without a device it is not even asked.
bool AudiereMusicInterface::LoadMusicResource(int songId, const std::string& resourceId)
{
    return mDevice && MusicInterface::LoadMusicResource(songId, resourceId);
}

void AudiereMusicInterface::Update(float dt)
{
    if (mDevice)
        MusicInterface::Update(dt);
}

} // namespace Mivo
