// The Windows server's sin, cos, tan, asin, acos and atan, as a program for the
// Linux tests that weigh them against MPFR and glibc: for each triple of
// arguments FUNCTION ARGUMENTS VALUES it reads the doubles of the file ARGUMENTS
// (8 bytes each, as this machine stores them) and writes the function's value of
// each into VALUES. It links the server's mathematics, and only that.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

double (*FunctionNamed(const char* name))(double) {
  constexpr struct {
    const char* name;
    double (*function)(double);
  } kFunctions[] = {{"sin", std::sin},   {"cos", std::cos},   {"tan", std::tan},
                    {"asin", std::asin}, {"acos", std::acos}, {"atan", std::atan}};
  for (const auto& [known, function] : kFunctions) {
    if (std::strcmp(known, name) == 0)
      return function;
  }
  return nullptr;
}

}  // namespace

int main(int count, char** arguments) {
  if (count < 4 || (count - 1) % 3 != 0) {
    std::fputs("usage: illumtrace-math-values FUNCTION ARGUMENTS VALUES ...\n", stderr);
    return 2;
  }
  for (int first = 1; first < count; first += 3) {
    double (*const function)(double) = FunctionNamed(arguments[first]);
    std::ifstream in(arguments[first + 1], std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<double> values(bytes.size() / sizeof(double));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(double));
    for (double& value : values) value = function == nullptr ? NAN : function(value);
    std::ofstream out(arguments[first + 2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(values.data()),
              static_cast<std::streamsize>(values.size() * sizeof(double)));
    if (function == nullptr || !in || !out.flush()) {
      std::fprintf(stderr, "illumtrace-math-values: cannot compute %s\n", arguments[first]);
      return 1;
    }
  }
  return 0;
}
