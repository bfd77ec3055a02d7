// Fuzz entries of the media and text readers: songs (Ogg, MP3) streamed and mixed, sounds (Ogg, WAVE, AU) loaded
// into buffers, pictures (PNG, JPEG, GIF, TGA) decoded, the strings tables and the splash sequence file; with the
// Ogg pages' resealing and the picture seeds made from the generated PNGs.
#include "fuzz/FuzzEntries.h"
#include "fuzz/FuzzFiles.h"

#include "game/frontend/SplashScreen.h"
#include "graphics/ImageDecoders.h"
#include "platform/AudioMixer.h"
#include "platform/AudioStream.h"
#include "resources/PropertiesParser.h"
#include "sound/AudiereMusicInterface.h"
#include "sound/DSoundManager.h"

#include <ogg/ogg.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Mivo {

namespace {

// A song through the music player on a mixer pulled here: opened, played looping while the stream decodes and
// mixes, moved, and played to its end.
void PlaySong(const std::string& path)
{
    // Shared by all songs of the process, while the stream device and the player are made anew for
    // each one.
    static const std::shared_ptr<Platform::AudioMixer> mixer = std::make_shared<Platform::AudioMixer>(44100);
    const std::shared_ptr<Platform::StreamDevice> device = Platform::StreamDevice::CreateOnMixer(mixer, false);
    AudiereMusicInterface music(device);
    if (!music.LoadMusic(1, path))
        return;
    // Room for 4096 stereo frames of two floats each, which is why Mix is given half the vector's
    // size.
    std::vector<float> out(4096 * 2);
    // Pumping and mixing take turns on this thread, so each round decodes before it mixes. Four
    // rounds ask for 16384 frames, about 0.37 seconds at 44100 Hz.
    const auto run = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            device->Pump();
            mixer->Mix(out.data(), out.size() / 2);
        }
    };
    music.PlayMusic(1, -1, false);
    run(4);
    music.PlayMusic(1, 1000, true);
    run(2);
}

// One sound manager for the run, on the process's audio device (SDL's dummy driver under the fuzzer).
DSoundManager& Sounds()
{
    // Built on the first call and never deleted, so no sound manager is torn down while the
    // process exits.
    static DSoundManager* sounds = [] {
        auto* manager = new DSoundManager();
        manager->Init();
        return manager;
    }();
    return *sounds;
}

void LoadSound(const std::string& name)
{
    DSoundManager& sounds = Sounds();
    // Slot 0 is released after a successful load, so every input starts with it free.
    if (sounds.LoadSound(0, name))
        sounds.ReleaseSound(0);
}

// Wraps the bytes in a memory reader and runs the given decoder on them without a file. The
// decoder's result is dropped: the run itself is what counts.
template <class Decode>
int DecodePicture(const uint8_t* data, size_t size, Decode decode)
{
    ImageLib::MemoryReader reader(data, size);
    decode(reader);
    return 0;
}

// ---------------------------------------------------------------- picture seeds

void Put16(std::vector<uint8_t>& out, unsigned value)
{
    // Low byte first, as TGA and GIF store their sizes: 300 is 0x012C and goes out as 2C 01. Only
    // the lower 16 bits survive.
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

std::vector<uint8_t> TgaOf(const ImageLib::Image& image)
{
    // The first 12 of the header's 18 bytes: no id field, no palette, and type 2 for uncompressed
    // true colour. Size, depth and descriptor follow.
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(out, static_cast<unsigned>(image.mWidth));
    Put16(out, static_cast<unsigned>(image.mHeight));
    out.push_back(32);
    out.push_back(0x28); // top row first, 8 bits of alpha
    const size_t pixels = static_cast<size_t>(image.mWidth) * static_cast<size_t>(image.mHeight);
    // Pixels hold alpha in the top byte and blue in the lowest, so low byte first gives the blue,
    // green, red, alpha order of TGA.
    for (size_t i = 0; i < pixels; ++i)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(image.mBits[i] >> shift));
    return out;
}

