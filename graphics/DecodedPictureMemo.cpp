// The decoded-picture memo: keyed on the file's bytes themselves, so a pak swapped, a file damaged or
// rewritten under the same name is decoded anew.
#include "graphics/DecodedPictureMemo.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <mutex>
#include <random>
#include <string>
#include <system_error>
#include <unordered_map>

#include "graphics/ImageDecoders.h"

namespace Mivo {
namespace ImageLib {

namespace {

// Keeps decoded pictures in a process-wide list ordered by last use and, if a folder is set, as
// files there too, so the same file bytes can be answered without decoding them again. Find hashes
// the bytes and looks in memory, then in the folder; Keep stores a fresh result in either or both.
// Both levels compare the file bytes in full, so a hash collision costs time but does not return
// another file's picture. One mutex guards the shared Memo, and it is released before kept files
// are read or written.
struct Kept {
    std::string mKind;
    uint64_t mHash = 0;
    std::vector<uint8_t> mFileBytes;
    int mWidth = 0;
    int mHeight = 0;
    std::unique_ptr<uint32_t[]> mBits;

    // What an entry counts against the budget: a 100-byte file that holds a 2 by 3 picture counts
    // 100 + 24 = 124. The result grows once mFileBytes is filled.
    size_t Bytes() const { return mFileBytes.size() + size_t(mWidth) * size_t(mHeight) * 4; }
};

struct Memo {
    std::mutex mLock;
    // Zero keeps nothing in memory; the folder works independently of it.
    size_t mBudget = 0;
    size_t mBytes = 0;
    std::string mFolder;
    // Most recently used first.
    std::list<Kept> mOrder;
    // Entries can share a hash, because the kind is not hashed and different bytes may collide.
    // The iterators stay valid while other list nodes are added, removed or reordered, as
    // std::list guarantees.
    std::unordered_multimap<uint64_t, std::list<Kept>::iterator> mByHash;

    // Needs mLock held and a non-empty list. The index entry goes first, since its iterator would
    // dangle once the node is popped.
    void DropLast()
    {
        const auto last = std::prev(mOrder.end());
        for (auto [at, end] = mByHash.equal_range(last->mHash); at != end; ++at) {
            if (at->second == last) {
                mByHash.erase(at);
                break;
            }
        }
        mBytes -= last->Bytes();
        mOrder.pop_back();
    }

    // Needs mLock held. Sizes are compared before memcmp so that it cannot run past the shorter
    // buffer. A miss returns mOrder.end(); marking a hit as recently used is left to the caller.
    std::list<Kept>::iterator Lookup(const char* kind, uint64_t hash, const std::vector<uint8_t>& bytes)
    {
        for (auto [at, end] = mByHash.equal_range(hash); at != end; ++at) {
            const Kept& kept = *at->second;
            if (kept.mKind == kind && kept.mFileBytes.size() == bytes.size() &&
                std::memcmp(kept.mFileBytes.data(), bytes.data(), bytes.size()) == 0)
                return at->second;
        }
        return mOrder.end();
    }
};

Memo& TheMemo()
{
    static Memo memo;
    return memo;
}

// FNV-1a over 8-byte words: only picks the bucket, the bytes themselves are compared.
uint64_t HashBytes(const std::vector<uint8_t>& bytes)
{
    // A 20-byte file goes in as two words and then four single bytes. The hash is also part of a
    // kept file's name, so changing any step here makes files already in the folder unfindable.
    uint64_t hash = 0xCBF29CE484222325ull ^ bytes.size();
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * 0x100000001B3ull;
        hash ^= hash >> 29;
    }
    for (; i < bytes.size(); ++i)
        hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    return hash;
}

std::unique_ptr<Image> CopyOf(int w, int h, const uint32_t* bits)
{
    auto image = std::make_unique<Image>(w, h, false);
    std::memcpy(image->mBits.get(), bits, size_t(w) * size_t(h) * 4);
    return image;
}

// ---------------------------------------------------------------- the shared folder

// A kept file: this header, the picture file's bytes (compared whole, as in memory), then the pixels. Written
// under a name of its own and renamed into place, so a reader sees a whole file or none.
struct FileHeader {
    char mMagic[8] = {'Q', 'M', 'P', 'I', 'X', 'E', 'L', '1'};
    uint64_t mFileBytes = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

std::string KeptFileName(const std::string& folder, const char* kind, uint64_t hash, size_t size)
{
    char name[64];
    // A file of 300 bytes and kind png gets a name ending in "-12c.png", the size being in
    // hexadecimal.
    std::snprintf(name, sizeof name, "/%016llx-%zx.%s", static_cast<unsigned long long>(hash), size, kind);
    return folder + name;
}

bool Whole(std::istream& in, void* to, size_t bytes)
{
    in.read(static_cast<char*>(to), static_cast<std::streamsize>(bytes));
    return static_cast<size_t>(in.gcount()) == bytes;
}

std::unique_ptr<Image> ReadKept(const std::string& path, const std::vector<uint8_t>& fileBytes)
{
    std::ifstream in(path, std::ios::binary);
    FileHeader header;
    const FileHeader expected;
    if (!in || !Whole(in, &header, sizeof header) ||
        std::memcmp(header.mMagic, expected.mMagic, sizeof header.mMagic) != 0 ||
        header.mFileBytes != fileBytes.size() || header.mWidth <= 0 || header.mHeight <= 0 ||
        header.mWidth > (1 << 16) || header.mHeight > (1 << 16))
        return nullptr;
    std::vector<uint8_t> kept(fileBytes.size());
    // The name carries only hash, size and kind, so the stored bytes decide whether this is really
    // the same file.
    if (!Whole(in, kept.data(), kept.size()) || kept != fileBytes)
        return nullptr;
    auto image = std::make_unique<Image>(header.mWidth, header.mHeight, false);
    if (!Whole(in, image->mBits.get(), size_t(header.mWidth) * size_t(header.mHeight) * 4))
        return nullptr;
    return image;
}

void WriteKept(const std::string& path, const std::vector<uint8_t>& fileBytes, const Image& image)
{
    // Unique to this process and write: processes side by side may keep the same picture at once.
    static const std::string process = std::to_string(std::random_device()()) + "-" +
                                       std::to_string(std::random_device()());
    static std::atomic<unsigned> serial{0};
    const std::string part = path + "." + process + "." + std::to_string(serial++) + ".part";
    FileHeader header;
    header.mFileBytes = fileBytes.size();
    header.mWidth = image.mWidth;
    header.mHeight = image.mHeight;
    bool written;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(fileBytes.data()), static_cast<std::streamsize>(fileBytes.size()));
        out.write(reinterpret_cast<const char*>(image.mBits.get()),
                  static_cast<std::streamsize>(size_t(image.mWidth) * size_t(image.mHeight) * 4));
        // Closing flushes what is still buffered, so a full disk shows in the stream state before
        // the rename.
        out.close();
        written = static_cast<bool>(out);
    }
    std::error_code error;
    if (written)
        std::filesystem::rename(part, path, error);
    if (!written || error)
        std::filesystem::remove(part, error);
}

} // namespace

