#pragma once

#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "utility/collections/dictionary_extensions.h"
#include "utility/interfaces.h"

namespace lumbra::UtilityLibs::GeneralTools {

/// Hands out ids and finds items by them. `T` is an `IIdentifiable`, or a pointer or handle to one. The composite
/// operations go through the virtual ones, so a derived registry can hook any step. For one thread.
template <class T>
class IdManager {
public:
    virtual ~IdManager() = default;

    /// Throws KeyNotFoundError.
    [[nodiscard]] virtual T GetIdentifiableWithId(int id) const {
        const auto found = idIdentifiableDict.find(id);
        if (found == idIdentifiableDict.end())
            throw base::KeyNotFoundError("No item has the id " + std::to_string(id) + ".");
        return found->second;
    }

    // Both in the order of registration.
    [[nodiscard]] virtual std::vector<int> GetIds() const {
        return DictionaryExtensions::GetKeyArray(idIdentifiableDict);
    }
    [[nodiscard]] virtual std::vector<T> GetIdentifiables() const {
        return DictionaryExtensions::GetValueArray(idIdentifiableDict);
    }

    /// The next id that is not in use, from 1. It registers nothing, and is not given again before `RemoveAllIds`.
    virtual int GetUniqueId() { return NextId(); }

    virtual void SetUniqueId(T identifiable) {
        Items::Content(identifiable).SetId(NextId());
        AddIdentifiable(std::move(identifiable));
    }

    virtual void SetUniqueIds(const std::vector<T>& identifiables) {
        for (const T& identifiable : identifiables) SetUniqueId(identifiable);
    }

    /// Registers the item under the id that it has, in place of any other.
    virtual void AddIdentifiable(T identifiable) {
        const int id = Items::Content(identifiable).Id();
        idIdentifiableDict.insert_or_assign(id, std::move(identifiable));
    }

    virtual void RemoveId(int id) { idIdentifiableDict.erase(id); }

    virtual void RemoveAllIds() {
        idIdentifiableDict.clear();
        idCounter = 0;
    }

    /// Leaves only these items, with the ids 1, 2, 3 and so on.
    virtual void ResetUniqueIds(const std::vector<T>& identifiables) {
        RemoveAllIds();
        SetUniqueIds(identifiables);
    }

    [[nodiscard]] virtual bool ContainsId(int id) const { return idIdentifiableDict.contains(id); }

    [[nodiscard]] virtual bool ContainsIdentifiable(const T& identifiable) const {
        return std::any_of(idIdentifiableDict.begin(), idIdentifiableDict.end(),
                           [&](const auto& entry) { return Items::Equal(entry.second, identifiable); });
    }

private:
    int NextId() {
        do ++idCounter;
        while (idIdentifiableDict.contains(idCounter));
        return idCounter;
    }

    base::OrderedMap<int, T> idIdentifiableDict;
    int idCounter = 0;
};

}  // namespace lumbra::UtilityLibs::GeneralTools
