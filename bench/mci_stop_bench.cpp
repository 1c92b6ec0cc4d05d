// How long "stop" and "close" of a playing wave device take, the sound
// dialog's way out of a preview, at the lowest, a usual and the highest rate
// played. Each must stay well under a quarter of a second; worst_ms is the
// longest seen. SDL's disk driver into /dev/null stands in for a device: it
// paces the callback as hardware does.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "win16/mmsystem/mmsystem.h"

namespace {

void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// Two seconds of stereo 16-bit noise-free square wave at rate.
std::string WaveFile(int rate) {
    const std::uint32_t data_bytes = std::uint32_t(rate) * 2 * 2 * 2;
    std::string out = "RIFF";
    Put(out, 36 + data_bytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, 2, 2);
    Put(out, std::uint32_t(rate), 4);
    Put(out, std::uint32_t(rate) * 4, 4);
    Put(out, 4, 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, data_bytes, 4);
    for (std::uint32_t i = 0; i < data_bytes / 2; ++i)
        Put(out, (i / 32) % 2 ? 8000 : 0xE0C0, 2);
    return out;
}

void BM_MciStopAndClose(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    char folder[] = "/tmp/mirtea-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string path = std::string(folder) + "/a.wav";
    std::ofstream(path, std::ios::binary) << WaveFile(int(state.range(0)));
    const std::string open = "open waveaudio!" + path + " alias battle";
    double worst_ms = 0;
    for (auto _ : state) {
        if (mciSendString(open.c_str(), nullptr, 0, 0) != 0 ||
            mciSendString("play battle from 0", nullptr, 0, 0) != 0) {
            state.SkipWithError("the wave does not play");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const auto start = std::chrono::steady_clock::now();
        mciSendString("stop battle", nullptr, 0, 0);
        mciSendString("close battle", nullptr, 0, 0);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        worst_ms = std::max(worst_ms, took.count() * 1000);
    }
    state.counters["worst_ms"] = worst_ms;
    unlink(path.c_str());
    rmdir(folder);
}
BENCHMARK(BM_MciStopAndClose)
    ->Arg(4000)
    ->Arg(44100)
    ->Arg(192000)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
