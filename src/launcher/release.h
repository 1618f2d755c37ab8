#pragma once

#include <cstdint>

#include "base/enum_names.h"

namespace lumbra {

/// The distribution channel that a build is made for.
enum class ReleasePlatform : int32_t {
    None,
    Lumbra,
    TapTap,
    HaoYou,
    Oskavi,
    LeiDian,
    Steam,
    QooApp,
    FTNN,
    U8Combain,
    DMM
};
ENUM_NAMES(ReleasePlatform, None, Lumbra, TapTap, HaoYou, Oskavi, LeiDian, Steam, QooApp, FTNN, U8Combain, DMM)

enum class BuildPublishType : int32_t { Dev, Test, Product };
ENUM_NAMES(BuildPublishType, Dev, Test, Product)

/// Whether players sign in with the maker's own account service.
[[nodiscard]] constexpr bool UsesLumbraAccount(ReleasePlatform platform) {
    using enum ReleasePlatform;
    return platform == Lumbra || platform == TapTap || platform == HaoYou || platform == LeiDian || platform == FTNN;
}

/// Whether a partner publishes the build, with servers and logos of its own.
[[nodiscard]] constexpr bool IsPartnerPlatform(ReleasePlatform platform) {
    return platform == ReleasePlatform::U8Combain || platform == ReleasePlatform::DMM;
}

}  // namespace lumbra
