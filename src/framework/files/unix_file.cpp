#include "framework/files/unix_file.h"

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/format.h"
#include "framework/files/failure.h"

namespace lumbra::UnixFile {

std::optional<Error> Copy(const std::string& sourceFileName, const std::string& destFileName, bool overwrite) {
    try {
        if (!overwrite && base::FileExists(destFileName)) {
            throw base::IoError("The file '" + destFileName + "' already exists.");
        }
        base::CopyFile(sourceFileName, destFileName);
        return std::nullopt;
    } catch (const std::exception& error) {
        const auto text = base::Format("UnixFile::Copy] Exception! sourceFileName={0}, destFileName={1}",
                                       sourceFileName, destFileName);
        return ReportFailure(engine::LogType::Error, text, error);
    }
}

void DelectSuffixFile(const std::string& path, const std::string& suffix) {
    for (const std::string& file : base::ListFiles(path, base::Depth::Recursive)) {
        if (base::ExtensionOf(file) == suffix) base::DeleteFile(file);
    }
}

}  // namespace lumbra::UnixFile
