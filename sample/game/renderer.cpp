// The game's first module. The second one calls into it, as both call the launcher's libraries: directly.

#include "renderer.h"

#include "assets/loading/asset_wapper_loader.h"
#include "base/reflection/type_builder.h"
#include "engine/platform/modules.h"
#include "engine/ui/image.h"

namespace sample {

void BundlePicture::Reflect(base::TypeBuilder<BundlePicture>& type) {
    type.Base<Component>().Field<&BundlePicture::bundle>("bundle").Field<&BundlePicture::file>("file");
}

void BundlePicture::OnCreate() {
    if (!bundle.empty()) Show(bundle, file);
}

void BundlePicture::Show(const std::string& bundleName, const std::string& fileName) {
    const auto picture = lumbra::AssetWapperLoader::LoadAsset<engine::Texture>(bundleName, fileName).result;
    if (!picture) throw base::KeyNotFoundError("The bundle " + bundleName + " has no picture " + fileName);
    FindComponent<engine::ui::RawImage>()->SetTexture(picture);
}

}  // namespace sample

ENGINE_MODULE() { base::Register<sample::BundlePicture>("Sample.BundlePicture"); }
