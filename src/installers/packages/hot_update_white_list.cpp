#include "installers/packages/hot_update_white_list.h"

#include <unordered_set>

#include "base/text/strings.h"
#include "framework/log/zorv_debug.h"

namespace lumbra::HotUpdateWhiteList {
namespace {

auto& SkipFileMD5s() {
    static std::unordered_set<std::string, base::CaselessHash, base::CaselessEqual> digests = {
        "7FDAB1E8CC76EAEE3A45AFDC0328CEEB", "D251FFC698155F8D5AFB08C2A6F5C226"};
    return digests;
}

}  // namespace

bool ShouldSkipFile(const std::string& md5, const std::string& fileName) {
    if (!IsInSkipList(md5)) return false;
    ZORVDebug::LogWarning(fileName.empty()
                              ? "[HotUpdateWhiteList] 🚫 跳过文件下载 - MD5: " + md5
                              : "[HotUpdateWhiteList] 🚫 跳过文件下载 - 文件名: " + fileName + ", MD5: " + md5);
    return true;
}

bool IsInSkipList(const std::string& md5) { return SkipFileMD5s().contains(md5); }

int GetSkipFileCount() { return static_cast<int>(SkipFileMD5s().size()); }

void AddSkipFileMD5(const std::string& md5) {
    if (md5.empty()) return ZORVDebug::LogWarning("[HotUpdateWhiteList] 尝试添加空MD5");
    const bool isNew = SkipFileMD5s().insert(md5).second;
    ZORVDebug::Log(isNew ? "[HotUpdateWhiteList] 已添加MD5到跳过列表: " + md5
                         : "[HotUpdateWhiteList] MD5已存在于跳过列表: " + md5);
}

bool RemoveSkipFileMD5(const std::string& md5) {
    if (SkipFileMD5s().erase(md5) == 0) return false;
    ZORVDebug::Log("[HotUpdateWhiteList] 已从跳过列表移除MD5: " + md5);
    return true;
}

}  // namespace lumbra::HotUpdateWhiteList
