/*
 * Applies localized values to components. Enabling, validation and, in play, each language change
 * lead to ForceUpdateComponentLocalization, which lets the derived class apply its value and
 * raises the change event only if it did. The generic behaviour finds its target member by name,
 * keeps the result, and writes through it at each update.
 */
#include "assets/localization/localized_asset_behaviour.h"

#include "base/scope_guard.h"
#include "engine/application.h"

namespace lumbra::EasyLocalization {
namespace {

/// Components offer some of their properties as plain fields, so both kinds count.
std::vector<const base::MemberInfo*> PublicMembersOf(const engine::Component& component) {
    constexpr int kFlags = base::MemberFlags::Public | base::MemberFlags::Instance;
    const base::TypeInfo& type = base::TypeOfObject(component);
    std::vector<const base::MemberInfo*> members = type.Properties(kFlags);
    // Fields come after the properties, so FindProperty prefers a property when both match.
    for (const auto* field : type.Fields(kFlags)) members.push_back(field);
    return members;
}

}  // namespace

void LocalizedAssetBehaviour::ForceUpdateComponentLocalization() {
    // Declared before the guard and so released after it: the guard still writes to this object
    // once the handlers have run.
    const auto pin = Pin();
    // Clears the flag even if the update throws, so a later ordinary update is not taken for a
    // validation.
    const base::ScopeGuard endValidation([this] { m_IsOnValidate = false; });
    if (TryUpdateComponentLocalization(m_IsOnValidate)) OnComponentLocalizationChanged();
}

void LocalizedAssetBehaviour::OnValidate() {
    m_IsOnValidate = true;
    ForceUpdateComponentLocalization();
}

void LocalizedAssetBehaviour::OnEnable() {
    ForceUpdateComponentLocalization();
    // A handler of the update may have disabled this again.
    if (!engine::Application::IsPlaying() || !IsActiveAndEnabled()) return;
    Localization::Instance().LocaleChanged += base::Bind<&LocalizedAssetBehaviour::OnLocaleChanged>(this);
}

void LocalizedAssetBehaviour::OnDisable() {
    if (!engine::Application::IsPlaying()) return;
    Localization::Instance().LocaleChanged -= base::Bind<&LocalizedAssetBehaviour::OnLocaleChanged>(this);
}

void LocalizedGenericAssetBehaviourBase::InitializePropertyIfNeeded() {
    // A failed search leaves null, so the next call tries again.
    if (!m_PropertyInfo) TryInitializeProperty();
}

bool LocalizedGenericAssetBehaviourBase::TryInitializeProperty() {
    if (!m_Component) return false;
    m_PropertyInfo = FindProperty(*m_Component, m_Property);
    return m_PropertyInfo != nullptr;
}

const base::MemberInfo* LocalizedGenericAssetBehaviourBase::FindProperty(const Component& component,
                                                                         const std::string& propertyName) const {
    for (const auto* member : PublicMembersOf(component)) {
        // Content is compared on both sides, so the handle or optional around the value does not
        // matter.
        if (member->name == propertyName && member->type->Content() == GetValueType()) return member;
    }
    return nullptr;
}

std::vector<const base::MemberInfo*> LocalizedGenericAssetBehaviourBase::FindProperties(
    const Component& component) const {
    auto members = PublicMembersOf(component);
    std::erase_if(members, [this](const base::MemberInfo* member) {
        return !member->CanWrite() || !member->type->Content().IsA(GetValueType());
    });
    return members;
}

bool LocalizedGenericAssetBehaviourBase::TrySetTarget(base::Handle<Component> component, std::string propertyName) {
    m_Component = std::move(component);
    if (!m_Component) return false;
    m_Property = std::move(propertyName);
    if (TryInitializeProperty()) return true;
    // The component stays, so TrySetComponentAndPropertyIfNotSet will not try again after this.
    // Updates apply nothing meanwhile, as the failed search left no member.
    m_Property.clear();
    return false;
}

bool LocalizedGenericAssetBehaviourBase::TryUpdateComponentLocalization(bool /*isOnValidate*/) {
    // Only a missing asset stops the write. One that lacks the current language still passes, and
    // its fallback value is written.
    if (!HasLocalizedValue() || !m_Component || !m_PropertyInfo || !m_PropertyInfo->CanWrite()) return false;
    m_PropertyInfo->Set(m_Component, GetLocalizedValue());
    return true;
}

}  // namespace lumbra::EasyLocalization