// A 3-3-2 palette and codes that never outgrow 9 bits: a clear code before the table would need 10.
std::vector<uint8_t> GifOf(const ImageLib::Image& image)
{
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, static_cast<unsigned>(image.mWidth));
    Put16(out, static_cast<unsigned>(image.mHeight));
    // 0xF7 announces a global palette of 256 colours, so exactly 768 palette bytes have to follow
    // the two zeros.
    out.insert(out.end(), {0xF7, 0, 0});
    // An index holds its colour as RRRGGGBB, each part stretched to 0..255: 227 is 111 000 11,
    // which gives red 255, green 0, blue 255.
    for (int i = 0; i < 256; ++i) {
        out.push_back(static_cast<uint8_t>((i >> 5) * 255 / 7));
        out.push_back(static_cast<uint8_t>(((i >> 2) & 7) * 255 / 7));
        out.push_back(static_cast<uint8_t>((i & 3) * 255 / 3));
    }
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<unsigned>(image.mWidth));
    Put16(out, static_cast<unsigned>(image.mHeight));
    out.push_back(0);
    // Eight bits per pixel make 256 the clear code and 257 the end code, and start the codes at
    // nine bits.
    out.push_back(8);
    std::vector<uint8_t> codes;
    uint32_t bits = 0;
    int held = 0;
    // Packs nine-bit codes low bit first. At most 7 bits wait between calls, so 32 are plenty. The
    // first code, 256, sends out byte 00 and keeps a single 1 bit for the next call.
    const auto emit = [&](unsigned code) {
        bits |= code << held;
        held += 9;
        while (held >= 8) {
            codes.push_back(static_cast<uint8_t>(bits & 0xFF));
            bits >>= 8;
            held -= 8;
        }
    };
    const size_t pixels = static_cast<size_t>(image.mWidth) * static_cast<size_t>(image.mHeight);
    for (size_t i = 0; i < pixels; ++i) {
        // The first code after a clear adds no table entry, so 250 pixels add 249, numbers 258 to
        // 506. That stays under 512, where a decoder would switch to ten bits.
        if (i % 250 == 0)
            emit(256);
        const uint32_t p = image.mBits[i];
        // Keeps the top 3, 3 and 2 bits of red, green and blue: 0xFF8000 gives 0xE0 | 0x10 | 0 =
        // 240.
        emit(((p >> 16) & 0xE0) | ((p >> 11) & 0x1C) | ((p >> 6) & 0x03));
    }
    emit(257);
    if (held > 0)
        codes.push_back(static_cast<uint8_t>(bits & 0xFF));
    // GIF data travels in blocks of at most 255 bytes, each after its length: 600 bytes become
    // 255, 255 and 90. The zero written after the loop ends the list.
    for (size_t at = 0; at < codes.size(); at += 255) {
        const size_t n = std::min<size_t>(255, codes.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), codes.begin() + static_cast<long>(at), codes.begin() + static_cast<long>(at + n));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

