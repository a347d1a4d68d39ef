/*
 * Arithmetic for matrices that act on column vectors: products, the 3 x 3 inverse and the map to
 * pixels. The right factor of a product acts first, so the chain in to_viewport() reads from right
 * to left.
 */
#include "render/matrix.h"

Matrix3::Matrix3(const double a[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = a[i][j];
}

Matrix3::Matrix3(const Xyz& p, const Xyz& q, const Xyz& r)
    : m{{p.x, q.x, r.x}, {p.y, q.y, r.y}, {p.z, q.z, r.z}} {}

Matrix3 Matrix3::inverse() const {
  // The two rows (or columns) left when index k is removed, in increasing order.
  static constexpr int other[3][2] = {{1, 2}, {0, 2}, {0, 1}};
  double c[3][3];
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const int r0 = other[j][0], r1 = other[j][1], c0 = other[i][0], c1 = other[i][1];
      const double minor = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
      // The cofactor of row j, column i: signs alternate, plus at (0, 0) and minus at (0, 1).
      c[j][i] = (i + j) % 2 == 0 ? minor : -minor;
    }
  }
  // The determinant, expanded along the first row; were it 0, the divisions below would give
  // infinities or NaN.
  const double d = m[0][0] * c[0][0] + m[0][1] * c[0][1] + m[0][2] * c[0][2];
  Matrix3 inv;
  // The indices of c are swapped because the inverse is the transpose of the cofactors over the
  // determinant.
  for (int k = 0; k < 3; ++k)
    for (int l = 0; l < 3; ++l) inv.m[k][l] = c[l][k] / d;
  return inv;
}

Matrix3 operator*(const Matrix3& a, const Matrix3& b) {
  Matrix3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
  return r;
}

Xyz operator*(const Matrix3& a, const Xyz& v) {
  return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z,
          a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
          a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}

Matrix4::Matrix4(const double a[4][4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = a[i][j];
}

Matrix4::Matrix4(const Matrix3& a) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = a.m[i][j];
  m[3][3] = 1.0;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
  return r;
}

// The product's last row is (0, 0, 1, 0), so the point's fourth coordinate is z and column = cx (x
// / z + 1). For w = 5, cx is 2, and x / z = -1, 0, 1 give columns 0, 2, 4.
Matrix4 to_viewport(int w, int h) {
  const double cx = (w - 1) * 0.5, cy = (h - 1) * 0.5;
  const Matrix4 t{1, 0, 0, cx, 0, 1, 0, cy, 0, 0, 1, 0, 0, 0, 0, 1};
  const Matrix4 s{cx, 0, 0, 0, 0, cy, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  return t * s * div_z;
}
