#include "engine/net/exchange.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "base/text/strings.h"
#include "engine/net/url.h"

namespace engine::net {
namespace {

/// An announced length is only the server's word, so no more than this is set aside on it.
constexpr uint64_t kMaxReserve = 256 << 20;
constexpr size_t kMaxBacklog = 4 << 20;
/// A handler gets what has come by then, in pieces of at most about this size.
constexpr size_t kHandOnSize = 512 << 10;
constexpr long kMaxRedirects = 20;
/// A receive buffer for a small body also holds the head of the answer, and no less than libcurl's own default.
constexpr size_t kHeadRoom = 4 << 10;
constexpr size_t kFewestBuffered = 16 << 10;
constexpr const char* kWebProtocols = "http,https";
constexpr size_t kUsualHeaders = 16;

/// Whether the environment names a proxy for the web, as libcurl would look for one.
bool EnvironmentNamesProxy() {
    return std::ranges::any_of(std::array{"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"},
                               [](const char* name) {
                                   const char* value = std::getenv(name);
                                   return value != nullptr && *value != 0;
                               });
}

/// The header lines of the last request, which the next one mostly repeats. libcurl only reads them.
struct HeaderLines {
    Method method = Method::Get;
    bool emptyBody = true;
    Fields headers;
    std::shared_ptr<curl_slist> lines;

    [[nodiscard]] bool Serves(const Transfer& transfer) const {
        return transfer.method == method && transfer.body.empty() == emptyBody && transfer.headers == headers;
    }
};

bool HasBody(Method method) { return method == Method::Post || method == Method::Put; }

WebResult ResultOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return WebResult::Success;
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_WRITE_ERROR: return WebResult::DataProcessingError;
        default: return WebResult::ConnectionError;
    }
}

}  // namespace

void Outcome::JudgeStatus() {
    const bool failed = result == WebResult::Success ? !head.IsSuccess() : head.status >= 400;
    if (!failed) return;
    result = WebResult::ProtocolError;
    const auto number = std::to_string(head.status);
    const auto name = StatusName(head.status);
    error = "HTTP " + number + (name == number ? "" : " (" + name + ")");
}

template <typename T>
void Exchange::Set(CURLoption option, T value) {
    curl_easy_setopt(_handle, option, value);
}

template <auto Receive>
size_t Exchange::Relay(char* data, size_t, size_t size, void* self) {
    auto& exchange = *static_cast<Exchange*>(self);
    if (exchange._transfer->idleTimeout > 0) exchange._lastActivity = NetworkTime();
    try {
        return (exchange.*Receive)({data, size});
    } catch (const std::bad_alloc&) {
        return CURL_WRITEFUNC_ERROR;
    }
}

Exchange::Exchange(CURL* handle, std::shared_ptr<Transfer> transfer)
    : _handle(handle),
      _transfer(std::move(transfer)),
      _lastActivity(_transfer->sentAt),
      _windowStart(_transfer->sentAt) {
    // libcurl copies it, so one text serves every transfer.
    thread_local std::string escaped;
    Set(CURLOPT_URL, EscapeUrl(_transfer->url, escaped).c_str());
    Set(CURLOPT_ERRORBUFFER, _errorText);
    Set(CURLOPT_HEADERFUNCTION, &Relay<&Exchange::ReceiveHeader>);
    Set(CURLOPT_HEADERDATA, this);
    Set(CURLOPT_WRITEFUNCTION, &Relay<&Exchange::ReceiveBody>);
    Set(CURLOPT_WRITEDATA, this);
    SetUpConnection();
    SetUpMethod();
    SetUpHeaders();
}

Exchange::~Exchange() { curl_easy_reset(_handle); }

void Exchange::SetUpConnection() {
    const auto& options = _transfer->options;
    Set(CURLOPT_PROTOCOLS_STR, kWebProtocols);
    Set(CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
    Set(CURLOPT_FOLLOWLOCATION, 1L);
    Set(CURLOPT_MAXREDIRS, kMaxRedirects);
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_TCP_KEEPALIVE, 1L);
    Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    Set(CURLOPT_BUFFERSIZE, static_cast<long>(BufferSize()));
    // Otherwise dropping a request waits for its name look-up, and every other transfer with it.
    Set(CURLOPT_QUICK_EXIT, 1L);
    // libcurl parses the authorities once for all connections only if they come from a file alone.
    Set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    if (!options.caFile.empty()) Set(CURLOPT_CAINFO, options.caFile.c_str());
    // libcurl would otherwise look the proxy up in the environment, by five names, for every transfer.
    static const bool namesProxy = EnvironmentNamesProxy();
    if (options.loopbackOnly || !namesProxy) {
        Set(CURLOPT_PROXY, "");
        Set(CURLOPT_NOPROXY, "");
    }
    if (options.certificateCheck) {
        Set(
            CURLOPT_PREREQFUNCTION,
            +[](void* self, char*, char*, int, int) { return static_cast<Exchange*>(self)->CheckCertificate(); });
        Set(CURLOPT_PREREQDATA, this);
    }
}

