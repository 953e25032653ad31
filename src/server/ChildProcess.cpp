/*
 * RunChild forks. The child half sets up its process group, streams and limits and then becomes
 * the command, while the parent reads its output through a pipe until end of file or the deadline.
 * The parent then waits for the exit under that same deadline, kills what remains in the group and
 * reaps the child.
 */
#include "server/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

// The order matters: a child killed at the deadline normally has signal 9 recorded too, so
// timedOut is tested before signal.
std::string ChildOutcome::Describe() const {
  if (!started) return "could not start";
  if (timedOut) return "killed at the wall-time limit";
  if (signal) return "signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  return "exit " + std::to_string(exitCode);
}

namespace {
// Between fork and exec only async-signal-safe calls: the parent has other threads.
[[noreturn]] void Child(const std::vector<char*>& argv, const std::vector<char*>& env, const char* directory,
                        int out, const ChildLimits& limits) {
  setpgid(0, 0);
  int null = open("/dev/null", O_RDWR);
  // A failure here or in execve ends in exit code 127, which the parent sees as a child that
  // started and exited, not as started = false.
  if (null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(null, STDERR_FILENO) < 0)
    _exit(127);
  if (chdir(directory) != 0) _exit(127);
  // Passing the soft limit sends SIGXCPU and the hard one SIGKILL, so with cpuSeconds 10 a child
  // that ignores the first dies at 11.
  rlimit cpu{static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds + 1)};
  rlimit none{0, 0};
  setrlimit(RLIMIT_CPU, &cpu);
  setrlimit(RLIMIT_CORE, &none);
  if (limits.memoryMegabytes > 0) {
    rlim_t bytes = static_cast<rlim_t>(limits.memoryMegabytes) * 1024 * 1024;
    rlimit memory{bytes, bytes};
    setrlimit(RLIMIT_AS, &memory);
  }
  rlimit files{static_cast<rlim_t>(16) * 1024 * 1024, static_cast<rlim_t>(16) * 1024 * 1024};
  setrlimit(RLIMIT_FSIZE, &files);
  signal(SIGPIPE, SIG_DFL);  // an ignored signal stays ignored across exec
  sigset_t all;
  sigemptyset(&all);
  sigprocmask(SIG_SETMASK, &all, nullptr);
  execve(argv[0], argv.data(), env.data());
  _exit(127);
}
}  // namespace

ChildOutcome RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                      const std::string& directory, const ChildLimits& limits, std::atomic<int>* running) {
  ChildOutcome outcome;
  // Both arrays are built before the fork because allocating memory is not async-signal-safe; they
  // point into the caller's strings.
  std::vector<char*> args, env;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);

  int pipeFds[2];
  // Close-on-exec keeps a child started by another thread from holding this write end open, which
  // would delay end of file.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return outcome;
  pid_t pid = fork();
  if (pid < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return outcome;
  }
  if (pid == 0) Child(args, env, directory.c_str(), pipeFds[1], limits);
  outcome.started = true;
  setpgid(pid, pid);  // also here, so the kill below reaches the group whichever runs first
  if (running) *running = pid;
  // While the parent holds its own write end open, read cannot report end of file.
  close(pipeFds[1]);

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.wallSeconds);
  char buffer[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      outcome.timedOut = true;
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // every writer closed stdout: the child (and what it started) ended
    outcome.output.append(buffer, static_cast<size_t>(n));
    // Growing to twice the limit keeps the costly front erase rare: with 65536 allowed, nothing is
    // cut until the text passes 131072.
    if (outcome.output.size() > 2 * limits.outputBytes)
      outcome.output.erase(0, outcome.output.size() - limits.outputBytes);
  }
  close(pipeFds[0]);
  int status = 0;
  bool reaped = false;
  // A child can close stdout and keep running, so its exit is polled until the deadline.
  while (!outcome.timedOut && !reaped) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) reaped = true;
    else if (done < 0 && errno != EINTR) break;
    else if (std::chrono::steady_clock::now() >= deadline) outcome.timedOut = true;
    else usleep(2000);
  }
  if (running) *running = 0;
  kill(-pid, SIGKILL);  // at the time limit the child, and always whatever it left behind in its group
  while (!reaped && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (outcome.output.size() > limits.outputBytes) outcome.output.erase(0, outcome.output.size() - limits.outputBytes);
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}
