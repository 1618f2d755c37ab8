package com.lumbra.sdkdemo;

import com.lumbra.test.Calls;

/** The wallet bridge. */
public class SdkCenter {
    public static void androidPay(int payType, String tradeNo, int amount, boolean firstPay, String order) {
        Calls.record("androidPay", payType, tradeNo, amount, firstPay, order);
    }
}
