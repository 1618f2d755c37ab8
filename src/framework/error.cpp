#include "framework/error.h"

#include "base/exception.h"
#include "base/text/format.h"

namespace lumbra {

Error& Error::WithStackTrace() {
    _stackTrace.clear();
    for (const std::string& function : base::CallStack::Capture(1).Functions()) {
        // The stack is taken without source information: no file, line 0.
        _stackTrace += function.empty() ? "\nat unknow stack" : base::Format("\nat {0} in {1}({2})", function, "", 0);
    }
    return *this;
}

}  // namespace lumbra
