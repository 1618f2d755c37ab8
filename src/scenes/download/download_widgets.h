#pragma once

#include "base/reflection/fwd.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text/text.h"
#include "framework/vocabulary.h"

namespace lumbra {

/// Mixed into a component that drives the controls of a download screen. They belong to the scene.
struct DownloadWidgets {
    Handle<engine::ui::RawImage> bgRawImage;
    /// Holds the four controls below it.
    Handle<engine::SceneObject> progressPanelObj;
    /// The bar, laid out at its full width.
    Handle<engine::ui::Image> progressImage;
    /// The speed, or what is going on.
    Handle<engine::ui::Text> progressLabelText;
    Handle<engine::ui::Text> percentText;
    Handle<engine::ui::Text> sizeText;
    /// May be absent.
    Handle<engine::ui::Button> fullScreenButton;

protected:
    template <class T>
    static void ReflectWidgets(base::TypeBuilder<T>& type) {
        type.template Field<&DownloadWidgets::bgRawImage>("bgRawImage")
            .template Field<&DownloadWidgets::progressPanelObj>("progressPanelObj")
            .template Field<&DownloadWidgets::progressImage>("progressImage")
            .template Field<&DownloadWidgets::progressLabelText>("progressLabelText")
            .template Field<&DownloadWidgets::percentText>("percentText")
            .template Field<&DownloadWidgets::sizeText>("sizeText")
            .template Field<&DownloadWidgets::fullScreenButton>("fullScreenButton");
    }
};

}  // namespace lumbra
