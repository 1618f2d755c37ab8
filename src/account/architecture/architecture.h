#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "account/architecture/receivers.h"
#include "base/exception.h"

namespace lumbra::LumbraSDK {

/// Delivers a record to those who registered for its type, inside the call that sends it. Main thread only.
class EventBus {
public:
    /// The bus of the whole process, which belongs to no architecture.
    [[nodiscard]] static EventBus& Global();

    template <class T>
    Registration Register(typename Receivers<T>::Receiver receiver) {
        return ReceiversOf<T>().Add(std::move(receiver));
    }

    template <class T>
    void Send(const T& event) {
        ReceiversOf<T>().Notify(event);
    }

private:
    template <class T>
    Receivers<T>& ReceiversOf() {
        std::shared_ptr<void>& receivers = _receivers[typeid(T)];
        if (!receivers) receivers = std::make_shared<Receivers<T>>();
        return *static_cast<Receivers<T>*>(receivers.get());
    }

    std::unordered_map<std::type_index, std::shared_ptr<void>> _receivers;
};

class Architecture;

/// A model, which holds state, or a system, which works on it. Its architecture owns it.
class ArchitecturePart : public base::Object {
protected:
    /// Runs once, when all the parts are there.
    virtual void OnInit() {}
    [[nodiscard]] Architecture& GetArchitecture() const { return *_architecture; }

private:
    friend class Architecture;
    Architecture* _architecture = nullptr;
};

/// A piece of work with its arguments. It runs inside the call that sends it.
class Command {
public:
    virtual ~Command() = default;

protected:
    friend class Architecture;
    virtual void OnExecute(Architecture& architecture) const = 0;
};

/// Models and systems that are found by their type, the commands that work on them, and an event bus. Main thread only.
class Architecture {
public:
    EventBus events;

    /// The model or system of that type. Throws KeyNotFoundError.
    template <class T>
    [[nodiscard]] T& Get() const {
        for (const auto& part : _parts) {
            if (auto* found = dynamic_cast<T*>(part.get())) return *found;
        }
        throw base::KeyNotFoundError("The architecture has no such model or system.");
    }

    /// What the command throws reaches the caller.
    void SendCommand(const Command& command) { command.OnExecute(*this); }

protected:
    void Add(std::unique_ptr<ArchitecturePart> part);
    void InitializeParts();

private:
    std::vector<std::unique_ptr<ArchitecturePart>> _parts;
};

}  // namespace lumbra::LumbraSDK
