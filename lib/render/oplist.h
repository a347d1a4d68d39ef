#pragma once
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "render/matrix.h"
#include "render/xyz.h"

class Bitmap;
class View;

// One display-list operation. Shapes name vertices relatively: 0 is the newest vertex before the shape,
// 1 the one before it, up to 31; so lists join by plain concatenation.
class Op {
 public:
  enum Kind : unsigned char { col_kind, vertex_kind, edge_kind, polygon_kind };

  Kind kind() const { return kind_; }
  // 0 for a colour, 1 for a vertex, 2 for a shape (edges and polygons share it).
  int opcode() const { return kind_ == polygon_kind ? 2 : kind_; }

  int col() const { return a_; }            // colour: the palette index of the following shapes
  const Xyz& xyz() const { return xyz_; }   // vertex
  int from() const { return a_; }           // edge
  int to() const { return b_; }             // edge
  int n() const { return b_; }              // polygon: number of references

 private:
  friend class OpList;
  Kind kind_ = col_kind;
  int a_ = 0;  // colour index, edge start, or a polygon's first entry in its list's reference store
  union {      // a vertex needs only its point, a shape only its second integer: 32 bytes an operation
    Xyz xyz_{};
    int b_;    // edge end, or a polygon's reference count
  };
};

// Operations first to end - 1 of a list, appended there as one list, and the box that holds their vertices: a
// renderer may pass over a run that lies wholly out of its view, needing only what the run leaves behind for the
// operations after it: its vertex count and the colour it sets last.
struct OpRun {
  std::size_t first, end;
  Xyz low, high;
  std::size_t vertices = 0;
  std::optional<int> col;
};

// The operations live in one contiguous array, polygon references in a second one; copies and
// transforms are plain array copies.
class OpList {
 public:
  std::span<const Op> ops() const { return ops_; }
  // The lists appended with +=, in order, each with vertices. A moved list starts with none: it is appended
  // whole, as one run, more often than drawn.
  std::span<const OpRun> runs() const { return runs_; }
  // The vertex references of a polygon operation of this list, in order.
  std::span<const int> refs(const Op& polygon) const {
    return {refs_.data() + polygon.a_, static_cast<std::size_t>(polygon.b_)};
  }
  std::size_t size() const { return ops_.size(); }
  bool is_empty() const { return ops_.empty(); }
  // Drops every operation.
  void empty() {
    ops_.clear();
    refs_.clear();
    runs_.clear();
    unchanged_.n = 0;
  }
  // Where the list ends now: back_to(mark()) after appending drops what was appended, keeping the storage.
  struct Mark {
    std::size_t ops, refs, runs;
  };
  Mark mark() const { return {ops_.size(), refs_.size(), runs_.size()}; }
  // Only for a mark of this list, with nothing but appending since.
  void back_to(const Mark& m) {
    ops_.resize(m.ops);
    refs_.resize(m.refs);
    runs_.resize(m.runs);
    unchanged_.n = std::min(unchanged_.n, m.ops);
  }

 protected:
  // How many operations from the first, with their references and runs, are as they were at the last call; the
  // count starts again from the list's length. Appending changes none of them, back_to() those from the mark on,
  // anything else all.
  std::size_t take_unchanged() const { return std::exchange(unchanged_.n, ops_.size()); }
  void append_col(int index);
  void append_vertex(const Xyz& p);
  void append_edge(int i, int j);
  void append_polygon(int n, const int* is);
  // Appends a copy of every operation of other; other may be this list.
  void append(const OpList& other);
  // The same with every appended vertex p at move(p).
  template <typename Move>
  void append_moved(const OpList& other, Move move) {
    if (&other == this) {
      const OpList held = other;
      append_moved(held, move);
      return;
    }
    const std::size_t at = append_copy(other);
    for (std::size_t i = at; i < ops_.size(); ++i)
      if (ops_[i].kind_ == Op::vertex_kind) ops_[i].xyz_ = move(ops_[i].xyz_);
    add_run(at);
  }
  // Every polygon's references, in order.
  std::span<const int> ref_store() const { return refs_; }
  template <typename Move>
  void transform_into(OpList& out, Move move) const {
    out.ops_ = ops_;
    out.refs_ = refs_;
    out.unchanged_.n = 0;
    for (Op& op : out.ops_)
      if (op.kind_ == Op::vertex_kind) op.xyz_ = move(op.xyz_);
  }

 private:
  // Appends other's operations and references, a different list, as they are; returns where they start.
  std::size_t append_copy(const OpList& other);
  // Records operations at to the end as one run, when they have a box.
  void add_run(std::size_t at);
  // Sets the run's box to hold its vertices; false when it has none, one that is not finite, or a shape that
  // names a vertex from before the run.
  bool bound(OpRun& run) const;

  // A copy, or a list given another's contents, has none unchanged.
  struct UnchangedCount {
    std::size_t n = 0;
    UnchangedCount() = default;
    UnchangedCount(const UnchangedCount&) {}
    UnchangedCount& operator=(const UnchangedCount&) {
      n = 0;
      return *this;
    }
  };

  std::vector<Op> ops_;
  std::vector<int> refs_;
  std::vector<OpRun> runs_;
  mutable UnchangedCount unchanged_;
};

// The building operations and transforms shared by both kinds of list, each returning the list's own type.
template <typename List>
class OpListOf : public OpList {
 public:
  List& col(int index) {
    append_col(index);
    return self();
  }
  List& vertex(const Xyz& p) {
    append_vertex(p);
    return self();
  }
  List& operator+=(const List& other) {
    append(other);
    return self();
  }
  // What += other.rot_z(a).trans(d) appends, without the two lists between.
  List& append_turned(const List& other, double a, const Xyz& d) {
    const Turn t(a);
    append_moved(other, [&](const Xyz& p) { return p.rot_z(t) + d; });
    return self();
  }

