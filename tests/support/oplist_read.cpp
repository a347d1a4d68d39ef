/*
 * Replays a display list in order to turn its backward vertex references into absolute points, and
 * tells from a polygon's first three points whether it faces the eye.
 */
#include "support/oplist_read.h"

#include <stdexcept>

ListRead read_list(const OpList& list) {
  ListRead out;
  int col = 0;
  // k counts back from the newest vertex: with 5 read so far, 0 gives index 4, 4 gives index 0 and
  // 5 throws.
  auto at = [&](int k) {
    if (k < 0 || k > 31 || static_cast<std::size_t>(k) >= out.vertices.size())
      throw std::out_of_range("reference to a vertex outside the window");
    return out.vertices[out.vertices.size() - 1 - static_cast<std::size_t>(k)];
  };
  for (const Op& op : list.ops()) {
    switch (op.kind()) {
      case Op::col_kind:
        col = op.col();
        out.cols.push_back(col);
        break;
      case Op::vertex_kind:
        out.vertices.push_back(op.xyz());
        break;
      case Op::edge_kind:
        out.shapes.push_back({col, {at(op.from()), at(op.to())}});
        break;
      case Op::polygon_kind: {
        ListShape shape{col, {}};
        for (int k : list.refs(op)) shape.points.push_back(at(k));
        out.shapes.push_back(shape);
        break;
      }
    }
  }
  return out;
}

// Needs at least three points. An eye in the polygon's plane gives 0, which counts as not facing.
bool front_facing(const std::vector<Xyz>& polygon, const Xyz& eye) {
  const Xyz& w0 = polygon[0];
  const Xyz normal = (polygon[1] - w0) * (polygon[2] - polygon[1]);
  return dot(eye - w0, normal) > 0;
}
