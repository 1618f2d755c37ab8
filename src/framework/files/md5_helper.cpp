#include "framework/files/md5_helper.h"

#include "base/crypto/digest.h"
#include "base/crypto/encoding.h"
#include "base/exception.h"
#include "base/files/files.h"
#include "base/text/strings.h"
#include "engine/loop/console.h"

namespace lumbra::MD5Helper {
namespace {

base::Digest NewDigest() { return base::Digest(base::DigestKind::Md5); }

std::string Finish(base::Digest& digest) { return base::ToHex(digest.Finish(), base::LetterCase::Upper); }

}  // namespace

std::string FromString(std::string_view s) { return Finish(NewDigest().Add(s)); }

std::string FromFile(const std::string& filename) {
    try {
        return Finish(NewDigest().AddFile(filename));
    } catch (const std::exception& error) {
        engine::Console::Error("MD5Helper.FromFile() error:" + base::Describe(error));
        return filename;
    }
}

std::string FromFolder(const std::string& path) {
    const std::vector<std::string> files = base::ListFiles(path, base::Depth::Recursive);
    if (files.empty()) throw base::InvalidOperationError("The folder '" + path + "' has no files to digest.");

    const size_t folderLength = base::TrimEnd(path, "/").size();
    base::Digest digest = NewDigest();
    for (const std::string& file : files) {
        digest.Add(base::ToLower(base::TrimStart(std::string_view(file).substr(folderLength), "/"))).AddFile(file);
    }
    return Finish(digest);
}

}  // namespace lumbra::MD5Helper
