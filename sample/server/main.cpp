#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <regex>
#include <thread>

#include <CLI/CLI.hpp>
#include <httplib.h>
#include <yaml-cpp/yaml.h>

#include "account_server/account_service.h"
#include "tool_options.h"

namespace sample {
namespace {

/// Holds answers back as one slow line would, so that a download on loopback can be watched. Any thread.
///
/// The line is taken a short piece at a time as the bytes go out. A client that goes away mid-body thus gives the line
/// back at once: were the whole body's time taken before it was sent, every other client would wait for bytes that
/// nobody receives.
class SlowLine {
public:
    /// 0 is no limit.
    explicit SlowLine(int kilobytesPerSecond)
        : _rate(1024.0 * kilobytesPerSecond),
          _piece(std::max<size_t>(kMinPiece, static_cast<size_t>(_rate * kPieceSeconds))) {}

    /// Sends the body that was read for the response at the line's pace.
    void Carry(httplib::Response& response) {
        if (_rate <= 0) return;
        auto body = std::make_shared<std::string>(std::move(response.body));
        response.body.clear();
        const std::string type = response.get_header_value("Content-Type");
        response.headers.erase("Content-Type");
        response.set_content_provider(
            body->size(), type, [this, body](size_t offset, size_t length, httplib::DataSink& sink) {
                const size_t count = std::min(length, _piece);
                std::this_thread::sleep_until(Reserve(Seconds(static_cast<double>(count) / _rate)));
                return sink.write(body->data() + offset, count);
            });
        // A file of no known kind had none, and the server then names its default.
        if (type.empty()) response.headers.erase("Content-Type");
    }

private:
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;

    /// A twentieth of a second's bytes: as many pieces as there are clients may be reserved ahead.
    static constexpr double kPieceSeconds = 0.05;
    static constexpr size_t kMinPiece = 1024;

    Clock::time_point Reserve(Seconds time) {
        const std::scoped_lock lock(_mutex);
        return _freeAt = std::max(_freeAt, Clock::now()) + std::chrono::duration_cast<Clock::duration>(time);
    }

    double _rate;
    size_t _piece;
    std::mutex _mutex;
    Clock::time_point _freeAt;
};

/// The launcher's three network lines are three addresses of the loopback interface.
using Lines = std::array<httplib::Server, 3>;

void Open(httplib::Server& server, const std::string& host, int port, const std::string& site, SlowLine& line) {
    // One thread for each connection that the launcher keeps open.
    server.new_task_queue = [] { return new httplib::ThreadPool(40); };
    // The library's own options would let a second server share the port, and answer for another site.
    server.set_socket_options([](int socket) {
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });
    server.set_tcp_nodelay(true);
    server.set_mount_point("/", site);
    server.set_file_request_handler(
        [&line](const httplib::Request&, httplib::Response& response) { line.Carry(response); });
    if (!server.bind_to_port(host, port)) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + "; is the port in use?");
    }
}

AccountService::Options AccountOptionsOf(const std::string& builtin) {
    const YAML::Node account = YAML::LoadFile(builtin + "/settings.yaml")["account"];
    return {.appId = account["appId"].as<std::string>(), .appKey = account["appKey"].as<std::string>()};
}

/// The app's hosts on loopback, and the account service's root in the remote settings, must name the port served, or
/// some of them would be left behind on another one. The mirrors may be anywhere.
void CheckPort(const std::string& packed, int port) {
    const std::pair<const char*, std::regex> places[] = {
        {"builtin/settings.yaml", std::regex(R"((https?://127\.0\.0\.[0-9{}]+:([0-9]+)[^"' ]*))")},
        {"site/versions.json", std::regex(R"("sdkUrl"\s*:\s*"(https?://127\.0\.0\.[0-9]+:([0-9]+)[^"]*))")}};
    for (const auto& [file, loopbackUrl] : places) {
        std::ifstream stream(packed + "/" + file);
        if (!stream) throw std::runtime_error("Cannot read " + packed + "/" + file + ": is it a packed folder?");
        const std::string text{std::istreambuf_iterator<char>(stream), {}};
        for (std::sregex_iterator url(text.begin(), text.end(), loopbackUrl), end; url != end; ++url) {
            if (std::stoi((*url)[2]) == port) continue;
            throw std::runtime_error(packed + "/" + file + " names " + (*url)[1].str() + ", not port " +
                                     std::to_string(port) + "; pack again with --port " + std::to_string(port) +
                                     ", and every host follows");
        }
    }
}

/// Until the process is ended.
void Serve(const std::string& packed, int port, int rate) {
    const std::string site = packed + "/site";
    SlowLine line(rate);
    AccountService accounts(AccountOptionsOf(packed + "/builtin"));
    // Any other number is a new user, who is asked for an identity card.
    accounts.AddUser("13800138000", true);
    Lines lines;
    lines[0].Post("/account/(.*)", [&accounts](const httplib::Request& request, httplib::Response& response) {
        response.set_content(
            accounts.Answer({request.matches[1], request.body, request.get_header_value("Authorization")}),
            "application/json");
    });
    for (size_t i = 0; i < lines.size(); ++i) Open(lines[i], "127.0.0." + std::to_string(i + 1), port, site, line);
    std::cout << "serving: http://127.0.0.1:" << port << '\n' << std::flush;

    std::vector<std::jthread> threads;
    for (httplib::Server& server : lines) threads.emplace_back([&server] { server.listen_after_bind(); });
}

}  // namespace
}  // namespace sample

int main(int argc, char** argv) try {
    std::string packed;
    int port = 0;
    int rate = 0;
    CLI::App app("Serves the sample game's site and account service on loopback.", "serve-sample");
    app.set_version_flag("--version", "serve-sample " LUMBRA_VERSION);
    app.add_option("OUT", packed, "The folder that pack-sample made")->required()->check(CLI::ExistingDirectory);
    // Checked after the parse, so that an unknown option is named before a missing one.
    app.add_option("--port", port, "The port that it was packed for (required)")->check(CLI::Range(1, 65535));
    app.add_option("--rate", rate, "Slows the files to so many KB a second")->check(CLI::NonNegativeNumber);
    app.allow_extras();
    try {
        app.parse(argc, argv);
        sample::RefuseExtras(app);
        if (port == 0) throw CLI::RequiredError("--port");
    } catch (const CLI::Success& asked) {  // --help and --version
        return app.exit(asked);
    }

    std::signal(SIGPIPE, SIG_IGN);
    sample::CheckPort(packed, port);
    sample::Serve(packed, port, rate);
} catch (const std::exception& error) {
    std::cerr << "serve-sample: " << error.what() << '\n';
    return 2;
}
