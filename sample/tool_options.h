#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace sample {

/// Names the first argument that a tool parsed with `allow_extras` does not know, as the player does, before anything
/// that it misses: a misspelled --port is named, and not the --port that it leaves unset.
inline void RefuseExtras(const CLI::App& app) {
    const std::vector<std::string> extras = app.remaining();
    if (extras.empty()) return;
    const std::string& first = extras.front();
    throw std::invalid_argument(first.starts_with("-") ? first + ": there is no such option; --help lists them"
                                                       : first + ": there is no such argument");
}

}  // namespace sample
