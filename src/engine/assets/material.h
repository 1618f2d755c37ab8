#pragma once

#include <map>
#include <string>

#include "engine/assets/texture.h"
#include "engine/math/color.h"

namespace engine {

/// How a surface looks: the name of a shader and the values given to it. Shared by its handles. Main thread only.
class Material : public Object {
public:
    static constexpr const char* kMainTexture = "_MainTex";

    std::string shader;
    /// The main colour.
    Color color{1, 1, 1, 1};

    /// Absent when the property was never set.
    [[nodiscard]] Handle<Texture> GetTexture(const std::string& property = kMainTexture) const;
    void SetTexture(const std::string& property, Handle<Texture> texture);

    /// 0 when the property was never set.
    [[nodiscard]] float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value);

    /// A material with the same values and textures that can be changed on its own.
    [[nodiscard]] Handle<Material> Copy() const;

    static void Reflect(base::TypeBuilder<Material>& type);

private:
    std::map<std::string, Handle<Texture>> _textures;
    std::map<std::string, float> _floats;
};

}  // namespace engine
