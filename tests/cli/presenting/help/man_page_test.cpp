// A help text as a manual page: the help's parts in the sections of man(7), and
// its text copied literally, whatever roff would otherwise make of it.

#include "cli/presenting/help/man_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace illumtrace::cli {
namespace {

// One help text and the pieces of roff its page must hold. The pieces need not adjoin, so a case
// can name only the parts it is about.
struct ManPageCase {
  const char* what;
  const char* help;
  std::vector<std::string> roff;  // in this order in the page
};

// A doubled backslash here is a single one in the page. In the first case the continued line moves
// from column 20 to column 13, because the seven characters of "Usage: " are gone from the line
// above it. In the last case the paragraph on MPI follows the methods in the help but must come
// before their section in the page.
const ManPageCase kCases[] = {
    {"the synopsis keeps its lines, continued ones under the first's text",
     "Usage: illumtrace x SHEET [--a A]\n"
     "                    [--b]\n",
     {".SH SYNOPSIS\n.nf\nillumtrace x SHEET [\\-\\-a A]\n             [\\-\\-b]\n.fi\n"}},
    {"a list of options: terms of several words, text continued on deeper lines",
     "Options:\n"
     "  -h, --help      show this help\n"
     "  --normalise total   subtract each\n"
     "                  report's cells\n"
     "  --long-option-without-text\n"
     "                  its text below\n",
     {".SH OPTIONS\n.TP\n\\fB\\-h, \\-\\-help\\fR\nshow this help\n"
      ".TP\n\\fB\\-\\-normalise total\\fR\nsubtract each\nreport's cells\n"
      ".TP\n\\fB\\-\\-long\\-option\\-without\\-text\\fR\nits text below\n"}},
    {"roff's own characters are disarmed, characters beyond ASCII named",
     "Text\n"
     ".starts with a dot\n"
     "'starts with a quote\n"
     "a back\\slash, mm² and 0.5 x 2\n",
     {".PP\nText\n\\&.starts with a dot\n\\&'starts with a quote\n"
      "a back\\eslash, mm\\[u00B2] and 0.5 x 2\n"}},
    {"labelled lines open their sections, within one block",
     "Exit status: 0 done; 1\n"
     "failed.\n"
     "Environment: NO_COLOR\n",
     {".SH EXIT STATUS\n0 done; 1\nfailed.\n.SH ENVIRONMENT\nNO_COLOR\n"}},
    {"the description gathers the paragraphs before the lists, in their order",
     "Usage: illumtrace x\n\nFirst.\n\nMethods:\n  local  near\n\nUnder MPI, shared.\n",
     {".SH NAME\nillumtrace\\-x \\- do x\n", ".SH SYNOPSIS\n", ".SH DESCRIPTION\n.PP\nFirst.\n",
      ".PP\nUnder MPI, shared.\n", ".SH METHODS\n.TP\n\\fBlocal\\fR\nnear\n",
      ".SH SEE ALSO\nillumtrace(1),\nillumtrace\\-y(1)\n"}},
};

TEST(ManPageOfHelp, WritesEachPartOfTheHelpInItsSection) {
  // The same heading serves all cases; its name, summary and references supply the NAME and SEE
  // ALSO sections that the last case looks for.
  const ManPageHeading heading{
      "illumtrace-x", "do x", "illumtrace 9.9", {"illumtrace(1)", "illumtrace-y(1)"}};
  for (const ManPageCase& test : kCases) {
    SCOPED_TRACE(test.what);
    const std::string roff = ManPageOfHelp(heading, test.help);
    EXPECT_TRUE(roff.starts_with(
        ".TH ILLUMTRACE-X 1 \"\" \"illumtrace 9.9\" \"illumtrace manual\"\n.nh\n.ad l\n"))
        << roff;
    size_t from = 0;
    for (const std::string& part : test.roff) {
      const size_t at = roff.find(part, from);
      ASSERT_NE(at, std::string::npos) << "no\n" << part << "after " << from << " in\n" << roff;
      // The next search starts behind this match, which enforces the order and keeps one passage
      // from answering for two parts. The ASSERT above has to stop the test first, since npos plus
      // a length would wrap round to a small position.
      from = at + part.size();
    }
  }
}

}  // namespace
}  // namespace illumtrace::cli
