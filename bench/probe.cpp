// Preloaded into the unchanged player, this times its patch download from the inside. BENCH_MODE names the batch mode.
// The figures go to the standard output, each on a line "figure <name> <value>".

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <vector>

#include "base/files/files.h"
#include "engine/loop/loop.h"
#include "engine/scene/scenes.h"
#include "patch/high_speed_background_downloader.h"

namespace {

using base::Bind;
using engine::Loop;
using engine::Phase;
using lumbra::PatchDownloader::DownloadStatus;
using Downloader = lumbra::PatchDownloader::HighSpeedBackgroundDownloader;

double Seconds(clockid_t clock = CLOCK_MONOTONIC) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

void Print(const std::string& name, double value) { std::printf("figure %s %.4f\n", name.c_str(), value); }

void PrintFrames(const std::string& name, std::vector<double>& seconds) {
    std::ranges::sort(seconds);
    Print(name + "_p99", 1000 * seconds[seconds.size() * 99 / 100]);
    Print(name + "_max", 1000 * seconds.back());
}

double PeakMebibytes() {
    const std::string status = base::ReadFile("/proc/self/status");
    const std::string_view key = "VmHWM:";
    return std::stod(status.substr(status.find(key) + key.size())) / 1024;
}

class Probe : public base::Object {
public:
    /// Made before the engine, so its handler is a frame's first.
    Probe() { Loop::On(Phase::Input) += Bind<&Probe::OnFrameBegin>(this); }

private:
    enum class State { Searching, Waiting, Downloading, InLastFrame, Done };

    void OnFrameBegin() {
        _frameBegan = Seconds();
        if (_state != State::Searching) return;
        _downloader = engine::Scenes::FindComponent<Downloader>();
        if (!_downloader) return;
        _downloader->OnStatusChanged += Bind<&Probe::OnStatusChanged>(this);
        _downloader->OnProgressUpdated += Bind<&Probe::OnProgress>(this);
        Loop::On(Phase::Cleanup) += Bind<&Probe::OnFrameEnd>(this);
        _state = State::Waiting;
    }

    void OnStatusChanged(DownloadStatus status, const std::string& /*message*/) {
        if (status == DownloadStatus::Downloading) {
            // The scene has just switched the batch modes off, and the run is about to look.
            _downloader->SetBatchMode(base::ParseEnum<Downloader::BatchMode>(std::getenv("BENCH_MODE")).value());
            _began = Seconds();
            _processorAtStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
            _state = State::Downloading;
        } else if (status == DownloadStatus::Completed) {
            Print("seconds", Seconds() - _began);
            Print("processor", Seconds(CLOCK_PROCESS_CPUTIME_ID) - _processorAtStart);
            if (_lastFileAt > 0) Print("last_file", _lastFileAt - _began);
            Print("peak", PeakMebibytes());
            _state = State::InLastFrame;
        }
    }

    void OnProgress(const lumbra::PatchDownloader::DownloadProgressInfo& info) {
        if (_lastFileAt == 0 && info.currentFiles == info.totalFiles) _lastFileAt = Seconds();
    }

    void OnFrameEnd() {
        const double worked = Seconds(CLOCK_THREAD_CPUTIME_ID);
        if (_state == State::Downloading || _state == State::InLastFrame) {
            _frameLengths.push_back(Seconds() - _frameBegan);
            _frameWork.push_back(worked - _workedBefore);
        }
        _workedBefore = worked;
        if (_state != State::InLastFrame) return;
        Print("frames", static_cast<double>(_frameLengths.size()));
        Print("main_thread", std::accumulate(_frameWork.begin(), _frameWork.end(), 0.0));
        PrintFrames("frame", _frameLengths);
        PrintFrames("frame_work", _frameWork);
        _state = State::Done;
    }

    State _state = State::Searching;
    base::Handle<Downloader> _downloader;
    double _began = 0;
    double _lastFileAt = 0;
    double _processorAtStart = 0;
    double _frameBegan = 0;
    double _workedBefore = 0;
    /// By the clock on the wall, which goes on while the thread is blocked or has no core, and in processor time.
    std::vector<double> _frameLengths;
    std::vector<double> _frameWork;
};

Probe probe;

}  // namespace
