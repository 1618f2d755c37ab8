#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace base {

class Object;

/// What outlives an object, so that whoever refers to it can learn that it is gone.
class Lifetime {
public:
    explicit Lifetime(Object* object) : _object(object) {}

    [[nodiscard]] bool HasEnded() const { return _ended.load(std::memory_order_acquire); }
    /// The object for as long as its memory exists, destroyed or not.
    [[nodiscard]] Object* Peek() const { return _object.load(std::memory_order_acquire); }

private:
    friend class Object;
    std::atomic<Object*> _object;
    std::atomic<bool> _ended = false;
};

/// The root of everything that handles and callbacks refer to.
///
/// An object may live anywhere: in a shared pointer, in a field, on the stack. It counts as destroyed from
/// `MarkDestroyed` or from its destructor, whichever comes first.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    /// A copy is another object, with a lifetime of its own.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    [[nodiscard]] bool IsDestroyed() const { return _lifetime->HasEnded(); }
    [[nodiscard]] const std::shared_ptr<Lifetime>& GetLifetime() const { return _lifetime; }

    /// Keeps the memory valid for as long as the result is held. Empty unless a shared pointer owns the object.
    [[nodiscard]] std::shared_ptr<const Object> Pin() const { return weak_from_this().lock(); }

    /// False for objects that have one owner and that refer to each other freely, as those of a scene do.
    [[nodiscard]] virtual bool IsKeptByHandles() const { return true; }

    [[nodiscard]] virtual std::string ToString() const;

protected:
    /// From here on handles read as absent and bound callbacks are skipped.
    void MarkDestroyed() { _lifetime->_ended.store(true, std::memory_order_release); }

private:
    std::shared_ptr<Lifetime> _lifetime;
};

}  // namespace base
