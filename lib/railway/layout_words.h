#pragma once
// The words of the layout file, shared by its reader and its writer.

#include <memory>
#include <span>
#include <string_view>
#include <typeinfo>

#include "railway/hex.h"
#include "railway/outline.h"

// Pieces given by their cell and turn alone.
struct PlainPiece {
  std::string_view word;
  const std::type_info& type;
  std::unique_ptr<Hex> (*make)();
};
std::span<const PlainPiece> plain_pieces();

// Pieces with arguments of their own, after the cell and turn.
inline constexpr std::string_view word_station = "station";  // number
inline constexpr std::string_view word_lake = "lake";        // outline, level, colour
inline constexpr std::string_view word_peak = "peak";        // summit p, q and height, outline, colour
inline constexpr std::string_view word_mesa = "mesa";        // top height, top outline, foot outline, colour

// Runs of straights: start cell, then the number of straights.
struct Run {
  std::string_view word;
  int rot;     // the turn of every straight of the run
  int dp, dq;  // from one straight to the next
};
inline constexpr Run runs[] = {{"run-p", 2, 1, 0}, {"run-q", 0, 0, 1}, {"run-r", 1, -1, 1}};

// Where the train starts (cell, direction, step) and where the walk of the routes starts (cell, direction).
inline constexpr std::string_view word_train = "train";
inline constexpr std::string_view word_walk = "walk";

struct NamedOutline {
  std::string_view name;
  const Outline& outline;
};
std::span<const NamedOutline> named_outlines();

// Directions are written as their edge letters.
inline constexpr std::string_view direction_letters = "ABCDEF";
