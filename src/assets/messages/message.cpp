#include "assets/messages/message.h"

#include <istream>
#include <iterator>
#include <limits>
#include <ostream>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/util/json_util.h>

#include "AssetPackage.pb.h"
#include "LanguageDataStruct.pb.h"
#include "OrderedMaps.pb.h"
#include "Version.pb.h"
#include "assets/messages/asset_package.h"
#include "assets/messages/key_value.h"
#include "assets/messages/version.h"

namespace lumbra {
namespace {

namespace protobuf = google::protobuf;
namespace schema = ::Framework::Vcs;
namespace ordered = ::Framework::Ordered;
using Framework::Locale::KeyValue;
using namespace Framework::Vcs;

/// The generated classes of a record: `Schema` is what describes it, and `Wire` is what reads and writes it.
template <class T>
struct Generated;

template <class SchemaClass, class WireClass = SchemaClass>
struct Classes {
    using Schema = SchemaClass;
    using Wire = WireClass;
};

// clang-format off
template <> struct Generated<Asset> : Classes<schema::Asset> {};
template <> struct Generated<AssetWithNameAndSize> : Classes<schema::AssetWithNameAndSize> {};
template <> struct Generated<AssetFullInfo> : Classes<schema::AssetFullInfo> {};
template <> struct Generated<AssetFullInfoList> : Classes<schema::AssetFullInfoList> {};
template <> struct Generated<Package> : Classes<schema::Package, ordered::Package> {};
template <> struct Generated<Packages> : Classes<schema::Packages, ordered::Packages> {};
template <> struct Generated<FileInfo> : Classes<schema::FileInfo> {};
template <> struct Generated<Version> : Classes<schema::Version, ordered::Version> {};
template <> struct Generated<KeyValue> : Classes<::Framework::Locale::KeyValue, ordered::KeyValue> {};
// clang-format on

/// From generated messages to records and back. It is a class so that the overloads see each other.
struct Convert {
    template <class Map, class Entries>
    static Map ReadMap(const Entries& entries) {
        Map map;
        for (const auto& entry : entries) map.insert_or_assign(entry.key(), Read(entry.value()));
        return map;
    }

    template <class Map, class Entries>
    static void WriteMap(const Map& map, Entries& entries) {
        for (const auto& [key, value] : map) {
            auto& entry = *entries.Add();
            entry.set_key(key);
            Write(value, *entry.mutable_value());
        }
    }

    template <class Holder>
    static std::optional<Asset> ReadAssetOf(const Holder& in) {
        return in.has_asset() ? std::optional(Read(in.asset())) : std::nullopt;
    }

    static std::string Read(const std::string& in) { return in; }
    static void Write(const std::string& in, std::string& out) { out = in; }

    static Asset Read(const schema::Asset& in) { return {{}, in.versioncode(), in.md5(), in.size(), in.options()}; }
    static void Write(const Asset& in, schema::Asset& out) {
        out.set_versioncode(in.VersionCode);
        out.set_md5(in.Md5);
        out.set_size(in.Size);
        out.set_options(in.Options);
    }

    static AssetWithNameAndSize Read(const schema::AssetWithNameAndSize& in) {
        return {{}, in.name(), in.size(), ReadAssetOf(in)};
    }
    static void Write(const AssetWithNameAndSize& in, schema::AssetWithNameAndSize& out) {
        out.set_name(in.Name);
        out.set_size(in.Size);
        if (in.Asset) Write(*in.Asset, *out.mutable_asset());
    }

    static AssetFullInfo Read(const schema::AssetFullInfo& in) { return {{}, in.pkg(), in.name(), ReadAssetOf(in)}; }
    static void Write(const AssetFullInfo& in, schema::AssetFullInfo& out) {
        out.set_pkg(in.Pkg);
        out.set_name(in.Name);
        if (in.Asset) Write(*in.Asset, *out.mutable_asset());
    }

    static AssetFullInfoList Read(const schema::AssetFullInfoList& in) {
        AssetFullInfoList list;
        for (const auto& info : in.assets()) list.Assets.push_back(Read(info));
        return list;
    }
    static void Write(const AssetFullInfoList& in, schema::AssetFullInfoList& out) {
        for (const AssetFullInfo& info : in.Assets) Write(info, *out.add_assets());
    }

    static Package Read(const ordered::Package& in) {
        return {{}, in.versioncode(), ReadMap<decltype(Package::Assets)>(in.assets())};
    }
    static void Write(const Package& in, ordered::Package& out) {
        out.set_versioncode(in.VersionCode);
        WriteMap(in.Assets, *out.mutable_assets());
    }

    static Packages Read(const ordered::Packages& in) { return {{}, ReadMap<decltype(Packages::Pkgs)>(in.pkgs())}; }
    static void Write(const Packages& in, ordered::Packages& out) { WriteMap(in.Pkgs, *out.mutable_pkgs()); }

