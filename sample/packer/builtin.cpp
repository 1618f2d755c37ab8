/*
 * Builds the app's built-in folder in memory, as a map from file names to bytes, and writes it in
 * one go at the end. PackBuiltin starts from the sources, replaces the settings, and then adds
 * fonts, texts and encrypted metadata, where a later entry replaces an earlier one of the same
 * name. AdoptSettings applies the same settings text to this process, but without the public key,
 * which does not exist yet when it runs.
 */
#include <yaml-cpp/yaml.h>

#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/format.h"
#include "engine/platform/modules.h"
#include "engine/platform/settings.h"
#include "launcher/modules/aot_generic_references.h"
#include "launcher/modules/module_file.h"
#include "packing.h"

namespace sample {
namespace {

void SkipLogos(std::string& splash) {
    for (const char* field : {"fadeInDuration:", "stayDuration:", "fadeOutDuration:", "logoSequenceMinDuration:"}) {
        // The replacement runs from the field's name to the end of its line, so the indentation
        // before it stays: "  stayDuration: 2" becomes "  stayDuration: 0". On a last line without
        // a newline, find gives npos, and replace cuts the huge count at the end of the text.
        const size_t start = splash.find(field);
        if (start == std::string::npos) throw base::FormatError(base::Concat("The splash scene lacks ", field));
        splash.replace(start, splash.find('\n', start) - start, base::Concat(field, " 0"));
    }
}

/// Makes a localized text asset of each row of the table.
void AddTexts(Files& files) {
    const YAML::Node table = YAML::LoadFile(Sources::PathOf("texts.yaml"));
    for (const auto& row : table["texts"]) {
        YAML::Node asset;
        asset["type"] = "LocalizedText";
        for (const auto& translation : row.second) {
            YAML::Node item;
            item["m_Language2"] = table["languages"][translation.first.Scalar()];
            item["m_Value"] = translation.second;
            asset["m_LocaleItems"].push_back(item);
        }
        files["resources/texts/" + row.first.Scalar() + ".asset.yaml"] = YAML::Dump(asset) + "\n";
    }
}

void AddMetadata(Files& files) {
    namespace ModuleFile = lumbra::ModuleFile;
    for (const std::string_view module : lumbra::AOTGenericReferences::PatchedAOTAssemblyList) {
        files[base::JoinPath(ModuleFile::kMetadataFolder, ModuleFile::StoredName(module))] =
            ModuleFile::Encrypt(engine::Modules::WriteMetadata(module));
    }
}

std::string SettingsText(const Sources& sources) {
    return base::Concat(sources.Read("builtin").at(engine::Settings::kFileName), "\n",
                        base::ReadFile(Sources::PathOf("module_keys.yaml")));
}

}  // namespace

void AdoptSettings(const Sources& sources) {
    engine::Settings::Apply(SettingsText(sources), Sources::PathOf("builtin/settings.yaml"));
}

void PackBuiltin(const Output& output, const Sources& sources, std::string_view publicKey, bool quickSplash) {
    Files files = sources.Read("builtin");
    files[engine::Settings::kFileName] =
        base::Concat(SettingsText(sources), "modules.publicKey: \"", publicKey, "\"\n");
    // Without that scene in the sources, at throws and nothing is written.
    if (quickSplash) SkipLogos(files.at("scenes/Splash.yaml"));
    for (const auto& [name, path] : Sources::Fonts()) files["resources/fonts/" + name] = base::ReadFile(path);
    AddTexts(files);
    AddMetadata(files);
    WriteFolder(output.builtin, files);
}

}  // namespace sample
