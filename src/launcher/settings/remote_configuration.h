#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_fwd.h"

namespace lumbra {

/// The remote settings of the running app version. It never changes, so any thread that holds it may read it.
class RemoteConfiguration {
public:
    /// Absent unless its key holds an array.
    using List = std::optional<std::vector<std::string>>;

    /// Null stands for no settings. Throws InvalidCastError for any other value that is no object, and for a list
    /// element that is no text.
    explicit RemoteConfiguration(const base::Json& data);
    /// From JSON text; an empty one is like null. Also throws FormatError.
    explicit RemoteConfiguration(const std::string& json);

    [[nodiscard]] const List& apis() const { return _apis; }
    /// The mirrors of the patch files.
    [[nodiscard]] const List& cdns() const { return _cdns; }
    /// These three have a URL for each network line: maintenance status, IP and uid status, IP pass.
    [[nodiscard]] const List& intercept() const { return _intercept; }
    [[nodiscard]] const List& wl() const { return _wl; }
    [[nodiscard]] const List& ipWl() const { return _ipWl; }
    [[nodiscard]] bool checkMaintaince() const { return GetBool("checkMaintaince", true); }

    [[nodiscard]] bool Contains(std::string_view key) const { return GetJsonData(key) != nullptr; }
    /// The names of its members, in their order.
    [[nodiscard]] std::vector<std::string> Keys() const;

    // These give the default for a missing key and for a value of another type.
    [[nodiscard]] std::optional<std::string> GetString(std::string_view key,
                                                       std::optional<std::string> defaultValue = {}) const;
    /// A wider integer keeps its low 32 bits.
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    [[nodiscard]] bool GetBool(std::string_view key, bool defaultValue = false) const;
    [[nodiscard]] const base::Json* GetJsonData(std::string_view key, const base::Json* defaultValue = nullptr) const;

    // These throw InvalidCastError for a value, or an element, of another type.
    [[nodiscard]] std::optional<int32_t> GetStrictInt(std::string_view key) const;
    /// The list is left empty unless the key holds an array.
    void GetStringArray(std::string_view key, std::vector<std::string>& list) const;
    void GetUintArray(std::string_view key, std::vector<uint32_t>& list) const;

private:
    std::shared_ptr<const base::Json> _data;
    List _apis;
    List _cdns;
    List _intercept;
    List _wl;
    List _ipWl;
};

}  // namespace lumbra
