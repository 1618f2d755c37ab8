#pragma once

#include <cstdint>

#include "base/enum_names.h"

namespace lumbra::LumbraSDK {

enum class PayType : int32_t { iOS, AliPay, WechatPay, SteamPay, QooPay, U8CombainPay, DmmPay };
enum class SendCodeOp : int32_t { Register = 1, Login };
enum class LumbraPayloadOp : int32_t { passwordRegister = 1, codeRegister, passwordLogin, codeLogin };
enum class LoginStage : int32_t { None, Register, Login, RefreshAccountToken };
enum class RealIDStage : int32_t { None, Childen, Teenager, Younger, Adult };
enum class BindBuidType : int32_t { None, Accept, NoAccept };
enum class RequestType : int32_t { Passworld, EmailCode, PhoneCode };

/// The views of the login panel.
enum class LoginType : int32_t {
    StartLoginView,
    UserDetailView,
    LoginSaveStateView,
    AuthenticationView,
    CodeLoginPopupView,
    PasswordLoginView
};
ENUM_NAMES(LoginType, StartLoginView, UserDetailView, LoginSaveStateView, AuthenticationView, CodeLoginPopupView,
           PasswordLoginView)

}  // namespace lumbra::LumbraSDK
