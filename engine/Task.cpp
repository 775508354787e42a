#include "engine/Task.h"

#ifndef NDEBUG

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace campaign {

namespace {

/// A task that the game started and has not destroyed.
struct Root {
  CurrentRun::Id run;
  std::string_view callback;
};

thread_local std::vector<Root> roots;
/// The runs that went on and have not been asked about, but the one that `LoopCheck` keeps at hand.
thread_local std::vector<CurrentRun::Id> alsoUnasked;

/// Less than any game tells two moments apart by, and more than a sum of seconds is off by.
constexpr double sameMoment = 0.001;

std::string nameOf(CurrentRun::Id run) {
  const auto root = std::ranges::find(roots, run, &Root::run);
  if (root == roots.end() || root->callback.empty()) return "a callback";
  return std::string{root->callback};
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "campaign: the game's loop is out of order: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace

void LoopCheck::enable(bool on) noexcept {
  if (on == enabled) return;
  enabled = on;
  roots.clear();
  alsoUnasked.clear();
  unasked = 0;
  moreUnasked = 0;
  for (Held* held = oldest; held; held = held->later) held->listed = false;
  oldest = newest = nullptr;
}

void LoopCheck::starting(CurrentRun::Id run) {
  checkAsked();
  roots.push_back({run, {}});
}

void LoopCheck::named(CurrentRun::Id run, std::string_view callback) {
  const auto root = std::ranges::find(roots, run, &Root::run);
  if (root != roots.end()) root->callback = callback;
}

void LoopCheck::dropped(CurrentRun::Id run) {
  asked(run);
  std::erase_if(roots, [&](const Root& root) { return root.run == run; });
}

void LoopCheck::foundUnasked() {
  if (!enabled) return;
  fail("the task of " + nameOf(unasked) +
       " went on, and the game went on without asking whether it is done. A run may go on, and end, inside the one "
       "that the game ran: after each start and resume, settle every task that is done, not only the one that ran");
}

void LoopCheck::wentOnToo(CurrentRun::Id run) {
  if (std::ranges::find(alsoUnasked, run) != alsoUnasked.end()) return;
  alsoUnasked.push_back(run);
  moreUnasked = static_cast<unsigned>(alsoUnasked.size());
}

void LoopCheck::askedToo(CurrentRun::Id run) noexcept {
  if (run == unasked) {
    unasked = alsoUnasked.back();
    alsoUnasked.pop_back();
  } else {
    std::erase(alsoUnasked, run);
  }
  moreUnasked = static_cast<unsigned>(alsoUnasked.size());
}

void LoopCheck::checkEarlier(const Held& resumed) {
  if (!enabled) return;
  // One given earlier, for a shorter time, fell due earlier.
  for (const Held* earlier = oldest; earlier != &resumed; earlier = earlier->later) {
    if (earlier->clock != resumed.clock || earlier->seconds + sameMoment >= resumed.seconds) continue;
    fail("the wait of " + nameOf(earlier->run) + " fell due before this one of " + nameOf(resumed.run) +
         ", and has not been resumed. A handle belongs to the task whose run waits as resumeAfter is called, which "
         "need not be the task that the game started or resumed last");
  }
}

}  // namespace campaign

#endif
