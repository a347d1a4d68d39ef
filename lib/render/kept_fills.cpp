/*
 * Spares repeated renders of an unchanged scene their work. Each alike call of draw() keeps one
 * stage more: the view and sizes, then the partition's records, then its fills with the input
 * behind them. Once fills are kept, redraw() can match the input and replay them without a
 * partition. The has_ flags tell which stages hold, and a change in one stage clears those that
 * rest on it.
 */
#include "render/kept_fills.h"

#include <cstring>
#include <utility>

#include "render/same_bytes.h"

namespace {
template <typename T>
bool same_elements(std::span<const T> a, const std::vector<T>& b) {
  // The empty test comes first because memcmp may not be given a null pointer, even for zero
  // bytes.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void copy_rows(const Bitmap& from, Bitmap& to) {
  for (int y = 0; y < from.height(); ++y) std::memcpy(to.row(y), from.row(y), static_cast<std::size_t>(from.width()));
}
}  // namespace

bool KeptFills::redraw(const Input& in, std::span<Bitmap* const> bitmaps) {
  if (!has_input || !same_sizes(bitmaps) || !same_bytes(in.v, view) || !same_bytes(in.eye, eye) ||
      !same_bytes(in.light, light) || !same_bytes(in.shades, shades) || !same_elements(in.ops, ops) ||
      !same_elements(in.refs, refs))
    return false;
  redo(bitmaps);
  return true;
}

// With nothing changing, call 1 keeps the view, call 2 the records and call 3 the fills; call 4
// replays the fills and tests their cover, and from call 5 on the pictures are copied if the cover
// was whole.
void KeptFills::draw(Partition& partition, const Input& in, std::span<Bitmap* const> bitmaps) {
  const bool same_view = has_view && same_bytes(in.v, view) && same_sizes(bitmaps);
  if (!same_view) {
    view = in.v;
    sizes.clear();
    for (const Bitmap* b : bitmaps) sizes.push_back({b->width(), b->height()});
    has_view = true;
    has_records = has_fills = has_input = cover_tried = has_pictures = false;
  } else if (!(has_records && partition.same_records(polys, pool))) {
    partition.records_into(polys, pool);
    has_records = true;
    has_fills = has_input = cover_tried = has_pictures = false;
  } else if (has_fills) {
    redo(bitmaps);
    return;
  } else {
    partition.note_fills(fills);
    has_fills = has_input = true;
    ops.assign(in.ops.begin(), in.ops.end());
    refs.assign(in.refs.begin(), in.refs.end());
    eye = in.eye;
    light = in.light;
    shades = in.shades;
  }
  if (!partition.is_empty()) partition.draw();
}

void KeptFills::redo(std::span<Bitmap* const> bitmaps) {
  if (has_pictures) {
    for (std::size_t k = 0; k < bitmaps.size(); ++k) copy_rows(pictures[k], *bitmaps[k]);
    return;
  }
  fills.redo(bitmaps);
  if (!cover_tried) {
    cover_tried = true;
    has_pictures = covers(bitmaps);
  }
}

bool KeptFills::same_sizes(std::span<Bitmap* const> bitmaps) const {
  if (bitmaps.size() != sizes.size()) return false;
  for (std::size_t k = 0; k < bitmaps.size(); ++k)
    if (bitmaps[k]->width() != sizes[k][0] || bitmaps[k]->height() != sizes[k][1]) return false;
  return true;
}

// A pixel that no fill touches stays 0 in one picture and 255 in the other, so one difference
// proves a gap. Pictures gathered before a false return go unused, as has_pictures is then false.
bool KeptFills::covers(std::span<Bitmap* const> bitmaps) {
  pictures.clear();
  for (std::size_t k = 0; k < bitmaps.size(); ++k) {
    Bitmap on_0(sizes[k][0], sizes[k][1], 8), on_255(sizes[k][0], sizes[k][1], 8);
    on_0.clear(0);
    on_255.clear(255);
    Bitmap* const pair[] = {&on_0, &on_255};
    for (Bitmap* b : pair) fills.redo_into(k, *b);
    for (int y = 0; y < sizes[k][1]; ++y)
      if (std::memcmp(on_0.row(y), on_255.row(y), static_cast<std::size_t>(sizes[k][0])) != 0) return false;
    pictures.push_back(std::move(on_0));
  }
  return true;
}

// Defaulted here, where KeptFills is a complete type, as unique_ptr needs in order to delete it.
KeptRenders::KeptRenders() = default;
KeptRenders::~KeptRenders() = default;
KeptRenders::KeptRenders(const KeptRenders&) {}
KeptRenders& KeptRenders::operator=(const KeptRenders&) { return *this; }
KeptRenders::KeptRenders(KeptRenders&&) noexcept = default;
KeptRenders& KeptRenders::operator=(KeptRenders&&) noexcept { return *this; }

void KeptRenders::start() {
  if (!kept_) kept_ = std::make_unique<KeptFills>();
}
