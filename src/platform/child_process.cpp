// Starting other programs from the front ends (see child_process.h).
#include "platform/child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::vector<char*> exec_args(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The reference matters: pointers into a copy made by the loop would dangle after each round.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return args;
}

int child_exit_status(int wait_status) {
    // A program ended by SIGKILL (9) gives 128 + 9 = 137.
    return WIFEXITED(wait_status)     ? WEXITSTATUS(wait_status)
           : WIFSIGNALED(wait_status) ? 128 + WTERMSIG(wait_status)
                                      : -1;
}

int run_shell_collect(const std::string& line, std::string& output) {
    constexpr std::size_t keep = 64 * 1024;
    output.clear();
    int fds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the shell; the copies made on 1 and 2
    // stay open there.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return 127;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
    const char* args[] = {"/bin/sh", "-c", line.c_str(), nullptr};
    pid_t pid = 0;
    const int rc =
        posix_spawn(&pid, "/bin/sh", &fa, nullptr, const_cast<char* const*>(args), environ);
    // The parent's write end is closed next, before reading, or read would never report the end of
    // the output.
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return 127;
    }
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        output.append(buf, std::size_t(n));
        // Trimming only above 128 KiB avoids moving the text after every read; the exact cut to 64
        // KiB follows the loop.
        if (output.size() > 2 * keep)
            output.erase(0, output.size() - keep);
    }
    ::close(fds[0]);
    if (output.size() > keep)
        output.erase(0, output.size() - keep);
    int status = 0;
    // Waiting comes after reading to the end, so a child with much output cannot block on a full
    // pipe.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return child_exit_status(status);
}
