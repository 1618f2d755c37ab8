#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace lumbra {

/// Idle items kept for reuse; gives the default value when it has none. Takes no lock.
template <class T>
class DefaultPool {
public:
    using MatchMethod = std::function<bool(const T&)>;

    explicit DefaultPool(size_t capacity = 0) { _pool.reserve(capacity); }

    [[nodiscard]] int count() const { return static_cast<int>(_pool.size()); }

    void Add(T item) { _pool.push_back(std::move(item)); }
    void Add(const std::vector<T>& items) { _pool.insert(_pool.end(), items.begin(), items.end()); }

    /// Takes the oldest item that matches. Without a test, or with `needFallback` when none matches, takes the newest.
    T Get(const MatchMethod& matchMethod = {}, bool needFallback = true) {
        auto found = matchMethod ? std::find_if(_pool.begin(), _pool.end(), matchMethod) : _pool.end();
        if (found == _pool.end()) {
            if (_pool.empty() || (matchMethod && !needFallback)) return T();
            --found;
        }
        T item = std::move(*found);
        _pool.erase(found);
        return item;
    }

private:
    std::vector<T> _pool;
};

/// Idle objects kept for reuse; makes a new one when it has none. Takes no lock.
template <class T>
class NewPool : DefaultPool<std::shared_ptr<T>> {
    using Idle = DefaultPool<std::shared_ptr<T>>;

public:
    using Idle::Add, Idle::count, Idle::Idle;
    using typename Idle::MatchMethod;

    /// Takes the oldest object that matches, or else the newest.
    std::shared_ptr<T> Get(const MatchMethod& matchMethod = {}) {
        return count() == 0 ? std::make_shared<T>() : Idle::Get(matchMethod);
    }
};

}  // namespace lumbra
