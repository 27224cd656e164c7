/*
 * Reads the tolerance.json of an analysis folder into a ToleranceResults. ReadToleranceResults
 * takes the bytes and parses them, and ResultsOf maps the fields one section after another. A
 * field fetched with at() is required and its absence throws; one fetched with value() falls back
 * to a default when absent. A JSON error on the way ends up as a CommandError that names the path.
 */
#include "cli/reading/review/tolerance_results.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "cli/shared/exit_status.h"
#include "cli/shared/file_text.h"

namespace illumtrace::cli {

namespace {

using Json = nlohmann::json;

constexpr ReadLimit kToleranceFileLimit{64 << 20, "64 MB, far more than an analysis writes"};

// Null or any other value that is not a number becomes NaN instead of an error, while a missing
// field still throws in the at() that fetches it.
double NumberOf(const Json& value) {
  return value.is_number() ? value.get<double>() : std::numeric_limits<double>::quiet_NaN();
}

FigureValues ValuesOf(const Json& object) {
  FigureValues values;
  // The map sorts by key, so the order of the figures has to come from results.figures.
  for (const auto& [key, value] : object.items()) values[key] = NumberOf(value);
  return values;
}

ToleranceResults ResultsOf(const Json& json) {
  ToleranceResults results;
  results.sheet = json.value("sheet", "");
  for (const Json& key : json.at("figures")) results.figures.push_back(key.get<std::string>());
  for (const Json& constraint : json.value("constraints", Json::array()))
    results.constraints.push_back(constraint.at("text").get<std::string>());
  for (const Json& cell : json.value("compensators", Json::array()))
    results.compensators.push_back(
        {cell.at("cell").get<std::string>(), NumberOf(cell.at("low")), NumberOf(cell.at("high"))});
  for (const Json& tolerance : json.at("tolerances"))
    results.tolerances.push_back({tolerance.at("name").get<std::string>(),
                                  NumberOf(tolerance.at("low")), NumberOf(tolerance.at("high")),
                                  tolerance.value("relative", false),
                                  tolerance.value("distribution", "")});
  results.nominal = ValuesOf(json.value("nominal", Json::object()));
  for (const Json& row : json.value("sensitivity", Json::array()))
    results.sensitivity.push_back({row.at("tolerance").get<std::string>(),
                                   row.at("limit").get<std::string>(), NumberOf(row.at("offset")),
                                   ValuesOf(row.at("changes"))});
  results.rss = ValuesOf(json.value("rss", Json::object()));
  for (const Json& row : json.value("inverse", Json::array()))
    results.inverse.push_back({row.at("tolerance").get<std::string>(),
                               row.at("constraint").get<std::string>(), NumberOf(row.at("limit"))});
  // An absent, null or otherwise non-object section leaves the optional empty. Inside it the
  // counts are stricter than NumberOf: a null there throws.
  if (json.contains("monte_carlo") && json.at("monte_carlo").is_object()) {
    const Json& trials = json.at("monte_carlo");
    ToleranceResults::MonteCarlo monteCarlo;
    monteCarlo.trials = trials.at("trials").get<int64_t>();
    monteCarlo.done = trials.at("done").get<int64_t>();
    // The default is an int64_t because value() returns the type of its default; a plain 0 would
    // cut a large seed down to int.
    monteCarlo.seed = trials.value("seed", int64_t{0});
    const Json& yield = trials.at("yield");
    monteCarlo.met = yield.at("met").get<int64_t>();
    monteCarlo.share = NumberOf(yield.at("share"));
    monteCarlo.low = NumberOf(yield.at("low"));
    monteCarlo.high = NumberOf(yield.at("high"));
    // Kept in a named variable because items() only refers to the object, and a temporary could be
    // gone before the loop runs.
    const Json distributions = trials.value("distributions", Json::object());
    for (const auto& [key, spread] : distributions.items())
      monteCarlo.distributions[key] = {NumberOf(spread.at("mean")), NumberOf(spread.at("sd")),
                                       NumberOf(spread.at("p2_3")), NumberOf(spread.at("p50")),
                                       NumberOf(spread.at("p97_7"))};
    // Without a worst trial, worstTrial stays 0 and worst stays empty.
    if (trials.contains("worst") && trials.at("worst").is_object()) {
      monteCarlo.worstTrial = trials.at("worst").at("trial").get<int64_t>();
      monteCarlo.worst = ValuesOf(trials.at("worst").at("figures"));
    }
    results.monteCarlo = monteCarlo;
  }
  return results;
}

}  // namespace

ToleranceResults ReadToleranceResults(const std::string& folder) {
  const std::string path = folder + "/tolerance.json";
  // Outside the try, so a failure to read the file keeps its own message.
  const std::string bytes = ReadFileBytes(path, "tolerance analysis", kToleranceFileLimit);
  try {
    return ResultsOf(Json::parse(bytes));
  } catch (const Json::exception& error) {
    throw CommandError("cannot read the tolerance analysis " + path + ": " + error.what());
  }
}

}  // namespace illumtrace::cli
