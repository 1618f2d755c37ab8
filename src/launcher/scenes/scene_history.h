#pragma once

#include <map>
#include <optional>
#include <string>

#include "framework/vocabulary.h"

namespace lumbra {

/// The names of the last two scenes, and the values that a scene leaves for the next. Main thread only.
class SceneHistory {
public:
    [[nodiscard]] const std::optional<std::string>& currentSceneName() const { return _currentSceneName; }
    [[nodiscard]] const std::optional<std::string>& previousSceneName() const { return _previousSceneName; }

    void NoteLoaded(const std::string& scene);
    /// Drops the values of that scene.
    void NoteUnloaded(const std::string& scene);

    /// Stores a value of the current scene.
    void Store(const std::string& key, Value value);

    /// The previous scene's value of that key, if it is a `T`.
    template <class T>
    [[nodiscard]] T Retrieve(const std::string& key, T defaultValue) const {
        const Value* value = Find(key, [](const Value& candidate) { return candidate.Is<T>(); });
        return value ? value->As<T>() : std::move(defaultValue);
    }

private:
    [[nodiscard]] const Value* Find(const std::string& key, bool (*fits)(const Value&)) const;

    std::optional<std::string> _currentSceneName;
    std::optional<std::string> _previousSceneName;
    std::map<std::string, Value> _sceneTransitionData;
};

}  // namespace lumbra
