/*
 * Lists the integers that stand for game operations, kinds of submitted data and payment outcomes.
 * Members without a value count on from the one before, so inserting or reordering one changes the
 * numbers after it.
 */
#pragma once

#include <cstdint>

namespace lumbra {

/// The aggregator SDK's numbers. They convert to the integers that `U8SdkInterface` takes.
struct U8Analytics {
    enum U8SDKGameOperation : int32_t {
        OP_CREATE_ROLE = 1,
        OP_ENTER_GAME,
        OP_LEVEL_UP,
        OP_EXIT,
        OP_BIND_ACCOUNT,
        OP_SHOW_RV,
        OP_DEVICE_START,
        OP_LOGIN_PID,
        OP_DEVICE_ENTER_SERVER,
        OP_DEVICE_ENTER_GAME
    };

    // Not interchangeable with the operations above: a level-up is 3 there and 4 here.
    enum U8SDKSubmitExtra : int32_t {
        TYPE_SELECT_SERVER = 1,
        TYPE_CREATE_ROLE,
        TYPE_ENTER_GAME,
        TYPE_LEVEL_UP,
        TYPE_EXIT_GAME,
        TYPE_SHOW_RV,
        TYPE_DEVICE_START,
        TYPE_LOGIN_PID,
        TYPE_BIND_ACCOUNT,
        TYPE_DEVICE_ENTER_GAME,
        TYPE_DEVCIE_ENTER_SERVER,
        TYPE_OTHER_EVENT,
        TYPE_TUTORIAL_COMPLETION,
        TYPE_LOGIN_ROLE,
        TYPE_DEVICE_LOAD,
        TYPE_RETENTION_2,
        TYPE_RETENTION_3,
        TYPE_LOGIN_U8ID,
        TYPE_LOGOUT_ROLE,
        TYPE_CHNAGE_ROLE
    };

    // Counts from 0, so Sucess is 0 and ParmamsMissing is 4.
    enum U8SDKPayStage : int32_t { Sucess, Cancel, NetworerkError, SignError, ParmamsMissing };
};

}  // namespace lumbra
