#pragma once
#include <vector>

#include "render/oplist.h"

// A display list read back the way the renderers read it: every edge or polygon with the absolute vertices
// it names and the colour current at that point.
struct ListShape {
  int col = 0;
  std::vector<Xyz> points;
};

struct ListRead {
  std::vector<Xyz> vertices;   // in list order
  std::vector<int> cols;       // the colour operations, in list order
  std::vector<ListShape> shapes;
};

ListRead read_list(const OpList& list);

// Whether a polygon through these points is drawn from eye: its first three run anticlockwise seen from there.
bool front_facing(const std::vector<Xyz>& polygon, const Xyz& eye);
