#pragma once

#include <functional>
#include <string>

/// Shows a page in the browser or the store. Main thread only.
namespace engine::UrlOpener {

/// Warns on the console and answers false when it cannot. Text without a scheme and "file:" URLs are refused: they
/// come from servers, and the system would run what they name.
bool Open(const std::string& url);

/// Has `opener` open every URL in the system's place. An empty one restores the system's.
void Replace(std::function<void(const std::string&)> opener);

}  // namespace engine::UrlOpener
