#pragma once

// What a command measures of a variant it traced, beyond its report: the light
// inside the projection lens's cone, as the tracer added the rays, and the lens
// edges of the variant's sheet at the height of its rays.

#include <optional>
#include <string>

#include "cli/reading/layout/lens_figures.h"
#include "cli/reading/merit/cone.h"
#include "cli/reading/reports/report_figures.h"
#include "cli/reading/variants/variant_tracer.h"

namespace illumtrace::cli {

struct VariantMeasures {
  std::optional<ConeLight> cone;
  std::optional<LensFigures> lenses;

  // The measures as the figures take them; valid while these live.
  TracedMeasures View() const;
};

// The measures of the sheet that the tracer traced last, its bytes given: the
// cone's light when the tracer has a cone, and the lens edges when asked for
// (they trace the sheet's rays once more).
VariantMeasures MeasureVariant(const VariantTracer& tracer, const std::string& sheet,
                               bool lensEdges);

}  // namespace illumtrace::cli
