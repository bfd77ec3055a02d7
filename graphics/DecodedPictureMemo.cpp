// The decoded-picture memo: keyed on the file's bytes themselves, so a pak swapped, a file damaged or
// rewritten under the same name is decoded anew.
#include "graphics/DecodedPictureMemo.h"

#include <cstring>
#include <list>
#include <mutex>
#include <unordered_map>

#include "graphics/ImageDecoders.h"

namespace Mivo {
namespace ImageLib {

namespace {

struct Kept {
    DecodedPictureMemo::Decoder mDecoder = nullptr;
    uint64_t mHash = 0;
    std::vector<uint8_t> mFileBytes;
    int mWidth = 0;
    int mHeight = 0;
    std::unique_ptr<uint32_t[]> mBits;

    size_t Bytes() const { return mFileBytes.size() + size_t(mWidth) * size_t(mHeight) * 4; }
};

struct Memo {
    std::mutex mLock;
    size_t mBudget = 0;
    size_t mBytes = 0;
    // Most recently used first.
    std::list<Kept> mOrder;
    std::unordered_multimap<uint64_t, std::list<Kept>::iterator> mByHash;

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

    std::list<Kept>::iterator Lookup(DecodedPictureMemo::Decoder decoder, uint64_t hash,
                                     const std::vector<uint8_t>& bytes)
    {
        for (auto [at, end] = mByHash.equal_range(hash); at != end; ++at) {
            const Kept& kept = *at->second;
            if (kept.mDecoder == decoder && kept.mFileBytes.size() == bytes.size() &&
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

} // namespace

void DecodedPictureMemo::SetBudget(size_t maxBytes)
{
    Memo& memo = TheMemo();
    std::lock_guard<std::mutex> lock(memo.mLock);
    memo.mBudget = maxBytes;
    while (!memo.mOrder.empty() && memo.mBytes > memo.mBudget)
        memo.DropLast();
}

bool DecodedPictureMemo::IsOn()
{
    Memo& memo = TheMemo();
    std::lock_guard<std::mutex> lock(memo.mLock);
    return memo.mBudget > 0;
}

std::unique_ptr<Image> DecodedPictureMemo::Find(Decoder decoder, const std::vector<uint8_t>& fileBytes)
{
    const uint64_t hash = HashBytes(fileBytes);
    Memo& memo = TheMemo();
    std::lock_guard<std::mutex> lock(memo.mLock);
    const auto found = memo.Lookup(decoder, hash, fileBytes);
    if (found == memo.mOrder.end())
        return nullptr;
    memo.mOrder.splice(memo.mOrder.begin(), memo.mOrder, found);
    return CopyOf(found->mWidth, found->mHeight, found->mBits.get());
}

void DecodedPictureMemo::Keep(Decoder decoder, const std::vector<uint8_t>& fileBytes, const Image& image)
{
    if (!image.mBits || image.mWidth <= 0 || image.mHeight <= 0)
        return;
    Kept kept;
    kept.mDecoder = decoder;
    kept.mHash = HashBytes(fileBytes);
    kept.mWidth = image.mWidth;
    kept.mHeight = image.mHeight;
    Memo& memo = TheMemo();
    {
        std::lock_guard<std::mutex> lock(memo.mLock);
        // A picture larger than a quarter of the budget would push out many that come back more often.
        if (memo.mBudget == 0 || fileBytes.size() + kept.Bytes() > memo.mBudget / 4 ||
            memo.Lookup(decoder, kept.mHash, fileBytes) != memo.mOrder.end())
            return;
    }
    // The copies are made outside the lock; helper threads decode side by side.
    kept.mFileBytes = fileBytes;
    const size_t count = size_t(image.mWidth) * size_t(image.mHeight);
    kept.mBits.reset(new uint32_t[count]);
    std::memcpy(kept.mBits.get(), image.mBits.get(), count * 4);
    std::lock_guard<std::mutex> lock(memo.mLock);
    if (memo.mBudget == 0 || memo.Lookup(decoder, kept.mHash, fileBytes) != memo.mOrder.end())
        return;
    memo.mBytes += kept.Bytes();
    memo.mOrder.push_front(std::move(kept));
    memo.mByHash.emplace(memo.mOrder.front().mHash, memo.mOrder.begin());
    while (memo.mBytes > memo.mBudget)
        memo.DropLast();
}

} // namespace ImageLib
} // namespace Mivo
