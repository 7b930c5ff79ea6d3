#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <span>
#include <vector>

namespace engine::test {

/// What a loopback mix handed its sink, heard as mono (the mean of both channels, in [-1, 1]),
/// with the measures the sound tests ask of it.
class RecordedSound {
public:
    static constexpr double kSampleRate = 48000.0;

    std::function<void(std::span<const std::int16_t>)> Sink() {
        return [this](std::span<const std::int16_t> stereo) {
            for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
                mono_.push_back((stereo[i] + stereo[i + 1]) / 65536.0);
            }
        };
    }
    void Clear() { mono_.clear(); }
    const std::vector<double>& mono() const { return mono_; }
    double seconds() const { return static_cast<double>(mono_.size()) / kSampleRate; }

    double Rms() const {
        double sum = 0.0;
        for (double s : mono_) {
            sum += s * s;
        }
        return mono_.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(mono_.size()));
    }
    double Peak() const {
        double peak = 0.0;
        for (double s : mono_) {
            peak = std::max(peak, std::fabs(s));
        }
        return peak;
    }
    /// Amplitude of the sound's component at `hertz` (a sine of amplitude a reads about a).
    double LevelAt(double hertz) const {
        // Goertzel, over a Hann window so that near frequencies do not leak in.
        const double w = 2.0 * std::numbers::pi * hertz / kSampleRate;
        const double coefficient = 2.0 * std::cos(w);
        const double n = static_cast<double>(mono_.size());
        double s1 = 0.0;
        double s2 = 0.0;
        for (std::size_t i = 0; i < mono_.size(); ++i) {
            const double window =
                0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / n);
            const double s0 = mono_[i] * window + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        return mono_.empty() ? 0.0 : 4.0 * std::sqrt(std::max(power, 0.0)) / n;
    }
    /// The strongest frequency between `low` and `high` hertz, to about 1 Hz.
    double DominantHertz(double low = 40.0, double high = 4000.0) const {
        auto best = [this](double from, double to, double step) {
            double at = from;
            double level = -1.0;
            for (double f = from; f <= to; f += step) {
                const double l = LevelAt(f);
                if (l > level) {
                    level = l;
                    at = f;
                }
            }
            return at;
        };
        const double coarse = best(low, high, 10.0);
        return best(std::max(low, coarse - 10.0), coarse + 10.0, 1.0);
    }

private:
    std::vector<double> mono_;
};

} // namespace engine::test
