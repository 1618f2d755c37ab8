#pragma once

#include <memory>
#include <optional>

#include "framework/vocabulary.h"

namespace lumbra::LumbraSDK {

/// One receiver's place in a list. Copies stand for the same place, and dropping them all does not end it.
class Registration {
public:
    /// Takes effect at once, also in the middle of a notification.
    void Remove() const { _place->End(); }
    /// Ends it when `owner` is destroyed.
    void RemoveWith(const base::Object& owner) const { _place->owner.emplace(&owner); }

private:
    template <class>
    friend class Receivers;

    struct Place : base::Object {
        void End() { MarkDestroyed(); }
        std::optional<base::HandleBase> owner;
    };

    std::shared_ptr<Place> _place = std::make_shared<Place>();
};

/// Those who are told of a `T`, in the order of their registration. One that registers twice is told twice; one that
/// registers during a notification is told of the next. Main thread only.
template <class T>
class Receivers {
public:
    using Receiver = Callback<void(const T&)>;

    Registration Add(Receiver receiver) {
        const Registration registration;
        _event += Bind(registration._place.get(), [place = registration._place, receiver](const T& value) {
            if (place->owner && !*place->owner) return place->End();
            receiver(value);
        });
        return registration;
    }

    /// An error of a receiver ends the notification and reaches the caller.
    void Notify(const T& value) const { _event.Raise(value); }

private:
    Event<const T&> _event;
};

/// A value that tells its receivers when it changes. Records are held by pointer, so a new one is always a change.
template <class T>
class BindableProperty {
public:
    [[nodiscard]] const T& Get() const { return _value; }

    void Set(T value) {
        if (value == _value) return;
        _value = value;
        _receivers.Notify(value);
    }
    void SetSilently(T value) { _value = std::move(value); }

    Registration Register(typename Receivers<T>::Receiver receiver) { return _receivers.Add(std::move(receiver)); }

private:
    T _value{};
    Receivers<T> _receivers;
};

}  // namespace lumbra::LumbraSDK
