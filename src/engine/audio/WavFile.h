#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace engine {

/// A 16-bit PCM WAV file written as the sound comes. The lengths in its header are written when
/// it is finished (or destroyed), so a file cut short by a crash still holds its samples.
class WavFile {
public:
    /// Creates, or empties, the file at `path` exactly as given; null, with the reason in
    /// `whyNot`, when it cannot be written.
    static std::unique_ptr<WavFile> Create(const std::filesystem::path& path, int sampleRate,
                                           int channels, std::string& whyNot);
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    /// Interleaved samples, a whole number of frames.
    void Append(std::span<const std::int16_t> samples);
    /// Writes the header's lengths and closes the file; false when something did not reach it.
    bool Finish();

    std::uint64_t sampleCount() const { return samples_; }

private:
    WavFile(std::FILE* file, int sampleRate, int channels);
    void WriteHeader();

    std::FILE* file_;
    int sampleRate_;
    int channels_;
    std::uint64_t samples_ = 0;
    bool failed_ = false;
};

} // namespace engine
