// hostile-mirror FOLDER PORT MODE SECONDS serves the files below FOLDER on 127.0.0.1:PORT, as a mirror that misbehaves
// on purpose, and ends by itself after SECONDS. Manifests are served soundly, since they have time-outs of their own.
// MODE is one of:
//   drip:<ms>    every file but the manifests a byte at a time, <ms> apart;
//   rate:<B/s>   every file but the manifests at that many bytes a second, each reply on its own line;
//   refuse       416 to every request with a range, the whole file to the others.
// Every answer is printed as "<status> <range or -> <path>", as it begins.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <httplib.h>

#include "base/files/files.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Mode {
    std::chrono::milliseconds dripPause{0};
    double bytesPerSecond = 0;
    bool isRefusingRanges = false;
};

bool Parse(const std::string& text, Mode& mode) {
    if (text == "refuse") {
        mode.isRefusingRanges = true;
        return true;
    }
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    const std::string kind = text.substr(0, colon);
    const double value = std::stod(text.substr(colon + 1));
    if (value <= 0) return false;
    if (kind == "drip") mode.dripPause = std::chrono::milliseconds(static_cast<int64_t>(value));
    if (kind == "rate") mode.bytesPerSecond = value;
    return kind == "drip" || kind == "rate";
}

std::mutex printing;

void Note(int status, const httplib::Request& request) {
    const std::scoped_lock lock(printing);
    const std::string range = request.get_header_value("Range");
    std::printf("%d %s %s\n", status, range.empty() ? "-" : range.c_str(), request.path.c_str());
    std::fflush(stdout);
}

/// A body sent by `provider`, which learns how far it is and sends on at its own pace.
void Hold(httplib::Response& response, std::shared_ptr<const std::string> body, const Mode& mode) {
    const auto began = Clock::now();
    response.set_content_provider(
        body->size(), "application/octet-stream",
        [body, mode, began, sent = size_t{0}](size_t offset, size_t length, httplib::DataSink& sink) mutable {
            size_t count = 1;
            if (mode.bytesPerSecond > 0) {
                // A twentieth of a second's bytes at a time, each when the line has carried those before it.
                count = std::min(length, std::max<size_t>(1, static_cast<size_t>(mode.bytesPerSecond / 20)));
                std::this_thread::sleep_until(
                    began + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(static_cast<double>(sent) / mode.bytesPerSecond)));
            } else if (sent > 0) {
                std::this_thread::sleep_for(mode.dripPause);
            }
            sent += count;
            return sink.write(body->data() + offset, count);
        });
}

}  // namespace

int main(int argc, char** argv) {
    Mode mode;
    if (argc != 5 || !Parse(argv[3], mode)) {
        std::fprintf(stderr, "usage: hostile-mirror FOLDER PORT drip:<ms>|rate:<bytes a second>|refuse SECONDS\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int port = std::stoi(argv[2]);
    const auto lifetime = std::chrono::seconds(std::stoi(argv[4]));
    std::signal(SIGPIPE, SIG_IGN);

    httplib::Server server;
    // Ten queues, each of which may hold a connection that the mirror drips into, and some to spare.
    server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    // Not the library's own options, which would let a second server share the port.
    server.set_socket_options([](int socket) {
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });
    server.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
        const std::string& path = request.path;
        std::optional<std::string> bytes;
        if (path.starts_with('/') && path.find("..") == std::string::npos) {
            bytes = base::TryReadFile(folder + path);
        }
        if (!bytes) {
            response.status = 404;
        } else if (path.ends_with("_Manifest.yaml") || path.ends_with(".json")) {
            response.set_content(std::move(*bytes), "application/octet-stream");
        } else if (mode.isRefusingRanges && request.has_header("Range")) {
            response.status = 416;
            response.set_header("Content-Range", "bytes */" + std::to_string(bytes->size()));
        } else if (mode.isRefusingRanges) {
            response.set_content(std::move(*bytes), "application/octet-stream");
        } else {
            Hold(response, std::make_shared<const std::string>(std::move(*bytes)), mode);
        }
        Note(response.status == -1 ? (request.ranges.empty() ? 200 : 206) : response.status, request);
    });
    if (!server.bind_to_port("127.0.0.1", port)) {
        std::fprintf(stderr, "hostile-mirror: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    // Whatever is still dripping then ends with the process.
    std::thread([lifetime] {
        std::this_thread::sleep_for(lifetime);
        std::_Exit(0);
    }).detach();
    server.listen_after_bind();
    return 1;
}
