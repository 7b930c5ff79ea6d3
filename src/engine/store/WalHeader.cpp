/*
 * Classifies the log beside a database from its first bytes, without opening the database.
 * InspectWal settles missing, empty and short files first, then tests the magic number, the
 * version and the checksum. The magic number comes first because it also selects the byte order in
 * which the checksum reads its words.
 */
#include "engine/store/WalHeader.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace engine {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr uint32_t kMagicLittleEndian = 0x377f0682;
constexpr uint32_t kMagicBigEndian = 0x377f0683;
constexpr uint32_t kFormatVersion = 3007000;

using Header = std::array<unsigned char, kHeaderSize>;

// Bytes are widened before the shift because an unsigned char would promote to signed int. Bytes
// 37 7f 06 82 give 0x377f0682.
uint32_t BigEndianAt(const Header& bytes, std::size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
           (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
}

uint32_t LittleEndianAt(const Header& bytes, std::size_t at) {
    return (uint32_t{bytes[at + 3]} << 24) | (uint32_t{bytes[at + 2]} << 16) |
           (uint32_t{bytes[at + 1]} << 8) | uint32_t{bytes[at]};
}

// The log's own checksum over the first 24 header bytes, read as 32-bit words in the byte order
// the magic number names; unsigned arithmetic wraps as the format requires.
bool ChecksumMatches(const Header& bytes, bool bigEndian) {
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    for (std::size_t at = 0; at < 24; at += 8) {
        const uint32_t x0 = bigEndian ? BigEndianAt(bytes, at) : LittleEndianAt(bytes, at);
        const uint32_t x1 = bigEndian ? BigEndianAt(bytes, at + 4) : LittleEndianAt(bytes, at + 4);
        // Order matters: s1 adds the s0 just updated. From zero, words 1 and 2 give s0 = 1, s1 =
        // 3; words 3 and 4 then give s0 = 7, s1 = 14.
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
    // The stored sums are read as big-endian whichever order the words used.
    return s0 == BigEndianAt(bytes, 24) && s1 == BigEndianAt(bytes, 28);
}

} // namespace

WalContent InspectWal(const std::filesystem::path& database) {
    std::filesystem::path wal = database;
    wal += "-wal";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(wal, ec)) {
        return WalContent::None;
    }
    std::ifstream in(wal, std::ios::binary);
    Header header{};
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    // A short read sets the stream's fail state, but gcount still tells how many bytes arrived: 1
    // to 31 means Damaged.
    const std::streamsize length = in.gcount();
    if (length == 0) {
        return WalContent::None;
    }
    if (length < static_cast<std::streamsize>(kHeaderSize)) {
        return WalContent::Damaged;
    }
    const uint32_t magic = BigEndianAt(header, 0);
    if ((magic != kMagicLittleEndian && magic != kMagicBigEndian) ||
        BigEndianAt(header, 4) != kFormatVersion ||
        !ChecksumMatches(header, magic == kMagicBigEndian)) {
        return WalContent::Damaged;
    }
    return WalContent::Sound;
}

} // namespace engine
