// Missions and gold.
#include "headless/HeadlessEngine.h"

namespace campaign {

// Each call here goes through accept first, and the setters change the world only when it returns
// true. A mission is made by assigning a whole new record, so creating one under an id already in
// use sets its status, xp and progress back to their defaults.
void HeadlessEngine::createMission(MissionId mission, Rank rank, TextKey title) {
  if (!accept("createMission", mission, rank, title)) return;
  texts.check(title);
  world.missions[mission] = {.title = std::string{title}, .rank = rank};
}

void HeadlessEngine::removeMission(MissionId mission) {
  if (accept("removeMission", mission)) world.missions.erase(mission);
}

void HeadlessEngine::setMissionXp(MissionId mission, int xp) {
  // The contains check keeps operator[] below from creating an empty mission for an unknown id.
  if (!accept("setMissionXp", mission, xp) || !world.missions.contains(mission)) return;
  world.missions[mission].xp = xp;
}

void HeadlessEngine::setMissionStatus(MissionId mission, MissionStatus status) {
  // Read through contains because operator[] would add the mission. An unknown one counts as
  // having the default status.
  const MissionStatus before = world.missions.contains(mission) ? world.missions[mission].status : MissionStatus{};
  // Scenes is told before accept runs, so it hears of the attempt even if the call is then turned
  // down. Turning an accomplished mission into a failed one, or the reverse, announces nothing
  // here.
  if (status == MissionStatus::FAILED && before != MissionStatus::ACCOMPLISHED) {
    scenes.nextSettles(SceneWatch::Settling::failure);
  } else if (status == MissionStatus::ACCOMPLISHED && before != MissionStatus::FAILED) {
    scenes.nextSettles(SceneWatch::Settling::accomplishment);
  }
  if (!accept("setMissionStatus", mission, status) || !world.missions.contains(mission)) return;
  MissionState& state = world.missions[mission];
  // Setting the status a mission already has is reported to scenes, except for NOT_STARTED, and
  // ends here: no reopening is recorded and no story line is written.
  if (state.status == status) {
    if (status != MissionStatus::NOT_STARTED)
      scenes.statusAgain(number(mission), word(status), dispatcher.now(), dispatcher.runs);
    return;
  }
  // This and the reopening check below need the old status, so both must stay above the
  // assignment.
  if (state.status == MissionStatus::NOT_STARTED && status == MissionStatus::ACCOMPLISHED) {
    scenes.beforeStart(number(mission), "accomplished", dispatcher.now(), dispatcher.runs);
  }
  const bool finished = state.status == MissionStatus::ACCOMPLISHED || state.status == MissionStatus::FAILED;
  // Only a return to IN_PROGRESS counts as reopening; a finished mission set to NOT_STARTED is not
  // recorded.
  if (finished && status == MissionStatus::IN_PROGRESS) journal.reopened.push_back(mission);
  state.status = status;
  tellMission(state);
}

// The answer does not depend on what accept returns, and an unknown mission reads as NOT_STARTED.
MissionStatus HeadlessEngine::getMissionStatus(MissionId mission) {
  accept("getMissionStatus", mission);
  return world.missions.contains(mission) ? world.missions[mission].status : MissionStatus::NOT_STARTED;
}

void HeadlessEngine::setMissionProgress(MissionId mission, int progress) {
  scenes.nextSettles(SceneWatch::Settling::count);
  if (!accept("setMissionProgress", mission, progress) || !world.missions.contains(mission)) return;
  world.missions[mission].progress = progress;
}

int HeadlessEngine::getMissionProgress(MissionId mission) {
  accept("getMissionProgress", mission);
  return world.missions.contains(mission) ? world.missions[mission].progress : 0;
}

void HeadlessEngine::setMaxMissionProgress(MissionId mission, int maxValue) {
  scenes.nextSettles(SceneWatch::Settling::count);
  if (!accept("setMaxMissionProgress", mission, maxValue) || !world.missions.contains(mission)) return;
  world.missions[mission].maxProgress = maxValue;
}

// Finds the mission whose counter a text shows. "T_M3_COUNTER" is cut to "T_M3", and a mission
// with exactly that title wins. Failing that, digits at the end are ignored, so "T_M1" matches
// too, but only if it is the one mission with the stem "T_M"; with two such missions the result is
// empty.
std::optional<MissionId> HeadlessEngine::missionCounted(std::string_view text) const {
  const auto counter = text.find("_COUNTER");
  if (counter == std::string_view::npos) return std::nullopt;
  const std::string_view title = text.substr(0, counter);
  // For a key with nothing but digits find_last_not_of gives npos, and adding 1 wraps it to 0,
  // which makes the stem empty.
  const auto stem = [](std::string_view key) { return key.substr(0, key.find_last_not_of("0123456789") + 1); };
  std::optional<MissionId> alike;
  int alikeCount = 0;
  for (const auto& [id, mission] : world.missions) {
    if (mission.title == title) return id;
    if (stem(mission.title) == stem(title)) {
      alike = id;
      ++alikeCount;
    }
  }
  return alikeCount == 1 ? alike : std::nullopt;
}

void HeadlessEngine::tellMission(const MissionState& mission) {
  if (!journal.keepsStory) return;
  // Indexed by the number of the status, so the order of these words must follow MissionStatus.
  constexpr const char* news[]{"withdrawn:", "started:", "failed:", "accomplished:"};
  note(JournalLine::Kind::story, words(mission.rank == Rank::primary ? "Primary" : "Secondary", "mission",
                                       news[number(mission.status)], texts.render(mission.title)));
}

// Adds up xp of accomplished missions only: 100 and 50 accomplished with 200 failed gives 150. A
// sum of zero or less is not told.
void HeadlessEngine::tellExperience() {
  int earned = 0;
  for (const auto& [id, mission] : world.missions) {
    if (mission.status == MissionStatus::ACCOMPLISHED) earned += mission.xp;
  }
  if (earned > 0) tell("Experience from accomplished missions:", earned);
}

void HeadlessEngine::gainGold(PlayerId player, int amount) {
  if (accept("gainGold", player, amount)) world.gold[player] += amount;
}

}  // namespace campaign
