#include "app/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace {
volatile std::sig_atomic_t g_signalled = 0;

void OnQuitSignal(int) { g_signalled = 1; }
}  // namespace

void CatchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  action.sa_flags = SA_RESETHAND;  // the next one takes its default course: a game that hangs can still be ended
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGHUP, SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

bool QuitSignalled() { return g_signalled != 0; }
