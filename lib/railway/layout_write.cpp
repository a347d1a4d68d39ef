// Writing a layout as text: runs of straights as one line, every other placement as its own.

#include <charconv>
#include <string>

#include "railway/buildings.h"
#include "railway/layout_file.h"
#include "railway/layout_words.h"
#include "railway/terrain.h"
#include "railway/track.h"

namespace {

// The shortest text that reads back as the same double.
std::string decimal(double value) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
}

std::string outline_name(const Outline& outline) {
  for (const NamedOutline& o : named_outlines()) {
    if (&o.outline == &outline) return std::string(o.name);
  }
  return "?";  // not a built-in outline: the reader refuses it
}

// The piece's word and, after the cell and turn, its own values.
std::pair<std::string, std::string> piece_words(const Hex& piece) {
  for (const PlainPiece& plain : plain_pieces()) {
    if (typeid(piece) == plain.type) return {std::string(plain.word), ""};
  }
  if (const auto* station = dynamic_cast<const Station*>(&piece)) {
    return {std::string(word_station), " " + std::to_string(station->id)};
  }
  if (const auto* lake = dynamic_cast<const Lake*>(&piece)) {
    return {std::string(word_lake),
            " " + outline_name(lake->outline) + " " + decimal(lake->z) + " " + std::to_string(lake->col)};
  }
  if (const auto* peak = dynamic_cast<const Peak*>(&piece)) {
    return {std::string(word_peak), " " + std::to_string(peak->p_peak) + " " + std::to_string(peak->q_peak) + " " +
                                        std::to_string(peak->z_peak) + " " + outline_name(peak->outline) + " " +
                                        std::to_string(peak->col)};
  }
  if (const auto* mesa = dynamic_cast<const Mesa*>(&piece)) {
    return {std::string(word_mesa), " " + decimal(mesa->z_top) + " " + outline_name(mesa->outline_top) + " " +
                                        outline_name(mesa->outline) + " " + std::to_string(mesa->col)};
  }
  return {"?", ""};  // a kind the file has no word for: the reader refuses it
}

// The run that the straight hexs[i] starts, as long as its straights follow on; null when it starts none.
const Run* run_from(const std::vector<std::unique_ptr<HexAt>>& hexs, std::size_t i, std::size_t& n) {
  const HexAt& first = *hexs[i];
  const auto straight = [](const HexAt& hex) {
    const Hex& piece = hex.piece();
    return typeid(piece) == typeid(Track_AD);
  };
  if (!straight(first)) return nullptr;
  for (const Run& run : runs) {
    if (run.rot != first.get_rot()) continue;
    n = 1;
    while (i + n < hexs.size()) {
      const HexAt& next = *hexs[i + n];
      const int k = static_cast<int>(n);
      if (!straight(next) || next.get_rot() != run.rot ||
          next.get_p() != first.get_p() + k * run.dp || next.get_q() != first.get_q() + k * run.dq)
        break;
      ++n;
    }
    return n > 1 ? &run : nullptr;
  }
  return nullptr;
}

std::string cell(const HexAt& hex) { return std::to_string(hex.get_p()) + " " + std::to_string(hex.get_q()); }

}  // namespace

std::string layout_text(const Layout& layout) {
  std::string text =
      "# velmora layout: one placement a line, in the order of drawing.\n"
      "# PIECE P Q TURN [VALUES]; run-p, run-q, run-r P Q N: N straights from (P, Q).\n";
  const TrainStart& t = layout.train;
  text += std::string(word_train) + " " + std::to_string(t.p) + " " + std::to_string(t.q) + " " +
          direction_letters[t.hexdir] + " " + std::to_string(t.steps) + "\n";
  const WalkStart& w = layout.walk;
  text += std::string(word_walk) + " " + std::to_string(w.p) + " " + std::to_string(w.q) + " " +
          direction_letters[w.hexdir] + "\n\n";
  const auto& hexs = layout.hexs;
  for (std::size_t i = 0; i < hexs.size();) {
    const HexAt& hex = *hexs[i];
    std::size_t n = 1;
    if (const Run* run = run_from(hexs, i, n)) {
      text += std::string(run->word) + " " + cell(hex) + " " + std::to_string(n) + "\n";
    } else {
      const auto [word, values] = piece_words(hex.piece());
      text += word + " " + cell(hex) + " " + std::to_string(hex.get_rot()) + values + "\n";
    }
    i += n;
  }
  return text;
}