size_t Exchange::BufferSize() const {
    // libcurl sets the buffer aside for each transfer, so a small body gets one to its size, which is cheap to make.
    const size_t most = _transfer->options.receiveBufferSize;
    const uint64_t ceiling = _transfer->maxBodySize;
    if (ceiling == 0 || ceiling >= most) return most;
    return std::clamp<size_t>(static_cast<size_t>(ceiling) + kHeadRoom, std::min(kFewestBuffered, most), most);
}

void Exchange::SetUpMethod() {
    const auto method = _transfer->method;
    if (method == Method::Head) Set(CURLOPT_NOBODY, 1L);
    if (!HasBody(method)) return;

    Set(CURLOPT_POSTFIELDS, _transfer->body.data());
    Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_transfer->body.size()));
    if (method == Method::Put) {
        Set(CURLOPT_CUSTOMREQUEST, "PUT");
        // The method survives a redirect, so the body must too.
        Set(CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    }
}

void Exchange::SetUpHeaders() {
    // Offsets and sizes are those of the stored file, so neither a range nor a size query may be encoded.
    _decodes = _transfer->method != Method::Head && !FindHeader(_transfer->headers, "Range");
    if (_decodes) Set(CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    thread_local std::optional<HeaderLines> last;
    if (!last || !last->Serves(*_transfer)) {
        last.emplace(_transfer->method, _transfer->body.empty(), _transfer->headers, MakeHeaderLines());
    }
    _headers = last->lines;
    Set(CURLOPT_HTTPHEADER, _headers.get());
}

std::shared_ptr<curl_slist> Exchange::MakeHeaderLines() const {
    curl_slist* lines = nullptr;
    const auto add = [&](const std::string& line) { lines = curl_slist_append(lines, line.c_str()); };
    if (HasBody(_transfer->method)) {
        if (!FindHeader(_transfer->headers, "Content-Type")) {
            // A name without a value keeps the library from adding its own, that of a form.
            add(_transfer->body.empty() ? "Content-Type:" : "Content-Type: application/octet-stream");
        }
        add("Expect:");
    }
    for (const auto& [name, value] : _transfer->headers) {
        if (!_decodes && base::EqualsIgnoreCase(name, "Accept-Encoding")) continue;
        add(value.empty() ? name + ";" : name + ": " + value);
    }
    return {lines, curl_slist_free_all};
}

int Exchange::CheckCertificate() {
    const char* url = nullptr;
    curl_easy_getinfo(_handle, CURLINFO_EFFECTIVE_URL, &url);
    if (!curl_strnequal(url, "https:", 6)) return CURL_PREREQFUNC_OK;
    return _transfer->options.certificateCheck(url, CertificateErrors::None) ? CURL_PREREQFUNC_OK
                                                                             : CURL_PREREQFUNC_ABORT;
}

size_t Exchange::ReceiveHeader(std::string_view line) {
    auto& headers = _outcome.head.headers;
    if (line.starts_with("HTTP/")) {
        headers.clear();  // Those were a redirect's.
        // Set aside once for as many as an answer usually has, rather than grown a step at a time.
        headers.reserve(kUsualHeaders);
    } else if (const auto colon = line.find(':'); colon != line.npos) {
        headers.emplace_back(line.substr(0, colon), base::Trim(line.substr(colon + 1)));
    } else {
        _transfer->status = ResponseCode();
    }
    return line.size();
}

size_t Exchange::ReceiveBody(std::string_view block) {
    if (!_bodyBegun) BeginBody();
    // Counted after decoding, so that a small compressed body cannot inflate past it.
    if (Exceeds(_transfer->received + block.size()) || (_outcome.head.length && Exceeds(*_outcome.head.length))) {
        _tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (IsBackedUp()) {
        _transfer->waitsForRoom = true;
        // Room that was made before the flag was seen woke nobody.
        _paused = IsBackedUp();
        _transfer->waitsForRoom = _paused;
        if (_paused) return CURL_WRITEFUNC_PAUSE;
    }
    if (_transfer->onBlock) return Gather(block);
    _outcome.body += block;
    _transfer->received.fetch_add(block.size(), std::memory_order_relaxed);
    return block.size();
}

size_t Exchange::Gather(std::string_view block) {
    auto& gathered = _outcome.body;
    // Made once at its full size, so that it is never copied to grow.
    if (gathered.empty()) gathered.reserve(std::min<uint64_t>(kHandOnSize, Remaining()) + block.size());
    gathered += block;
    _transfer->received.fetch_add(block.size(), std::memory_order_relaxed);
    if (gathered.size() >= kHandOnSize) HandOn();
    return block.size();
}

uint64_t Exchange::Remaining() const {
    const auto& length = _outcome.head.length;
    return length && *length > _transfer->received ? *length - _transfer->received : 0;
}

void Exchange::BeginBody() {
    _bodyBegun = true;
    auto& head = _outcome.head;
    head.status = ResponseCode();
    curl_easy_getinfo(_handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &_wireLength);
    if (_wireLength >= 0 && !(_decodes && FindHeader(head.headers, "Content-Encoding"))) head.length = _wireLength;

    if (_transfer->onHead) {
        _transfer->onHead(head);
    } else if (head.length && _transfer->method != Method::Head && !Exceeds(*head.length)) {
        _outcome.body.reserve(std::min(*head.length, kMaxReserve));
    }
}

void Exchange::HandOn() {
    if (!_transfer->onBlock || _outcome.body.empty()) return;
    _transfer->backlog += _outcome.body.size();
    _transfer->onBlock(std::exchange(_outcome.body, {}));
}

int Exchange::ResponseCode() const {
    long code = 0;
    curl_easy_getinfo(_handle, CURLINFO_RESPONSE_CODE, &code);
    return static_cast<int>(code);
}

bool Exchange::Exceeds(uint64_t length) const { return _transfer->maxBodySize > 0 && length > _transfer->maxBodySize; }

bool Exchange::IsBackedUp() const {
    return _transfer->onBlock && _transfer->backlog + _outcome.body.size() >= kMaxBacklog;
}

double Exchange::Deadline() const {
    double deadline = std::numeric_limits<double>::infinity();
    if (_transfer->timeout > 0) deadline = _transfer->sentAt + _transfer->timeout;
    if (_transfer->idleTimeout > 0 && !_paused) deadline = std::min(deadline, _lastActivity + _transfer->idleTimeout);
    // A paused transfer waits for its consumer, not for the server.
    if (HasFloor() && !_paused) deadline = std::min(deadline, _windowStart + _transfer->floorSeconds);
    return deadline;
}

bool Exchange::HasExpired(double now) {
    if (HasFloor() && !_paused && now >= _windowStart + _transfer->floorSeconds) {
        const uint64_t brought = _transfer->received - _windowBase;
        if (brought < _transfer->floorBytes) {
            _tooSlowWith = brought;
            return true;
        }
        BeginWindow(now);
    }
    return Deadline() <= now;
}

void Exchange::BeginWindow(double now) {
    _windowStart = now;
    _windowBase = _transfer->received;
}

void Exchange::Tend() {
    if (_paused && !IsBackedUp()) {
        _paused = _transfer->waitsForRoom = false;
        _lastActivity = NetworkTime();
        BeginWindow(_lastActivity);
        curl_easy_pause(_handle, CURLPAUSE_CONT);
    }
    if (_wireLength > 0) {
        curl_off_t arrived = 0;
        curl_easy_getinfo(_handle, CURLINFO_SIZE_DOWNLOAD_T, &arrived);
        _transfer->progress = static_cast<float>(static_cast<double>(arrived) / static_cast<double>(_wireLength));
    }
    HandOn();
}

std::string Exchange::ErrorText(CURLcode code) const {
    if (_tooLarge) return BodyTooLargeText(_transfer->maxBodySize);
    if (_tooSlowWith) return BodyTooSlowText(*_tooSlowWith, _transfer->floorSeconds);
    switch (code) {
        case CURLE_OK: return {};
        case CURLE_OPERATION_TIMEDOUT: return "The request timed out";
        case CURLE_ABORTED_BY_CALLBACK: return "The server's certificate was refused";
        default: return *_errorText ? _errorText : curl_easy_strerror(code);
    }
}

void Exchange::Finish(CURLcode code) {
    if (code == CURLE_OK && !_bodyBegun) BeginBody();
    HandOn();
    _outcome.head.status = ResponseCode();
    _outcome.result = ResultOf(code);
    _outcome.error = ErrorText(code);
    _outcome.tooSlow = _tooSlowWith.has_value();
    _outcome.timedOut = code == CURLE_OPERATION_TIMEDOUT && !_outcome.tooSlow;
    // Part of a body must never pass for the whole.
    if (code != CURLE_OK) _outcome.body = std::string();
    _outcome.JudgeStatus();
    // An error status outweighs it too: the page that came with it was cut, not the body that was asked for.
    _outcome.tooLarge = _tooLarge && _outcome.result == WebResult::DataProcessingError;
    // Offering takes a lock and hashes nothing, so it keeps the pace here; the pool's passes take it from there.
    if (_transfer->offersBody && !_transfer->onBlock && _outcome.result == WebResult::Success) {
        _outcome.offered = base::OfferedBytes(std::move(_outcome.body));
    }
    _transfer->onDone(std::move(_outcome));
}

}  // namespace engine::net
