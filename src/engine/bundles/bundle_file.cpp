/*
 * Converts a bundle between its fields and one flat run of bytes: the magic, the version, the
 * name, the dependencies, the entries and the scenes. Numbers take eight bytes, lowest byte first;
 * a text is its size and then its bytes; a list is its count and then its items. Reader and Writer
 * mirror each other, so a change to the order or width in one has to be made in the other.
 */
#include "engine/bundles/bundle_file.h"

#include <utility>

#include "base/files/files.h"

namespace engine {
namespace {

constexpr std::string_view kMagic = "LMBUNDLE";
constexpr std::uint64_t kVersion = 1;
constexpr std::size_t kNumberSize = 8;

/// Takes values off the front of untrusted bytes. Each call says whether its value was all there.
class Reader {
public:
    explicit Reader(std::string_view bytes) : _rest(bytes) {}

    bool Read(std::uint64_t& number) {
        if (_rest.size() < kNumberSize) return false;
        number = 0;
        // Going through an unsigned byte keeps values from 0x80 up from being sign-extended over
        // the higher bits. The bytes 2C 01 followed by six zeros give 44 + 256 = 300.
        for (std::size_t i = 0; i < kNumberSize; ++i) number |= std::uint64_t{std::uint8_t(_rest[i])} << (8 * i);
        _rest.remove_prefix(kNumberSize);
        return true;
    }

    bool Read(std::string& bytes) {
        std::uint64_t size = 0;
        // The size is compared with what is left before anything is cut off: a size of 10 with 4
        // bytes remaining fails.
        if (!Read(size) || size > _rest.size()) return false;
        bytes = _rest.substr(0, size);
        _rest.remove_prefix(size);
        return true;
    }

    bool Read(BundleFile::Entry& entry) { return Read(entry.name) && Read(entry.type) && Read(entry.payload); }
    bool Read(BundleFile::Scene& scene) { return Read(scene.path) && Read(scene.yaml); }

    /// The list grows only by what was really read, so a false count cannot exhaust the memory.
    template <class T>
    bool Read(std::vector<T>& list) {
        std::uint64_t count = 0;
        if (!Read(count)) return false;
        for (; count > 0; --count) {
            // The item is appended before it is read, so a failed list ends in a half-filled item.
            // Parse then drops the whole file.
            if (!Read(list.emplace_back())) return false;
        }
        return true;
    }

private:
    std::string_view _rest;
};

struct Writer {
    std::string out;

    void Write(std::uint64_t number) {
        for (std::size_t i = 0; i < kNumberSize; ++i) out += static_cast<char>(number >> (8 * i));
    }

    // The fold runs from left to right and puts each size before its text: "ab" becomes the byte
    // 2, seven zero bytes, then "ab".
    template <class... Texts>
    void WriteTexts(const Texts&... texts) {
        ((Write(texts.size()), out += texts), ...);
    }

    void Write(const std::string& bytes) { WriteTexts(bytes); }
    void Write(const BundleFile::Entry& entry) { WriteTexts(entry.name, entry.type, entry.payload); }
    void Write(const BundleFile::Scene& scene) { WriteTexts(scene.path, scene.yaml); }

    template <class T>
    void Write(const std::vector<T>& list) {
        Write(list.size());
        for (const T& item : list) Write(item);
    }
};

}  // namespace

std::optional<BundleFile> BundleFile::Parse(std::string_view bytes) {
    if (!bytes.starts_with(kMagic)) return std::nullopt;
    Reader reader(bytes.substr(kMagic.size()));
    std::uint64_t version = 0;
    BundleFile file;
    // The chain stops at the first part that fails. Bytes behind the last scene are not looked at.
    const bool whole = reader.Read(version) && version == kVersion && reader.Read(file.name) &&
                       reader.Read(file.dependencies) && reader.Read(file.entries) && reader.Read(file.scenes);
    if (!whole) return std::nullopt;
    return file;
}

std::optional<BundleFile> BundleFile::Read(const std::string& path, std::uint64_t offset) {
    const std::optional<std::string> bytes = base::TryReadFile(path);
    // An offset equal to the size leaves an empty text, which Parse rejects for its missing magic.
    // A larger one would make `substr` throw.
    if (!bytes || offset > bytes->size()) return std::nullopt;
    return Parse(std::string_view(*bytes).substr(offset));
}

std::string BundleFile::Serialize() const {
    Writer writer{std::string(kMagic)};
    writer.Write(kVersion);
    writer.Write(name);
    writer.Write(dependencies);
    writer.Write(entries);
    writer.Write(scenes);
    // A member of a local is not moved implicitly on return, so without the move the whole text
    // would be copied.
    return std::move(writer.out);
}

}  // namespace engine
