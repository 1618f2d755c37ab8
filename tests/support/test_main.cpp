// Tests rely on having a process to themselves. CTest gives them one; this does the same for a test program that is
// started by hand with several tests, or with --gtest_repeat.

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<std::string> SelectedTests(const testing::UnitTest& program) {
    std::vector<std::string> names;
    for (int i = 0; i < program.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *program.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const testing::TestInfo& test = *suite.GetTestInfo(j);
            if (test.should_run()) names.push_back(std::string(suite.name()) + "." + test.name());
        }
    }
    return names;
}

bool PassesAlone(std::vector<std::string> command, const std::string& test) {
    command.insert(command.end(), {"--gtest_filter=" + test, "--gtest_repeat=1"});
    std::vector<char*> arguments(command.size() + 1);
    for (size_t i = 0; i < command.size(); ++i) arguments[i] = command[i].data();
    pid_t child = 0;
    int status = 0;
    return posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) == 0 &&
           waitpid(child, &status, 0) == child && status == 0;
}

class Isolator : public testing::EmptyTestEventListener {
public:
    explicit Isolator(std::vector<std::string> command) : _command(std::move(command)) {}

    /// Only by now has the filter been applied.
    void OnTestProgramStart(const testing::UnitTest& program) override {
        const int rounds = GTEST_FLAG_GET(repeat);
        if (program.test_to_run_count() <= 1 && rounds == 1) return;

        int passed = 0;
        std::vector<std::string> failed;
        for (int round = 0; round != rounds; ++round) {
            for (const std::string& test : SelectedTests(program)) {
                if (PassesAlone(_command, test)) {
                    ++passed;
                } else {
                    failed.push_back(test);
                }
            }
        }
        for (const std::string& test : failed) std::cout << "[  FAILED  ] " << test << '\n';
        std::cout << passed << " passed, " << failed.size() << " failed\n";
        std::exit(failed.empty() ? EXIT_SUCCESS : EXIT_FAILURE);
    }

private:
    std::vector<std::string> _command;
};

}  // namespace

int main(int argc, char** argv) {
    // The tests' servers are on this machine, where a developer's proxy cannot reach them.
    setenv("no_proxy", "*", 1);

    std::vector<std::string> command(argv, argv + argc);
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new Isolator(std::move(command)));
    return RUN_ALL_TESTS();
}
