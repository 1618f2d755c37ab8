#include "engine/platform/preferences.h"

#include <climits>
#include <mutex>

#include <sys/stat.h>

#include "base/crypto/cipher.h"
#include "base/crypto/random.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/json.h"
#include "engine/application.h"
#include "engine/loop/console.h"

namespace engine {
namespace {

/// A JSON object in a file of the data folder, read on first use and written on every change.
class Store {
public:
    explicit Store(std::string_view name) : _name(name) {}
    virtual ~Store() = default;

    /// Null when it is missing.
    base::Json Get(std::string_view key) {
        const std::lock_guard lock(_lock);
        const auto* value = base::FindMember(Values(), key);
        return value ? *value : base::Json();
    }

    /// A null deletes the key.
    bool Set(std::string_view key, base::Json value) {
        const std::lock_guard lock(_lock);
        if (Get(key) == value) return Save();
        if (value.is_null()) {
            Values().erase(std::string(key));
        } else {
            Values()[std::string(key)] = std::move(value);
        }
        _isDirty = true;
        return Save();
    }

    bool Save() {
        const std::lock_guard lock(_lock);
        if (!std::exchange(_isDirty, false)) return true;
        try {
            Write(base::WriteJson(Values(), 2));
            return true;
        } catch (const base::Exception& error) {
            Console::Error("Cannot save " + Path() + ": " + error.what());
            _isDirty = true;
            return false;
        }
    }

    void Close() {
        const std::lock_guard lock(_lock);
        Save();
        _isDirty = false;
        _values.reset();
    }

protected:
    [[nodiscard]] std::string Path() const {
        if (!Application::IsPlaying()) throw base::InvalidOperationError("Stored values need a running engine.");
        return base::JoinPath(Application::DataFolder(), _name);
    }

    virtual std::string Read() { return base::ReadFile(Path()); }
    virtual void Write(const std::string& text) { base::ReplaceFile(Path(), text); }

private:
    base::Json& Values() {
        if (_values) return *_values;
        const bool exists = base::FileExists(Path());
        _values = base::Json::object();
        try {
            if (exists) _values = Parse(Read());
        } catch (const base::Exception&) {
            SetAside();
        }
        return *_values;
    }

    static base::Json Parse(const std::string& text) {
        auto values = base::ParseJson(text);
        if (!values.is_object()) throw base::FormatError("Not an object.");
        return values;
    }

    void SetAside() const {
        std::string fate = "was set aside";
        try {
            base::MoveFile(Path(), Path() + ".damaged");
        } catch (const base::IoError&) {
            fate = "is ignored";
        }
        Console::Warning(Path() + " is damaged and " + fate);
    }

    std::string_view _name;
    /// Recursive, since a listener of the console may itself read a value.
    std::recursive_mutex _lock;
    std::optional<base::Json> _values;
    bool _isDirty = false;
};

class SealedStore final : public Store {
public:
    using Store::Store;

private:
    static constexpr size_t kKeySize = 32;

    std::string Read() override { return base::AesGcmOpen(Store::Read(), base::ReadFile(KeyPath())); }

    void Write(const std::string& text) override {
        const auto folder = base::FolderOf(Path());
        base::CreateFolder(folder);
        Restrict(folder, S_IRWXU);

        auto key = base::TryReadFile(KeyPath()).value_or("");
        if (key.size() != kKeySize) WritePrivately(KeyPath(), key = base::RandomBytes(kKeySize));
        WritePrivately(Path(), base::AesGcmSeal(text, key));
    }

    [[nodiscard]] std::string KeyPath() const { return base::JoinPath(base::FolderOf(Path()), "key"); }

    static void WritePrivately(const std::string& path, std::string_view bytes) {
        base::StagedFile file(path);
        Restrict(file.TemporaryPath(), S_IRUSR | S_IWUSR);
        file.Write(bytes);
        file.Commit();
    }

    static void Restrict(const std::string& path, mode_t mode) {
        if (chmod(path.c_str(), mode) != 0) throw base::IoError("Cannot make " + path + " private");
    }
};

Store preferences("preferences.json");
SealedStore credentials("protected/values");

}  // namespace

int Preferences::GetInt(std::string_view key, int fallback) {
    const auto value = preferences.Get(key);
    const bool fits = value.is_number_integer() && value.get<double>() >= INT_MIN && value.get<double>() <= INT_MAX;
    return fits ? value.get<int>() : fallback;
}

std::string Preferences::GetText(std::string_view key, std::string_view fallback) {
    const auto value = preferences.Get(key);
    return value.is_string() ? value.get<std::string>() : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, int value) { preferences.Set(key, value); }

void Preferences::SetText(std::string_view key, std::string_view value) { preferences.Set(key, value); }

bool Preferences::Has(std::string_view key) { return !preferences.Get(key).is_null(); }

void Preferences::Delete(std::string_view key) { preferences.Set(key, nullptr); }

bool Preferences::Save() { return preferences.Save(); }

std::optional<std::string> ProtectedStorage::Get(std::string_view key) {
    const auto value = credentials.Get(key);
    return value.is_string() ? std::optional(value.get<std::string>()) : std::nullopt;
}

bool ProtectedStorage::Set(std::string_view key, std::string_view value) { return credentials.Set(key, value); }

void ProtectedStorage::Delete(std::string_view key) { credentials.Set(key, nullptr); }

void CloseStoredValues() {
    preferences.Close();
    credentials.Close();
}

}  // namespace engine
