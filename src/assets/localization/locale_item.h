#pragma once

#include <cstdint>
#include <utility>

#include "assets/localization/language.h"
#include "base/reflection/members.h"

namespace lumbra::EasyLocalization {

/// One language's entry in a localized asset.
class LocaleItemBase {
public:
    virtual ~LocaleItemBase() = default;

    [[nodiscard]] const EasyLocalization::Language& Language() const { return m_Language2; }
    void SetLanguage(EasyLocalization::Language language) { m_Language2 = std::move(language); }

    [[nodiscard]] virtual base::Value ObjectValue() const = 0;
    /// Throws InvalidCastError for a value of another type.
    virtual void SetObjectValue(const base::Value& value) = 0;

    virtual void OnBeforeSerialize() {}
    /// Older data names the language by its number in `SystemLanguage`.
    virtual void OnAfterDeserialize() {
        if (m_Language >= 0) m_Language2 = static_cast<SystemLanguage>(std::exchange(m_Language, -1));
    }

    static void Reflect(base::TypeBuilder<LocaleItemBase>& type);

private:
    int32_t m_Language = -1;
    EasyLocalization::Language m_Language2 = SystemLanguage::English;
};

/// `T` is a handle or an optional, so that the value can be absent.
template <class T>
class LocaleItem : public LocaleItemBase {
public:
    LocaleItem() = default;
    LocaleItem(EasyLocalization::Language language, T value) : m_Value(std::move(value)) {
        SetLanguage(std::move(language));
    }

    [[nodiscard]] const T& Value() const { return m_Value; }
    void SetValue(T value) { m_Value = std::move(value); }

    [[nodiscard]] base::Value ObjectValue() const override { return m_Value; }
    void SetObjectValue(const base::Value& value) override { m_Value = value.As<T>(); }

    static void Reflect(base::TypeBuilder<LocaleItem>& type) {
        type.template Base<LocaleItemBase>().template Field<&LocaleItem::m_Value>("m_Value", base::kSerialized);
    }

private:
    T m_Value{};
};

}  // namespace lumbra::EasyLocalization
