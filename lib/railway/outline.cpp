/*
 * Holds the corner tables of the shared terrain outlines and wraps each in an Outline, which only
 * views its table. No table repeats its first point at the end, since the models join the last
 * point back to the first.
 */
#include "railway/outline.h"

#include <array>

namespace {

constexpr std::array pqz_round{Pqz(0, -1), Pqz(1, -1), Pqz(1, 0), Pqz(0, 1), Pqz(-1, 1), Pqz(-1, 0)};
// Same order as pqz_round, so point i lies in the same direction in both. A mesa joins foot point
// i to top point i, and a different order would twist its sides.
constexpr std::array pqz_round0p3{Pqz(0, -0.3), Pqz(0.3, -0.3), Pqz(0.3, 0),
                                  Pqz(0, 0.3),  Pqz(-0.3, 0.3), Pqz(-0.3, 0)};
constexpr std::array pqz_round0p7{Pqz(0, -0.7), Pqz(0.7, -0.7), Pqz(0.7, 0),
                                  Pqz(0, 0.7),  Pqz(-0.7, 0.7), Pqz(-0.7, 0)};
constexpr std::array pqz_round2{Pqz(0, -2), Pqz(2, -2), Pqz(2, 0), Pqz(0, 2), Pqz(-2, 2), Pqz(-2, 0)};
constexpr std::array pqz_tri{Pqz(0, 1), Pqz(-1, 0), Pqz(1, -1)};
constexpr std::array pqz_tri2{Pqz(0, 2), Pqz(-2, 0), Pqz(2, -2)};
constexpr std::array pqz_bar{Pqz(0, -2), Pqz(1, -2), Pqz(1, 1), Pqz(0, 2), Pqz(-1, 2), Pqz(-1, -1)};
// Not the bar scaled down but pqz_round0p3 pulled apart by one cell each way along q: (0.3, 0)
// becomes (0.3, 1) and (0, -0.3) becomes (0, -1.3).
constexpr std::array pqz_bar0p3{Pqz(0, -1.3), Pqz(0.3, -1.3), Pqz(0.3, 1),
                                Pqz(0, 1.3),  Pqz(-0.3, 1.3), Pqz(-0.3, -1)};
constexpr std::array pqz_bar0p7{Pqz(0, -1.7), Pqz(0.7, -1.7), Pqz(0.7, 1),
                                Pqz(0, 1.7),  Pqz(-0.7, 1.7), Pqz(-0.7, -1)};
constexpr std::array pqz_sea{Pqz(-10000, 0), Pqz(10000, 0), Pqz(10000, 10000), Pqz(-10000, 10000)};
constexpr std::array pqz_sand{Pqz(-10000, 0), Pqz(10000, 0), Pqz(10000, 2), Pqz(-10000, 2)};

}  // namespace

// Constant-initialised, so pieces built during static initialisation elsewhere may already use them.
constinit const Outline outline_round{pqz_round};
constinit const Outline outline_round0p3{pqz_round0p3};
constinit const Outline outline_round0p7{pqz_round0p7};
constinit const Outline outline_round2{pqz_round2};
constinit const Outline outline_tri{pqz_tri};
constinit const Outline outline_tri2{pqz_tri2};
constinit const Outline outline_bar{pqz_bar};
constinit const Outline outline_bar0p3{pqz_bar0p3};
constinit const Outline outline_bar0p7{pqz_bar0p7};
constinit const Outline outline_sea{pqz_sea};
constinit const Outline outline_sand{pqz_sand};
