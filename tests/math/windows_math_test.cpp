// The Windows server's sin, cos, tan, asin, acos and atan (illumtrace-math-values.exe
// of the Windows build, run under Wine) weighed against MPFR's exact values on
// arguments drawn over the ranges the tracer meets, and beside this build's own
// (glibc's). Each must lie within one unit in the last place of the exact value.
// The test prints, for each function, how many values are not correctly rounded
// and how many differ from glibc's; ILLUMTRACE_MATH_SAMPLE sets the arguments
// drawn per range (the README's measurement took 340000). Skipped without a
// Windows build, as in the sanitizer build.
#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/scratch_folder.h"
#include "support/wine_program.h"

namespace illumtrace {
namespace {

namespace fs = std::filesystem;
using Draw = std::function<double(std::mt19937_64&)>;

constexpr const char* kProgram = "illumtrace-math-values.exe";
// The tracer's own pi, and the double nearest pi.
constexpr double kTracerPi = 3.14159265358979;
constexpr double kPi = 3.141592653589793;

struct Range {
  const char* name;
  Draw draw;
};

struct Function {
  const char* name;
  double (*glibc)(double);
  int (*exact)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
  std::vector<Range> ranges;
};

Draw Uniform(double lowest, double highest) {
  return [=](std::mt19937_64& random) {
    return std::uniform_real_distribution<double>(lowest, highest)(random);
  };
}

// |x| spread evenly over the powers of ten from 10^lowest to 10^highest, either sign.
Draw LogUniform(double lowest, double highest) {
  return [=](std::mt19937_64& random) {
    const double x = std::pow(10.0, std::uniform_real_distribution<double>(lowest, highest)(random));
    return random() % 2 ? -x : x;
  };
}

// A multiple k pi/2 (0 < |k| <= 4, of the tracer's pi or of the double nearest
// pi), moved by a relative step of 2^-60 to 2^-20: where the fan's azimuths and a
// slope's angles reach a quarter turn.
Draw NearQuarterTurns() {
  return [](std::mt19937_64& random) {
    const int k = static_cast<int>(random() % 8) - 4;
    const double multiple = (k >= 0 ? k + 1 : k) * (random() % 2 ? kTracerPi : kPi) / 2;
    const double step = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                   -static_cast<int>(20 + random() % 41));
    return multiple * (1 + step);
  };
}

// Just inside +-1, by 2^-52 to 2^-1: a cosine or sine of a small angle.
Draw NearOne() {
  return [](std::mt19937_64& random) {
    const double gap = std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(random),
                                  -static_cast<int>(1 + random() % 52));
    return random() % 2 ? gap - 1 : 1 - gap;
  };
}

const std::vector<Function>& Functions() {
  static const std::vector<Function> functions{
      {"sin",
       [](double x) { return std::sin(x); },
       mpfr_sin,
       {{"angles to 2 pi", Uniform(-2 * kPi, 2 * kPi)},
        {"near k pi/2", NearQuarterTurns()},
        {"1e-12 to 1e12", LogUniform(-12, 12)},
        {"1e-308 to 1e308", LogUniform(-308, 308)}}},
      {"cos",
       [](double x) { return std::cos(x); },
       mpfr_cos,
       {{"angles to 2 pi", Uniform(-2 * kPi, 2 * kPi)},
        {"near k pi/2", NearQuarterTurns()},
        {"1e-12 to 1e12", LogUniform(-12, 12)},
        {"1e-308 to 1e308", LogUniform(-308, 308)}}},
      {"tan",
       [](double x) { return std::tan(x); },
       mpfr_tan,
       {{"slopes' angles to pi/2", Uniform(-kPi / 2, kPi / 2)},
        {"near k pi/2", NearQuarterTurns()},
        {"1e-12 to 1e12", LogUniform(-12, 12)},
        {"1e-308 to 1e308", LogUniform(-308, 308)}}},
      {"asin",
       [](double x) { return std::asin(x); },
       mpfr_asin,
       {{"-1 to 1", Uniform(-1, 1)},
        {"near +-1", NearOne()},
        {"1e-308 to 1", LogUniform(-308, 0)}}},
      {"acos",
       [](double x) { return std::acos(x); },
       mpfr_acos,
       {{"-1 to 1", Uniform(-1, 1)},
        {"near +-1", NearOne()},
        {"1e-308 to 1", LogUniform(-308, 0)}}},
      {"atan",
       [](double x) { return std::atan(x); },
       mpfr_atan,
       {{"-8 to 8", Uniform(-8, 8)},
        {"1e-12 to 1e12", LogUniform(-12, 12)},
        {"1e-308 to 1e308", LogUniform(-308, 308)}}},
  };
  return functions;
}

