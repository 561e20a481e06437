/*
 * Runs child processes in parallel and collects what they print. A few threads draw job numbers
 * from a shared counter; each waits in runOne for its child to end and then reports under a mutex.
 * The call returns only after all threads have joined, so the callback may hold references to the
 * caller's locals.
 */
#include "app/Workers.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::string selfExecutable(const char* argv0) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : p.string();
}

namespace {

WorkerResult runOne(const std::string& program, const std::vector<std::string>& args) {
    WorkerResult r;
    int out[2];
    // Close-on-exec keeps these ends out of children started by other threads, where a stray write
    // end would delay end of file. The copy made on standard output does not carry the flag.
    if (pipe2(out, O_CLOEXEC) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end, or the read loop would never see end of file.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return r;
    }
    char buf[4096];
    // The pipe is drained before waiting, since a child blocked on a full pipe would never exit.
    for (;;) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n > 0) {
            r.output.append(buf, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace

void runWorkers(const std::string& program, const std::vector<std::vector<std::string>>& jobs, int parallel,
                const std::function<void(size_t, const WorkerResult&)>& done) {
    if (parallel <= 0) parallel = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    std::mutex m;
    std::vector<std::thread> threads;
    for (int t = 0; t < parallel && t < static_cast<int>(jobs.size()); ++t)
        threads.emplace_back([&] {
            for (size_t i = next++; i < jobs.size(); i = next++) {
                WorkerResult r = runOne(program, jobs[i]);
                std::lock_guard lock(m);
                done(i, r);
            }
        });
    for (auto& th : threads)
        th.join();
}
