#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "assets/localization/locale_item.h"
#include "assets/localization/localization.h"
#include "base/reflection/type_info.h"
#include "engine/assets/data_asset.h"

namespace lumbra::EasyLocalization {

/// An asset that holds one value for each language. Shared by its handles. Main thread only.
class LocalizedAssetBase : public engine::DataAsset {
public:
    /// A slot may be empty, as the only one of a new asset is.
    [[nodiscard]] virtual std::vector<std::shared_ptr<LocaleItemBase>> LocaleItems() const = 0;
    [[nodiscard]] virtual const base::TypeInfo& ValueType() const = 0;

    static void Reflect(base::TypeBuilder<LocalizedAssetBase>& type);
};

using LocaleValues = std::vector<std::pair<Language, base::Value>>;

/// `T` is a handle or an optional.
template <class T>
class LocalizedAsset : public LocalizedAssetBase {
public:
    using Stored = T;
    using Item = LocaleItem<T>;
    using Items = std::vector<std::shared_ptr<Item>>;

    /// The type of what `T` holds.
    [[nodiscard]] static const base::TypeInfo& GetValueType() { return base::TypeOf<T>().Content(); }
    [[nodiscard]] const base::TypeInfo& ValueType() const override { return GetValueType(); }

    [[nodiscard]] const Items& TypedLocaleItems() const { return m_LocaleItems; }
    [[nodiscard]] std::vector<std::shared_ptr<LocaleItemBase>> LocaleItems() const override {
        return {m_LocaleItems.begin(), m_LocaleItems.end()};
    }
    /// Only some kinds of asset can be filled; the others ignore this.
    virtual void SetLocaleItems(const LocaleValues& /*assets*/) {}

    [[nodiscard]] virtual std::optional<Language> CurrentLanguage() const {
        return Localization::Instance().CurrentLanguage();
    }

    /// That of the current language, or else the default.
    [[nodiscard]] T Value() const {
        T value;
        const bool isValueSet = TryGetLocaleValue(CurrentLanguage(), value);
        return GetValueOrDefault(isValueSet, value);
    }
    operator T() const { return IsDestroyed() ? T() : Value(); }

    [[nodiscard]] virtual T GetValueOrDefault(bool isValueSet, const T& value) const {
        return isValueSet ? value : FirstValue();
    }
    [[nodiscard]] T FirstValue() const {
        return m_LocaleItems.empty() || !m_LocaleItems.front() ? T() : m_LocaleItems.front()->Value();
    }

    // Of two items with one code the first counts.
    [[nodiscard]] bool HasLocale(const std::optional<Language>& language) const { return Find(language) != nullptr; }
    [[nodiscard]] T GetLocaleValue(const std::optional<Language>& language) const {
        const Item* item = Find(language);
        return item ? item->Value() : T();
    }
    bool TryGetLocaleValue(const std::optional<Language>& language, T& value) const {
        value = GetLocaleValue(language);
        return HasLocale(language);
    }

    static void Reflect(base::TypeBuilder<LocalizedAsset>& type) {
        type.template Base<LocalizedAssetBase>();
        type.template Field<&LocalizedAsset::m_LocaleItems>("m_LocaleItems", base::kSerialized);
    }

protected:
    LocalizedAsset() = default;

    /// Throws InvalidCastError for a value of another type, and then keeps the old items.
    void Fill(const LocaleValues& assets) {
        Items items;
        for (const auto& [language, value] : assets) items.push_back(std::make_shared<Item>(language, value.As<T>()));
        m_LocaleItems = std::move(items);
    }

private:
    [[nodiscard]] const Item* Find(const std::optional<Language>& language) const {
        for (const auto& item : m_LocaleItems) {
            if (item && item->Language() == language) return item.get();
        }
        return nullptr;
    }

    Items m_LocaleItems = Items(1);
};

}  // namespace lumbra::EasyLocalization
