#pragma once

#include "base/callback.h"
#include "base/event.h"
#include "base/handle.h"
#include "base/text/format.h"
#include "base/value.h"
#include "engine/async/task.h"

// The words of the lower libraries that nearly every file above them uses.
namespace lumbra {

using base::Bind;
using base::Callback;
using base::Event;
using base::Format;
using base::Handle;
using base::Value;
using engine::Task;

}  // namespace lumbra
