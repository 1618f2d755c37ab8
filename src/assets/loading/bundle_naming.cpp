/*
 * Derives stored names from bundle paths; paths differing only in case share one.
 */
#include "assets/loading/bundle_naming.h"

#include "base/crypto/digest.h"
#include "base/text/strings.h"

namespace lumbra {

std::string BundleFileName(std::string_view bundlePath) { return base::Md5Hex(base::ToLower(bundlePath)); }

}  // namespace lumbra
