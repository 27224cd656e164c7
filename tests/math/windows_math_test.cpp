// The Windows server's sin, cos, tan, asin, acos and atan (illumtrace-math-values.exe
// of the Windows build, run under Wine) weighed against MPFR's exact values on
// arguments drawn over the ranges the tracer meets, and beside this build's own
// (glibc's). Each value must be one of the two doubles on either side of the
// exact value (less than one unit in the last place from it).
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
    const double x =
        std::pow(10.0, std::uniform_real_distribution<double>(lowest, highest)(random));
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

// The ranges of a sine, cosine or tangent: the tracer's own, the quarter turns,
// and wider.
std::vector<Range> AngleRanges(Range own) {
  return {own,
          {"near k pi/2", NearQuarterTurns()},
          {"1e-12 to 1e12", LogUniform(-12, 12)},
          {"1e-308 to 1e308", LogUniform(-308, 308)}};
}

// The ranges of an arc sine or cosine: of sines, near +-1, and toward 0.
std::vector<Range> SineRanges() {
  return {
      {"-1 to 1", Uniform(-1, 1)}, {"near +-1", NearOne()}, {"1e-308 to 1", LogUniform(-308, 0)}};
}

const std::vector<Function>& Functions() {
  static const std::vector<Function> functions{
      {"sin", [](double x) { return std::sin(x); }, mpfr_sin,
       AngleRanges({"angles to 2 pi", Uniform(-2 * kPi, 2 * kPi)})},
      {"cos", [](double x) { return std::cos(x); }, mpfr_cos,
       AngleRanges({"angles to 2 pi", Uniform(-2 * kPi, 2 * kPi)})},
      {"tan", [](double x) { return std::tan(x); }, mpfr_tan,
       AngleRanges({"slopes' angles to pi/2", Uniform(-kPi / 2, kPi / 2)})},
      {"asin", [](double x) { return std::asin(x); }, mpfr_asin, SineRanges()},
      {"acos", [](double x) { return std::acos(x); }, mpfr_acos, SineRanges()},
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

// The exact value of a function at an argument, held in 160 bits, and how far a
// double lies from it.
class ExactValue {
 public:
  ExactValue() {
    mpfr_inits2(160, exact_, work_, static_cast<mpfr_ptr>(nullptr));
  }
  ~ExactValue() {
    mpfr_clears(exact_, work_, static_cast<mpfr_ptr>(nullptr));
  }
  ExactValue(const ExactValue&) = delete;
  ExactValue& operator=(const ExactValue&) = delete;

  // Computes the function at x; the doubles next below and next above the exact
  // value (one double when it is one), and the nearest of them.
  void Compute(const Function& function, double x) {
    mpfr_set_d(work_, x, MPFR_RNDN);
    // Where the 160 bits fall on a double, the sign of the rounding says on which
    // side of it the exact value lies.
    const int rounding = function.exact(exact_, work_, MPFR_RNDN);
    below_ = mpfr_get_d(exact_, MPFR_RNDD);
    above_ = mpfr_get_d(exact_, MPFR_RNDU);
    nearest_ = mpfr_get_d(exact_, MPFR_RNDN);
    if (below_ == above_ && rounding > 0)
      below_ = std::nextafter(below_, -INFINITY);
    if (below_ == above_ && rounding < 0)
      above_ = std::nextafter(above_, INFINITY);
  }

  bool CorrectlyRounded(double value) const {
    return value == nearest_;
  }

  // The exact value or one of the two doubles on either side of it.
  bool Faithful(double value) const {
    return value == below_ || value == above_;
  }

  // The distance in units in the last place of the exact value's binade
  // (subnormal ones included).
  double Ulps(double value) {
    if (std::isnan(value))
      return INFINITY;
    mpfr_sub_d(work_, exact_, value, MPFR_RNDN);
    const long binade = mpfr_zero_p(exact_) ? -1073 : mpfr_get_exp(exact_);
    mpfr_mul_2si(work_, work_, -std::max(binade - 53, -1074L), MPFR_RNDN);
    return std::fabs(mpfr_get_d(work_, MPFR_RNDN));
  }

 private:
  mpfr_t exact_;
  mpfr_t work_;
  double below_ = 0;
  double above_ = 0;
  double nearest_ = 0;
};

std::string Bits(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

TEST(WindowsMathTest, EveryValueIsWithinOneUlpOfTheExactValue) {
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

  ExactValue exact;
  for (size_t f = 0; f < Functions().size(); ++f) {
    const Function& function = Functions()[f];
    SCOPED_TRACE(function.name);
    const std::vector<double> values =
        ReadDoubles(folder / (function.name + std::string(".values")));
    ASSERT_EQ(values.size(), arguments[f].size());
    for (size_t r = 0; r < function.ranges.size(); ++r) {
      int misrounded = 0;
      int unlikeGlibc = 0;
      int glibcMisrounded = 0;
      std::vector<double> unfaithful;
      double farthest = 0;
      for (size_t i = r * sample; i < (r + 1) * sample; ++i) {
        const double x = arguments[f][i];
        exact.Compute(function, x);
        const double glibc = function.glibc(x);
        misrounded += !exact.CorrectlyRounded(values[i]);
        glibcMisrounded += !exact.CorrectlyRounded(glibc);
        unlikeGlibc += values[i] != glibc;
        farthest = std::max(farthest, exact.Ulps(values[i]));
        if (!exact.Faithful(values[i]))
          unfaithful.push_back(x);
      }
      std::printf(
          "%-4s %-22s %d arguments: farthest %.3f ulp, %d not correctly rounded, "
          "%d unlike glibc's (glibc: %d not correctly rounded)\n",
          function.name, function.ranges[r].name, sample, farthest, misrounded, unlikeGlibc,
          glibcMisrounded);
      EXPECT_TRUE(unfaithful.empty())
          << function.ranges[r].name << ": " << unfaithful.size()
          << " values beyond the doubles on either side of the exact value, the first at "
          << Bits(unfaithful.front());
    }
  }
}

}  // namespace
}  // namespace illumtrace