int SamplePerRange() {
  const char* sample = std::getenv("ILLUMTRACE_MATH_SAMPLE");
  return sample != nullptr ? std::max(1, std::atoi(sample)) : 5000;
}

void WriteDoubles(const fs::path& path, const std::vector<double>& values) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(values.data()),
             static_cast<std::streamsize>(values.size() * sizeof(double)));
}

std::vector<double> ReadDoubles(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<double> values(bytes.size() / sizeof(double));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(double));
  return values;
}

// The distance of a double from the exact value, in units in the last place of
// the exact value's binade (subnormal ones included).
class Weigher {
 public:
  Weigher() {
    mpfr_inits2(160, exact_, difference_, static_cast<mpfr_ptr>(nullptr));
  }
  ~Weigher() {
    mpfr_clears(exact_, difference_, static_cast<mpfr_ptr>(nullptr));
  }
  Weigher(const Weigher&) = delete;
  Weigher& operator=(const Weigher&) = delete;

  // Sets the exact value of the function at x; the double nearest it.
  double Exact(const Function& function, double x) {
    mpfr_set_d(difference_, x, MPFR_RNDN);
    function.exact(exact_, difference_, MPFR_RNDN);
    return mpfr_get_d(exact_, MPFR_RNDN);
  }

  double UlpsFromExact(double value) {
    if (std::isnan(value))
      return INFINITY;
    mpfr_sub_d(difference_, exact_, value, MPFR_RNDN);
    const long binade = mpfr_zero_p(exact_) ? -1073 : mpfr_get_exp(exact_);
    mpfr_mul_2si(difference_, difference_, -std::max(binade - 53, -1074L), MPFR_RNDN);
    return std::fabs(mpfr_get_d(difference_, MPFR_RNDN));
  }

 private:
  mpfr_t exact_;
  mpfr_t difference_;
};

std::string Bits(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

TEST(WindowsMathTest, EveryFunctionIsWithinOneUlpOfTheExactValue) {
  if (const std::string missing = WithoutWine(kProgram); !missing.empty())
    GTEST_SKIP() << missing;
  const int sample = SamplePerRange();
  ScratchFolder folder;
  std::mt19937_64 random(20260103);
  std::vector<std::vector<double>> arguments;
  std::vector<std::string> words;
  for (const Function& function : Functions()) {
    std::vector<double> drawn;
    for (const Range& range : function.ranges)
      std::generate_n(std::back_inserter(drawn), sample, [&] { return range.draw(random); });
    const std::string name = function.name;
    WriteDoubles(folder / (name + ".arguments"), drawn);
    words.insert(words.end(), {name, name + ".arguments", name + ".values"});
    arguments.push_back(std::move(drawn));
  }
  ASSERT_EQ(RunUnderWine(kProgram, words, folder.path(), folder / "output"), 0)
      << FileBytes(folder / "output");

  Weigher weigher;
  for (size_t f = 0; f < Functions().size(); ++f) {
    const Function& function = Functions()[f];
    SCOPED_TRACE(function.name);
    const std::vector<double> values = ReadDoubles(folder / (function.name + std::string(".values")));
    ASSERT_EQ(values.size(), arguments[f].size());
    for (size_t r = 0; r < function.ranges.size(); ++r) {
      int misrounded = 0;
      int unlikeGlibc = 0;
      int glibcMisrounded = 0;
      double worst = 0;
      double worstArgument = 0;
      for (size_t i = r * sample; i < (r + 1) * sample; ++i) {
        const double x = arguments[f][i];
        const double nearest = weigher.Exact(function, x);
        const double ulps = weigher.UlpsFromExact(values[i]);
        const double glibc = function.glibc(x);
        misrounded += values[i] != nearest;
        glibcMisrounded += glibc != nearest;
        unlikeGlibc += values[i] != glibc;
        if (!(ulps <= worst)) {
          worst = ulps;
          worstArgument = x;
        }
      }
      std::printf("%-4s %-22s %d arguments: farthest %.3f ulp (at %s), %d not correctly rounded, "
                  "%d unlike glibc's (glibc: %d not correctly rounded)\n",
                  function.name, function.ranges[r].name, sample, worst,
                  Bits(worstArgument).c_str(), misrounded, unlikeGlibc, glibcMisrounded);
      EXPECT_LT(worst, 1.0) << function.ranges[r].name << ", at " << Bits(worstArgument);
    }
  }
}

}  // namespace
}  // namespace illumtrace
