#include "engine/Task.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace campaign {

#ifdef NDEBUG
thread_local bool LoopCheck::enabled = false;
#else
thread_local bool LoopCheck::enabled = true;
#endif

namespace {

/// A task that the game started and has not destroyed.
struct Root {
  CurrentRun::Id run;
  std::string_view callback;
  bool unasked;  ///< It went on, and the game has not asked since whether it is done.
};

/// A handle that the game holds.
struct Pending {
  std::uint64_t number;
  const void* clock;  ///< The game whose wait it is: the games in one thread may keep clocks of their own.
  CurrentRun::Id run;
  double seconds;
};

thread_local std::vector<Root> roots;
thread_local std::vector<Pending> pending;
thread_local std::uint64_t lastWait = 0;

/// Less than any game tells two moments apart by, and more than a sum of seconds is off by.
constexpr double sameMoment = 0.001;

Root* rootOf(CurrentRun::Id run) {
  const auto found = std::ranges::find(roots, run, &Root::run);
  return found == roots.end() ? nullptr : &*found;
}

std::string nameOf(CurrentRun::Id run) {
  const Root* root = rootOf(run);
  if (!root || root->callback.empty()) return "a callback";
  return std::string{root->callback};
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "campaign: the game's loop is out of order: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

/// The game starts a task or resumes a handle: it must have asked every task that went on since whether it is done.
void checkAsked() {
  for (const Root& root : roots) {
    if (!root.unasked) continue;
    fail("the task of " + nameOf(root.run) +
         " went on, and the game went on without asking whether it is done. A run may go on, and end, inside the one "
         "that the game ran: after each start and resume, settle every task that is done, not only the one that ran");
  }
}

}  // namespace

void LoopCheck::enable(bool on) noexcept {
  enabled = on;
  if (on) return;
  roots.clear();
  pending.clear();
}

void LoopCheck::starting(CurrentRun::Id run) {
  checkAsked();
  roots.push_back({run, {}, true});
}

void LoopCheck::named(CurrentRun::Id run, std::string_view callback) {
  if (Root* root = rootOf(run)) root->callback = callback;
}

void LoopCheck::wentOn(CurrentRun::Id run) {
  if (Root* root = rootOf(run)) root->unasked = true;
}

void LoopCheck::asked(CurrentRun::Id run) {
  if (Root* root = rootOf(run)) root->unasked = false;
}

void LoopCheck::dropped(CurrentRun::Id run) {
  std::erase_if(roots, [&](const Root& root) { return root.run == run; });
}

std::uint64_t LoopCheck::waits(const void* clock, CurrentRun::Id run, double seconds) {
  pending.push_back({++lastWait, clock, run, seconds});
  return lastWait;
}

void LoopCheck::resumes(std::uint64_t wait) {
  checkAsked();
  const auto resumed = std::ranges::find(pending, wait, &Pending::number);
  if (resumed == pending.end()) return;
  // One asked for earlier, for a shorter time, fell due earlier.
  for (auto earlier = pending.begin(); earlier != resumed; ++earlier) {
    if (earlier->clock != resumed->clock || earlier->seconds + sameMoment >= resumed->seconds) continue;
    fail("the wait of " + nameOf(earlier->run) + " fell due before this one of " + nameOf(resumed->run) +
         ", and has not been resumed. A handle belongs to the task whose run waits as resumeAfter is called, which "
         "need not be the task that the game started or resumed last");
  }
  pending.erase(resumed);
}

void LoopCheck::gone(std::uint64_t wait) {
  std::erase_if(pending, [&](const Pending& each) { return each.number == wait; });
}

}  // namespace campaign
