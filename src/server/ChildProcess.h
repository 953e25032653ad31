#pragma once
/// Runs a command (argv, never a shell) as a child in its own process group, under limits on CPU time,
/// memory and wall time, and keeps the tail of what it prints on stdout.
#include <atomic>
#include <string>
#include <vector>

struct ChildLimits {
  int cpuSeconds = 10;
  int wallSeconds = 30;
  long memoryMegabytes = 1024;  ///< address space; 0: none (sanitizer builds reserve terabytes of it)
  size_t outputBytes = 64 * 1024;
};

struct ChildOutcome {
  bool started = false;
  bool timedOut = false;  ///< killed at the wall-time limit
  int exitCode = -1;      ///< when it exited
  int signal = 0;         ///< when a signal ended it
  std::string output;     ///< the last `outputBytes` of stdout

  /// "exit 3", "signal 9 (killed at the time limit)" …: what a log line or a reason says of it.
  std::string Describe() const;
};

/// Runs `argv` with `environment` (NAME=value entries) in `directory`; `running`, when given, holds the
/// child's process id (its group's) while it runs, so that a shutdown can end it.
ChildOutcome RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                      const std::string& directory, const ChildLimits& limits, std::atomic<int>* running = nullptr);
