/*
 * Numbers the recorded runs of track as they are constructed and prints them, one to a line, for
 * the listing.
 */
#include "railway/path.h"

namespace {

int path_id_next = 0;

}  // namespace

// Only this constructor advances the counter; a copied Path keeps its id, so copies share one
// number.
Path::Path(int p_start_, int q_start_, HexDir hexdir_start_, int config_start_, int n_hexes_, int p_end_, int q_end_,
           HexDir hexdir_end_, bool render_fast_, bool render_reverse_)
    : id(path_id_next++),
      p_start(p_start_),
      q_start(q_start_),
      hexdir_start(hexdir_start_),
      config_start(config_start_),
      n_hexes(n_hexes_),
      p_end(p_end_),
      q_end(q_end_),
      hexdir_end(hexdir_end_),
      render_fast(render_fast_),
      render_reverse(render_reverse_) {}

// The int conversions print directions and flags as plain numbers, whatever the stream's boolalpha
// setting.
std::ostream& operator<<(std::ostream& out, const Path& path) {
  return out << "Path(id=" << path.id << " p_start=" << path.p_start << " q_start=" << path.q_start
             << " hexdir_start=" << int{path.hexdir_start} << " config_start=" << path.config_start
             << " n_hexes=" << path.n_hexes << " p_end=" << path.p_end << " q_end=" << path.q_end
             << " hexdir_end=" << int{path.hexdir_end} << " render_fast=" << int{path.render_fast}
             << " render_reverse=" << int{path.render_reverse} << ")";
}

// An empty span writes nothing.
void list_paths(std::span<const Path> paths, std::ostream& out) {
  for (const Path& path : paths) out << "adding " << path << '\n' << std::flush;
}
