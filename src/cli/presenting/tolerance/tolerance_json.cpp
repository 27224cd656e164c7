/*
 * Gathers a tolerance study and its outcome into one JSON object and returns it as indented text.
 * The study's inputs come first and are written in every case; the sensitivity, inverse,
 * Monte-Carlo and sampling error sections follow only where the outcome holds them. Results come
 * in two layouts, which the helpers keep apart: some vectors have an element for each of the
 * goal's columns, others one for each chosen figure. The ordered JSON type keeps the keys in the
 * order they are assigned here.
 */
#include "cli/presenting/tolerance/tolerance_json.h"

#include <nlohmann/json.hpp>

namespace illumtrace::cli {

namespace {

using nlohmann::ordered_json;

// Each chosen figure's value among the columns, by key.
ordered_json ChosenFigures(const ToleranceStudy& study, const std::vector<double>& values) {
  // The values are indexed by column of the goal, so with chosen = {2, 5} it reads values[2] and
  // values[5].
  ordered_json figures = ordered_json::object();
  for (const size_t column : study.chosen)
    figures[study.goal.columns[column]->key] = values[column];
  return figures;
}

// The counterpart of ChosenFigures for vectors that run parallel to study.chosen: with chosen =
// {2, 5} it reads values[0] and values[1] under the keys of columns 2 and 5. Passing a vector of
// the other layout would compile and put wrong numbers under the keys.
ordered_json ChosenValues(const ToleranceStudy& study, const std::vector<double>& values) {
  ordered_json figures = ordered_json::object();
  for (size_t f = 0; f < study.chosen.size(); ++f)
    figures[study.goal.columns[study.chosen[f]]->key] = values[f];
  return figures;
}

// Writes the trials asked for beside the number that have a result, so a reader can tell a run
// that holds fewer. The spreads run parallel to study.chosen, whereas the worst trial's figures
// are indexed by column.
ordered_json MonteCarloJson(const ToleranceStudy& study, const MonteCarlo& monteCarlo) {
  ordered_json json;
  json["trials"] = study.trials;
  json["done"] = monteCarlo.trials.size();
  json["seed"] = study.seed;
  const Yield& yield = monteCarlo.yield;
  json["yield"] = {
      {"met", yield.met}, {"share", yield.share}, {"low", yield.low}, {"high", yield.high}};
  ordered_json spreads = ordered_json::object();
  for (size_t f = 0; f < study.chosen.size(); ++f) {
    const FigureSpread& spread = monteCarlo.spreads[f];
    spreads[study.goal.columns[study.chosen[f]]->key] = {
        {"mean", spread.mean}, {"sd", spread.sd},       {"p2_3", spread.p2_3},
        {"p50", spread.p50},   {"p97_7", spread.p97_7}, {"count", spread.count}};
  }
  json["distributions"] = spreads;
  // A negative index means that there is no worst trial, and the key is then left out. Trials are
  // numbered from 0 inside and from 1 in the output, so index 6 is written as trial 7, but the
  // lookup takes the index itself.
  if (monteCarlo.worst >= 0)
    json["worst"] = {
        {"trial", monteCarlo.worst + 1},
        {"figures", ChosenFigures(study, monteCarlo.trials.at(monteCarlo.worst).score.figures)}};
  return json;
}

// Each chosen figure the sampling changes, by key: its nominal value, the
// finer level's and the sampling error.
ordered_json SamplingErrorJson(const ToleranceStudy& study, const SheetSamplingErrors& errors) {
  ordered_json json = ordered_json::object();
  for (const size_t column : study.chosen) {
    for (const FigureSamplingError& error : errors.figures) {
      // Figures are matched by address, so both sides must point to the same MeritFigure object. A
      // chosen figure without an entry among the errors gets no key.
      if (error.figure == study.goal.columns[column])
        json[error.figure->key] = {
            {"value", error.value}, {"finer", error.finer}, {"error", error.error}};
    }
  }
  return json;
}

}  // namespace

std::string ToleranceJson(const std::string& sheetPath, const ToleranceStudy& study,
                          const std::vector<std::string>& constraintTexts,
                          const std::string& inverseText, const ToleranceOutcome& outcome) {
  ordered_json json;
  json["sheet"] = sheetPath;
  if (study.goal.target)
    json["target"] = {{"width_mm", study.goal.target->width},
                      {"height_mm", study.goal.target->height},
                      {"x_mm", study.goal.target->centreX},
                      {"y_mm", study.goal.target->centreY}};
  else
    json["target"] = nullptr;
  if (study.goal.cone)
    json["cone"] = {{"half_angle_rad", study.goal.cone->halfAngle}};
  else
    json["cone"] = nullptr;
  // Starting from an explicit array makes an empty list come out as [] rather than null; the same
  // holds for the lists below.
  json["figures"] = ordered_json::array();
  for (const size_t column : study.chosen)
    json["figures"].push_back(study.goal.columns[column]->key);
  json["constraints"] = ordered_json::array();
  for (size_t c = 0; c < study.goal.constraints.size(); ++c) {
    // The texts run parallel to the constraints, so the caller must pass one for each, in the same
    // order.
    const Constraint& constraint = study.goal.constraints[c];
    json["constraints"].push_back({{"text", constraintTexts[c]},
                                   {"key", constraint.figure->key},
                                   {"op", constraint.atLeast ? ">=" : "<="},
                                   {"value", constraint.bound}});
  }
  json["compensators"] = ordered_json::array();
  // Without compensators the list stays in the output, but empty.
  if (study.compensators) {
    for (const SpaceCell& cell : study.compensators->cells)
      json["compensators"].push_back({{"cell", cell.name}, {"low", cell.low}, {"high", cell.high}});
  }
  json["tolerances"] = ordered_json::array();
  for (const Tolerance& tolerance : study.tolerances.tolerances) {
    ordered_json cells = ordered_json::array();
    for (const ToleranceCell& cell : tolerance.cells) cells.push_back(cell.name);
    json["tolerances"].push_back({{"name", tolerance.name},
                                  {"cells", cells},
                                  {"low", tolerance.low},
                                  {"high", tolerance.high},
                                  {"relative", tolerance.relative},
                                  {"distribution", DistributionName(tolerance.distribution)}});
  }
  // The nominal figures belong to the sensitivity result, so they are absent as well when it was
  // not computed.
  if (const auto& sensitivity = outcome.sensitivity) {
    json["nominal"] = ChosenFigures(study, sensitivity->nominal);
    json["sensitivity"] = ordered_json::array();
    // Each entry is one tolerance at one limit, and refers to its tolerance by index. Its changes
    // run parallel to the chosen figures, while its figures are indexed by column, hence the two
    // helpers.
    for (const SensitivityEntry& entry : sensitivity->entries)
      json["sensitivity"].push_back(
          {{"tolerance", study.tolerances.tolerances[entry.tolerance].name},
           {"limit", entry.high ? "high" : "low"},
           {"offset", entry.deviation},
           {"changes", ChosenValues(study, entry.changes)},
           {"figures", ChosenFigures(study, entry.figures)}});
    json["rss"] = ChosenValues(study, sensitivity->rss);
  }
  // Needs both the request in the study and at least one result, so an empty search leaves no key
  // behind.
  if (study.inverse && !outcome.inverse.empty()) {
    json["inverse"] = ordered_json::array();
    for (const auto& [t, found] : outcome.inverse)
      json["inverse"].push_back({{"tolerance", study.tolerances.tolerances[t].name},
                                 {"constraint", inverseText},
                                 {"limit", found.limit},
                                 {"beyond_reach", found.beyondReach}});
  }
  if (outcome.monteCarlo)
    json["monte_carlo"] = MonteCarloJson(study, *outcome.monteCarlo);
  if (outcome.samplingErrors)
    json["sampling_error"] = SamplingErrorJson(study, *outcome.samplingErrors);
  return json.dump(2) + "\n";
}

}  // namespace illumtrace::cli
