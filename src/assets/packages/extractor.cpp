#include "assets/packages/extractor.h"

#include <unistd.h>

#include "assets/parent_folder.h"
#include "base/reflection/type_builder.h"
#include "base/scope_guard.h"
#include "engine/async/pool.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "engine/net/web_request.h"
#include "framework/log/rd.h"
#include "framework/util/util.h"

namespace lumbra {
namespace {

using engine::Console;
using Framework::Vcs::Asset;
using Framework::Vcs::Package;

constexpr int kFilesPerSave = 100;

bool IsReadableFile(const std::string& path) { return base::FileExists(path) && access(path.c_str(), R_OK) == 0; }

bool IsMissingOrOlder(const Package& placed, const std::string& name, const Asset& remote) {
    const auto found = placed.Assets.find(name);
    return found == placed.Assets.end() || found->second.VersionCode < remote.VersionCode;
}

}  // namespace

void Extractor::Reflect(base::TypeBuilder<Extractor>& type) {
    type.Base<Component>()
        .Field<&Extractor::platform>("platform")
        .Field<&Extractor::destination>("destination")
        .Field<&Extractor::versionFile>("versionFile")
        .Field<&Extractor::content>("content");
}

void Extractor::Extract() {
    if (_isRunning) {
        onMessage("an extraction is already running");
    } else if (content == Content::All || !base::FileExists(LocalDbPath())) {
        StartRoutine(ExtractCoroutine());
    } else {
        Notify(0, 0);
        complete();
    }
}

Task<> Extractor::ExtractCoroutine() {
    {
        _isRunning = true;
        const base::ScopeGuard endRun([this] { _isRunning = false; });
        try {
            co_await Run();
        } catch (const base::IoError& error) {
            onMessage(error.what());
        }
        co_await engine::EndOfFrame();
    }
    complete();
}

Task<> Extractor::Run() {
    if (!destination.ends_with('/')) destination += '/';
    base::CreateFolder(destination);
    Console::Log("destination=" + destination);
    _builtInAssetPath = Util::ToBuiltInPath(Util::GetPlatformName(), platform);
    Console::Log("builtInAssetPath=" + _builtInAssetPath);

    const std::string serverDbFile = base::JoinPath(destination, versionFile);
    co_await RefreshServerDb(serverDbFile);
    if (!base::FileExists(serverDbFile)) {
        onMessage("server version file not exist");
        co_return Notify(0, 0);
    }

    const std::optional<Packages> remote = ReadDb(serverDbFile);
    if (!remote) co_return;
    if (content == Content::OnlyDb) co_return NotifyAndSave(0, 0, *remote, LocalDbPath());

    Packages local = base::FileExists(LocalDbPath()) ? ReadDb(LocalDbPath()).value_or(Packages()) : Packages();
    for (const auto& [name, package] : remote->Pkgs) co_await ExtractPackage(name, package, local);
}

Task<> Extractor::RefreshServerDb(std::string serverDbFile) {
    const std::string builtInDbPath = base::JoinPath(_builtInAssetPath, versionFile);
    Console::Log("serverDbFile=" + serverDbFile);
    Console::Log("builtInDbPath=" + builtInDbPath);
    Console::Log(base::ToText(isFileMode()));
    if (!co_await CopyBuiltIn(builtInDbPath, serverDbFile, false)) onMessage(builtInDbPath + " not exist");
}

Task<> Extractor::ExtractPackage(std::string name, const Package& remote, Packages& local) {
    RD::LogFormat("解压Pkg：{0} 数量：{1}", name, remote.Assets.size());
    Package& placed = local.Pkgs[name];
    std::vector<std::string> pending;
    for (const auto& [file, asset] : remote.Assets) {
        if (!base::IsInsideFolder(file)) {
            onMessage(file + " lies outside the package folder");
        } else if (IsMissingOrOlder(placed, file, asset)) {
            pending.push_back(file);
        }
    }
    if (pending.empty()) {
        onMessage("total is 0");
        Notify(0, 0);
    }

    int current = 0;
    for (const std::string& file : pending) {
        if (co_await Place(file)) placed.Assets[file] = remote.Assets.at(file);
        NotifyAndSave(++current, static_cast<int>(pending.size()), local, LocalDbPath());
    }
}

Task<bool> Extractor::Place(std::string name) {
    if (isFileMode()) co_await engine::NextFrame();
    const std::string src = base::JoinPath(_builtInAssetPath, name);
    try {
        if (co_await CopyBuiltIn(src, destination + name, true)) co_return true;
        onMessage(src + " not exist");
    } catch (const base::IoError& error) {
        onMessage(Format("{0} could not be placed: {1}", src, error.what()));
    }
    co_return false;
}

Task<> Extractor::ExtractFile(std::string src, std::string dst) {
    co_await CopyBuiltIn(std::move(src), std::move(dst), false);
    co_await engine::NextFrame();
}

// Each file is flushed by itself, because "tmp" must never get to the disk before a file that it records.
Task<bool> Extractor::CopyBuiltIn(std::string src, std::string dst, bool mayBeEmpty) const {
    if (isFileMode()) {
        if (!IsReadableFile(src)) co_return false;
        RequireParentFolder(dst);
        co_await engine::RunOnPool([src, dst] { base::CopyFile(src, dst, base::Flush::Durable); });
    } else {
        auto request = co_await engine::net::WebRequest::Get(src);
        if (!request.Succeeded() || (request.Body().empty() && !mayBeEmpty)) co_return false;
        RequireParentFolder(dst);
        co_await engine::RunOnPool([dst, bytes = request.TakeBody()] { base::ReplaceFile(dst, bytes); });
    }
    co_return true;
}

void Extractor::NotifyAndSave(int cur, int total, const Packages& db, const std::string& path) const {
    Notify(cur, total);
    if (cur % kFilesPerSave == 0 || cur == total) base::ReplaceFile(path, db.ToByteArray());
}

std::string Extractor::LocalDbPath() const { return base::JoinPath(destination, "tmp"); }

std::optional<Extractor::Packages> Extractor::ReadDb(const std::string& path) const {
    try {
        return Packages::Parser.ParseFrom(base::ReadFile(path));
    } catch (const MessageParseError&) {
        onMessage(path + " is damaged");
        return std::nullopt;
    }
}

}  // namespace lumbra
