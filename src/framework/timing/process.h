#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine::ui {
class Text;
}

namespace lumbra {

namespace Framework::UI {
class EmptyRaycast;
}

/// The app-wide busy state: the sum of the ids of the operations in progress. While it is above 0, an invisible
/// blocker on the canvas of the component's object catches every pointer event. Main thread only.
///
/// Without the component the value is 0 and changes do nothing.
class Process : public engine::Component {
public:
    /// Records the active ids and where each was registered and released.
    bool debug = false;
    /// A visible busy indicator; see `SetVisible`.
    base::Handle<engine::SceneObject> visualPanel;
    /// Shows the active ids in debug mode.
    base::Handle<engine::ui::Text> idText;
    base::Handle<Framework::UI::EmptyRaycast> emptyRaycast;

    [[nodiscard]] static int value();
    /// Stores the value, or 0 for a negative one, and dispatches it under `eventID`, also when it has not changed.
    static void SetValue(int value);
    [[nodiscard]] static bool isWorking() { return value() != 0; }

    [[nodiscard]] static uint32_t eventID();
    static void SetEventID(uint32_t eventID);
    [[nodiscard]] static int sortingOrder();
    static void SetSortingOrder(int sortingOrder);
    static void SetVisible(bool visible);

    static void Processing(int processID);
    /// Lowers the value by the id, whether or not that is active.
    static void Done(int processID);
    static void DoneAll();

    /// The active ids joined with "/". These three are absent outside debug mode.
    [[nodiscard]] static std::optional<std::string> GetString();
    [[nodiscard]] static std::optional<std::string> GetProcessStackTraces();
    [[nodiscard]] static std::optional<std::string> GetDoneStackTraces();

    /// Shows the active ids in `idText`.
    static void Refresh();
    static void SetRaycastEnable(bool enable);

    static void Reflect(base::TypeBuilder<Process>& type);

protected:
    void OnCreate() override;

private:
    int _sortingOrder = 0;
    int _value = 0;
    std::vector<int> _processIDs;
    std::string _processStackTraces;
    std::string _doneStackTraces;
};

}  // namespace lumbra
