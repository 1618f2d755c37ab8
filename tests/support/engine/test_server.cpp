/*
 * Serves scripted answers over loopback, and can stall, drip, cut or reset them on demand. An
 * acceptor thread gives each connection a thread of its own, where the HTTP library parses
 * requests and calls back into the site. There a request is recorded, answered by the newest
 * matching route, altered by the tamper function, cut to its range, compressed and then written.
 * Tests and connection threads share their state under one lock, and a condition variable wakes
 * stalled or paused answers when a test releases them or the server stops.
 */
#include "support/engine/test_server.h"

#include <condition_variable>
#include <csignal>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include <httplib.h>

#include "engine/net/network.h"
#include "support/engine/test_certificates.h"

/// The library is not instrumented, so the sanitizer sees its statics being made but not their guards. Its patterns,
/// compiled on the connections' threads, fill the standard library's cache of narrowed characters, each entry with the
/// same value whoever writes it first.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libcpp-httplib.so\nrace:std::ctype<char>::narrow\n";
}

namespace support {
namespace {

/// A socket bound to the port, or to a free one for 0. Another may share the port as long as only one listens.
int BindLoopback(int port) {
    const int bound = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(bound, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (bind(bound, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw std::system_error(errno, std::generic_category(), "Cannot bind a loopback port");
    }
    return bound;
}

/// A connection with blocking I/O. Those that the library makes itself poll, outlive a stop and cannot be reset.
class Connection : public httplib::Stream {
public:
    // Without a context there is no TLS object, and reads and writes use the socket directly. With
    // one, the handshake takes place within the first read.
    Connection(int socket, SSL_CTX* context) : _socket(socket), _tls(context ? SSL_new(context) : nullptr, SSL_free) {
        const int on = 1;
        // Sends small writes at once; otherwise the system could gather dripped bytes into one
        // packet.
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (!_tls) return;
        SSL_set_fd(_tls.get(), socket);
        SSL_set_accept_state(_tls.get());
    }

    // Claims to be ready at all times, so that the library goes straight to the blocking calls
    // below.
    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    void get_remote_ip_and_port(std::string&, int&) const override {}
    void get_local_ip_and_port(std::string&, int&) const override {}
    socket_t socket() const override { return _socket; }

    // Hands out bytes from the buffer and refills it only when it is used up, since the unread
    // part is a view into it. An end of the stream and an error both give -1.
    ssize_t read(char* out, size_t size) override {
        if (_unread.empty()) {
            const ssize_t count =
                _tls ? SSL_read(_tls.get(), _buffer, sizeof _buffer) : recv(_socket, _buffer, sizeof _buffer, 0);
            if (count <= 0) return -1;
            _unread = {_buffer, static_cast<size_t>(count)};
        }
        const auto count = _unread.copy(out, size);
        _unread.remove_prefix(count);
        // Keeps the request's head for Headers and stops at the blank line that ends it. This
        // needs a read to end exactly there, as a body byte in the same read would hide the
        // ending.
        if (!_head.ends_with("\r\n\r\n")) _head.append(out, count);
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* data, size_t size) override {
        if (_drip) return DripWrite(data, size);
        const ssize_t count = _tls ? SSL_write(_tls.get(), data, static_cast<int>(size)) : send(_socket, data, size, 0);
        return count > 0 ? count : -1;
    }

    void BeginRequest() { _head.clear(); }

    /// Has the next write, which is the head of the answer, go out a byte at a time. `pause` waits between them, and
    /// says false when the server stops.
    void DripNextWrite(std::function<bool()> pause) { _drip = std::move(pause); }

    /// The library sorts the headers, so their order is read from the bytes.
    engine::net::Fields Headers() const {
        engine::net::Fields headers;
        // Skips the request line. For "Host: a" the name is "Host", and the value loses its
        // carriage return and leading spaces. The closing blank line has no colon, so the second
        // getline fails and ends the loop.
        std::istringstream lines(_head.substr(_head.find('\n') + 1));
        for (std::string name, value; std::getline(lines, name, ':') && std::getline(lines, value);) {
            value.pop_back();
            headers.emplace_back(name, value.erase(0, value.find_first_not_of(' ')));
        }
        return headers;
    }

    // With a linger time of zero, close sends a reset instead of the usual end of stream.
    void ResetOnClose() {
        const linger none{.l_onoff = 1, .l_linger = 0};
        setsockopt(_socket, SOL_SOCKET, SO_LINGER, &none, sizeof none);
    }

private:
    ssize_t DripWrite(const char* data, size_t size) {
        // Cleared before the loop, so the one-byte writes below take the plain path and do not
        // come back here. It also limits the drip to a single write.
        const auto pause = std::exchange(_drip, nullptr);
        for (size_t sent = 0; sent < size; ++sent) {
            // Pauses lie between bytes, so there is none after the last.
            if (write(data + sent, 1) < 0 || (sent + 1 < size && !pause())) return -1;
        }
        return static_cast<ssize_t>(size);
    }

    int _socket;
    std::unique_ptr<SSL, void (*)(SSL*)> _tls;
    std::function<bool()> _drip;
    char _buffer[16 * 1024];
    std::string_view _unread;
    std::string _head;
};

// Set by Converse for its thread. Handlers run on that same thread and reach through it what the
// library's interface does not offer: raw headers, dripping and resets.
thread_local Connection* currentConnection = nullptr;

void ApplyRange(const SeenRequest& request, Reply& reply) {
    const auto range = request.Header("Range");
    const size_t size = reply.body.size();
    // For an empty body this wraps to a huge number, but no first byte lies below a size of 0, so
    // the answer is 416 and the number goes unused.
    size_t first = 0, last = size - 1;
    if (reply.status != 200 || reply.ignoreRange || !range) return;
    if (std::sscanf(range->c_str(), "bytes=%zu-%zu", &first, &last) < 1) return;

    last = std::min(last, size - 1);
    const bool satisfiable = first < size;
    const auto part = satisfiable ? std::to_string(first) + "-" + std::to_string(last) : "*";
    reply.status = satisfiable ? 206 : 416;
    reply.body = satisfiable ? reply.body.substr(first, last - first + 1) : "<html>Range not satisfiable</html>";
    reply.headers.emplace_back("Content-Range", "bytes " + part + "/" + std::to_string(size));
}

void Compress(Reply& reply) {
    std::string packed;
    httplib::detail::gzip_compressor().compress(reply.body.data(), reply.body.size(), true,
                                                [&](const char* data, size_t size) {
                                                    packed.append(data, size);
                                                    return true;
                                                });
    reply.body = std::move(packed);
    reply.headers.emplace_back("Content-Encoding", "gzip");
}

Reply NotFound() { return {.status = 404, .body = "<html>Not found</html>"}; }

bool Matches(std::string_view pattern, std::string_view path) {
    return pattern.ends_with('*') ? path.starts_with(pattern.substr(0, pattern.size() - 1)) : path == pattern;
}

}  // namespace

// Borrows the library's parsing and routing but accepts connections itself, so that it owns their
// sockets and threads and can end them at any moment.
class TestServer::Site : private httplib::Server {
public:
    explicit Site(Certificate certificate) : tls(MakeTlsContext(certificate)) {
        const auto withBody = [this](const httplib::Request& request, httplib::Response& response,
                                     const httplib::ContentReader& read) {
            std::string body;
            read([&](const char* data, size_t size) { return body.append(data, size), true; });
            Respond(request, std::move(body), response);
        };
        // The library sends HEAD requests here as well.
        Get(".*", [this](const auto& request, auto& response) { Respond(request, {}, response); });
        Post(".*", withBody);
        Put(".*", withBody);
    }

    // Does nothing while running. It binds the same port each time, so addresses stay good across
    // a stop and a start.
    void Start() {
        if (_acceptor.joinable()) return;
        Change([&] { _stopping = false; });
        svr_sock_ = BindLoopback(port.Port());
        ::listen(svr_sock_, SOMAXCONN);
        _acceptor = std::thread([this] { Accept(); });
    }

    void Stop() {
        if (!_acceptor.joinable()) return;
        // Wakes the acceptor out of its accept. Once it is joined, no socket or thread can be
        // added, so the steps below see them all.
        shutdown(svr_sock_, SHUT_RDWR);
        _acceptor.join();
        Change([&] {
            _stopping = true;
            // Ends blocking reads and writes, while the flag ends stalls and pauses. Both are
            // needed before the joins, or a thread could wait forever.
            for (const int socket : _sockets) shutdown(socket, SHUT_RDWR);
        });
        // Joined outside the lock, which each connection's thread takes once more to remove its
        // socket.
        for (auto& thread : std::exchange(_threads, {})) thread.join();
        close(svr_sock_.exchange(INVALID_SOCKET));
    }

    // Runs the function under the lock. The mutex is not recursive, so the function must not call
    // Read or Change itself.
    template <typename F>
    auto Read(F read) {
        const std::lock_guard lock(_lock);
        return read();
    }

    // Wakes the waiting threads after the lock is released, so that they recheck their conditions.
    template <typename F>
    void Change(F change) {
        Read(change);
        _changed.notify_all();
    }

    // Stays bound without listening for as long as the site lives. While the server is stopped,
    // the port remains taken and refuses connections.
    const RefusingPort port;
    const TlsContext tls;

    // Under the lock.
    std::vector<std::pair<std::string, TestServer::Handler>> routes;
    std::function<void(const SeenRequest&, Reply&)> tamper;
    std::vector<SeenRequest> requests;
    // Open until Hold closes it, for stalls that wait for any release, past or future.
    bool released = false;
    // Only grows, so that a drip can wait for a release later than its own start.
    int releases = 0;
    int stalled = 0;
    int stallsBegun = 0;
    int peak = 0;
    int connections = 0;

private:
    /// Counts a request as open until it is dropped.
    using OpenRequest = std::shared_ptr<void>;

    void Accept() {
        // Inherited by the connections' threads, which write to clients that have gone.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);

        for (;;) {
            const int socket = accept4(svr_sock_, nullptr, nullptr, SOCK_CLOEXEC);
            if (socket < 0 && (errno == EINTR || errno == ECONNABORTED)) continue;
            // Any other error ends the thread, among them the one that the shutdown in Stop brings
            // about.
            if (socket < 0) return;
            // Entered before its thread starts, so Stop finds the socket even if the thread has
            // not run yet.
            Change([&] {
                _sockets.insert(socket);
                ++connections;
            });
            _threads.emplace_back([this, socket] { Converse(socket); });
        }
    }

    void Converse(int socket) {
        Connection connection(socket, tls.get());
        currentConnection = &connection;
        // Removes the ranges that the library has parsed; otherwise it would cut the body a second
        // time after ApplyRange.
        const auto keepRangesOurs = [](httplib::Request& request) { request.ranges.clear(); };
        for (bool closed = false; !closed;) {
            connection.BeginRequest();
            if (!process_request(connection, false, closed, keepRangesOurs)) break;
        }
        // Removed before it is closed. The system may give the number to a new connection at once,
        // and a late removal would then drop that one from the set.
        Change([&] { _sockets.erase(socket); });
        close(socket);
    }

    OpenRequest Record(const SeenRequest& request) {
        Change([&] {
            requests.push_back(request);
            peak = std::max(peak, ++_open);
        });
        // A null shared pointer with a deleter still runs it when the last copy goes, which lowers
        // the count exactly once.
        return {nullptr, [this](void*) { Change([&] { --_open; }); }};
    }

    Reply ReplyTo(const SeenRequest& request) {
        // Searches from the back, so a later route overrides an earlier one. The handler is copied
        // out and called without the lock, so it may block or use the server.
        const auto handler = Read([&]() -> TestServer::Handler {
            for (auto route = routes.rbegin(); route != routes.rend(); ++route) {
                if (Matches(route->first, request.path)) return route->second;
            }
            return nullptr;
        });
        auto reply = handler ? handler(request) : NotFound();
        if (const auto change = Read([&] { return tamper; })) change(request, reply);
        // The range is cut before compression, so its numbers count uncompressed bytes.
        ApplyRange(request, reply);
        if (reply.gzip) Compress(reply);
        return reply;
    }

    void Respond(const httplib::Request& request, std::string body, httplib::Response& response) {
        const SeenRequest seen{request.method, request.path, request.target, currentConnection->Headers(),
                               std::move(body)};
        auto open = Record(seen);
        const auto reply = std::make_shared<Reply>(ReplyTo(seen));
        // Nothing has been sent at this point, so the client waits for the status line itself.
        if (reply->stall) Stall();
        if (reply->dripHead) currentConnection->DripNextWrite([this, reply] { return Pause(*reply); });

        response.status = reply->status;
        for (const auto& [name, value] : reply->headers) response.set_header(name, value);
        if (reply->body.empty()) return;
        // An answer to HEAD has no body, so WriteBody will not run to close the request.
        if (request.method == "HEAD") open.reset();

        const auto* type = "application/octet-stream";
        auto write = [this, reply, open](size_t, httplib::DataSink& sink) mutable {
            return WriteBody(*reply, sink, std::move(open));
        };
        if (reply->chunked) return response.set_chunked_content_provider(type, std::move(write));
        // Gives the full length even if the body is to be cut, so the client can tell that bytes
        // are missing.
        response.set_content_provider(
            reply->body.size(), type,
            [write = std::move(write)](size_t offset, size_t, auto& sink) mutable { return write(offset, sink); });
    }

    // Sends the whole body in one call. False tells the library to give up the connection, which
    // is also how a planned cut or reset ends.
    bool WriteBody(const Reply& reply, httplib::DataSink& sink, OpenRequest open) {
        const auto breakAfter = reply.cutAfter ? reply.cutAfter : reply.resetAfter;
        auto left = std::string_view(reply.body).substr(0, breakAfter.value_or(reply.body.size()));
        const auto write = [&](size_t count) {
            const auto piece = left.substr(0, count);
            left.remove_prefix(piece.size());
            // An empty piece counts as written but is kept from the sink, since a chunk of length
            // zero means the end in chunked coding.
            return piece.empty() || sink.write(piece.data(), piece.size());
        };

        if (reply.stallAfter && !(write(*reply.stallAfter) && Stall())) return false;
        constexpr size_t kPiece = 64 * 1024;
        // With 10 bytes and a drip of 4, the loop sends 4 and 4 with a wait after each, and the
        // last 2 go out below. Without a dripPause, each wait lasts until the next release.
        const size_t piece = reply.dripEvery.value_or(kPiece);
        while (left.size() > piece) {
            if (!write(piece) || (reply.dripEvery && !(reply.dripPause ? Pause(reply) : Stall(true)))) return false;
        }
        // Closed ahead of the last piece, on which the client may send its next request at once.
        open.reset();
        if (!write(kPiece)) return false;
        if (reply.resetAfter) currentConnection->ResetOnClose();
        // Left out after a break, so a chunked body lacks its end mark and the client sees it as
        // incomplete.
        if (reply.chunked && !breakAfter) sink.done();
        return !breakAfter;
    }

    /// Waits for the reply's `dripPause`; false when the server stops instead.
    bool Pause(const Reply& reply) {
        // The wait gives true once the server is stopping, hence the negation. The lock is free
        // during the wait.
        std::unique_lock lock(_lock);
        return !_changed.wait_for(lock, reply.dripPause.value_or(std::chrono::milliseconds(0)),
                                  [&] { return _stopping; });
    }

    /// False when the server stops instead.
    bool Stall(bool untilNextRelease = false) {
        std::unique_lock lock(_lock);
        ++stalled;
        ++stallsBegun;
        // If 2 releases have happened by now, a drip waits for the third. The plain form looks at
        // the flag instead and passes at once while it is set.
        const int seen = releases;
        _changed.wait(lock, [&] { return (untilNextRelease ? releases > seen : released) || _stopping; });
        --stalled;
        return !_stopping;
    }

    std::mutex _lock;
    std::condition_variable _changed;
    std::set<int> _sockets;
    int _open = 0;
    bool _stopping = false;
    std::thread _acceptor;
    std::vector<std::thread> _threads;
};

// Port 0 lets the system choose, so the number has to be asked for afterwards.
RefusingPort::RefusingPort() : _socket(BindLoopback(0)) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
    _port = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() { close(_socket); }

std::string RefusingPort::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

TestServer::TestServer(Certificate certificate) : _site(std::make_unique<Site>(certificate)) {
    // Done for the untrusted kind too, whose certificate is not in that file and so is refused.
    if (_site->tls) engine::net::Network::SetCaFile(CaFile());
    Start();
}

TestServer::~TestServer() { Stop(); }

std::string TestServer::Url(std::string_view path) const {
    // Position 4 is just after "http", which turns it into "https" for a TLS server.
    return _site->port.Url(path).insert(4, _site->tls ? "s" : "");
}

int TestServer::Port() const { return _site->port.Port(); }

void TestServer::Route(std::string path, Handler handler) {
    _site->Change([&] { _site->routes.emplace_back(std::move(path), std::move(handler)); });
}

void TestServer::Serve(std::string path, std::string body) { Answer(std::move(path), {.body = std::move(body)}); }

void TestServer::Answer(std::string path, Reply reply) {
    // The reply is shared, so copying the handler does not copy the body. Each request gets its
    // own copy, which tampering, ranges and compression may then change.
    Route(std::move(path), [reply = std::make_shared<Reply>(std::move(reply))](const SeenRequest&) { return *reply; });
}

void TestServer::ServeFolder(std::string folder, std::string prefix) {
    if (!prefix.ends_with('/')) prefix += '/';
    // A prefix of "/files" becomes "/files/", so skip is 7 and "/files/a/b" reads "a/b" in the
    // folder. The file is read anew for each request, so later changes show.
    Route(prefix + "*", [folder = std::move(folder), skip = prefix.size()](const SeenRequest& request) {
        const auto path = folder + "/" + request.path.substr(skip);
        struct stat facts;
        if (stat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) return NotFound();
        Reply reply{.body = std::string(facts.st_size, '\0')};
        std::ifstream(path, std::ios::binary).read(reply.body.data(), facts.st_size);
        return reply;
    });
}

void TestServer::Tamper(std::function<void(const SeenRequest&, Reply&)> tamper) {
    _site->Change([&] { _site->tamper = std::move(tamper); });
}

// Frees the stalls and drips that wait now. Plain stalls that begin later pass too, until Hold; a
// drip waits for a fresh release at each piece.
void TestServer::Release() {
    _site->Change([&] {
        _site->released = true;
        ++_site->releases;
    });
}

void TestServer::Hold() {
    _site->Change([&] { _site->released = false; });
}

void TestServer::Stop() { _site->Stop(); }

void TestServer::Start() { _site->Start(); }

std::vector<SeenRequest> TestServer::Requests() const {
    return _site->Read([&] { return _site->requests; });
}

std::vector<std::string> TestServer::Paths() const {
    std::vector<std::string> paths;
    for (auto& request : Requests()) paths.push_back(std::move(request.path));
    return paths;
}

int TestServer::RequestCount() const {
    return _site->Read([&] { return static_cast<int>(_site->requests.size()); });
}

int TestServer::RequestCount(std::string_view path) const {
    return _site->Read([&] {
        // The path may end in a star here too, to count a whole folder.
        return static_cast<int>(
            std::ranges::count_if(_site->requests, [&](auto& seen) { return Matches(path, seen.path); }));
    });
}

int TestServer::StalledCount() const {
    return _site->Read([&] { return _site->stalled; });
}

int TestServer::StallsBegun() const {
    return _site->Read([&] { return _site->stallsBegun; });
}

int TestServer::PeakConcurrency() const {
    return _site->Read([&] { return _site->peak; });
}

int TestServer::ConnectionCount() const {
    return _site->Read([&] { return _site->connections; });
}

// Leaves the stall counts alone. Requests still open are not forgotten either, so the next one
// raises the peak to the number then open.
void TestServer::ClearRecords() {
    _site->Change([&] {
        _site->requests.clear();
        _site->peak = _site->connections = 0;
    });
}

}  // namespace support
