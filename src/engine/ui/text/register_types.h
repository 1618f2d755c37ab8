#pragma once

namespace engine::ui {

/// Makes fonts, labels and text inputs known to scene data and bundles. Part of engine::RegisterTypes.
void RegisterTextTypes();

}  // namespace engine::ui
