#pragma once

// The output folder of a command that writes many files into one (sweep,
// optimize): new or empty, so that the results of two runs never mix.

#include <span>
#include <string>
#include <string_view>

namespace illumtrace::cli {

// The files a command writes into its output folder, by name: `placed` tells
// those it puts in place; the hidden file that one of them is written into
// before (.NAME.PID-N.part) counts too.
struct ResultsFolder {
  const char* results;  // what the files hold, for messages: "sweep", "optimisation"
  bool (*placed)(std::string_view name);
};

// Whether a file of the name is one that the command writes, placed or hidden.
bool IsResultsFileName(const ResultsFolder& kind, std::string_view name);

// Whether the name is PREFIX-NAME.png, .svg or .pdf for one of the names: a
// figure whose prefix lies in the folder.
bool IsFigureFileName(std::string_view name, std::span<const std::string_view> figures);

// The same for the key of any figure of merit: a plot of one figure (sweep,
// converge).
bool IsMeritFigureFileName(std::string_view name);

// Readies the output folder: makes it when it is missing; an empty one is
// taken as it is. One that holds the files of an earlier run is refused, or
// with `force` has those files removed. One that holds anything else (any
// other file, or a folder) is refused even with `force`. The folder is held
// by this process until it ends (an flock on the folder): one that another
// process holds is refused at once, naming it. And it is proven writable, by
// a probe file written and removed, before any tracing. Throws CommandError
// naming the folder and what it holds, or why it cannot be written.
void PrepareResultsFolder(const ResultsFolder& kind, const std::string& folder, bool force);

}  // namespace illumtrace::cli
