#include "log_printer.h"

#include <cstdio>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/json.h"
#include "base/text/format.h"
#include "base/text/strings.h"
#include "framework/log/log_record.h"

namespace player {
namespace {

std::string TextOf(const base::Json& value) {
    return value.is_string() ? value.get<std::string>() : base::WriteJson(value);
}

/// The entry's line on the console, after its time and level.
std::string LineOf(const base::Json& entry) {
    static const base::Json kNone = base::Json::object();
    const base::Json* found = base::FindMember(entry, "properties");
    const base::Json& properties = found && found->is_object() ? *found : kNone;
    std::string line = base::Concat(base::FindText(entry, "time").value_or(""), " ",
                                    base::FindText(properties, "log_level").value_or(""), " ");
    if (const base::Json* message = base::FindMember(properties, "message")) return line + TextOf(*message);

    line += base::Concat("[", base::FindText(entry, "event_name").value_or(""), "]");
    std::string_view separator = " ";
    for (const auto& [key, value] : properties.items()) {
        if (lumbra::ZORVLogger::IsStandardKey(key)) continue;
        line += base::Concat(separator, key, "=", TextOf(value));
        separator = ", ";
    }
    return line;
}

void Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

/// An entry stands between a line "{" and a line "}". One that a kill cut short is printed as it stands.
void PrintFile(const std::string& text) {
    std::string entry;
    for (const std::string_view line : base::SplitLines(text)) {
        if (line.empty() && entry.empty()) continue;
        entry.append(line).append("\n");
        if (line != "}") continue;
        const auto json = base::TryParseJson(entry);
        Print(json ? LineOf(*json) : entry);
        entry.clear();
    }
    if (!entry.empty()) Print(entry);
}

}  // namespace

void PrintLog(const std::string& dataFolder) {
    const std::string folder = base::JoinPath(dataFolder, "log");
    if (!base::FolderExists(folder)) throw base::IoError("There is no log in " + folder);
    for (const std::string& path : base::ListFiles(folder)) PrintFile(base::ReadFile(path));
    std::fflush(stdout);
}

}  // namespace player
