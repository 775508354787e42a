#include "engine/Task.h"

#ifndef NDEBUG

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ScriptManager.h"

namespace campaign {

namespace {

/// The runs that went on and have not been asked about, while there are more than one, in no order.
thread_local std::vector<CurrentRun::Id> manyUnasked;

/// Less than any game tells two moments apart by, and more than a sum of seconds is off by.
constexpr double sameMoment = 0.001;

[[noreturn]] void fail(const std::string& what) noexcept {
  std::fprintf(stderr, "campaign: the game's loop is out of order: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace

std::string LoopCheck::nameOf(CurrentRun::Id run) {
  for (const Root* root = newestRoot; root; root = root->older) {
    if (root->run == run) return root->callback.empty() ? "a callback" : std::string{root->callback};
  }
  return "a callback";
}

void LoopCheck::enable(bool on) noexcept {
  if (on == enabled) return;
  enabled = on;
  forgetUnasked();
  for (Held* held = newest; held; held = held->older) held->listed = false;
  newest = nullptr;
}

void LoopCheck::forgetUnasked() noexcept {
  manyUnasked.clear();
  unasked = 0;
}

void LoopCheck::foundUnasked() noexcept {
  if (!enabled) {
    forgetUnasked();
    return;
  }
  fail("the task of " + nameOf(unasked == many ? manyUnasked.front() : unasked) +
       " went on, and the game went on without asking whether it is done. A run may go on, and end, inside the one "
       "that the game ran: after each start and resume, settle every task that is done, not only the one that ran");
}

void LoopCheck::startedAgain(const Root& root) noexcept {
  // Whether or not the check is on: the list of started tasks would be broken.
  fail("the task of " + nameOf(root.run) + " was started again. Start the task of each callback's run once");
}

void LoopCheck::wentOnToo(CurrentRun::Id run) {
  if (unasked != many) {
    manyUnasked.clear();  // keeps its room, as a run often goes on inside another
    manyUnasked.push_back(unasked);
    unasked = many;
  }
  if (std::ranges::find(manyUnasked, run) == manyUnasked.end()) manyUnasked.push_back(run);
}

bool LoopCheck::askedOfMany(CurrentRun::Id run, bool done) noexcept {
  const auto found = std::ranges::find(manyUnasked, run);
  if (found == manyUnasked.end()) return done;
  *found = manyUnasked.back();  // a failure names any that is left
  manyUnasked.pop_back();
  if (manyUnasked.empty()) unasked = 0;
  return done;
}

void LoopCheck::Held::resumedAmongOthers(CurrentRun::Id run) noexcept {
  if (!listed) {  // given before the check started afresh
    CurrentRun::set(run);
    return;
  }
  checkAsked();
  if (older) checkEarlier(*this);
  unlist();
  unasked = run;  // nothing went on unasked before it
  CurrentRun::id = run;
}

void LoopCheck::Held::unlist() noexcept {
  Held** at = &newest;
  while (*at != this) at = &(*at)->older;
  *at = older;
  listed = false;
}

void LoopCheck::Root::dropped() noexcept {
  asked(*this, true);  // a game that destroys a task has settled it
  Root** at = &newestRoot;
  while (*at != this) at = &(*at)->older;
  *at = older;
}

void LoopCheck::checkEarlier(const Held& resumed) noexcept {
  if (!enabled) return;
  // Only a wait is held.
  const auto& wait = static_cast<const ScriptManager::Wait&>(resumed);
  // One given earlier, for a shorter time, fell due earlier.
  for (const Held* held = resumed.older; held; held = held->older) {
    const auto& earlier = static_cast<const ScriptManager::Wait&>(*held);
    if (earlier.game != wait.game || earlier.delay.count() + sameMoment >= wait.delay.count()) continue;
    fail("the wait of " + nameOf(earlier.run) + " fell due before this one of " + nameOf(wait.run) +
         ", and has not been resumed. A handle belongs to the task whose run waits as resumeAfter is called, which "
         "need not be the task that the game started or resumed last");
  }
}

}  // namespace campaign

#endif
