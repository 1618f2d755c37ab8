#pragma once

namespace engine {

/// The part of `RegisterTypes` that covers vectors, colours and their kin.
void RegisterMathTypes();

}  // namespace engine
