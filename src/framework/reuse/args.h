#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/value.h"

namespace lumbra {

/// A bag of arguments by number. Each of the six kinds has keys of its own.
class Args {
public:
    void SetBool(int key, bool value) { _bools[key] = value; }
    void SetInt(int key, int32_t value) { _ints[key] = value; }
    void SetUint(int key, uint32_t value) { _uints[key] = value; }
    void SetFloat(int key, float value) { _floats[key] = value; }
    void SetString(int key, std::string value) { _strings[key] = std::move(value); }
    void SetObj(int key, base::Value value) { _objs[key] = std::move(value); }

    [[nodiscard]] bool GetBool(int key, bool defaultVal = false) const { return Get(_bools, key, defaultVal); }
    [[nodiscard]] int32_t GetInt(int key, int32_t defaultVal = 0) const { return Get(_ints, key, defaultVal); }
    [[nodiscard]] uint32_t GetUint(int key, uint32_t defaultVal = 0) const { return Get(_uints, key, defaultVal); }
    [[nodiscard]] float GetFloat(int key, float defaultVal = 0) const { return Get(_floats, key, defaultVal); }
    [[nodiscard]] std::string GetString(int key, const std::string& defaultVal = {}) const {
        return Get(_strings, key, defaultVal);
    }
    [[nodiscard]] base::Value GetObj(int key, const base::Value& defaultVal = {}) const {
        return Get(_objs, key, defaultVal);
    }

    void Reset();

private:
    template <class T>
    static T Get(const std::unordered_map<int, T>& values, int key, const T& defaultVal) {
        const auto found = values.find(key);
        return found == values.end() ? defaultVal : found->second;
    }

    std::unordered_map<int, bool> _bools;
    std::unordered_map<int, int32_t> _ints;
    std::unordered_map<int, uint32_t> _uints;
    std::unordered_map<int, float> _floats;
    std::unordered_map<int, std::string> _strings;
    std::unordered_map<int, base::Value> _objs;
};

/// The process-wide store of idle bags. Main thread only.
namespace ArgsPool {

/// The bag released last, or a new one.
[[nodiscard]] std::shared_ptr<Args> Get();

/// Empties the bag and keeps it. Releasing it a second time does nothing, so it cannot reach two users.
void Release(const std::shared_ptr<Args>& args);

}  // namespace ArgsPool
}  // namespace lumbra
