#pragma once

#include <signal.h>

#include <array>
#include <string>

namespace ovm::files {

// The signals by which a user or the system ends a program from outside: a closed terminal
// or dropped connection, an interrupt, a quit and a request to terminate.
inline constexpr std::array<int, 4> ending_signals{SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// While it lives, the ending signals are held back in the calling thread; those that came
// are delivered when it ends. Steps that must not be cut apart (creating a file and noting
// its name, renaming it and forgetting the name) run under one.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

  // The mask from before, for a wait that lets the signals in while it waits (ppoll).
  const sigset_t& previous_mask() const { return previous_; }

 private:
  sigset_t previous_;
};

// While it lives, an ending signal removes the file last named by `remove_on_signal` and then
// ends the program as the signal would (its default action, so the exit status shows it).
// A signal the caller ignores, as under nohup, stays ignored. One file at a time.
class RemovedOnSignal {
 public:
  RemovedOnSignal();
  ~RemovedOnSignal();
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  // Call both under a `SignalsHeld`, together with the creation or the rename of the file,
  // so that no signal falls between them. A path too long to note is not removed.
  void remove_on_signal(const std::string& path);
  void forget();
};

// While it lives, an ending signal is only noted, so that a wait for a child can end the
// child and the caller can remove its files before the program ends; `end_by_received` then
// ends the program by the signal that came, if one did. A signal the caller ignores stays
// ignored.
class DeferredSignals {
 public:
  DeferredSignals();
  ~DeferredSignals();
  DeferredSignals(const DeferredSignals&) = delete;
  DeferredSignals& operator=(const DeferredSignals&) = delete;

  void end_by_received() const;
};

// The ending signal noted while a `DeferredSignals` lives, or 0.
int deferred_signal();

}  // namespace ovm::files