void DecodedPictureMemo::SetFolder(const std::string& folder)
{
    std::error_code error;
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    Memo& memo = TheMemo();
    std::lock_guard<std::mutex> lock(memo.mLock);
    // A folder that cannot be created switches the folder level off instead of failing on each
    // later write.
    memo.mFolder = error ? std::string() : folder;
}

void DecodedPictureMemo::SetBudget(size_t maxBytes)
{
    Memo& memo = TheMemo();
    std::lock_guard<std::mutex> lock(memo.mLock);
    memo.mBudget = maxBytes;
    // Each entry holds at least one pixel, so a budget of 0 empties the list.
    while (!memo.mOrder.empty() && memo.mBytes > memo.mBudget)
        memo.DropLast();
}

bool DecodedPictureMemo::IsOn()
{
    Memo& memo = TheMemo();
    std::lock_guard<std::mutex> lock(memo.mLock);
    return memo.mBudget > 0 || !memo.mFolder.empty();
}

std::unique_ptr<Image> DecodedPictureMemo::Find(const char* kind, const std::vector<uint8_t>& fileBytes)
{
    const uint64_t hash = HashBytes(fileBytes);
    Memo& memo = TheMemo();
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(memo.mLock);
        const auto found = memo.Lookup(kind, hash, fileBytes);
        if (found != memo.mOrder.end()) {
            // Splicing relinks the node without moving the entry, so the iterator in mByHash
            // remains good.
            memo.mOrder.splice(memo.mOrder.begin(), memo.mOrder, found);
            // The pixels are copied while the lock is held; otherwise another thread could evict
            // the entry in the middle of the copy.
            return CopyOf(found->mWidth, found->mHeight, found->mBits.get());
        }
        folder = memo.mFolder;
    }
    if (folder.empty())
        return nullptr;
    // A hit in the folder is returned directly and is not added to the memory list.
    return ReadKept(KeptFileName(folder, kind, hash, fileBytes.size()), fileBytes);
}

void DecodedPictureMemo::Keep(const char* kind, const std::vector<uint8_t>& fileBytes, const Image& image)
{
    if (!image.mBits || image.mWidth <= 0 || image.mHeight <= 0)
        return;
    Kept kept;
    kept.mKind = kind;
    kept.mHash = HashBytes(fileBytes);
    kept.mWidth = image.mWidth;
    kept.mHeight = image.mHeight;
    Memo& memo = TheMemo();
    std::string folder;
    bool inMemory;
    {
        std::lock_guard<std::mutex> lock(memo.mLock);
        // kept.mFileBytes is still empty here, so the file size is added separately. With a budget
        // of 64 MiB the limit is 16 MiB, which the pixels of a 2048 by 2048 picture already fill.
        folder = memo.mFolder;
        // A picture larger than a quarter of the budget would push out many that come back more often.
        inMemory = memo.mBudget > 0 && fileBytes.size() + kept.Bytes() <= memo.mBudget / 4 &&
                   memo.Lookup(kind, kept.mHash, fileBytes) == memo.mOrder.end();
    }
    // Find missed the folder for these bytes just before.
    if (!folder.empty())
        WriteKept(KeptFileName(folder, kind, kept.mHash, fileBytes.size()), fileBytes, image);
    if (!inMemory)
        return;
    // The copies are made outside the lock; helper threads decode side by side.
    kept.mFileBytes = fileBytes;
    const size_t count = size_t(image.mWidth) * size_t(image.mHeight);
    kept.mBits.reset(new uint32_t[count]);
    std::memcpy(kept.mBits.get(), image.mBits.get(), count * 4);
    std::lock_guard<std::mutex> lock(memo.mLock);
    // The lock was released in between, so the budget may have been cleared or another thread may
    // have kept the same picture.
    if (memo.mBudget == 0 || memo.Lookup(kind, kept.mHash, fileBytes) != memo.mOrder.end())
        return;
    // Counted before the move, which would leave kept without its file bytes.
    memo.mBytes += kept.Bytes();
    memo.mOrder.push_front(std::move(kept));
    memo.mByHash.emplace(memo.mOrder.front().mHash, memo.mOrder.begin());
    while (memo.mBytes > memo.mBudget)
        memo.DropLast();
}

} // namespace ImageLib
} // namespace Mivo
