#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace illumtrace::cli {

// The rows of comma-separated text as the command writes it (no field holds
// a comma or a quote; lines end in CR LF or LF), each as its fields; a last
// line without an end counts too, an empty last line does not.
std::vector<std::vector<std::string>> CsvRows(std::string_view text);

// The number a field holds; not a number for an empty field. Throws
// CommandError naming the file (`what`) for any other text.
double CsvNumber(const std::string& field, const std::string& what);

}  // namespace illumtrace::cli
