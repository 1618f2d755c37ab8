#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/files/fault_seam.h"

namespace support {

/// While it lives, counts the operations that change the disk, on any thread, and fails the chosen ones as a full
/// disk would. One at a time.
class FileFaults {
public:
    /// Sees only paths that contain `pathPart`. A replaced file is written under a temporary name in the same folder;
    /// only the rename has its own name.
    explicit FileFaults(std::string pathPart = "");
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;
    ~FileFaults();

    /// Each rule replaces the last and starts the counts again. The next operation is number 1.
    void FailOnly(int number);
    void FailFrom(int number);
    void FailAll() { FailFrom(1); }
    void FailWhen(std::function<bool(base::FileOperation, const std::string& path)> rule);
    void Heal();

    [[nodiscard]] int Operations() const;
    [[nodiscard]] int Failures() const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace support
