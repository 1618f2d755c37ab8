/*
 * Checks that a captured call stack and a thrown exception name the right functions, source lines
 * and library.
 */
#include "base/exception.h"

#include <gmock/gmock.h>

#include "base/text/format.h"
#include "base/text/parse.h"
#include "base/text/strings.h"

namespace base {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::StartsWith;

TEST(CallStack, BeginsAtItsCaller) {
    // The capture and `__LINE__` must stay on one line, as the line found in the stack is compared
    // with this number.
    const auto [stack, line] = std::pair(CallStack::Capture(), __LINE__);
    const std::string text = stack.Text();
    EXPECT_THAT(std::string(SplitLines(text).at(0)),
                HasSubstr(Concat("TestBody() (at tests/base/exception_test.cpp:", line, ")")));
}

TEST(Exception, NamesItsCallsAcrossLibraries) {
    try {
        (void)Parse<int>("x");
        FAIL();
    } catch (const std::exception& error) {
        EXPECT_THAT(Describe(error), StartsWith("FormatError: The text is not a value of the expected kind.\n"));
        EXPECT_EQ(SourceOf(error), "liblumbra_base.so");
        EXPECT_THAT(StackTextOf(error), StartsWith("int base::Parse<int>"));
        // The frame in the parser must come before the test's own frame.
        EXPECT_THAT(StackTextOf(error), ContainsRegex(R"(\(at src/base/text/parse.cpp:[0-9]+\).*exception_test.cpp)"));
    }
}

}  // namespace
}  // namespace base
