#include "railway/layout_words.h"

#include "railway/buildings.h"
#include "railway/points.h"
#include "railway/track.h"

namespace {

template <class Piece>
constexpr PlainPiece plain(std::string_view word) {
  return {word, typeid(Piece), [] { return std::unique_ptr<Hex>(std::make_unique<Piece>()); }};
}

// Rails, in the piece's own frame: a straight joins opposite edges (A-D), a curve edges two apart (A-C).
const PlainPiece plain_piece_table[] = {
    plain<Track_AD>("straight"),           // A-D
    plain<Track_AC>("curve"),              // A-C
    plain<Track_A>("buffer"),              // from A into buffers
    plain<Track_AC_DF>("curves"),          // A-C and D-F
    plain<Track_AD_BE>("crossing"),        // A-D across B-E
    plain<Track_AD_CE>("curve-crossing"),  // A-D across the curve C-E
    plain<Track_AD_AC>("points-left"),     // A-D, or A-C
    plain<Track_AD_AE>("points-right"),    // A-D, or A-E
    plain<Track_AC_AE>("points-y"),        // A-C, or A-E
    plain<Track_AC_AE_CE>("points-3"),     // A-C, C-E, or A-E
    plain<Platform>("platform"),
    plain<Tile>("tile"),
};

const NamedOutline named_outline_table[] = {
    {"round", outline_round},   {"round0p3", outline_round0p3}, {"round0p7", outline_round0p7},
    {"round2", outline_round2}, {"tri", outline_tri},           {"tri2", outline_tri2},
    {"bar", outline_bar},       {"bar0p3", outline_bar0p3},     {"bar0p7", outline_bar0p7},
    {"sea", outline_sea},       {"sand", outline_sand},
};

}  // namespace

std::span<const PlainPiece> plain_pieces() { return plain_piece_table; }

std::span<const NamedOutline> named_outlines() { return named_outline_table; }
