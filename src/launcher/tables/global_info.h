#pragma once

#include <cstdint>

namespace lumbra {

/// Values that the launcher and the game's code share. Main thread only.
struct GlobalInfo {
    static constexpr float Width2Hide = -0.01F;
    static constexpr const char* GeneralBuff = "666";
    static constexpr int32_t GeneralLayer = 500;
    static constexpr int32_t TopLayer = 999;

    static inline uint32_t BattleAtkOwnWeight = 0;
    static inline uint32_t BattleAtkFoeWeight = 0;
    static inline uint32_t BattleEndAllWeight = 0;
    /// Lets the download scene start its asset check by itself.
    static inline bool IsReadyToUpdate = true;
    static inline bool DisplayDamage = true;
    static inline float AnimationFrameRate = 30;
    static inline float AnimationFrameInterval = 1.0F / 30;
    /// One value, signed and unsigned.
    static inline int32_t IR = 0x4C554D42;
    static inline uint32_t UR = 0x4C554D42;
};

}  // namespace lumbra
