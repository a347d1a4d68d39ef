/*
 * Measures how different two CIELAB colours look, in doubles throughout. It stretches a for
 * colours of low chroma, splits the gap into lightness, chroma and hue, divides each by a weight
 * taken from the pair's means, and joins them with a term that couples chroma and hue in the
 * blues. Hues stay in degrees and are turned to radians at each sine or cosine.
 */
#include "encode/ciede2000.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double degrees = 180.0 / std::numbers::pi, radians = std::numbers::pi / 180.0;
constexpr double pow25_7 = 6103515625.0;  // 25^7
const double cos30 = std::cos(30 * radians), sin30 = 0.5, cos6 = std::cos(6 * radians), sin6 = std::sin(6 * radians),
             cos63 = std::cos(63 * radians), sin63 = std::sin(63 * radians);

double pow7(double x) {
  const double x2 = x * x;
  return x2 * x2 * x2 * x;
}

// Hue angle in degrees, 0 to 360; 0 for a grey.
double hue(double b, double a) {
  // Tested apart because atan2(0, -0.0) is 180 degrees, not 0.
  if (a == 0 && b == 0) return 0;
  const double h = std::atan2(b, a) * degrees;
  return h < 0 ? h + 360 : h;
}
}  // namespace

double ciede2000(const Lab& p, const Lab& q) {
  const double l1 = p.l, a1 = p.a, b1 = p.b, l2 = q.l, a2 = q.a, b2 = q.b;
  const double c_mean = (std::sqrt(a1 * a1 + b1 * b1) + std::sqrt(a2 * a2 + b2 * b2)) / 2;
  // Half for greys, falling towards 0 as chroma grows: a mean chroma of 25 gives 0.146.
  const double g = 0.5 * (1 - std::sqrt(pow7(c_mean) / (pow7(c_mean) + pow25_7)));
  const double a1p = (1 + g) * a1, a2p = (1 + g) * a2;
  const double c1p = std::sqrt(a1p * a1p + b1 * b1), c2p = std::sqrt(a2p * a2p + b2 * b2);
  const double h1p = hue(b1, a1p), h2p = hue(b2, a2p);

  const double dl = l2 - l1, dc = c2p - c1p;
  const bool grey = c1p * c2p == 0;
  // Takes the short way round the circle: hues 350 and 20 differ by -330, which becomes 30. Their
  // mean below is likewise (370 - 360) / 2 = 5, not 185.
  double dh = h2p - h1p;
  if (grey)
    dh = 0;
  else if (dh > 180)
    dh -= 360;
  else if (dh < -180)
    dh += 360;
  // The hue gap as a length, so that dc and dhh squared add up to the squared distance in the
  // stretched a, b plane.
  const double dhh = 2 * std::sqrt(c1p * c2p) * std::sin(dh / 2 * radians);

  const double lp = (l1 + l2) / 2, cp = (c1p + c2p) / 2;
  // With a grey, whose hue is 0, the sum is already the other colour's hue and must not be halved.
  double hp = h1p + h2p;
  if (!grey) {
    if (std::abs(h1p - h2p) <= 180)
      hp /= 2;
    else if (hp < 360)
      hp = (hp + 360) / 2;
    else
      hp = (hp - 360) / 2;
  }
  // cos(hp - 30) ... cos(4 hp - 63) from one sine and cosine, by the multiple angles.
  const double c = std::cos(hp * radians), s = std::sin(hp * radians);
  const double c2 = c * c - s * s, s2 = 2 * s * c;
  const double c3 = c2 * c - s2 * s, s3 = s2 * c + c2 * s;
  const double c4 = c2 * c2 - s2 * s2, s4 = 2 * s2 * c2;
  const double t = 1 - 0.17 * (c * cos30 + s * sin30) + 0.24 * c2 + 0.32 * (c3 * cos6 - s3 * sin6) -
                   0.20 * (c4 * cos63 + s4 * sin63);
  // Peaks at 30 for hue 275 and is down to about 11 at 25 degrees to either side.
  const double dtheta = 30 * std::exp(-((hp - 275) / 25) * ((hp - 275) / 25));
  const double rc = 2 * std::sqrt(pow7(cp) / (pow7(cp) + pow25_7));
  const double l50 = (lp - 50) * (lp - 50);
  const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50), sc = 1 + 0.045 * cp, sh = 1 + 0.015 * cp * t;
  // Lies between -1.74 and 0; being less than 2 in size, it can't make the sum under the last root
  // negative.
  const double rt = -std::sin(2 * dtheta * radians) * rc;
  const double tl = dl / sl, tc = dc / sc, th = dhh / sh;
  return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}
