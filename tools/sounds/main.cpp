// Synthesises the thirteen game sounds as 16-bit mono PCM WAV files:
//   tilvora_soundgen <resources folder>   vozk.wav and sounds/<event>.wav
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds each sound as a buffer of doubles and writes it as a wave file. An entry in main's table
// makes a silent buffer of fixed length and adds bells, knocks and glides to it; WriteWave then
// scales the sum and stores it. Because the adders sum into the buffer, parts may overlap, and
// their levels matter only relative to each other within one sound. The entries share one random
// generator and run in table order, so moving or changing a noisy entry alters the noise of those
// after it.
constexpr int kRate = 44100;
// Every sound is scaled to this peak: loud enough, never clipped.
constexpr double kPeak = 0.7;
constexpr double kTwoPi = 6.283185307179586;

using Samples = std::vector<double>;

// Fixes the length of the sound: 2.0 seconds gives 88200 samples. The adders never grow the
// buffer; whatever would run past its end is dropped.
Samples Silence(double seconds)
{
    return Samples(size_t(seconds * kRate), 0.0);
}

// A soft bell: a few partials under an exponential decay, with a short attack so no click.
void AddBell(Samples& out, double start, double frequency, double length, double decay, double level = 1.0)
{
    const size_t first = size_t(start * kRate);
    const size_t n = size_t(length * kRate);
    for (size_t i = 0; i < n && first + i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, t / 0.004);
        // The decay is a rate per second: 3.2 over 1.6 seconds leaves about 0.6 percent of the
        // level, so the bell has all but died away when its length ends.
        const double envelope = attack * std::exp(-t * decay);
        const double wave = std::sin(kTwoPi * frequency * t) + 0.35 * std::sin(kTwoPi * 2 * frequency * t)
            + 0.12 * std::sin(kTwoPi * 3.01 * frequency * t);
        out[first + i] += level * envelope * wave;
    }
}

// A short burst of decaying noise: the knock of one tile on another.
void AddKnock(Samples& out, double start, double length, double tone, double decay, std::mt19937& random)
{
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    const size_t first = size_t(start * kRate);
    const size_t n = size_t(length * kRate);
    double smooth = 0;
    for (size_t i = 0; i < n && first + i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // A running average that keeps 60 percent of the previous value, which dulls the hiss. It
        // draws one random number per sample, so a knock's length also decides where the generator
        // stands for the next one.
        smooth = 0.6 * smooth + 0.4 * noise(random);
        const double envelope = std::min(1.0, t / 0.001) * std::exp(-t * decay);
        out[first + i] += envelope * (0.6 * smooth + std::sin(kTwoPi * tone * t));
    }
}

// A tone gliding from one frequency to another.
void AddGlide(Samples& out, double start, double from, double to, double length, double level = 1.0)
{
    const size_t first = size_t(start * kRate);
    const size_t n = size_t(length * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && first + i < out.size(); ++i) {
        const double f = from + (to - from) * double(i) / double(n);
        // The phase is summed step by step because the frequency changes. Multiplying the current
        // frequency by the elapsed time instead would make a glide from 700 to 1400 end near 2100.
        phase += kTwoPi * f / kRate;
        // Here t runs from 0 to 1 over the glide, not in seconds as in the bell and the knock.
        const double t = double(i) / double(n);
        const double envelope = std::sin(M_PI * t); // rises and falls without a click
        out[first + i] += level * envelope * (std::sin(phase) + 0.25 * std::sin(2 * phase));
    }
}

void Normalize(Samples& samples)
{
    double peak = 0;
    for (double s : samples)
        peak = std::max(peak, std::abs(s));
    // A silent buffer has no peak to divide by and stays as it is.
    if (peak > 0)
        for (double& s : samples)
            s *= kPeak / peak;
    // The last milliseconds fade out, so nothing ends on a step.
    const size_t fade = std::min(samples.size(), size_t(kRate / 200));
    // Counts back from the end: the last sample becomes 0 and the one 110 before it is halved,
    // over 220 samples or about 5 ms. A shorter buffer fades over its whole length, an empty one
    // is skipped.
    for (size_t i = 0; i < fade; ++i)
        samples[samples.size() - 1 - i] *= double(i) / double(fade);
}

// Low byte first, as WAV requires, whatever the byte order of the machine.
void Put16(std::ofstream& out, uint16_t v)
{
    out.put(char(v & 0xFF)).put(char(v >> 8));
}

void Put32(std::ofstream& out, uint32_t v)
{
    Put16(out, uint16_t(v & 0xFFFF));
    Put16(out, uint16_t(v >> 16));
}

// Takes the samples by value, so scaling works on its own copy. The data goes to a neighbouring
// .part file that is renamed at the end, so a write that fails midway does not touch an existing
// sound.
bool WriteWave(const std::filesystem::path& path, Samples samples)
{
    Normalize(samples);
    const std::filesystem::path temporary = path.string() + ".part";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary);
        const uint32_t bytes = uint32_t(samples.size() * 2);
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36. Two
        // seconds of sound hold 176400 data bytes, giving 176436.
        Put32(out, 36 + bytes);
        out.write("WAVEfmt ", 8);
        Put32(out, 16);
        Put16(out, 1); // PCM
        Put16(out, 1); // mono
        Put32(out, kRate);
        // Bytes per second, then bytes per sample frame, then bits per sample; all three must
        // change together with the channel count or sample width.
        Put32(out, kRate * 2);
        Put16(out, 2);
        Put16(out, 16);
        out.write("data", 4);
        Put32(out, bytes);
        // The peak of 0.7 becomes 22937, well inside 16 bits; negative values go out as two's
        // complement.
        for (double s : samples)
            Put16(out, uint16_t(int16_t(std::lround(s * 32767))));
        if (!out)
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

