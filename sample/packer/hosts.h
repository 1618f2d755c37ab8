#pragma once

#include <string>
#include <vector>

namespace sample {

/// Where the packed game finds its servers. Every URL is http or https with a host, and has no "/" at its end.
struct Hosts {
    /// The site that serves versions.json, the account service, the pages and the site's own mirror. A "{0}" in its
    /// host stands for the network line, 1, 2 or 3: three hosts that serve the same site.
    std::string site;
    /// The mirrors, the site's own first.
    std::vector<std::string> mirrors;

    /// The three lines of 127.0.0.1 to 127.0.0.3 on one port, and the site's mirror.
    [[nodiscard]] static Hosts Loopback(int port);
    /// Checks the URL, and throws ArgumentError naming --site when it is no web address.
    [[nodiscard]] static Hosts Of(const std::string& site);
    /// Lists more mirrors after those listed; throws ArgumentError naming --mirror for one that is no web address.
    void AddMirrors(const std::vector<std::string>& urls);

    /// The site on the first line: where the account service and the pages are.
    [[nodiscard]] std::string First() const;
    /// The port of the site, as given or by its scheme.
    [[nodiscard]] int Port() const;
    /// Whether every line of the site is a loopback address, as serve-sample serves it.
    [[nodiscard]] bool IsLoopback() const;
    /// The mirrors as the items of a JSON or YAML list.
    [[nodiscard]] std::string MirrorList() const;
};

}  // namespace sample
