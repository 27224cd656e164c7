#pragma once

// The lit field of IXY found without a target: its plateau from many cells,
// its edges where band-averaged profiles cross half the plateau, and how even
// its central part is. No single cell decides it.

#include "cli/reading/merit/rectangle.h"

namespace illumtrace::cli {

// The central part of the field, whose cells the uniformity is taken over:
// this share of the field's width and height, about its centre.
inline constexpr double kCentralShare = 0.8;

// A band-averaged cut through IXY: the mean of several rows (or columns) of
// cells, cell by cell along the other axis, and where it crosses half the
// plateau on either side of the field, interpolated between cell centres.
struct FieldCut {
  Profile profile;
  int firstBand = 0;  // the rows (or columns) averaged, both included
  int lastBand = 0;
  double level = 0;   // half the plateau
  double low = 0;     // the crossing on the side of cell 0, mm
  double high = 0;    // on the side of cell 40
  bool open = false;  // a side stays at or above half the plateau to the map's edge
};

struct FieldFigures {
  bool found = false;  // false for a histogram without light: every number is not a number
  // The plateau: the weighted median of the lit cells, the value below which
  // the cells hold half the light.
  double plateau = 0;
  FieldCut alongX;   // along x, averaged over rows of the field's middle
  FieldCut alongY;   // along y, averaged over its middle columns
  double width = 0;  // mm, between the crossings; measured to the edge when open
  double height = 0;
  double centreX = 0;  // midway between the crossings
  double centreY = 0;
  // The light on the field's rectangle (its width and height about its
  // centre), each cell counted by its area there, per mm².
  double irradianceMean = 0;
  Rectangle central;      // kCentralShare of the field about its centre
  CellSpread uniformity;  // over the cells wholly inside the central part
};

FieldFigures FindField(const Histogram& ixy);

}  // namespace illumtrace::cli
