/*
 * Streams 16-bit samples to disk behind a 44-byte header that is written twice. Create writes it
 * first with zero lengths, which reserves its space, and Finish goes back and overwrites it with
 * lengths worked out from samples_. Append writes between the two, at the current file position. A
 * failed write, seek or close sets failed_, which is never cleared, so Finish also reports trouble
 * from earlier calls.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// Stores the low `bytes` bytes of value, lowest first, whatever the machine's byte order: 48000
// (0xBB80) in 4 bytes becomes 80 BB 00 00.
void Put(std::array<unsigned char, 44>& header, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        header[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    }
}

} // namespace

std::unique_ptr<WavFile> WavFile::Create(const std::filesystem::path& path, int sampleRate,
                                         int channels, std::string& whyNot) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        whyNot = path.string() + " is a folder";
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        whyNot = "cannot write " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<WavFile> wav(new WavFile(file, sampleRate, channels));
    wav->WriteHeader();
    // The flush pushes the buffered header out, so a file that cannot take it fails here. On
    // failure the destructor of wav closes the file.
    if (wav->failed_ || std::fflush(file) != 0) {
        whyNot = "cannot write " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    return wav;
}

WavFile::WavFile(std::FILE* file, int sampleRate, int channels)
    : file_(file), sampleRate_(sampleRate), channels_(channels) {}

WavFile::~WavFile() {
    Finish();
}

void WavFile::WriteHeader() {
    // The RIFF length is 36 + data, so capping data here keeps that sum from wrapping round 32
    // bits.
    constexpr std::uint64_t kMaxData = std::numeric_limits<std::uint32_t>::max() - 36;
    const auto data = static_cast<std::uint32_t>(std::min<std::uint64_t>(samples_ * 2, kMaxData));
    const auto channels = static_cast<std::uint32_t>(channels_);
    const auto rate = static_cast<std::uint32_t>(sampleRate_);
    std::array<unsigned char, 44> header{};
    std::memcpy(&header[0], "RIFF", 4);
    Put(header, 4, 36 + data, 4);
    std::memcpy(&header[8], "WAVEfmt ", 8);
    Put(header, 16, 16, 4);
    Put(header, 20, 1, 2); // PCM
    Put(header, 22, channels, 2);
    Put(header, 24, rate, 4);
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
    Put(header, 28, rate * channels * 2, 4);
    Put(header, 32, channels * 2, 2);
    Put(header, 34, 16, 2);
    std::memcpy(&header[36], "data", 4);
    Put(header, 40, data, 4);
    // Writing from offset 0 leaves the position at 44, where the samples start.
    if (std::fseek(file_, 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), file_) != header.size()) {
        failed_ = true;
    }
}

void WavFile::Append(std::span<const std::int16_t> samples) {
    if (file_ == nullptr || samples.empty()) {
        return;
    }
    // WAV is little-endian, as is every machine the game builds for.
    if (std::fwrite(samples.data(), sizeof(std::int16_t), samples.size(), file_) !=
        samples.size()) {
        failed_ = true;
    }
    samples_ += samples.size();
}

bool WavFile::Finish() {
    if (file_ == nullptr) {
        return !failed_;
    }
    WriteHeader();
    // Closing flushes what is still buffered, so samples can be lost even here.
    if (std::fclose(file_) != 0) {
        failed_ = true;
    }
    file_ = nullptr;
    return !failed_;
}

} // namespace engine
