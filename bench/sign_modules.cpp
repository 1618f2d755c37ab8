// sign-modules KEY VERSION FOLDER STORED... signs each stored module for the patch version VERSION with the private key
// in the file KEY (hex, as the sample's packer writes it), writes the signature beside the name in FOLDER, and prints
// the name, the length and the MD5 of each signature, as make-files does.

#include <cstdio>

#include "base/crypto/digest.h"
#include "base/crypto/encoding.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/strings.h"
#include "launcher/modules/hybrid_dll_loader.h"
#include "launcher/modules/module_file.h"

namespace ModuleFile = lumbra::ModuleFile;

int main(int argc, char** argv) {
    if (argc < 5) return 2;
    const auto key = base::TryFromHex(base::Trim(base::ReadFile(argv[1])));
    if (!key) return 2;
    const int version = std::stoi(argv[2]);
    for (int i = 4; i < argc; ++i) {
        const std::string name = base::FileNameOf(argv[i]);
        std::string_view module;
        for (const std::string_view candidate : lumbra::RaRizuVadaziRuntime::HybridDllLoader::HotAssemblyFiles) {
            if (ModuleFile::StoredName(candidate) == name) module = candidate;
        }
        if (module.empty()) {
            std::fprintf(stderr, "sign-modules: %s is no module's stored name\n", name.c_str());
            return 1;
        }
        const std::string signature = ModuleFile::Sign(module, version, base::ReadFile(argv[i]), *key);
        base::WriteFile(base::JoinPath(argv[3], name + ModuleFile::kSignatureSuffix), signature);
        std::printf("%s%s %zu %s\n", name.c_str(), ModuleFile::kSignatureSuffix, signature.size(),
                    base::Md5Hex(signature).c_str());
    }
}