    static FileInfo Read(const schema::FileInfo& in) { return {{}, in.version(), in.md5()}; }
    static void Write(const FileInfo& in, schema::FileInfo& out) {
        out.set_version(in.Version);
        out.set_md5(in.Md5);
    }

    static Version Read(const ordered::Version& in) {
        return {{}, in.version(), ReadMap<decltype(Version::FileInfos)>(in.fileinfos())};
    }
    static void Write(const Version& in, ordered::Version& out) {
        out.set_version(in.Version_);
        WriteMap(in.FileInfos, *out.mutable_fileinfos());
    }

    static KeyValue Read(const ordered::KeyValue& in) { return {{}, ReadMap<decltype(KeyValue::Texts)>(in.texts())}; }
    static void Write(const KeyValue& in, ordered::KeyValue& out) { WriteMap(in.Texts, *out.mutable_texts()); }
};

void Parse(std::string_view bytes, protobuf::Message& message) {
    if (bytes.size() > std::numeric_limits<int>::max() ||
        !message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        throw MessageParseError("The bytes are no valid " + message.GetDescriptor()->name() + " message.");
    }
}

template <class T>
typename Generated<T>::Schema AsSchema(const T& record) {
    typename Generated<T>::Schema message;
    Parse(record.ToByteArray(), message);
    return message;
}

/// With the maps sorted by key.
std::string CanonicalBytes(const protobuf::Message& message) {
    std::string bytes;
    {
        protobuf::io::StringOutputStream stream(&bytes);
        protobuf::io::CodedOutputStream output(&stream);
        output.SetSerializationDeterministic(true);
        message.SerializeToCodedStream(&output);
    }
    return bytes;
}

}  // namespace

template <class T>
T MessageParser<T>::ParseFrom(std::string_view bytes) const {
    typename Generated<T>::Wire message;
    Parse(bytes, message);
    return Convert::Read(message);
}

template <class T>
T MessageParser<T>::ParseFrom(std::istream& input) const {
    return ParseFrom(std::string(std::istreambuf_iterator<char>(input), {}));
}

template <class T>
const protobuf::Descriptor& Message<T>::Descriptor() {
    return *Generated<T>::Schema::descriptor();
}

template <class T>
std::string Message<T>::ToByteArray() const {
    typename Generated<T>::Wire message;
    Convert::Write(Self(), message);
    return message.SerializeAsString();
}

template <class T>
void Message<T>::WriteTo(std::ostream& output) const {
    output << ToByteArray();
}

template <class T>
void Message<T>::MergeFrom(std::string_view input) {
    static_cast<T&>(*this) = Parser.ParseFrom(ToByteArray().append(input));
}

template <class T>
bool Message<T>::Equals(const T& other) const {
    return CanonicalBytes(AsSchema(Self())) == CanonicalBytes(AsSchema(other));
}

template <class T>
size_t Message<T>::GetHashCode() const {
    return std::hash<std::string>()(CanonicalBytes(AsSchema(Self())));
}

template <class T>
std::string Message<T>::ToString() const {
    std::string json;
    const auto status = protobuf::util::MessageToJsonString(AsSchema(Self()), &json);
    return status.ok() ? json : status.ToString();
}

template struct Message<Asset>;
template struct Message<AssetWithNameAndSize>;
template struct Message<AssetFullInfo>;
template struct Message<AssetFullInfoList>;
template struct Message<Package>;
template struct Message<Packages>;
template struct Message<FileInfo>;
template struct Message<Version>;
template struct Message<KeyValue>;

template struct MessageParser<Asset>;
template struct MessageParser<AssetWithNameAndSize>;
template struct MessageParser<AssetFullInfo>;
template struct MessageParser<AssetFullInfoList>;
template struct MessageParser<Package>;
template struct MessageParser<Packages>;
template struct MessageParser<FileInfo>;
template struct MessageParser<Version>;
template struct MessageParser<KeyValue>;

void KeyValue::MergeFrom(const KeyValue& other) {
    for (const auto& [key, text] : other.Texts) {
        if (Texts.contains(key)) throw base::ArgumentError("Both tables have the key " + std::to_string(key) + ".");
    }
    Texts.insert(other.Texts.begin(), other.Texts.end());
}

const protobuf::FileDescriptor& Framework::Vcs::AssetPackageReflection::Descriptor() {
    return *Packages::Descriptor().file();
}

const protobuf::FileDescriptor& Framework::Vcs::VersionReflection::Descriptor() {
    return *Version::Descriptor().file();
}

const protobuf::FileDescriptor& Framework::Locale::LanguageDataStructReflection::Descriptor() {
    return *KeyValue::Descriptor().file();
}

}  // namespace lumbra
