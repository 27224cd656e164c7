/*
 * Converts between zero-based rows and columns and sheet names such as B3, which count from one.
 */
#include "cli/reading/sheets/cell_names.h"

#include <cctype>

namespace illumtrace::cli {

std::string ColumnLetters(int column) {
  std::string letters;
  // Letters have no zero digit, hence the minus one at each step. Column 27 starts at 28, which
  // gives 'B', then 1, which puts 'A' in front: "AB".
  for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (rest - 1) % 26));
  return letters;
}

std::string CellName(int row, int column) {
  return ColumnLetters(column) + std::to_string(row + 1);
}

std::optional<CellPlace> ParseCellName(std::string_view name) {
  constexpr size_t kMaxLetters = 3;
  constexpr size_t kMaxDigits = 5;
  size_t letters = 0;
  int column = 0;
  // One letter more than a name may have is enough to refuse it, and the column
  // number stays small.
  while (letters <= kMaxLetters && letters < name.size() &&
         std::isalpha(static_cast<unsigned char>(name[letters]))) {
    column = column * 26 + (std::toupper(static_cast<unsigned char>(name[letters])) - 'A' + 1);
    ++letters;
  }
  const std::string_view digits = name.substr(letters);
  // Refusing a leading zero rules out "A0", so the row returned is never negative, and five digits
  // cannot overflow an int.
  if (letters == 0 || letters > kMaxLetters || digits.empty() || digits.size() > kMaxDigits ||
      digits[0] == '0')
    return std::nullopt;
  int row = 0;
  for (const char digit : digits) {
    if (!std::isdigit(static_cast<unsigned char>(digit)))
      return std::nullopt;
    row = row * 10 + (digit - '0');
  }
  // "AB12" becomes row 11, column 27.
  return CellPlace{row - 1, column - 1};
}

}  // namespace illumtrace::cli
