/*
 * Keeps developer-facing records about bundles and turns the loader's state into text. Stack
 * traces, readable names and the last snapshot live in static containers here, while the counts
 * and request queues are read live from `LoaderState`. Traces and counts go by stored name, which
 * `DisplayName` makes readable for `Usage` and `Diff`. Load the name mapping first if the output
 * is to be readable, and call `Dump` before `Diff` to have a baseline.
 */
#include <map>
#include <set>

#include "assets/legacy/loader_state.h"
#include "base/files/files.h"
#include "base/text/strings.h"
#include "engine/application.h"
#include "engine/loop/console.h"

// What `AssetLoader` tells a developer about its references and requests.

namespace lumbra::Framework::StaleAsset {
namespace {

// A set, so identical traces merge: the number that `LogDetail` prints counts distinct traces, not
// calls.
std::map<std::string, std::set<std::string>> bundleToStackTrace;
// Stored name without variant to readable name.
std::map<std::string, std::string> nameMapping;
// Empty until the first `Dump`; until then `Diff` reports each count as new.
AssetLoader::Counts lastDump;

/// The readable name, with the variant if there is one.
std::string DisplayName(const std::string& stored) {
    // Without a dot `find` gives npos, which the minimum turns into the length, so the second
    // `substr` is empty instead of throwing. "ab12.hd" splits at 4: "ab12" is looked up and ".hd"
    // put back.
    const size_t dot = std::min(stored.find('.'), stored.size());
    return AssetLoader::GetRealName(stored.substr(0, dot)) + stored.substr(dot);
}

}  // namespace

void AssetLoader::AddStackTrace(const std::string& bundleName, const std::string& header) {
    bundleToStackTrace[bundleName].insert(Format("{0}\n{1}", header, base::CallStack::Capture().Text()));
}

void AssetLoader::LogDetail(const std::string& bundleName) {
    const auto found = bundleToStackTrace.find(bundleName);
    if (found == bundleToStackTrace.end()) return engine::Console::Warning("no detail");
    engine::Console::Warning(base::ToText(found->second.size()));
    for (const std::string& trace : found->second) engine::Console::Warning(trace);
}

void AssetLoader::LoadNameMapping() {
    // Cleared before the file check, so a missing file leaves names as they are stored.
    nameMapping.clear();
    const std::string path = engine::Application::DataFolder() + "/namemapping.txt";
    if (!base::FileExists(path)) return;
    const std::string text = base::ReadTextFile(path);
    for (const std::string_view line : base::SplitLines(text)) {
        const std::vector<std::string> parts = base::Split(line, ",");
        // Shorter lines are skipped, and a later line for the same stored name replaces the
        // earlier one.
        if (parts.size() >= 2) nameMapping[parts[0]] = parts[1];
    }
}

std::string AssetLoader::GetRealName(const std::string& name) {
    const auto found = nameMapping.find(name);
    return found == nameMapping.end() ? name : found->second;
}

std::optional<std::string> AssetLoader::reverseNaming(const std::string& name) {
    const auto& naming = assetConfiguration().naming;
    return naming ? naming->ResetMD5Name(name) : name;
}

std::string AssetLoader::Usage() { return Usage(LoaderState::Get().refs); }

std::string AssetLoader::Usage(const Counts& refs) {
    std::string text;
    for (const auto& [name, count] : refs) text += Format("{0}: {1}\n", DisplayName(name), count);
    return text;
}

// The result refers to the snapshot itself, so the next `Dump` changes it under the caller.
const AssetLoader::Counts& AssetLoader::Dump() { return lastDump = LoaderState::Get().refs; }

std::string AssetLoader::Diff() { return Diff(lastDump); }

// Walks the live counts, so a name found just in the snapshot gives no line. New names come in red
// with their count, changed ones in yellow with the difference: 3 before and 1 now prints -2.
std::string AssetLoader::Diff(const Counts& dumpRefs) {
    std::string text;
    for (const auto& [name, count] : LoaderState::Get().refs) {
        const auto before = dumpRefs.find(name);
        if (before == dumpRefs.end()) {
            text += Format("<color=#ff0000ff>{0}: {1}</color>\n", DisplayName(name), count);
        } else if (before->second != count) {
            text += Format("<color=#ffff00ff>{0}: {1}</color>\n", DisplayName(name), count - before->second);
        }
    }
    return text;
}

std::string AssetLoader::GetLoadingInfo() {
    std::string text;
    for (const Request& request : LoaderState::Get().asyncLoadBundleInfoList) {
        text += "bundle:" + request->bundleName + "\n";
    }
    for (const Request& request : LoaderState::Get().asyncLoadAssetInfoList) {
        // Stays blank after the colon for a request that wants all assets.
        text += "asset:" + request->assetName + "\n";
    }
    return text;
}

}  // namespace lumbra::Framework::StaleAsset
