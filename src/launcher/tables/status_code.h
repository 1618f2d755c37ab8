#pragma once

#include <cstdint>

namespace lumbra {

/// Result codes for the game's code.
struct StatusCode {
    static constexpr uint32_t OK = 200;
    static constexpr uint32_t FAILD = 201;
    static constexpr uint32_t ERROR = 500;
};

}  // namespace lumbra
