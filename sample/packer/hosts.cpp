#include "hosts.h"

#include <regex>

#include "base/exception.h"
#include "base/text/format.h"
#include "base/text/strings.h"

namespace sample {
namespace {

/// Scheme, host, port and path, with nothing that would need quoting in YAML or JSON or change what a URL names.
const std::regex kUrl(
    R"((https?)://([A-Za-z0-9.{}\-]+|\[[0-9A-Fa-f:.]+\])(?::([0-9]{1,5}))?(/[A-Za-z0-9._~%!$&'()*+,;=:@/\-]*)?)");

std::string Checked(const std::string& option, std::string url) {
    std::smatch match;
    const auto bad = [&](std::string_view why) {
        return base::ArgumentError(base::Concat(option, " ", url, ": ", why));
    };
    if (!std::regex_match(url, match, kUrl)) {
        if (!url.starts_with("http://") && !url.starts_with("https://")) throw bad("not an http or https URL");
        throw bad("not a host, port and path of plain characters, with no query or fragment");
    }
    const std::string host = match[2];
    if (host.starts_with('.') || host.ends_with('.') || host.starts_with('-') || base::Contains(host, "..")) {
        throw bad("not a host name");
    }
    // "10.0.0.{0}" leaves "10.0.0." here and passes, while "{1}" or a lone brace is still there
    // after the replacement and is refused.
    if (const std::string placeholder = base::Replace(host, "{0}", "");
        base::Contains(placeholder, "{") || base::Contains(placeholder, "}")) {
        throw bad("a host holds only \"{0}\", for the network line, between braces");
    }
    // The pattern allows at most five digits, so stoi cannot overflow, and 0 or 70000 is refused
    // here. The match points into url, so the slashes may go only after this last use of it.
    if (match[3].matched && (std::stoi(match[3]) < 1 || std::stoi(match[3]) > 65535)) throw bad("no port");
    while (url.ends_with('/')) url.pop_back();
    return url;
}

std::string OnLine(const std::string& url, int line) { return base::Replace(url, "{0}", std::to_string(line)); }

}  // namespace

Hosts Hosts::Loopback(int port) {
    const std::string site = base::Concat("http://127.0.0.{0}:", port);
    return {.site = site, .mirrors = {OnLine(site, 1) + "/cdn"}};
}

Hosts Hosts::Of(const std::string& site) {
    Hosts hosts{.site = Checked("--site", site), .mirrors = {}};
    hosts.mirrors.push_back(hosts.First() + "/cdn");
    return hosts;
}

void Hosts::AddMirrors(const std::vector<std::string>& urls) {
    for (const std::string& url : urls) {
        // Comes before Checked, which would accept a "{0}" in the host.
        if (base::Contains(url, "{")) throw base::ArgumentError("--mirror " + url + ": a mirror has no network line");
        mirrors.push_back(Checked("--mirror", url));
    }
}

std::string Hosts::First() const { return OnLine(site, 1); }

int Hosts::Port() const {
    std::smatch match;
    const std::string first = First();
    std::regex_match(first, match, kUrl);
    if (match[3].matched) return std::stoi(match[3]);
    return match[1] == "https" ? 443 : 80;
}

bool Hosts::IsLoopback() const {
    // The port is required and a path is not allowed, so a loopback site below a folder does not
    // count.
    static const std::regex loopback(R"(http://127\.0\.0\.(\{0\}|1):[0-9]+)");
    return std::regex_match(site, loopback);
}

std::string Hosts::MirrorList() const {
    std::string list;
    for (const std::string& mirror : mirrors) list += base::Concat(list.empty() ? "" : ", ", "\"", mirror, "\"");
    return list;
}

}  // namespace sample
