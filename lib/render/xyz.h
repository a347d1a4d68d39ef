#pragma once
#include <cmath>

// The cosine and sine of a rotation angle, computed once for rotating many points.
struct Turn {
  double c, s;
  explicit Turn(double a);
};

// A 3D vector or point. World space is right-handed with z up; angles are radians.
struct Xyz {
  double x = 0.0, y = 0.0, z = 0.0;

  constexpr Xyz() = default;
  constexpr Xyz(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

  double magnitude2() const { return x * x + y * y + z * z; }
  double magnitude() const { return std::sqrt(magnitude2()); }
  // Inline, as the renderer takes two a front face.
  Xyz unit() const {
    const double m = magnitude();
    return {x / m, y / m, z / m};
  }

  // Right-handed rotations about the axes through the origin.
  Xyz rot_x(double a) const;
  Xyz rot_y(double a) const;
  Xyz rot_z(double a) const;
  Xyz rot_x(const Turn& t) const { return {x, y * t.c - z * t.s, z * t.c + y * t.s}; }
  Xyz rot_y(const Turn& t) const { return {x * t.c + z * t.s, y, z * t.c - x * t.s}; }
  Xyz rot_z(const Turn& t) const { return {x * t.c - y * t.s, y * t.c + x * t.s, z}; }
  // About the line through the origin along axis (its length doesn't matter; a zero axis means +x).
  Xyz rot(const Xyz& axis, double a) const;
  // About the line through centre along axis.
  Xyz rot(const Xyz& centre, const Xyz& axis, double a) const;

  Xyz& operator+=(const Xyz& q) {
    x += q.x, y += q.y, z += q.z;
    return *this;
  }
  Xyz& operator-=(const Xyz& q) {
    x -= q.x, y -= q.y, z -= q.z;
    return *this;
  }
  Xyz& operator*=(double k) {
    x *= k, y *= k, z *= k;
    return *this;
  }
  bool operator==(const Xyz&) const = default;
};

inline Xyz operator+(const Xyz& p, const Xyz& q) { return {p.x + q.x, p.y + q.y, p.z + q.z}; }
inline Xyz operator-(const Xyz& p, const Xyz& q) { return {p.x - q.x, p.y - q.y, p.z - q.z}; }
inline Xyz operator*(const Xyz& p, double k) { return {p.x * k, p.y * k, p.z * k}; }
// Cross product.
inline Xyz operator*(const Xyz& p, const Xyz& q) {
  return {p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
}
inline double dot(const Xyz& p, const Xyz& q) { return p.x * q.x + p.y * q.y + p.z * q.z; }
