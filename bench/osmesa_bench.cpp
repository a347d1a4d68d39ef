// The peer: the same frame's polygons drawn by Mesa's software OpenGL (OSMesa) into buffers of the three
// picture sizes, depth test on, back faces culled, flat colours from the main picture's palette. Both draw the
// scene's world-space polygons: OSMesa as triangle fans of them, clipped by its own pipeline.
#include <GL/gl.h>
#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/frame_scene.h"
#include "chip/palette.h"

namespace {
using namespace frame_bench;

// Triangle fans of every polygon of a list, in list order, with the colour of each.
struct Triangles {
  std::vector<float> xyz;
  std::vector<unsigned char> rgba;
  int count() const { return static_cast<int>(xyz.size() / 9); }
};

Triangles fans(const PolygonOpList& list) {
  Bitmap palette(1, 1, 8);
  palette8(palette);
  Triangles t;
  std::vector<Xyz> vertices;
  ZEFRGB rgb;
  for (const Op& op : list.ops()) {
    if (op.kind() == Op::col_kind) rgb = palette.pal(op.col() & 255);
    if (op.kind() == Op::vertex_kind) vertices.push_back(op.xyz());
    if (op.kind() != Op::polygon_kind) continue;
    const auto refs = list.refs(op);
    const auto at = [&](int ref) { return vertices[vertices.size() - 1 - static_cast<std::size_t>(ref)]; };
    for (std::size_t i = 1; i + 1 < refs.size(); ++i)
      for (int ref : {refs[0], refs[i], refs[i + 1]}) {
        const Xyz p = at(ref);
        t.xyz.insert(t.xyz.end(), {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
        t.rgba.insert(t.rgba.end(), {rgb.r, rgb.g, rgb.b, 255});
      }
  }
  return t;
}

// The way a performance-minded OSMesa user draws frames: one context per picture size, each bound once to its own
// buffer (rebinding a context to a buffer of another size reallocates, and leaks, its depth buffer), state set
// once, llvmpipe single-threaded like our renderer (LP_NUM_THREADS=0 unless the caller set it).
class Peer {
 public:
  Peer(int w, int h) : w_(w), h_(h), buffer_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
    setenv("LP_NUM_THREADS", "0", 0);
    context_ = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!context_ || !OSMesaMakeCurrent(context_, buffer_.data(), GL_UNSIGNED_BYTE, w_, h_)) return;
    glViewport(0, 0, w_, h_);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    glMatrixMode(GL_PROJECTION);
    load(perspective);
    glClearColor(0, 0, 0, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    ok_ = true;
  }
  ~Peer() {
    if (context_) OSMesaDestroyContext(context_);
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  bool ok() const { return ok_; }
  const std::vector<unsigned char>& pixels() const { return buffer_; }

  // Draws the triangles through the camera and waits until they are drawn.
  void render(const View& view, const Triangles& t) {
    OSMesaMakeCurrent(context_, buffer_.data(), GL_UNSIGNED_BYTE, w_, h_);
    glMatrixMode(GL_MODELVIEW);
    load(view.to_view_volume());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glVertexPointer(3, GL_FLOAT, 0, t.xyz.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, t.rgba.data());
    glDrawArrays(GL_TRIANGLES, 0, t.count() * 3);
    glFinish();
  }

 private:
  // Our view volume (visible where |x|, |y| <= z) to clip space, depth from 0.01 to 10000.
  static constexpr double near = 0.01, far = 10000;
  static constexpr Matrix4 perspective{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, (far + near) / (far - near),
                                       -2 * far * near / (far - near), 0, 0, 1, 0};
  static void load(const Matrix4& m) {
    double column_major[16];
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) column_major[c * 4 + r] = m.m[r][c];
    glLoadMatrixd(column_major);
  }
  int w_, h_;
  std::vector<unsigned char> buffer_;
  OSMesaContext context_ = nullptr;
  bool ok_ = false;
};

// The three pictures of a frame, made once for the whole run.
std::array<Peer, 3>& peers() {
  static std::array<Peer, 3> p{Peer(768, 512), Peer(193, 129), Peer(193, 129)};
  return p;
}

// A frame's three pictures by OSMesa and by our renderer (all three from one call, as the frame draws them)
// in the same iteration; the iteration's time is ours,
// and the counter vs_osmesa is our total time over OSMesa's (0.5 means twice as fast).
void BM_ThreeRendersVsOsmesa(benchmark::State& state) {
  if (!std::ranges::all_of(peers(), &Peer::ok)) {
    state.SkipWithError("OSMesa gave no context");
    return;
  }
  const Camera camera = static_cast<Camera>(state.range(0));
  const FrameLoop& loop = shared_loop(camera, polygons);
  const View& view = camera_view(loop, camera);
  const PolygonOpList list = loop.scene().get_polygon();
  const Triangles triangles = fans(list);
  Bitmap ours[3] = {Bitmap(768, 512, 8), Bitmap(193, 129, 8), Bitmap(193, 129, 8)};
  Bitmap* const targets[] = {&ours[0], &ours[1], &ours[2]};
  for (Peer& p : peers()) p.render(view, triangles);  // warmed up: shaders compiled, buffers touched
  using clock = std::chrono::steady_clock;
  clock::duration our_time{}, their_time{};
  for (auto _ : state) {
    const auto t0 = clock::now();
    for (Bitmap& b : ours) b.clear(0);
    list.render(view, targets, {1, 1, 5}, 0);
    const auto t1 = clock::now();
    for (Peer& p : peers()) p.render(view, triangles);
    const auto t2 = clock::now();
    our_time += t1 - t0;
    their_time += t2 - t1;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["osmesa_us"] = std::chrono::duration<double, std::micro>(their_time).count() / n;
  state.counters["vs_osmesa"] = std::chrono::duration<double>(our_time) / std::chrono::duration<double>(their_time);
  state.counters["triangles"] = triangles.count();
  // Pixels drawn into the main picture by each, as a check that both drew the same scene.
  long ours_drawn = 0, theirs_drawn = 0;
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 768; ++x) ours_drawn += ours[0].row(y)[x] != 0;
  const std::vector<unsigned char>& theirs = peers()[0].pixels();
  for (std::size_t i = 0; i < theirs.size(); i += 4) theirs_drawn += theirs[i] != 0 || theirs[i + 1] != 0 || theirs[i + 2] != 0;
  state.counters["drawn"] = static_cast<double>(ours_drawn);
  state.counters["osmesa_drawn"] = static_cast<double>(theirs_drawn);
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.SetLabel(std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) +
                 ", LP_NUM_THREADS=" + (threads ? threads : "unset"));
}
BENCHMARK(BM_ThreeRendersVsOsmesa)->ArgNames({"cab"})->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace
