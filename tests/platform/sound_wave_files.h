#pragma once

// Wave files made on the spot for the sound tests.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace sound_test {

inline void PutWord(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// A RIFF wave of the given format tag (1 integer PCM, 3 IEEE float) whose
// data chunk holds data as it stands.
inline std::vector<char> Wave(int tag, int channels, int rate, int bits,
                              const std::vector<char>& data) {
    std::vector<char> out = {'R', 'I', 'F', 'F'};
    PutWord(out, std::uint32_t(36 + data.size()), 4);
    for (char c : std::string("WAVEfmt "))
        out.push_back(c);
    PutWord(out, 16, 4);
    PutWord(out, std::uint32_t(tag), 2);
    PutWord(out, std::uint32_t(channels), 2);
    PutWord(out, std::uint32_t(rate), 4);
    PutWord(out, std::uint32_t(rate * channels * bits / 8), 4);
    PutWord(out, std::uint32_t(channels * bits / 8), 2);
    PutWord(out, std::uint32_t(bits), 2);
    for (char c : std::string("data"))
        out.push_back(c);
    PutWord(out, std::uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A mono IMA ADPCM wave of blocks of 256 bytes, 505 samples each: a header
// (first sample 0, step index 40) and codes that swing up and down.
inline std::vector<char> ImaAdpcmWave(int rate, int blocks) {
    constexpr int kBlockAlign = 256;
    constexpr int kSamplesPerBlock = (kBlockAlign - 4) * 2 + 1;
    std::vector<char> data;
    for (int block = 0; block < blocks; ++block) {
        PutWord(data, 0, 2);
        PutWord(data, 40, 1);
        PutWord(data, 0, 1);
        for (int i = 4; i < kBlockAlign; ++i)
            data.push_back(char((i / 8) % 2 ? 0x77 : 0xFF));
    }
    std::vector<char> out = {'R', 'I', 'F', 'F'};
    PutWord(out, std::uint32_t(4 + 8 + 20 + 8 + data.size()), 4);
    for (char c : std::string("WAVEfmt "))
        out.push_back(c);
    PutWord(out, 20, 4);
    PutWord(out, 0x11, 2);
    PutWord(out, 1, 2);
    PutWord(out, std::uint32_t(rate), 4);
    PutWord(out, std::uint32_t(rate * kBlockAlign / kSamplesPerBlock), 4);
    PutWord(out, kBlockAlign, 2);
    PutWord(out, 4, 2);
    PutWord(out, 2, 2);
    PutWord(out, kSamplesPerBlock, 2);
    for (char c : std::string("data"))
        out.push_back(c);
    PutWord(out, std::uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// frames of a loud square wave at 16 bits.
inline std::vector<char> Square16(int frames, int channels) {
    std::vector<char> data;
    for (int i = 0; i < frames * channels; ++i)
        PutWord(data, std::uint32_t(std::int16_t((i / 16) % 2 ? 20000 : -20000)) & 0xFFFF, 2);
    return data;
}

inline void WriteFile(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace sound_test
