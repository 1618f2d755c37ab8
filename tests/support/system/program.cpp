/*
 * Runs a child process with its output and errors sent to files in a temporary folder, which can
 * be read while it runs and after it ends. Reap is the one place that collects the exit status,
 * and `_exitCode` stays empty until it has; the other methods take that as the sign of a live
 * child.
 */
#include "support/system/program.h"

#include <csignal>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/text/strings.h"

namespace support {

Program::Program(std::vector<std::string> command) {
    // The additional element stays null, as execv needs to find the end of the list.
    std::vector<char*> arguments(command.size() + 1);
    for (size_t i = 0; i < command.size(); ++i) arguments[i] = command[i].data();
    const std::string output = _streams.Write("output", "");
    const std::string errors = _streams.Write("errors", "");

    _id = fork();
    if (_id < 0) throw std::runtime_error("Cannot start " + command[0]);
    if (_id > 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(open(output.c_str(), O_WRONLY), STDOUT_FILENO);
    dup2(open(errors.c_str(), O_WRONLY), STDERR_FILENO);
    // A server's socket that stayed open here would outlive the server.
    closefrom(STDERR_FILENO + 1);
    execv(arguments[0], arguments.data());
    // Reached only when execv fails; 127 is what a shell reports for a command it cannot find.
    _exit(127);
}

Program::~Program() {
    Signal(SIGKILL);
    Reap(0);
}

bool Program::IsRunning() {
    Reap(WNOHANG);
    return !_exitCode;
}

void Program::Signal(int signal) const {
    // Once the child is reaped its id may belong to another process, so nothing is sent.
    if (!_exitCode) kill(_id, signal);
}

Outcome Program::Wait() {
    while (!_exitCode) Reap(0);
    return {*_exitCode, _streams.Read("output"), _streams.Read("errors"), _peakMemoryKiB};
}

bool Program::WaitForOutput(std::string_view text) {
    return WaitUntil([&] { return base::Contains(Output(), text); });
}

std::string Program::Output() const { return _streams.Read("output"); }

void Program::Nap() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

void Program::Reap(int options) {
    int status = 0;
    rusage usage{};
    // With WNOHANG, wait4 gives 0 for a child that still runs, and the exit code stays empty. A
    // child killed by SIGKILL, signal 9, yields 137.
    if (_exitCode || wait4(_id, &status, options, &usage) != _id) return;
    _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    _peakMemoryKiB = usage.ru_maxrss;
}

}  // namespace support
