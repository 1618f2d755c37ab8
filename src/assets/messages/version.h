#pragma once

#include <cstdint>
#include <string>

#include "assets/messages/message.h"
#include "base/ordered_map.h"

// The messages of "Version.proto".

namespace lumbra::Framework::Vcs {

struct FileInfo : Message<FileInfo> {
    uint32_t Version = 0;
    std::string Md5;
};

struct Version : Message<Version> {
    uint32_t Version_ = 0;
    base::OrderedMap<std::string, FileInfo> FileInfos;
};

namespace VersionReflection {
[[nodiscard]] const google::protobuf::FileDescriptor& Descriptor();
}

}  // namespace lumbra::Framework::Vcs
