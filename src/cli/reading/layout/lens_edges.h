#pragma once

// Where the surfaces of a lens meet. The model gives no surface an edge, so a
// lens whose two surfaces cross at some height goes on beyond it as if it had
// glass of negative thickness: a ray above that height passes through both
// surfaces, which no real lens does.

#include <vector>

#include "model/simulation_model.h"

namespace illumtrace::cli {

// Two refracting surfaces in a row, front and front + 1, with a medium between
// them that is not the lamp's surroundings (its index differs from the lamp
// row's in some index column): a lens, or the substrate of a lenslet sheet or a
// lens array, whose profiles meet at `crossingHeight`.
struct CrossingLens {
  int front = 0;
  // The surface whose profile sets the heights: the front one, or the back one
  // when the front is a plane. Heights are taken from its axis (type 4: from its
  // vertex line, in y alone), or from the centre of its nearest lens (types 5
  // and 7).
  int profile = 0;
  double crossingHeight = 0;  // mm
  double crossingSag = 0;     // the crossing's z from the front vertex, mm
};

// The lenses of the sheet's model whose surfaces cross: the profiles (spheres,
// cylinders in y-z, and a lenslet's sphere) taken about one axis, where the
// sags of the two surfaces and the axial gap DIST of the front agree, short of
// the rim of either sphere. A gap of 0 or below is left out: it is no lens that
// thins toward an edge.
std::vector<CrossingLens> FindCrossingLenses(const SimulationModel& m);

// Every lens of the sheet's model, as FindCrossingLenses takes them, those whose
// profiles never meet with a crossing height of infinity.
std::vector<CrossingLens> FindLenses(const SimulationModel& m);

// The axial distance between the two surfaces of the lens at a height on its
// profile: DIST + sag(back) - sag(front), each sag taken no farther out than its
// rim; below 0 beyond the crossing.
double LensThickness(const SimulationModel& m, const CrossingLens& lens, double height);

// A lens whose surfaces the rays meet at or above the height where they cross.
struct LensEdge {
  CrossingLens lens;
  double rayHeight = 0;  // the largest height on the profile at which a ray meets it
};

// The lenses among `lenses` whose rays reach the crossing, given the largest
// height on each lens's profile at which a ray meets it.
std::vector<LensEdge> FindLensEdges(const std::vector<CrossingLens>& lenses,
                                    const std::vector<double>& rayHeights);

}  // namespace illumtrace::cli
