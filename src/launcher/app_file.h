#pragma once

#include <string>
#include <string_view>

#include "engine/net/web_request.h"

namespace lumbra {

/// A file that ships with the app and that an update may replace: the data folder's copy if there is one, and else the
/// built-in one, whether or not that exists.
struct AppFile {
    std::string path;
    bool isInstalled = false;

    /// Any thread.
    [[nodiscard]] static AppFile Locate(std::string_view relativePath);

    [[nodiscard]] std::string Url() const;
    /// A request reaches the built-in folder even inside the app's package.
    [[nodiscard]] engine::net::WebRequest Read() const { return engine::net::WebRequest::Get(Url()); }
};

}  // namespace lumbra
