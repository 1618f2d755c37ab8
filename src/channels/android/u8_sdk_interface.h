#pragma once

#include <string_view>

#include "channels/analytics/u8_analytics.h"

namespace lumbra {

/// The bridge to the aggregator SDK of the partner platforms. This build does not call that SDK: the functions are
/// there for the game's code, and only `submitExtraData` does anything.
class U8SdkInterface {
public:
    using Text = std::string_view;

    /// Writes a console line. `dataType` is a `U8Analytics::U8SDKSubmitExtra`.
    static void submitExtraData(int dataType, Text roleID, Text roleName, int serverID, Text serverName, Text roleLevel,
                                Text vip, int moneyNum, int roleCreateTime, int roleLevelUpTime, Text extension_info);

    static void login() {}
    static void logout() {}
    static void accountCenter(int /*isEnterGame*/) {}
    static void iOSPay(Text /*productId*/, Text /*productName*/, Text /*productDesc*/, float /*price*/, int /*buyNum*/,
                       int /*cashNum*/, Text /*userName*/, Text /*serverId*/, Text /*serverName*/, Text /*roleId*/,
                       Text /*roleName*/, Text /*roleLevel*/, Text /*vip*/, Text /*notifyUrl*/, Text /*subNotifyUrl*/,
                       Text /*extension*/) {}
    static void AndroidPay(Text /*productId*/, Text /*productName*/, Text /*productDesc*/, float /*price*/,
                           int /*buyNum*/, int /*coinNum*/, Text /*serverId*/, Text /*serverName*/, Text /*roleID*/,
                           Text /*roleName*/, int /*roleLevel*/, int /*vip*/, Text /*payNotifyUrl*/,
                           Text /*paySubNotifyUrl*/, Text /*extension*/, bool /*isGooglePay*/) {}
    static void GetGoogleProductList(Text /*server_id*/) {}
    static void StoreReview(Text /*review*/) {}
    static void RestoreCompletedTransactions(Text /*extra*/, Text /*serverID*/) {}
    static void GetProductsInfo() {}
    static void DisplayNaverBanner() {}
    static void DisplaySorry() {}
    static void DisplayNaverBoard(int /*boardId*/) {}
    static void SubmitTAInfo(int /*subType*/, Text /*trackName*/, Text /*superProperties*/) {}
    static void RewardedVideo(Text /*productName*/, Text /*roleID*/, Text /*extra*/, Text /*callbackUrl*/,
                              int /*rewordCount*/, int /*Orientation*/) {}
    static void InitUserSurver(Text /*roleID*/, Text /*serverID*/, Text /*callbackUrl*/) {}
    static void OpenUserSurver() {}
    static void GetUserInfo() {}
    static void SwitchAccount() {}
    static void BindAccount() {}
    static void OpenNotificationAlert() {}
    static void ShowConversation() {}
    static void ShowFAQ() {}
    static void GetViurualCoinInfo() {}
    static void Share(Text /*imageUrl*/) {}
    static void OpenAndroidMeMenuItem(int /*menuId*/) {}
};

}  // namespace lumbra
