/*
 * Turns a frame's header cycles and write timing into --fit messages, one for each broken rule,
 * with the rules tested independently.
 */
#include "emulator/fit_check.h"

std::vector<std::string> fit_problems(int header_cycles, const WriteTiming& timing, const Machine& target) {
  std::vector<std::string> problems;
  if (target.plays_blank(header_cycles)) {
    problems.push_back("the header says " + std::to_string(header_cycles) + " cycles: --fit keeps below " +
                       std::to_string(target.blank_from()) + ", where frames play blank");
  }
  // A torn row's late bytes stay in this count, so one row can raise this problem and the next.
  if (const int late = timing.late_shown(true); late > 0) {
    problems.push_back(std::to_string(late) + " colour bytes came at or after their rows' deadlines");
  }
  if (timing.torn_rows > 0) {
    problems.push_back(std::to_string(timing.torn_rows) +
                       " character rows written partly before and partly after the VDP drew them: they show torn");
  }
  return problems;
}
