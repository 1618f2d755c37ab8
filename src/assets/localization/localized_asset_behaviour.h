#pragma once

#include <string>
#include <utility>
#include <vector>

#include "assets/localization/localized_asset.h"
#include "engine/scene/component.h"

namespace lumbra::EasyLocalization {

/// Applies a localized asset when it is enabled, and again at each change of a language for as long as it stays so.
class LocalizedAssetBehaviour : public engine::Component {
public:
    static constexpr const char* ComponentMenuRoot = "Localization/";

    /// Raised after each update that applied something.
    base::Event<LocalizedAssetBehaviour&> ComponentLocalizationChanged;

    void ForceUpdateComponentLocalization();

    /// For authoring tools: a field has been changed.
    virtual void OnValidate();

    static void Reflect(base::TypeBuilder<LocalizedAssetBehaviour>& type);

protected:
    /// False when nothing was applied.
    virtual bool TryUpdateComponentLocalization(bool isOnValidate) = 0;
    virtual void OnComponentLocalizationChanged() { ComponentLocalizationChanged.Raise(*this); }

    void OnEnable() override;
    void OnDisable() override;

    template <class Asset>
    [[nodiscard]] static typename Asset::Stored GetValueOrDefault(const base::Handle<Asset>& localizedAsset) {
        return localizedAsset ? localizedAsset->Value() : typename Asset::Stored();
    }

private:
    void OnLocaleChanged(Localization&, const LocaleChangedEventArgs&) { ForceUpdateComponentLocalization(); }

    bool m_IsOnValidate = false;
};

/// Writes the localized value into a member of another component, which it finds by name in the reflection table.
class LocalizedGenericAssetBehaviourBase : public LocalizedAssetBehaviour {
public:
    [[nodiscard]] virtual const base::TypeInfo& GetValueType() const = 0;

    /// For authoring tools: picks the kind's usual target, unless there is a target already.
    virtual void Reset() {}

    void InitializePropertyIfNeeded();
    bool TryInitializeProperty();

    /// The public member of that name, if it holds exactly the value's type.
    [[nodiscard]] const base::MemberInfo* FindProperty(const Component& component,
                                                       const std::string& propertyName) const;
    /// The public members that can be written and hold the value's type or one derived from it.
    [[nodiscard]] std::vector<const base::MemberInfo*> FindProperties(const Component& component) const;

    /// Targets the `T` of this object. It stays the target even if it lacks the property.
    template <class T>
    bool TrySetComponentAndProperty(std::string propertyName) {
        return TrySetTarget(FindComponent<T>(), std::move(propertyName));
    }
    template <class T>
    bool TrySetComponentAndPropertyIfNotSet(std::string propertyName) {
        return !m_Component && TrySetComponentAndProperty<T>(std::move(propertyName));
    }

    static void Reflect(base::TypeBuilder<LocalizedGenericAssetBehaviourBase>& type);

protected:
    [[nodiscard]] virtual bool HasLocalizedValue() const = 0;
    [[nodiscard]] virtual base::Value GetLocalizedValue() const = 0;

    void OnCreate() override { InitializePropertyIfNeeded(); }
    bool TryUpdateComponentLocalization(bool isOnValidate) override;

private:
    bool TrySetTarget(base::Handle<Component> component, std::string propertyName);

    base::Handle<Component> m_Component;
    std::string m_Property;
    const base::MemberInfo* m_PropertyInfo = nullptr;
};

template <class TLocalizedAsset>
class LocalizedGenericAssetBehaviour : public LocalizedGenericAssetBehaviourBase {
public:
    [[nodiscard]] base::Handle<TLocalizedAsset> LocalizedAsset() const { return m_LocalizedAsset; }
    /// Applies it at once.
    void SetLocalizedAsset(base::Handle<TLocalizedAsset> asset) {
        m_LocalizedAsset = std::move(asset);
        ForceUpdateComponentLocalization();
    }

    [[nodiscard]] const base::TypeInfo& GetValueType() const override { return TLocalizedAsset::GetValueType(); }

    static void Reflect(base::TypeBuilder<LocalizedGenericAssetBehaviour>& type) {
        type.template Base<LocalizedGenericAssetBehaviourBase>();
        type.template Field<&LocalizedGenericAssetBehaviour::m_LocalizedAsset>("m_LocalizedAsset", base::kSerialized);
    }

protected:
    [[nodiscard]] bool HasLocalizedValue() const override { return m_LocalizedAsset != nullptr; }
    [[nodiscard]] base::Value GetLocalizedValue() const override { return GetValueOrDefault(m_LocalizedAsset); }

private:
    base::Handle<TLocalizedAsset> m_LocalizedAsset;
};

}  // namespace lumbra::EasyLocalization