std::vector<uint8_t> JpegOf(const ImageLib::Image& image)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The buffer starts out null, so libjpeg allocates it; it belongs to this function and is
    // released with free below. Pointer and size are final only after jpeg_finish_compress.
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(image.mWidth);
    c.image_height = static_cast<JDIMENSION>(image.mHeight);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 80, TRUE);
    jpeg_start_compress(&c, TRUE);
    // One row of packed RGB, reused for each scanline; JPEG has no alpha, so that byte is dropped.
    std::vector<uint8_t> row(static_cast<size_t>(image.mWidth) * 3);
    while (c.next_scanline < c.image_height) {
        const uint32_t* pixels = image.mBits.get() + static_cast<size_t>(c.next_scanline) * image.mWidth;
        for (int x = 0; x < image.mWidth; ++x) {
            row[x * 3] = static_cast<uint8_t>(pixels[x] >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(pixels[x] >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(pixels[x]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&c);
    std::free(buffer);
    return out;
}

// A file that cannot be opened gives an empty vector, which the PNG decoder then gets as an empty
// input.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// ---------------------------------------------------------------- songs and sounds

int FuzzOgg(const uint8_t* data, size_t size)
{
    const Fuzz::Input input("song.ogg", data, size);
    PlaySong(input.Path());
    // The same bytes again, this time loaded whole as a sound. The name goes without its
    // extension.
    LoadSound(Fuzz::Folder() + "song");
    return 0;
}

int FuzzMp3(const uint8_t* data, size_t size)
{
    const Fuzz::Input input("song.mp3", data, size);
    PlaySong(input.Path());
    return 0;
}

int FuzzWav(const uint8_t* data, size_t size)
{
    // AU files (".snd") start with their magic; anything else is read as a WAVE file.
    const bool au = size >= 4 && std::equal(data, data + 4, ".snd");
    const Fuzz::Input input(au ? "sound.snd" : "sound.wav", data, size);
    LoadSound(Fuzz::Folder() + "sound");
    std::error_code ignored;
    // Both kinds share the base name "sound", so a file left behind could be picked up in place of
    // the next input's.
    std::filesystem::remove(input.Path(), ignored);
    return 0;
}

// Walks the pages from the start and rewrites their checksums in place, leaving the size alone. It
// stops at the first stretch that is not a complete page and returns how many were resealed.
size_t ResealOggPages(uint8_t* data, size_t size)
{
    size_t pages = 0;
    size_t at = 0;
    while (at + 27 <= size && std::equal(data + at, data + at + 4, "OggS")) {
        const size_t segments = data[at + 26];
        if (at + 27 + segments > size)
            break;
        size_t body = 0;
        // The body's length is the sum of the segment table: two segments of 255 and 10 give a 29
        // byte header and a 265 byte body, so the next page starts 294 bytes on.
        for (size_t i = 0; i < segments; ++i)
            body += data[at + 27 + i];
        const size_t header = 27 + segments;
        if (at + header + body > size)
            break;
        ogg_page page;
        page.header = data + at;
        page.header_len = static_cast<long>(header);
        page.body = data + at + header;
        page.body_len = static_cast<long>(body);
        // Computes the checksum over header and body and writes it through page.header, that is,
        // into data itself.
        ogg_page_checksum_set(&page);
        ++pages;
        at += header + body;
    }
    return pages;
}

// ---------------------------------------------------------------- pictures

int FuzzPng(const uint8_t* data, size_t size)
{
    return DecodePicture(data, size, ImageLib::DecodePNG);
}

int FuzzJpeg(const uint8_t* data, size_t size)
{
    return DecodePicture(data, size, ImageLib::DecodeJPEG);
}

int FuzzGif(const uint8_t* data, size_t size)
{
    return DecodePicture(data, size, ImageLib::DecodeGIF);
}

int FuzzTga(const uint8_t* data, size_t size)
{
    return DecodePicture(data, size, ImageLib::DecodeTGA);
}

// Returns only when one of the two variables is unset; otherwise the process ends here, with 0 if
// at least one seed was written.
void WritePictureSeedsIfAsked(const std::string& kind)
{
    const char* const folder = std::getenv("QM_FUZZ_WRITE_SEEDS");
    const char* const pngFolder = std::getenv("QM_FUZZ_PICTURES");
    if (folder == nullptr || pngFolder == nullptr)
        return;
    // The smallest pictures: a fuzzer wants short inputs.
    std::vector<std::pair<uintmax_t, std::filesystem::path>> pngs;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pngFolder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            pngs.emplace_back(entry.file_size(), entry.path());
    // Pairs sort by size first and by path among equal sizes, so the choice is the same from run
    // to run.
    std::sort(pngs.begin(), pngs.end());
    std::filesystem::create_directories(folder, error);
    int written = 0;
    for (const auto& [bytes, path] : pngs) {
        // Counts files written, not tried: a PNG that fails to decode does not use up one of the
        // six places.
        if (written == 6)
            break;
        const std::vector<uint8_t> png = ReadBytes(path);
        ImageLib::MemoryReader reader(png.data(), png.size());
        const std::unique_ptr<ImageLib::Image> image = ImageLib::DecodePNG(reader);
        if (!image || image->mWidth <= 0 || image->mHeight <= 0)
            continue;
        // Any kind other than "tga" or "gif" is encoded as JPEG, and the kind also becomes the
        // file extension.
        const std::vector<uint8_t> out = kind == "tga" ? TgaOf(*image) : kind == "gif" ? GifOf(*image) : JpegOf(*image);
        std::ofstream file(std::filesystem::path(folder) / (path.stem().string() + "." + kind), std::ios::binary);
        if (file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size())))
            ++written;
    }
    std::exit(written > 0 ? 0 : 1);
}

// ---------------------------------------------------------------- texts

int FuzzStrings(const uint8_t* data, size_t size)
{
    const Fuzz::Input input("strings.xml", data, size);
    size_t pairs = 0;
    // The callback only counts, since the parser needs somewhere to deliver the pairs it reads.
    PropertiesParser parser([&pairs](const std::string&, const std::wstring&) { ++pairs; });
    parser.LoadFile(input.Path());
    return 0;
}

int FuzzSplash(const uint8_t* data, size_t size)
{
    // Read by its own name, as the first screen reads it.
    const Fuzz::Input input("Splashscreen.xml", data, size);
    TSplashScreen::LoadSplashFile();
    return 0;
}

} // namespace Mivo
