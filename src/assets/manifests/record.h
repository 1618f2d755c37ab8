#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "framework/error.h"

/// The records that the build and patch tools keep as YAML files, whose keys are the names of the fields.
///
/// A missing key leaves a field's initial value, and an explicit null makes a text, map or list absent. An unknown key
/// or an unfit value fails the whole read. Fields that are absent, 0 or false are not written. `Load`, `StringConvert`
/// and `Save` never throw: the error that they return has been written to the console. Any thread.
namespace lumbra::BuildTool {

using Text = std::optional<std::string>;
template <class T>
using List = std::optional<std::vector<T>>;
/// In the order of the file.
template <class T>
using Map = std::optional<base::OrderedMap<std::string, T>>;

/// Either the record or the error.
template <class Record>
using Loaded = Fallible<std::optional<Record>>;

}  // namespace lumbra::BuildTool
