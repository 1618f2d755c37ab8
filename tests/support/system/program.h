#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "support/base/temp_folder.h"

namespace support {

/// How a program ended.
struct Outcome {
    /// As a shell reports it: 128 and the signal's number for a program that was killed.
    int exitCode = 0;
    std::string output;
    std::string errors;
    /// The most memory that it held at once, in KiB, as the kernel counts it.
    long peakMemoryKiB = 0;
};

/// A child process, running from its construction. It is killed when this goes, or the test's process does.
class Program {
public:
    /// The program's path, then its arguments.
    explicit Program(std::vector<std::string> command);
    Program(const Program&) = delete;
    ~Program();

    [[nodiscard]] bool IsRunning();
    void Signal(int signal) const;
    Outcome Wait();

    /// Both are false when the program ends first.
    template <class Condition>
    [[nodiscard]] bool WaitUntil(Condition condition) {
        while (!condition()) {
            if (!IsRunning()) return condition();
            Nap();
        }
        return true;
    }
    [[nodiscard]] bool WaitForOutput(std::string_view text);
    /// What it has written on its standard output so far.
    [[nodiscard]] std::string Output() const;

private:
    static void Nap();
    void Reap(int options);

    TempFolder _streams;
    pid_t _id;
    std::optional<int> _exitCode;
    long _peakMemoryKiB = 0;
};

}  // namespace support
