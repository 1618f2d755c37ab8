#pragma once

#include "base/exception.h"

namespace base {

/// A key of the wrong form, or data that the key cannot decipher.
struct CryptoError : Exception {
    using Exception::Exception;
};

}  // namespace base
