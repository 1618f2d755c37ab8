#include "framework/files/unix_directory.h"

#include <fnmatch.h>

#include "base/crypto/digest.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/scope_guard.h"
#include "base/text/format.h"
#include "base/text/strings.h"
#include "framework/files/failure.h"
#include "framework/files/unix_path.h"

namespace lumbra::UnixDirectory {
namespace {

using engine::LogType;
using FilePair = FileMap::value_type;

bool Matches(const std::string& name, const std::string& searchPattern) {
    // Only "*" and "?" are wildcards.
    return fnmatch(base::Replace(searchPattern, "[", "[[]").c_str(), name.c_str(), FNM_NOESCAPE) == 0;
}

/// Where a file below the folder `from` lies below the folder `to`.
std::string Counterpart(std::string_view file, std::string_view from, std::string_view to) {
    return UnixPath::Combine(to, base::TrimStart(file.substr(base::TrimEnd(from, "/").size()), "/"));
}

bool AreEqual(const std::string& file1, const std::string& file2) {
    const auto size = base::FileSize(file1);
    return size && size == base::FileSize(file2) && base::LastWriteTime(file1) == base::LastWriteTime(file2) &&
           base::Md5HexOfFile(file1) == base::Md5HexOfFile(file2);
}

/// Throws when a copy fails; `current` is then the pair that it failed on.
std::optional<Error> CopyEach(const FileMap& files, IProgress* progress, FilePair& current) {
    float count = 0;
    for (const auto& [source, destination] : files) {
        current = {source, destination};
        if (progress) {
            progress->ShowProgress(base::Format("复制{0}", source), base::Format("到{0}", destination),
                                   ++count / static_cast<float>(files.size()));
        }
        if (const auto folder = UnixPath::GetDirectoryName(destination); folder && !folder->empty()) {
            if (auto error = CreateDirectoryNotExists(*folder).second) return error;
        }
        base::CopyFile(source, destination);
    }
    return std::nullopt;
}

auto ClearAtEnd(IProgress* progress) {
    return base::ScopeGuard([progress] {
        if (progress) progress->ClearProgress();
    });
}

}  // namespace

std::vector<std::string> GetFiles(const std::string& path, const std::string& searchPattern,
                                  SearchOption searchOption) {
    const auto depth = searchOption == SearchOption::AllDirectories ? base::Depth::Recursive : base::Depth::TopOnly;
    std::vector<std::string> files;
    for (const std::string& file : base::ListFiles(path, depth)) {
        if (Matches(base::FileNameOf(file), searchPattern)) files.push_back(UnixPath::ToUnixPath(file));
    }
    return files;
}

Fallible<std::optional<std::string>> CreateDirectoryNotExists(const std::string& path) {
    const std::string folder = UnixPath::ToUnixPath(path);
    try {
        if (!base::FolderExists(folder)) base::CreateFolder(folder);
        return {folder, std::nullopt};
    } catch (const std::exception& error) {
        const auto text = base::Format("[UnixDirectory::CreateDirectoryNotExists] Exception! path={0}", folder);
        return {std::nullopt, ReportFailure(LogType::Information, text, error)};
    }
}

Fallible<bool> IsSameFile(const std::string& file1, const std::string& file2) {
    try {
        return {!AreEqual(file1, file2), std::nullopt};
    } catch (const std::exception& error) {
        const auto text = base::Format("[UnixDirectory::IsSameFile] Exception! file1={0}, file2={1}", file1, file2);
        return {false, ReportFailure(LogType::Information, text, error)};
    }
}

Fallible<FileMap> GetNewFiles(const std::string& oldPath, const std::string& newPath,
                              const std::function<bool(const std::string&)>& filterFunc) {
    FileMap files;
    std::optional<Error> firstError;
    try {
        for (const std::string& file : base::ListFiles(newPath, base::Depth::Recursive)) {
            if (filterFunc && !filterFunc(file)) continue;
            const std::string old = Counterpart(file, newPath, oldPath);
            const auto [differs, error] = IsSameFile(old, file);
            if (differs) files.emplace_back(UnixPath::ToUnixPath(file), old);
            if (!firstError) firstError = error;
        }
        return {files, firstError};
    } catch (const std::exception& error) {
        const auto text =
            base::Format("[UnixDirectory::GetNewFiles] Exception! oldPath={0}, newPath={1}", oldPath, newPath);
        return {files, ReportFailure(LogType::Information, text, error)};
    }
}

std::optional<Error> CopyFiles(const FileMap& files, IProgress* progress) {
    const auto clear = ClearAtEnd(progress);
    FilePair current;
    try {
        return CopyEach(files, progress, current);
    } catch (const std::exception& error) {
        const auto text = base::Format("UnixDirectory::CopyFiles] Exception! srcfile={0}, destfile={1}", current.first,
                                       current.second);
        return ReportFailure(LogType::Error, text, error);
    }
}

std::optional<Error> Copy(const std::string& srcPath, const std::string& destPath, IProgress* progress) {
    const auto clear = ClearAtEnd(progress);
    const std::string from = UnixPath::ToUnixPath(srcPath);
    const std::string to = UnixPath::ToUnixPath(destPath);
    FilePair current;
    try {
        FileMap files;
        for (const std::string& file : GetFiles(from)) files.emplace_back(file, Counterpart(file, from, to));
        return CopyEach(files, progress, current);
    } catch (const std::exception& error) {
        const auto text =
            base::Format("UnixDirectory::Copy] Exception! srcPath={0}, destPath={1}, srcfile={2}, destfile={3}", from,
                         to, current.first, current.second);
        return ReportFailure(LogType::Error, text, error);
    }
}

}  // namespace lumbra::UnixDirectory
