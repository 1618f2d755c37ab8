#pragma once

#include <string>

#include "account/architecture/architecture.h"

namespace lumbra::LumbraSDK {

/// The last request that failed.
class ErrorModel : public ArchitecturePart {
public:
    struct HttpError {
        std::string url;
        int httpCode = 0;
        /// The transport's error text.
        std::string httpmessage;
        /// 0 and empty unless the service has given its reason.
        int sdkCode = 0;
        std::string sdkmessage;

        [[nodiscard]] std::string ToString() const {
            return Format("url:{0},httpCode:{1},httpmessage:{2},sdkCode:{3},sdkmessage:{4}", url, httpCode, httpmessage,
                          sdkCode, sdkmessage);
        }
    };

    BindableProperty<std::shared_ptr<HttpError>> httpError;
};

}  // namespace lumbra::LumbraSDK
