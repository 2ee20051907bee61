#include "files/ending_signals.hpp"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace ovm::files {
namespace {

// What the handler reads. The path is written only while the signals are held back, so the
// handler never sees half of one.
volatile std::sig_atomic_t deferring = 0;
volatile std::sig_atomic_t noted = 0;
volatile std::sig_atomic_t removal_armed = 0;
char removal_path[PATH_MAX + 1];

// Catching nests (a file written during a deferral): the actions from before the outermost
// catch come back when it ends.
int catchers = 0;
std::array<struct sigaction, ending_signals.size()> previous_actions;

sigset_t ending_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : ending_signals) sigaddset(&set, signal);
  return set;
}

// Only async-signal-safe calls: the default action back, the signal raised again and let in.
[[noreturn]] void end_by(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  ::raise(signal);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::_exit(128 + signal);  // not reached: the default action of each of them ends the process
}

extern "C" void on_ending_signal(int signal) {
  if (deferring > 0) {
    noted = signal;
    return;
  }
  if (removal_armed != 0) {
    int saved = errno;
    ::unlink(removal_path);
    errno = saved;
  }
  end_by(signal);
}

void catch_signals() {
  if (catchers++ > 0) return;
  struct sigaction action {};
  action.sa_handler = on_ending_signal;
  // One ending signal at a time; no restart, so that a wait for a child ends at once.
  action.sa_mask = ending_set();
  action.sa_flags = 0;
  for (std::size_t i = 0; i < ending_signals.size(); ++i) {
    ::sigaction(ending_signals[i], &action, &previous_actions[i]);
    if (previous_actions[i].sa_handler == SIG_IGN) ::sigaction(ending_signals[i], &previous_actions[i], nullptr);
  }
}

void release_signals() {
  if (--catchers > 0) return;
  for (std::size_t i = 0; i < ending_signals.size(); ++i) ::sigaction(ending_signals[i], &previous_actions[i], nullptr);
}

}  // namespace

SignalsHeld::SignalsHeld() {
  sigset_t set = ending_set();
  ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

SignalsHeld::~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

RemovedOnSignal::RemovedOnSignal() { catch_signals(); }

RemovedOnSignal::~RemovedOnSignal() {
  forget();
  release_signals();
}

void RemovedOnSignal::remove_on_signal(const std::string& path) {
  removal_armed = 0;
  if (path.size() >= sizeof removal_path) return;
  std::memcpy(removal_path, path.c_str(), path.size() + 1);
  removal_armed = 1;
}

void RemovedOnSignal::forget() { removal_armed = 0; }

DeferredSignals::DeferredSignals() {
  noted = 0;
  deferring = deferring + 1;
  catch_signals();
}

DeferredSignals::~DeferredSignals() {
  release_signals();
  deferring = deferring - 1;
}

void DeferredSignals::end_by_received() const {
  int signal = noted;
  if (signal == 0) return;
  noted = 0;
  end_by(signal);
}

int deferred_signal() { return noted; }

}  // namespace ovm::files
