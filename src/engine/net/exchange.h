#pragma once

#include <memory>
#include <optional>

#include <curl/curl.h>

#include "engine/net/transfer.h"

namespace engine::net {

/// One transfer as libcurl performs it, on a borrowed handle. Network thread only.
class Exchange {
public:
    Exchange(CURL* handle, std::shared_ptr<Transfer> transfer);
    Exchange(const Exchange&) = delete;
    ~Exchange();

    [[nodiscard]] CURL* Handle() const { return _handle; }
    [[nodiscard]] bool IsCancelled() const { return _transfer->cancelled; }

    /// When it will have timed out, or its floor's window end, in network time; infinite without either.
    [[nodiscard]] double Deadline() const;
    /// Whether it is to end now as timed out or too slow. A window that met the floor gives way to the next.
    [[nodiscard]] bool HasExpired(double now);

    /// Between rounds of I/O: publishes the progress, hands on what has come and resumes when there is room.
    void Tend();

    /// Reports the outcome.
    void Finish(CURLcode code);

private:
    template <typename T>
    void Set(CURLoption option, T value);
    template <auto Receive>
    static size_t Relay(char* data, size_t, size_t size, void* self);

    void SetUpConnection();
    [[nodiscard]] size_t BufferSize() const;
    void SetUpMethod();
    void SetUpHeaders();
    [[nodiscard]] std::shared_ptr<curl_slist> MakeHeaderLines() const;

    int CheckCertificate();
    size_t ReceiveHeader(std::string_view line);
    size_t ReceiveBody(std::string_view block);
    /// For a handler.
    size_t Gather(std::string_view block);
    /// Of the announced body.
    [[nodiscard]] uint64_t Remaining() const;
    void BeginBody();
    void HandOn();
    [[nodiscard]] int ResponseCode() const;
    [[nodiscard]] bool IsBackedUp() const;
    [[nodiscard]] bool Exceeds(uint64_t length) const;
    [[nodiscard]] bool HasFloor() const { return _transfer->floorBytes > 0 && _transfer->floorSeconds > 0; }
    void BeginWindow(double now);
    [[nodiscard]] std::string ErrorText(CURLcode code) const;

    CURL* _handle;
    std::shared_ptr<Transfer> _transfer;
    std::shared_ptr<curl_slist> _headers;
    Outcome _outcome;
    curl_off_t _wireLength = -1;
    double _lastActivity;
    /// Where the floor's window began, in network time, and the body's bytes by then.
    double _windowStart;
    uint64_t _windowBase = 0;
    /// Those that the window which fell short brought; set once it has.
    std::optional<uint64_t> _tooSlowWith;
    bool _decodes = false;
    bool _bodyBegun = false;
    bool _paused = false;
    bool _tooLarge = false;
    char _errorText[CURL_ERROR_SIZE] = {};
};

}  // namespace engine::net
