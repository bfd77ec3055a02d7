// OggPages: hostile copies of an Ogg file whose pages still pass their checksums, so that a reader
// sees the changed numbers instead of skipping the page as damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Mivo {
namespace test {

// The page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, over the page with its
// checksum field zeroed.
inline uint32_t OggChecksum(const std::string& page)
{
    uint32_t crc = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        const uint8_t byte = (i >= 22 && i < 26) ? 0 : static_cast<uint8_t>(page[i]);
        crc ^= uint32_t(byte) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// The pages of a file, whole; empty when it is not a sequence of Ogg pages.
inline std::vector<std::string> OggPageList(const std::string& file)
{
    std::vector<std::string> pages;
    size_t at = 0;
    while (at < file.size()) {
        if (file.compare(at, 4, "OggS") != 0 || at + 27 > file.size())
            return {};
        const size_t segments = static_cast<uint8_t>(file[at + 26]);
        if (at + 27 + segments > file.size())
            return {};
        size_t size = 27 + segments;
        for (size_t i = 0; i < segments; ++i)
            size += static_cast<uint8_t>(file[at + 27 + i]);
        if (at + size > file.size())
            return {};
        pages.push_back(file.substr(at, size));
        at += size;
    }
    return pages;
}

inline void SetLE(std::string& page, size_t at, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        page[at + size_t(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void Reseal(std::string& page)
{
    SetLE(page, 22, OggChecksum(page), 4);
}

// A copy whose Vorbis identification header (the first packet, alone on the first page) claims the sample rate,
// its page resealed; empty when the file does not start with one.
inline std::string WithVorbisRate(const std::string& file, uint32_t rate)
{
    std::vector<std::string> pages = OggPageList(file);
    if (pages.empty())
        return std::string();
    std::string& first = pages.front();
    const size_t packet = 27 + static_cast<uint8_t>(first[26]);
    if (first.size() < packet + 16 || first.compare(packet, 7, "\x01vorbis") != 0)
        return std::string();
    SetLE(first, packet + 12, rate, 4);
    Reseal(first);
    std::string out;
    for (const std::string& page : pages)
        out += page;
    return out;
}

// A copy whose last page claims granule position `granule`, the end of the stream in samples. The
// length of a stream is measured from its first audio page to its last, so a last page that holds
// more than one packet is first split after its first packet: a short file has only one audio page.
// Empty when the file is not made of Ogg pages.
inline std::string WithLastGranule(const std::string& file, int64_t granule)
{
    std::vector<std::string> pages = OggPageList(file);
    if (pages.empty())
        return std::string();
    std::string last = pages.back();
    pages.pop_back();
    const size_t segments = static_cast<uint8_t>(last[26]);
    size_t firstEnd = 0; // lacing values of the first packet
    size_t firstBytes = 0;
    while (firstEnd < segments) {
        const uint8_t lacing = static_cast<uint8_t>(last[27 + firstEnd++]);
        firstBytes += lacing;
        if (lacing < 255)
            break;
    }
    if (firstEnd > 0 && firstEnd < segments && static_cast<uint8_t>(last[27 + firstEnd - 1]) < 255) {
        const std::string lacing = last.substr(27, segments);
        const std::string body = last.substr(27 + segments);
        std::string head = last.substr(0, 27);
        std::string first = head;
        first[5] = static_cast<char>(last[5] & ~0x04); // the end-of-stream flag moves to the second page
        SetLE(first, 6, 0, 8);
        first[26] = static_cast<char>(firstEnd);
        first += lacing.substr(0, firstEnd) + body.substr(0, firstBytes);
        Reseal(first);
        pages.push_back(first);
        std::string second = head;
        second[5] = static_cast<char>(last[5] & 0x04);
        uint32_t sequence = 0;
        for (int i = 0; i < 4; ++i)
            sequence |= uint32_t(static_cast<uint8_t>(head[18 + i])) << (8 * i);
        SetLE(second, 18, sequence + 1, 4);
        second[26] = static_cast<char>(segments - firstEnd);
        second += lacing.substr(firstEnd) + body.substr(firstBytes);
        last = second;
    }
    SetLE(last, 6, static_cast<uint64_t>(granule), 8);
    Reseal(last);
    pages.push_back(last);
    std::string out;
    for (const std::string& page : pages)
        out += page;
    return out;
}

} // namespace test
} // namespace Mivo
