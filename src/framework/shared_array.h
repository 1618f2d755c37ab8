#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "base/exception.h"
#include "base/value.h"

namespace lumbra {

/// An array of arguments. Its copies share the elements, so what one callback changes the next one sees. It may be
/// absent, which iterates like an empty array.
template <class T>
class SharedArray {
public:
    using value_type = T;

    /// The absent array.
    SharedArray() = default;
    SharedArray(std::initializer_list<T> items) : _items(std::make_shared<std::vector<T>>(items)) {}
    explicit SharedArray(std::vector<T> items) : _items(std::make_shared<std::vector<T>>(std::move(items))) {}

    explicit operator bool() const { return _items != nullptr; }
    /// Whether both are the very same array.
    bool operator==(const SharedArray&) const = default;

    [[nodiscard]] size_t size() const { return _items ? _items->size() : 0; }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] T* begin() const { return _items ? _items->data() : nullptr; }
    [[nodiscard]] T* end() const { return begin() + size(); }

    T& operator[](size_t index) const {
        if (!_items) throw base::NullReferenceError("The array is absent.");
        if (index >= size()) throw base::OutOfRangeError("The array has no such element.");
        return (*_items)[index];
    }

private:
    std::shared_ptr<std::vector<T>> _items;
};

using ObjectArray = SharedArray<base::Value>;
using IntArray = SharedArray<int32_t>;
using UintArray = SharedArray<uint32_t>;
using UlongArray = SharedArray<uint64_t>;
using FloatArray = SharedArray<float>;

}  // namespace lumbra
