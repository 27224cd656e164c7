/*
 * Writes a StepShare to a flat string of bytes and reads it back. The bytes carry no tags or field
 * names, so UnpackStepShare must read in exactly the order PackStepShare writes, and a field added
 * to one needs the same place in the other. Goal value, violation and feasibility are not sent but
 * worked out again from the figures and flags.
 */
#include "cli/reading/optimize/step_share.h"

#include <cstdint>
#include <cstring>

namespace illumtrace::cli {

namespace {

// Numbers and reals go in as their 8 bytes in the machine's own layout, so both ends must share
// it. Texts and lists are preceded by their length: "C23" takes 8 + 3 = 11 bytes.
class Packer {
 public:
  void Number(uint64_t value) {
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void Real(double value) {
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void Text(const std::string& text) {
    Number(text.size());
    bytes_ += text;
  }
  void Texts(const std::vector<std::string>& texts) {
    Number(texts.size());
    for (const std::string& text : texts) Text(text);
  }
  void Reals(const std::vector<double>& values) {
    Number(values.size());
    for (const double value : values) Real(value);
  }
  // Moves the buffer out instead of copying it, so it can be called only on a packer that is given
  // up, as by std::move(packer).
  std::string Bytes() && {
    return std::move(bytes_);
  }

 private:
  std::string bytes_;
};

// Reads values back in the order they were packed, each call moving at_ past what it took. It
// refers to the bytes without owning them, so they must outlive it.
class Unpacker {
 public:
  explicit Unpacker(const std::string& bytes) : bytes_(bytes) {}
  uint64_t Number() {
    uint64_t value = 0;
    // Copied by memcpy because a text of any length may come before, leaving the value at an
    // unaligned address.
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  double Real() {
    double value = 0;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  std::string Text() {
    const uint64_t size = Number();
    std::string text = bytes_.substr(at_, size);
    at_ += size;
    return text;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts(Number());
    for (std::string& text : texts) text = Text();
    return texts;
  }
  std::vector<double> Reals() {
    std::vector<double> values(Number());
    for (double& value : values) value = Real();
    return values;
  }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

}  // namespace

std::string PackStepShare(const StepShare& share) {
  Packer packer;
  packer.Number(share.interrupted ? 1 : 0);
  packer.Number(share.traced.size());
  for (const Evaluation& evaluation : share.traced) {
    packer.Texts(evaluation.texts);
    packer.Reals(evaluation.values);
    packer.Reals(evaluation.score.figures);
    // The flags travel as reals so that the same list format serves; 0 and 1 come back unchanged.
    packer.Reals(std::vector<double>(evaluation.score.censored.begin(),
                                     evaluation.score.censored.end()));
  }
  packer.Number(share.paths.size());
  for (const auto& [search, designs] : share.paths) {
    packer.Number(static_cast<uint64_t>(search));
    packer.Number(designs.size());
    for (const std::vector<std::string>& texts : designs) packer.Texts(texts);
  }
  packer.Number(share.best ? 1 : 0);
  if (share.best) {
    packer.Texts(share.best->first);
    packer.Text(share.best->second);
  }
  return std::move(packer).Bytes();
}

StepShare UnpackStepShare(const std::string& bytes, const SearchGoal& goal) {
  Unpacker unpacker(bytes);
  StepShare share;
  share.interrupted = unpacker.Number() != 0;
  share.traced.resize(unpacker.Number());
  for (Evaluation& evaluation : share.traced) {
    evaluation.texts = unpacker.Texts();
    evaluation.values = unpacker.Reals();
    std::vector<double> figures = unpacker.Reals();
    const std::vector<double> censored = unpacker.Reals();
    // The figures are matched to the goal's columns by position, so the goal given must have the
    // same columns as the one they were scored by on the sending rank.
    evaluation.score = ScoreOfFigures(goal, std::move(figures),
                                      std::vector<char>(censored.begin(), censored.end()));
  }
  share.paths.resize(unpacker.Number());
  for (auto& [search, designs] : share.paths) {
    search = static_cast<int>(unpacker.Number());
    designs.resize(unpacker.Number());
    for (std::vector<std::string>& texts : designs) texts = unpacker.Texts();
  }
  if (unpacker.Number() != 0) {
    // The texts are read in a statement of their own: as two arguments of one call, the reads
    // could run in either order, and each moves the shared position.
    std::vector<std::string> texts = unpacker.Texts();
    share.best.emplace(std::move(texts), unpacker.Text());
  }
  return share;
}

}  // namespace illumtrace::cli
