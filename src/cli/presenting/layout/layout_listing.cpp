/*
 * Prints a layout as plain text in blocks: the lamp, the surface table, the lenses whose surfaces
 * cross, and the rays. WriteLayoutListing calls one writer per block in that order; each reads the
 * layout and appends to the stream, so nothing passes between them. Rows are built from padded
 * cells, and a column lines up only while its width is the same in the heading and in the rows
 * below it.
 */
#include "cli/presenting/layout/layout_listing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "cli/reading/merit/target.h"
#include "cli/shared/number_text.h"
#include "cli/shared/shown_text.h"

namespace illumtrace::cli {

namespace {

// The columns the text takes on a terminal: one for each UTF-8 character.
size_t Columns(const std::string& text) {
  // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte letter such as
  // "é" counts once.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Text that fills or overruns its width still gets one space, so that two cells never run
// together; the rest of that row then shifts right. With width 4, "12" gets two spaces and "1234"
// gets one. The comparison also keeps the unsigned width - columns from wrapping round.
std::string Padded(const std::string& text, size_t width) {
  const size_t columns = Columns(text);
  return columns >= width ? text + " " : text + std::string(width - columns, ' ');
}

// A value with a fixed number of decimals, without the sign of a value that
// rounds to zero: "0.0000", not "-0.0000" or "1.2e-15".
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  const std::string shown = text;
  // With 4 decimals, -0.00001 prints as "-0.0000", which holds nothing but "-", "0" and ".", so
  // the sign goes; -0.0001 has a 1 and keeps it.
  if (shown.find_first_not_of("-0.") == std::string::npos && shown.front() == '-')
    return shown.substr(1);
  return shown;
}

const char* SectionName(Section section) {
  return section == Section::kYZ ? "y-z" : "x-z";
}

// The largest distance from the axis at which a drawn ray meets surface s, or "-".
std::string Reach(const LayoutSection& section, int s) {
  // Starting below zero tells "no ray met it" from a ray that met it on the axis, which gives 0
  // and is printed as a number.
  double reach = -1;
  for (const LayoutRay& ray : section.rays) {
    for (const RayLeg& leg : ray.legs) {
      // The end of a missed leg is no meeting point and must not raise the reach. The absolute
      // value lets both sides of the axis count.
      if (leg.surface == s && !leg.missed)
        reach = std::max(reach, std::fabs(Across(section.section, leg.to.x, leg.to.y)));
    }
  }
  return reach < 0 ? "-" : ShortNumber(reach, 5);
}

// The largest distance from the axis at which a ray of the run meets surface s, or "-".
std::string RunReach(const TrainLayout& layout, int s) {
  // Indexed by the surface number itself, unlike layout.surfaces, which is read at number - 1.
  // Here 0 stands for no reach and prints "-".
  const double reach = layout.runReach[s];
  return reach > 0 ? ShortNumber(reach, 5) : "-";
}

void WriteSurfaces(std::ostream& out, const TrainLayout& layout) {
  out << "\nSurfaces, with the height the rays reach on each (mm from the axis): the drawn\n"
         "rays in each section, and all the rays of the run\n";
  // The name column is at least as wide as its heading and grows to the longest name plus two.
  // Names are measured after escaping, as they are printed, because escaping can change their
  // length.
  size_t nameWidth = std::string("name").size() + 2;
  for (const LayoutSurface& surface : layout.surfaces)
    nameWidth = std::max(nameWidth, Columns(EscapeControlCharacters(surface.name)) + 2);
  out << "  " << Padded("s", 4) << Padded("name", nameWidth) << Padded("type", 20)
      << Padded("vertex z mm", 14) << Padded("y-z", 10) << Padded("x-z", 10) << "run\n";
  // sections[0] fills the y-z column and sections[1] the x-z column, so the layout must hold both,
  // in that order.
  for (const LayoutSurface& surface : layout.surfaces) {
    out << "  " << Padded(std::to_string(surface.surface), 4)
        << Padded(surface.name.empty() ? "-" : EscapeControlCharacters(surface.name), nameWidth)
        << Padded(std::to_string(surface.code) + " " + SurfaceLabel(surface), 20)
        << Padded(ShortNumber(surface.vertexZ, 6), 14)
        << Padded(Reach(layout.sections[0], surface.surface), 10)
        << Padded(Reach(layout.sections[1], surface.surface), 10)
        << RunReach(layout, surface.surface) << "\n";
  }
  if (layout.surfaces.empty())
    out << "  none: the rays end on the lamp\n";
  // The target is reported on the last surface, so back() needs the list not to be empty.
  if (layout.target && !layout.surfaces.empty())
    out << "  target " << TargetText(*layout.target) << ", on surface "
        << layout.surfaces.back().surface << "\n";
}

void WriteLensEdges(std::ostream& out, const TrainLayout& layout) {
  if (layout.lensEdges.empty())
    return;
  out << "\nLenses whose surfaces cross below the height the run's rays reach on them (no\n"
         "surface has an edge in the model; the crossing is marked in the figure)\n";
  for (const LensEdge& edge : layout.lensEdges) {
    // Surface numbers start at 1 and the vector at 0, so front 3 reads surfaces[2]. The sag is
    // measured from that vertex: a vertex at z 120 with a sag of 2.5 puts the crossing at 122.5.
    const int front = edge.lens.front;
    const double z = layout.surfaces[front - 1].vertexZ + edge.lens.crossingSag;
    out << "  surfaces " << front << " and " << front + 1 << " cross "
        << ShortNumber(edge.lens.crossingHeight, 5) << " mm from the axis at z "
        << ShortNumber(z, 6) << " mm; the rays reach " << ShortNumber(edge.rayHeight, 5) << " mm\n";
  }
}

void WriteRays(std::ostream& out, const TrainLayout& layout) {
  out << "\nRays";
  // Without an index column there is no ray table either, so the block ends here.
  if (layout.passes < 1) {
    out << ": none, the sheet has no index column\n";
    return;
  }
  // indexColumn counts from 0 and is shown from 1: column 0 of 3 reads "1 of 3".
  out << " of index column " << layout.indexColumn + 1 << " of " << layout.passes << ", from up to "
      << layout.sampling.points << " launch points per section\n";
  for (const LayoutSection& section : layout.sections) {
    out << "  " << SectionName(section.section) << " section: " << section.rays.size() << " rays";
    // The first fate follows a colon and the later ones a comma. A fate is listed even when its
    // count is 0.
    const char* separator = ": ";
    for (const RayFate fate :
         {RayFate::kCounted, RayFate::kOutside, RayFate::kBlocked, RayFate::kStopped}) {
      out << separator << section.Count(fate) << " " << FateName(fate);
      separator = ", ";
    }
    out << "\n";
  }
  out << "\n  " << Padded("section", 9) << Padded("launch point (i, k)", 21)
      << Padded("at x, y, z mm", 26) << Padded("fan entry (U, V rad)", 28) << "fate\n";
  // Both sections share one table, which is why every row repeats its section's name.
  for (const LayoutSection& section : layout.sections) {
    for (const LayoutRay& ray : section.rays) {
      // The launch state comes first, so a ray must have at least one state. It supplies x, y, U
      // and V, while the z shown is the ray's axialOffset.
      const RayState& launch = ray.states[0];
      const SampledRay& sample = ray.sample;
      std::string fate = FateName(ray.fate);
      // Surface 0 means that the fate belongs to no surface, and the fate's name then stands
      // alone.
      if (ray.fateSurface != 0)
        fate += " at surface " + std::to_string(ray.fateSurface);
      out << "  " << Padded(SectionName(section.section), 9)
          << Padded(std::to_string(sample.launchPoint.axial) + ", " +
                        std::to_string(sample.launchPoint.azimuth),
                    21)
          << Padded(
                 Fixed(launch.x, 3) + ", " + Fixed(launch.y, 3) + ", " + Fixed(ray.axialOffset, 3),
                 26)
          << Padded(std::to_string(sample.entry) + " (" + Fixed(launch.u, 4) + ", " +
                        Fixed(launch.v, 4) + ")",
                    28)
          << fate << "\n";
    }
  }
}

}  // namespace

void WriteLayoutListing(std::ostream& out, const TrainLayout& layout) {
  out << "In the unfolded frame of the sheet: the lamp's centre at z = 0, z along the axis in mm\n";
  out << "\nLamp: radius " << ShortNumber(layout.lampRadius, 6) << " mm, length "
      << ShortNumber(layout.lampLength, 6) << " mm\n";
  WriteSurfaces(out, layout);
  WriteLensEdges(out, layout);
  WriteRays(out, layout);
}

}  // namespace illumtrace::cli
