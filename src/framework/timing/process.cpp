#include "framework/timing/process.h"

#include <algorithm>
#include <limits>

#include "base/reflection/type_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text/text.h"
#include "framework/events/event_center.h"
#include "framework/log/d.h"
#include "framework/service.h"
#include "framework/ui/empty_raycast.h"
#include "framework/util/strings.h"

namespace lumbra {
namespace {

base::Handle<Process> instance;
uint32_t valueEventID = 0;
bool panelVisible = false;

bool IsDebugging() { return instance && instance->debug; }

std::string RecordOf(int processID) {
    return Strings::Format("【{0}】\n{1}\n", processID, base::CallStack::Capture(1).Text());
}

int Saturated(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, 0, std::numeric_limits<int>::max()));
}

}  // namespace

int Process::value() { return instance ? instance->_value : 0; }

void Process::SetValue(int value) {
    if (!instance) return;
    value = instance->_value = std::max(0, value);
    SetRaycastEnable(value != 0);
    if (value == 0) {
        instance->_processStackTraces.clear();
        instance->_doneStackTraces.clear();
    }
    EventCenter::Dispatch(valueEventID, IntArray{value});
}

uint32_t Process::eventID() { return valueEventID; }

void Process::SetEventID(uint32_t eventID) { valueEventID = eventID; }

int Process::sortingOrder() { return instance ? instance->_sortingOrder : 0; }

void Process::SetSortingOrder(int sortingOrder) {
    if (!instance) return;
    instance->_sortingOrder = sortingOrder;
    if (const auto canvas = instance->FindComponent<engine::ui::Canvas>()) canvas->SetSortingOrder(sortingOrder);
}

void Process::SetVisible(bool visible) {
    panelVisible = visible;
    if (instance && instance->visualPanel) instance->visualPanel->SetActive(visible);
}

void Process::Processing(int processID) {
    if (IsDebugging()) {
        instance->_processStackTraces += RecordOf(processID);
        instance->_processIDs.push_back(processID);
        Refresh();
    }
    SetValue(Saturated(int64_t{value()} + processID));
}

void Process::Done(int processID) {
    if (IsDebugging()) {
        auto& ids = instance->_processIDs;
        if (const auto found = std::find(ids.begin(), ids.end(), processID); found != ids.end()) {
            ids.erase(found);
        } else {
            D::LogError(Strings::Join(processID, ":", GetString()));
        }
        instance->_doneStackTraces += RecordOf(processID);
        Refresh();
    }
    SetValue(Saturated(int64_t{value()} - processID));
}

void Process::DoneAll() {
    SetValue(0);
    if (instance) instance->_processIDs.clear();
    Refresh();
}

std::optional<std::string> Process::GetString() {
    if (!IsDebugging()) return std::nullopt;
    std::string text;
    for (const int id : instance->_processIDs) text += (text.empty() ? "" : "/") + std::to_string(id);
    return text;
}

std::optional<std::string> Process::GetProcessStackTraces() {
    return IsDebugging() ? std::optional(instance->_processStackTraces) : std::nullopt;
}

std::optional<std::string> Process::GetDoneStackTraces() {
    return IsDebugging() ? std::optional(instance->_doneStackTraces) : std::nullopt;
}

void Process::Refresh() {
    if (instance && instance->idText) instance->idText->SetText(GetString().value_or(""));
}

void Process::SetRaycastEnable(bool enable) {
    if (!instance) return;
    const base::Handle<Component> blocker[] = {instance->FindComponent<engine::ui::Canvas>(),
                                               instance->FindComponent<engine::ui::Raycaster>(),
                                               instance->emptyRaycast};
    for (const auto& part : blocker) {
        if (part) part->SetEnabled(enable);
    }
}

void Process::OnCreate() {
    RegisterService(instance, *this);
    SetVisible(panelVisible);
}

void Process::Reflect(base::TypeBuilder<Process>& type) {
    type.Base<Component>()
        .Field<&Process::_sortingOrder>("_sortingOrder", base::kSerialized)
        .Field<&Process::debug>("debug")
        .Field<&Process::visualPanel>("visualPanel")
        .Field<&Process::idText>("idText")
        .Field<&Process::emptyRaycast>("emptyRaycast");
}

}  // namespace lumbra
