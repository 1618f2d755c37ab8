#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/message.h"

namespace support {

/// A request as the server saw it.
struct SeenRequest {
    std::string method;
    /// Decoded, without the query.
    std::string path;
    /// As it was sent, with the query.
    std::string target;
    /// In the order in which they were sent.
    engine::net::Fields headers;
    std::string body;

    [[nodiscard]] std::optional<std::string> Header(std::string_view name) const {
        return engine::net::FindHeader(headers, name);
    }
};

/// An answer, and what goes wrong with it: `{.status = 404}`, `{.body = bytes, .cutAfter = 10}`.
struct Reply {
    int status = 200;
    std::string body;
    engine::net::Fields headers;
    bool gzip = false;
    /// Otherwise a reply of 200 to a request with a range becomes 206 or 416.
    bool ignoreRange = false;
    /// Sends the body in chunks, without announcing its length.
    bool chunked = false;
    /// Says nothing until the server's `Release`.
    bool stall = false;
    /// After so many bytes of the body: waits for `Release`; closes the connection; resets it. A reset may overtake
    /// those bytes.
    std::optional<size_t> stallAfter;
    /// After every so many bytes of the body, waits for the next `Release`.
    std::optional<size_t> dripEvery;
    /// With `dripEvery`, waits so long between the pieces instead.
    std::optional<std::chrono::milliseconds> dripPause;
    /// Sends the status line and the headers a byte at a time, `dripPause` apart.
    bool dripHead = false;
    std::optional<size_t> cutAfter;
    std::optional<size_t> resetAfter;

    static Reply Redirect(std::string url) { return {.status = 302, .headers = {{"Location", std::move(url)}}}; }
};

/// A port of the loopback interface that refuses connections, and that nobody else can take.
class RefusingPort {
public:
    RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    ~RefusingPort();

    [[nodiscard]] int Port() const { return _port; }
    [[nodiscard]] std::string Url(std::string_view path = "") const;

private:
    int _socket;
    int _port;
};

/// A web server on a free port of the loopback interface, listening from its construction. Paths begin with "/", and
/// an unknown one gets 404. Any thread may call it at any time; handlers run on its threads, one for each connection.
class TestServer {
public:
    /// With any but `None` it speaks HTTPS, and has the engine trust `CaFile()`.
    enum class Certificate { None, Valid, WrongName, Untrusted };

    using Handler = std::function<Reply(const SeenRequest&)>;

    explicit TestServer(Certificate certificate = Certificate::None);
    ~TestServer();

    /// "http://127.0.0.1:<port>" and the path.
    [[nodiscard]] std::string Url(std::string_view path = "") const;
    [[nodiscard]] int Port() const;
    [[nodiscard]] static std::string CaFile();

    /// A path that ends in "*" stands for all that begin like it. Of several routes that match, the latest answers.
    void Route(std::string path, Handler handler);
    void Serve(std::string path, std::string body);
    void Answer(std::string path, Reply reply);
    /// Serves the files below `folder`, as they are at each request, under `prefix`.
    void ServeFolder(std::string folder, std::string prefix = "/");
    /// Lets `tamper` change every reply before it is sent. An empty one ends that.
    void Tamper(std::function<void(const SeenRequest&, Reply&)> tamper);

    /// Lets the stalled replies go on. Later ones do not stall, until `Hold`.
    void Release();
    void Hold();

    /// Drops its connections and refuses new ones; `Start` brings it back on the same port.
    void Stop();
    void Start();

    /// In order of arrival.
    [[nodiscard]] std::vector<SeenRequest> Requests() const;
    [[nodiscard]] std::vector<std::string> Paths() const;
    [[nodiscard]] int RequestCount() const;
    [[nodiscard]] int RequestCount(std::string_view path) const;
    /// How many replies are stalled now.
    [[nodiscard]] int StalledCount() const;
    /// How many stalls have begun since the start, ended or not.
    [[nodiscard]] int StallsBegun() const;
    /// The most requests that were open at once.
    [[nodiscard]] int PeakConcurrency() const;
    [[nodiscard]] int ConnectionCount() const;
    /// Forgets the requests, the peak and the connections so far.
    void ClearRecords();

private:
    class Site;
    std::unique_ptr<Site> _site;
};

}  // namespace support
