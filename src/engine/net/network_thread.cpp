#include "engine/net/network_thread.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <list>
#include <memory_resource>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "engine/net/exchange.h"

namespace engine::net {
namespace {

constexpr long kKeptConnections = 64;
constexpr double kLongestSleep = 3600;

using Clock = std::chrono::steady_clock;

/// libcurl names the sockets to watch and when to call it back; the thread waits on them and on its own wake-up alone,
/// and hands libcurl only the sockets that are ready, so that a transfer costs nothing on a pass that does not touch
/// it.
class Worker {
public:
    Worker() : _wakeUp(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        // Without it no arrival would wake the thread until its longest sleep ended.
        if (_wakeUp < 0) throw std::system_error(errno, std::generic_category(), "The network thread has no wake-up");
        [[maybe_unused]] static const auto initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi = curl_multi_init();
        // The default follows the number of running transfers, and so closes connections between two bursts.
        curl_multi_setopt(_multi, CURLMOPT_MAXCONNECTS, kKeptConnections);
        curl_multi_setopt(_multi, CURLMOPT_SOCKETFUNCTION, &Worker::Watch);
        curl_multi_setopt(_multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(_multi, CURLMOPT_TIMERFUNCTION, &Worker::SetTimer);
        curl_multi_setopt(_multi, CURLMOPT_TIMERDATA, this);
        _watched.push_back({.fd = _wakeUp, .events = POLLIN});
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
        close(_wakeUp);
    }

    void Add(std::shared_ptr<Transfer> transfer) {
        const std::lock_guard lock(_arrivalsLock);
        _arrivals.push_back(std::move(transfer));
        // Waking is a system call, and the one made for the first arrival serves those that join it.
        if (_arrivals.size() == 1) Wake();
    }

    void Wake() const {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = write(_wakeUp, &one, sizeof(one));
    }

    /// Waits for a pass of the transfers that begins after the call, and skips at its end.
    void Skip(double seconds) {
        std::unique_lock lock(_arrivalsLock);
        _skips.push_back(seconds);
        const uint64_t asked = ++_skipsAsked;
        Wake();
        _skipped.wait(lock, [&] { return _skipsDone >= asked; });
    }

private:
    using Exchanges = std::pmr::list<Exchange>;

    void Run() {
        PrepareThread();
        double sleep = 0;
        while (!_stopping) {
            Wait(sleep);
            const auto skips = Admit();
            // What the sockets hold by the time that the skip was asked for must be read before it.
            if (skips.upTo != _skipsDone) Wait(0);
            Act();
            FinishEnded();
            ApplySkips(skips);
            sleep = TendAll() - NetworkTime();
            if (_timer) sleep = std::min(sleep, std::chrono::duration<double>(*_timer - Clock::now()).count());
            sleep = std::clamp(sleep, 0.0, kLongestSleep);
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

    static int Watch(CURL*, curl_socket_t socket, int what, void* self, void*) {
        auto& watched = static_cast<Worker*>(self)->_watched;
        auto entry = std::ranges::find(watched, socket, &pollfd::fd);
        if (what == CURL_POLL_REMOVE) {
            if (entry != watched.end()) watched.erase(entry);
            return 0;
        }
        const auto events =
            static_cast<short>(((what & CURL_POLL_IN) != 0 ? POLLIN : 0) | ((what & CURL_POLL_OUT) != 0 ? POLLOUT : 0));
        if (entry == watched.end()) {
            watched.push_back({.fd = socket, .events = events});
        } else {
            entry->events = events;
        }
        return 0;
    }

    static int SetTimer(CURLM*, long milliseconds, void* self) {
        auto& timer = static_cast<Worker*>(self)->_timer;
        if (milliseconds < 0) {
            timer.reset();
        } else {
            timer = Clock::now() + std::chrono::milliseconds(milliseconds);
        }
        return 0;
    }

    /// Notes the sockets that are ready, once they are or `seconds` have passed, and takes the wake-ups.
    void Wait(double seconds) {
        const int milliseconds = static_cast<int>(std::ceil(seconds * 1000));
        _ready.clear();
        if (poll(_watched.data(), _watched.size(), milliseconds) <= 0) return;
        for (const auto& each : _watched) {
            if (each.revents == 0) continue;
            if (each.fd == _wakeUp) {
                uint64_t count = 0;
                [[maybe_unused]] const auto taken = read(_wakeUp, &count, sizeof(count));
                continue;
            }
            int bits = 0;
            if ((each.revents & (POLLIN | POLLHUP)) != 0) bits |= CURL_CSELECT_IN;
            if ((each.revents & POLLOUT) != 0) bits |= CURL_CSELECT_OUT;
            if ((each.revents & POLLERR) != 0) bits |= CURL_CSELECT_ERR;
            if (bits != 0) _ready.push_back({each.fd, bits});
        }
        // A socket closed without a word would be reported on every pass, and the thread would never sleep.
        std::erase_if(_watched, [](const pollfd& each) { return (each.revents & POLLNVAL) != 0; });
    }

    /// Has libcurl take what the ready sockets hold, and do what was due by now.
    void Act() {
        int running = 0;
        // Acting on one socket changes the list that the others were found in, so they were noted apart.
        for (const auto& [socket, bits] : _ready) curl_multi_socket_action(_multi, socket, bits, &running);
        // The timer goes off once: libcurl sets it again if it is to.
        if (_timer && *_timer <= Clock::now()) {
            _timer.reset();
            curl_multi_socket_action(_multi, CURL_SOCKET_TIMEOUT, 0, &running);
        }
    }

    struct Skips {
        double seconds = 0;
        uint64_t upTo = 0;
    };

    /// Gives the skips asked for so far, which the coming pass is to serve.
    Skips Admit() {
        std::unique_lock lock(_arrivalsLock);
        // Traded, not moved out, so that both lists keep their room.
        _arrivals.swap(_admitted);
        Skips skips{.upTo = _skipsAsked};
        for (const double seconds : std::exchange(_skips, {})) skips.seconds += seconds;
        lock.unlock();
        for (auto& transfer : _admitted) {
            if (transfer->cancelled) continue;
            curl_multi_add_handle(_multi, _exchanges.emplace_back(TakeHandle(), std::move(transfer)).Handle());
        }
        _admitted.clear();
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
            if (exchange->IsCancelled() || exchange->HasExpired(now)) {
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
    int _wakeUp;
    /// The wake-up first, then the sockets that libcurl watches.
    std::vector<pollfd> _watched;
    std::vector<std::pair<curl_socket_t, int>> _ready;
    std::optional<Clock::time_point> _timer;
    /// Keeps the room of ended exchanges for the next ones.
    std::pmr::unsynchronized_pool_resource _exchangeRoom;
    Exchanges _exchanges{&_exchangeRoom};
    std::vector<CURL*> _spareHandles;
    std::mutex _arrivalsLock;
    std::vector<std::shared_ptr<Transfer>> _arrivals;
    /// Those being admitted, network thread only.
    std::vector<std::shared_ptr<Transfer>> _admitted;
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