struct Sound {
    const char* file;
    std::function<Samples()> make;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tilvora_soundgen <resources folder>\n");
        return 2;
    }
    // The fixed seed repeats the same noise on every run.
    std::mt19937 random(20261219);
    const double C5 = 523.25, E5 = 659.25, G5 = 783.99, C6 = 1046.5, A4 = 440.0, F4 = 349.23, D5 = 587.33;
    const Sound sounds[] = {
        { "vozk.wav",
            [&] {
                Samples s = Silence(1.6);
                const double notes[] = { C5, E5, G5, C6 };
                // Each bell's length shrinks by its start time, so all of them ring to the end of
                // the buffer: the last starts at 0.42 and lasts 1.18 seconds.
                for (int i = 0; i < 4; ++i)
                    AddBell(s, 0.14 * i, notes[i], 1.6 - 0.14 * i, 3.2, 0.8);
                return s;
            } },
        { "sounds/error.wav",
            [&] {
                Samples s = Silence(0.32);
                AddGlide(s, 0.0, 330, 300, 0.14);
                AddGlide(s, 0.16, 262, 240, 0.16);
                return s;
            } },
        { "sounds/warning.wav",
            [&] {
                Samples s = Silence(0.34);
                AddBell(s, 0.0, 880, 0.14, 28);
                AddBell(s, 0.17, 880, 0.17, 24);
                return s;
            } },
        { "sounds/shuffle.wav",
            [&] {
                Samples s = Silence(0.75);
                std::uniform_real_distribution<double> when(0.0, 0.66);
                std::uniform_real_distribution<double> pitch(1500, 3200);
                // The latest start, 0.66, plus 0.05 ends at 0.71, inside the 0.75 second buffer,
                // so no knock is cut short.
                for (int i = 0; i < 26; ++i)
                    AddKnock(s, when(random), 0.05, pitch(random), 90, random);
                return s;
            } },
        { "sounds/tile.wav",
            [&] {
                Samples s = Silence(0.08);
                AddKnock(s, 0.0, 0.08, 2300, 70, random);
                return s;
            } },
        { "sounds/block.wav",
            [&] {
                Samples s = Silence(0.14);
                AddBell(s, 0.0, 160, 0.14, 30);
                AddKnock(s, 0.0, 0.05, 600, 120, random);
                return s;
            } },
        { "sounds/select.wav",
            [&] {
                Samples s = Silence(0.07);
                AddBell(s, 0.0, 1568, 0.07, 60);
                return s;
            } },
        { "sounds/remove.wav",
            [&] {
                Samples s = Silence(0.26);
                AddGlide(s, 0.0, 700, 1400, 0.26, 0.8);
                return s;
            } },
        { "sounds/replace.wav",
            [&] {
                Samples s = Silence(0.26);
                AddGlide(s, 0.0, 1400, 700, 0.26, 0.8);
                return s;
            } },
        { "sounds/victory.wav",
            [&] {
                Samples s = Silence(2.0);
                const double notes[] = { C5, E5, G5, C6, G5, C6 };
                const double at[] = { 0.0, 0.12, 0.24, 0.36, 0.62, 0.76 };
                // Both arrays are read with the same index and need six entries each; the closing
                // note is the loudest.
                for (int i = 0; i < 6; ++i)
                    AddBell(s, at[i], notes[i], 2.0 - at[i], 2.6, i == 5 ? 1.0 : 0.7);
                return s;
            } },
        { "sounds/complete.wav",
            [&] {
                Samples s = Silence(0.9);
                AddBell(s, 0.0, G5, 0.9, 4.5);
                AddBell(s, 0.16, C6, 0.74, 4.0);
                return s;
            } },
        { "sounds/loss.wav",
            [&] {
                Samples s = Silence(1.1);
                // Halving D5 gives the D an octave lower, so the three notes fall.
                const double notes[] = { A4, F4, D5 / 2 };
                for (int i = 0; i < 3; ++i)
                    AddBell(s, 0.22 * i, notes[i], 1.1 - 0.22 * i, 3.5, 0.8);
                return s;
            } },
        { "sounds/stuck.wav",
            [&] {
                Samples s = Silence(0.6);
                AddGlide(s, 0.0, 220, 196, 0.28, 0.9);
                AddGlide(s, 0.3, 220, 185, 0.3, 0.9);
                return s;
            } },
    };
    const std::filesystem::path folder = argv[1];
    // Not read afterwards: a folder that could not be made shows up as a failed WriteWave.
    std::error_code error;
    std::filesystem::create_directories(folder / "sounds", error);
    // Stops at the first failure; sounds already written stay in place.
    for (const Sound& sound : sounds) {
        if (!WriteWave(folder / sound.file, sound.make())) {
            std::fprintf(stderr, "tilvora_soundgen: cannot write %s\n", sound.file);
            return 1;
        }
    }
    return 0;
}
