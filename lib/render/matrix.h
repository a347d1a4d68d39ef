#pragma once
#include "render/xyz.h"

// 3 x 3 matrix, m[row][column]; vectors are columns, so in A * B the matrix B acts first.
struct Matrix3 {
  double m[3][3] = {};

  constexpr Matrix3() = default;
  explicit Matrix3(const double a[3][3]);
  constexpr Matrix3(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                    double m21, double m22)
      : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}
  // p, q and r become the columns.
  Matrix3(const Xyz& p, const Xyz& q, const Xyz& r);

  // By cofactors; the caller passes an invertible matrix.
  Matrix3 inverse() const;
};

Matrix3 operator*(const Matrix3& a, const Matrix3& b);
Xyz operator*(const Matrix3& a, const Xyz& v);

// 4 x 4 homogeneous matrix, m[row][column].
struct Matrix4 {
  double m[4][4] = {};

  constexpr Matrix4() = default;
  explicit Matrix4(const double a[4][4]);
  constexpr Matrix4(double m00, double m01, double m02, double m03, double m10, double m11, double m12,
                    double m13, double m20, double m21, double m22, double m23, double m30, double m31,
                    double m32, double m33)
      : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}} {}
  // a in the upper left, the identity's last row and column.
  explicit Matrix4(const Matrix3& a);
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);
// The point (x, y, z, 1) transformed and divided by its fourth coordinate. Inline: the renderers take every
// vertex through it.
inline Xyz operator*(const Matrix4& a, const Xyz& v) {
  const double w = a.m[3][0] * v.x + a.m[3][1] * v.y + a.m[3][2] * v.z + a.m[3][3];
  return {(a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z + a.m[0][3]) / w,
          (a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z + a.m[1][3]) / w,
          (a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z + a.m[2][3]) / w};
}

// Whether the last row is (0, 0, 0, 1), as a camera's is.
inline bool is_affine(const Matrix4& a) {
  return a.m[3][0] == 0 && a.m[3][1] == 0 && a.m[3][2] == 0 && a.m[3][3] == 1;
}

// a * v for an affine a and a finite v, to the last bit and without its divisions: the fourth coordinate comes out
// as exactly 1, and a division by 1 changes no double.
inline Xyz times_affine(const Matrix4& a, const Xyz& v) {
  return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z + a.m[0][3],
          a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z + a.m[1][3],
          a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z + a.m[2][3]};
}

// Perspective division: (x, y, z) becomes (x / z, y / z, 1).
inline constexpr Matrix4 div_z{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};

// Takes view-volume points to pixel coordinates of a w x h bitmap: x / z = -1 to column 0, +1 to w - 1,
// y / z = -1 to row 0 (the bottom), +1 to row h - 1.
Matrix4 to_viewport(int w, int h);
