#pragma once

#include <string>

#include "base/exception.h"

/// Each target hands any bytes to one reader, and lets pass only the errors that the reader's header announces. Another
/// error, a broken promise, a sanitizer's report, a hang or a flood of memory is a finding.
namespace fuzz {

// documents.cpp
void Settings(const std::string& bytes);
void PatchManifest(const std::string& bytes);
void YamlManifest(const std::string& bytes);
void Progress(const std::string& bytes);
void PackageDatabase(const std::string& bytes);
void Channel(const std::string& bytes);
void AccountAnswer(const std::string& bytes);

// content.cpp
void Archive(const std::string& bytes);
void Bundle(const std::string& bytes);
void Scene(const std::string& bytes);

// texts.cpp
void RichText(const std::string& bytes);
void FormatPattern(const std::string& bytes);

/// Ends the program unless the promise holds.
void Require(bool holds, const char* promise);

/// Runs the action, which may throw `Error` and nothing else. False if it did.
template <class Error>
bool Allowing(const auto& action) {
    try {
        action();
        return true;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace fuzz
