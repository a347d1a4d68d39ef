// What lies ahead of a train: the line reported every frame, and the points the user may throw.

#include <algorithm>
#include <cstdio>

#include "railway/scene.h"

namespace {

// Appends formatted text to desc, cutting it to fit and always leaving it zero-terminated.
class ReportWriter {
 public:
  explicit ReportWriter(std::span<char> desc_) : desc(desc_) {
    if (!desc.empty()) {
      desc[0] = '\0';
    }
  }

  void append(const char* text) { append_format("%s", text); }

  template <class... Args>
  void append_format(const char* format, Args... args) {
    if (used + 1 >= desc.size()) {
      return;
    }
    const int n = std::snprintf(desc.data() + used, desc.size() - used, format, args...);
    if (n > 0) {
      used = std::min(used + static_cast<std::size_t>(n), desc.size() - 1);
    }
  }

  void clear() {
    used = 0;
    if (!desc.empty()) {
      desc[0] = '\0';
    }
  }

 private:
  std::span<char> desc;
  std::size_t used = 0;
};

// Beyond this many positions the report says nothing.
constexpr int max_hexes_reported = 5;

}  // namespace

void Scene::ahead_of(int p, int q, HexDir hexdir, std::span<char> desc) const {
  ReportWriter report(desc);
  const HexAt* hex = get_hexat(p, q);
  if (hex == nullptr) {
    report.append("OFF TRACK");
    return;
  }
  // The train's own hex is never reported.
  HexDir d = hex->exit_dir(hexdir);
  travel(d, p, q);
  int n = 1;
  for (;;) {
    hex = get_hexat(p, q);
    if (hex == nullptr) {
      report.append("OFF TRACK");
      break;
    }
    if (hex->enter_will_hit_buffer(d)) {
      report.append("HIT BUFFERS");
      break;
    }
    if (hex->get_n_configs() > 1) {
      report.append_format("points at p=%d,q=%d, id=%d, currently set %d", p, q, hex->get_config_id(),
                           hex->get_config());
      const HexDir e = hex->exit_dir(d);
      if (e == turn(d, 1)) {
        report.append(", turn left");
      } else if (e == turn(d, -1)) {
        report.append(", turn right");
      } else if (e == d) {
        report.append(", straight ahead");
      }
      if (hex->enter_will_derail(d)) {
        report.append(", will DERAIL");
      }
      break;
    }
    // Plain track, or a hex that derails: the train is followed on through it.
    d = hex->exit_dir(d);
    travel(d, p, q);
    if (++n > max_hexes_reported) {
      break;
    }
  }
  if (n > max_hexes_reported) {
    report.clear();
  } else {
    report.append_format(", in %d hexes", n);
  }
}

void Scene::ahead_of_train(std::span<char> desc) const {
  if (!has_track) {
    ReportWriter(desc).append("OFF TRACK");
    return;
  }
  ahead_of(p_train, q_train, hexdir_train, desc);
}

// Follows the track like the train, through derailments and buffers, without a distance limit. Each step
// is fixed by (position, direction), so a walk longer than the number of such pairs inside the box has
// come round a closed loop without points.
HexAt* Scene::points_ahead_of(int p, int q, HexDir hexdir) const {
  const HexAt* hex = get_hexat(p, q);
  if (hex == nullptr) {
    return nullptr;
  }
  HexDir d = hex->exit_dir(hexdir);
  travel(d, p, q);
  for (std::size_t walked = 0; walked <= 6 * hex_index.size(); ++walked) {
    HexAt* ahead = get_hexat(p, q);
    if (ahead == nullptr) {
      return nullptr;
    }
    if (ahead->get_n_configs() > 1) {
      return ahead;
    }
    d = ahead->exit_dir(d);
    travel(d, p, q);
  }
  return nullptr;
}