  List trans(const Xyz& d) const {
    return moved([&](const Xyz& p) { return p + d; });
  }
  List trans_x(double d) const {
    return moved([&](const Xyz& p) { return Xyz(p.x + d, p.y, p.z); });
  }
  List trans_y(double d) const {
    return moved([&](const Xyz& p) { return Xyz(p.x, p.y + d, p.z); });
  }
  List trans_z(double d) const {
    return moved([&](const Xyz& p) { return Xyz(p.x, p.y, p.z + d); });
  }
  List rot_x(double a) const {
    const Turn t(a);
    return moved([&](const Xyz& p) { return p.rot_x(t); });
  }
  List rot_y(double a) const {
    const Turn t(a);
    return moved([&](const Xyz& p) { return p.rot_y(t); });
  }
  List rot_z(double a) const {
    const Turn t(a);
    return moved([&](const Xyz& p) { return p.rot_z(t); });
  }
  List scale(const Xyz& k) const {
    return moved([&](const Xyz& p) { return Xyz(p.x * k.x, p.y * k.y, p.z * k.z); });
  }
  List scale(double k) const {
    return moved([&](const Xyz& p) { return p * k; });
  }
  List scale_x(double k) const {
    return moved([&](const Xyz& p) { return Xyz(p.x * k, p.y, p.z); });
  }
  List scale_y(double k) const {
    return moved([&](const Xyz& p) { return Xyz(p.x, p.y * k, p.z); });
  }
  List scale_z(double k) const {
    return moved([&](const Xyz& p) { return Xyz(p.x, p.y, p.z * k); });
  }
  List mult_matrix(const Matrix3& m) const {
    return moved([&](const Xyz& p) { return m * p; });
  }
  List mult_matrix(const Matrix4& m) const {
    return moved([&](const Xyz& p) { return m * p; });
  }

 private:
  List& self() { return static_cast<List&>(*this); }
  template <typename Move>
  List moved(Move move) const {
    List out;
    transform_into(out, move);
    return out;
  }
};

// A list of edges, for the wireframe view.
class WireOpList : public OpListOf<WireOpList> {
 public:
  // A line from vertex i to vertex j (relative references).
  WireOpList& edge(int i, int j) {
    append_edge(i, j);
    return *this;
  }

  // Draws the edges, clipped to the camera's view volume, in list order; 0 when the bitmap has no area.
  int render(const View& view, Bitmap& bitmap) const;
  // The same into several pictures at once, each exactly as alone; 0, and nothing drawn, when any of them
  // has no area.
  int render(const View& view, std::span<Bitmap* const> bitmaps) const;
};

struct KeptFills;

// What the renders of a list handed over from frame to frame leave for the next one. A copy of a list starts
// without it, and a list assigned another's contents keeps its own; a list moved from hands it over.
class KeptRenders {
 public:
  KeptRenders();
  ~KeptRenders();
  KeptRenders(const KeptRenders&);
  KeptRenders& operator=(const KeptRenders&);
  KeptRenders(KeptRenders&&) noexcept;
  KeptRenders& operator=(KeptRenders&&) noexcept;

  KeptFills* get() const { return kept_.get(); }
  void start();

 private:
  std::unique_ptr<KeptFills> kept_;
};

// A list of polygons, for the filled view. A polygon is drawn only when its vertices, in the order given,
// run counter-clockwise as seen from the camera.
class PolygonOpList : public OpListOf<PolygonOpList> {
 public:
  PolygonOpList& polygon(int i0, int i1, int i2) { return polygon({i0, i1, i2}); }
  PolygonOpList& polygon(int i0, int i1, int i2, int i3) { return polygon({i0, i1, i2, i3}); }
  PolygonOpList& polygon(int i0, int i1, int i2, int i3, int i4) { return polygon({i0, i1, i2, i3, i4}); }
  PolygonOpList& polygon(int i0, int i1, int i2, int i3, int i4, int i5) {
    return polygon({i0, i1, i2, i3, i4, i5});
  }
  PolygonOpList& polygon(int i0, int i1, int i2, int i3, int i4, int i5, int i6) {
    return polygon({i0, i1, i2, i3, i4, i5, i6});
  }
  PolygonOpList& polygon(int i0, int i1, int i2, int i3, int i4, int i5, int i6, int i7) {
    return polygon({i0, i1, i2, i3, i4, i5, i6, i7});
  }
  PolygonOpList& polygon(int n, const int* is) {
    append_polygon(n, is);
    return *this;
  }

  // Draws the front-facing polygons as flat fills, nearest on top; the colour rises by
  // int(shades x cos(angle to light)) on polygons facing the light. 0 when the bitmap has no area.
  int render(const View& view, Bitmap& bitmap, const Xyz& light, double shades) const;
  // The same into several pictures at once, each exactly as alone, for the cost of one partition; 0, and
  // nothing drawn, when any of them has no area.
  int render(const View& view, std::span<Bitmap* const> bitmaps, const Xyz& light, double shades) const;

  // For a list handed over from frame to frame: from now on its renders keep what they filled, and a render whose
  // polygons come out the same as the last ones', into pictures of the same sizes, fills the same again without
  // working it out, or copies what those fills drew where they cover the pictures whole.
  void keep_renders() { kept_.start(); }

 private:
  PolygonOpList& polygon(std::initializer_list<int> is) {
    return polygon(static_cast<int>(is.size()), is.begin());
  }

  KeptRenders kept_;
};
