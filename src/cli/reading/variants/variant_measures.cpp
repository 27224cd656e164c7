/*
 * Gathers what was measured of the variant traced last into one value that outlives the tracer's
 * next variant.
 */
#include "cli/reading/variants/variant_measures.h"

namespace illumtrace::cli {

TracedMeasures VariantMeasures::View() const {
  TracedMeasures measures;
  measures.cone = cone ? &*cone : nullptr;
  measures.lenses = lenses ? &*lenses : nullptr;
  return measures;
}

VariantMeasures MeasureVariant(const VariantTracer& tracer, const std::string& sheet,
                               bool lensEdges) {
  VariantMeasures measures;
  // Copied, because the tracer makes a new light for its next variant; null leaves the cone empty.
  if (const ConeLight* light = tracer.LastConeLight())
    measures.cone.emplace(*light);
  if (lensEdges)
    measures.lenses = MeasureLensFigures(ReadSheetFromBytes(sheet));
  return measures;
}

}  // namespace illumtrace::cli
