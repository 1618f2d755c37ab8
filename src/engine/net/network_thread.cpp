#include "engine/net/network_thread.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <list>
#include <mutex>
#include <thread>

#include "engine/net/exchange.h"

namespace engine::net {
namespace {

constexpr long kKeptConnections = 64;
constexpr double kLongestSleep = 3600;

class Worker {
public:
    Worker() {
        [[maybe_unused]] static const auto initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi = curl_multi_init();
        // The default follows the number of running transfers, and so closes connections between two bursts.
        curl_multi_setopt(_multi, CURLMOPT_MAXCONNECTS, kKeptConnections);
        _thread = std::thread([this] { Run(); });
    }

    ~Worker() {
        {
            // Under the lock, or the thread could see the flag and be gone, with its handle, before the wake-up.
            const std::lock_guard lock(_arrivalsLock);
            _stopping = true;
            Wake();
        }
        _thread.join();
    }

    void Add(std::shared_ptr<Transfer> transfer) {
        const std::lock_guard lock(_arrivalsLock);
        _arrivals.push_back(std::move(transfer));
        // Waking is a system call, and the one made for the first arrival serves those that join it.
        if (_arrivals.size() == 1) Wake();
    }

    void Wake() { curl_multi_wakeup(_multi); }

    /// Waits for a pass of the transfers that begins after the call, and skips at its end.
    void Skip(double seconds) {
        std::unique_lock lock(_arrivalsLock);
        _skips.push_back(seconds);
        const uint64_t asked = ++_skipsAsked;
        Wake();
        _skipped.wait(lock, [&] { return _skipsDone >= asked; });
    }

private:
    using Exchanges = std::list<Exchange>;

    void Run() {
        PrepareThread();
        while (!_stopping) {
            const auto skips = Admit();
            int running = 0;
            curl_multi_perform(_multi, &running);
            FinishEnded();
            ApplySkips(skips);
            const double sleep = std::clamp(TendAll() - NetworkTime(), 0.0, kLongestSleep);
            curl_multi_poll(_multi, nullptr, 0, static_cast<int>(std::ceil(sleep * 1000)), nullptr);
        }
        Admit();
        while (!_exchanges.empty()) Retire(_exchanges.begin(), CURLE_RECV_ERROR);
        for (auto* handle : _spareHandles) curl_easy_cleanup(handle);
        curl_multi_cleanup(_multi);
    }

    static void PrepareThread() {
        pthread_setname_np(pthread_self(), "network");
        // TLS writes to a connection that the server has closed would otherwise end the process.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    }

    struct Skips {
        double seconds = 0;
        uint64_t upTo = 0;
    };

    /// Gives the skips asked for so far, which the coming pass is to serve.
    Skips Admit() {
        std::unique_lock lock(_arrivalsLock);
        auto arrivals = std::exchange(_arrivals, {});
        Skips skips{.upTo = _skipsAsked};
        for (const double seconds : std::exchange(_skips, {})) skips.seconds += seconds;
        lock.unlock();
        for (auto& transfer : arrivals) {
            if (transfer->cancelled) continue;
            curl_multi_add_handle(_multi, _exchanges.emplace_back(TakeHandle(), std::move(transfer)).Handle());
        }
        return skips;
    }

    void ApplySkips(const Skips& skips) {
        if (skips.upTo == _skipsDone) return;
        SkipNetworkTime(skips.seconds);
        {
            const std::lock_guard lock(_arrivalsLock);
            _skipsDone = skips.upTo;
        }
        _skipped.notify_all();
    }

    CURL* TakeHandle() {
        if (_spareHandles.empty()) return curl_easy_init();
        auto* handle = _spareHandles.back();
        _spareHandles.pop_back();
        return handle;
    }

    void FinishEnded() {
        int left = 0;
        while (const auto* message = curl_multi_info_read(_multi, &left)) {
            Retire(std::ranges::find(_exchanges, message->easy_handle, &Exchange::Handle), message->data.result);
        }
    }

    /// Returns the earliest deadline.
    double TendAll() {
        const double now = NetworkTime();
        double earliest = now + kLongestSleep;
        for (auto next = _exchanges.begin(); next != _exchanges.end();) {
            const auto exchange = next++;
            if (exchange->IsCancelled() || exchange->Deadline() <= now) {
                Retire(exchange, CURLE_OPERATION_TIMEDOUT);
            } else {
                exchange->Tend();
                earliest = std::min(earliest, exchange->Deadline());
            }
        }
        return earliest;
    }

    void Retire(Exchanges::iterator exchange, CURLcode code) {
        curl_multi_remove_handle(_multi, exchange->Handle());
        if (!exchange->IsCancelled()) exchange->Finish(code);
        _spareHandles.push_back(exchange->Handle());
        _exchanges.erase(exchange);
    }

    CURLM* _multi;
    Exchanges _exchanges;
    std::vector<CURL*> _spareHandles;
    std::mutex _arrivalsLock;
    std::vector<std::shared_ptr<Transfer>> _arrivals;
    std::vector<double> _skips;
    uint64_t _skipsAsked = 0;
    uint64_t _skipsDone = 0;
    std::condition_variable _skipped;
    std::atomic<bool> _stopping = false;
    std::thread _thread;
};

std::mutex workerLock;
/// Shared, so that a skip may wait for the thread without holding the lock that its own wake-ups take.
std::shared_ptr<Worker> worker;

}  // namespace

void Transfer::Consumed(size_t bytes) {
    backlog -= bytes;
    if (waitsForRoom) NetworkThread::Wake();
}

void NetworkThread::Start(std::shared_ptr<Transfer> transfer) {
    const std::lock_guard lock(workerLock);
    if (!worker) worker = std::make_shared<Worker>();
    worker->Add(std::move(transfer));
}

void NetworkThread::Wake() {
    const std::lock_guard lock(workerLock);
    if (worker) worker->Wake();
}

void NetworkThread::SkipTime(double seconds) {
    std::unique_lock lock(workerLock);
    const std::shared_ptr<Worker> running = worker;
    if (!running) return SkipNetworkTime(seconds);
    lock.unlock();
    running->Skip(seconds);
}

void NetworkThread::Stop() {
    const std::lock_guard lock(workerLock);
    worker.reset();
}

}  // namespace engine::net
