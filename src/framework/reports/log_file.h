#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/text/format.h"

namespace lumbra::Framework::Log {

/// A text built in memory and written to a file in the background. Writes land in the order of their calls, and the
/// first replaces what the file held. Main thread only.
class LogFile {
public:
    struct Builder {
        [[nodiscard]] static LogFile Build(const std::string& filePath) { return LogFile(filePath); }
    };

    /// Makes the file and its folder if need be. Throws IoError, also when another `LogFile` has it open.
    explicit LogFile(const std::string& filePath);
    LogFile(LogFile&&) = default;
    ~LogFile();

    /// These add to the buffer, and give the text that they added.
    std::string Append(const auto& value) { return Add(base::ToText(value), ""); }
    std::string AppendLine(const auto& value) { return Add(base::ToText(value), "\n"); }
    std::string AppendFormat(std::string_view format, const auto&... args) {
        return Add(base::Format(format, args...), "");
    }
    void Replace(std::string_view oldString, std::string_view newString);

    /// Writes the text behind what was written before. Throws InvalidOperationError once the file is closed.
    LogFile& Log(std::string_view log);
    /// Writes the whole buffer and keeps it, so a second call writes it all again.
    void Flush() { Log(_buffer); }
    /// Waits for the writes under way.
    void Close();

private:
    class Stream;

    std::string Add(std::string text, std::string_view ending);

    std::string _buffer;
    std::shared_ptr<Stream> _stream;
};

}  // namespace lumbra::Framework::Log
