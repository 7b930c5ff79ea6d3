/*
 * Writes a small WAV file, reads its bytes back and checks the sizes in its header, then checks
 * that paths which cannot be written give a null file and a reason.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

// Reads four bytes as little-endian, highest byte first: 80 BB 00 00 becomes 0xBB80, which is
// 48000. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the
// others.
std::uint32_t Read32(const std::vector<char>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

TEST(WavFileTest, HeaderCountsTheSamplesWritten) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("wav-test-" + std::to_string(getpid()) + ".wav");
    std::string whyNot;
    auto wav = WavFile::Create(path, 48000, 2, whyNot);
    ASSERT_NE(wav, nullptr) << whyNot;
    const std::array<std::int16_t, 6> samples = {1, -1, 300, -300, 32767, -32768};
    wav->Append(samples);
    wav->Append(samples);
    ASSERT_TRUE(wav->Finish());
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(path);
    // Two appends of 6 samples at 2 bytes each make 24 bytes of data after a 44-byte header. The
    // RIFF size leaves out its first 8 bytes, hence 36 + 24.
    ASSERT_EQ(bytes.size(), 44u + 24u);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(Read32(bytes, 4), 36u + 24u);
    EXPECT_EQ(Read32(bytes, 24), 48000u);
    EXPECT_EQ(Read32(bytes, 40), 24u);
}

TEST(WavFileTest, PathsThatCannotBeWrittenAreRefusedWithAReason) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    for (const std::filesystem::path& path :
         {folder, folder / "no-such-folder-for-wav" / "x.wav", std::filesystem::path{""}}) {
        std::string whyNot;
        EXPECT_EQ(WavFile::Create(path, 48000, 2, whyNot), nullptr) << path;
        EXPECT_FALSE(whyNot.empty()) << path;
    }
}

} // namespace
} // namespace engine
