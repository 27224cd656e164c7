// Writes the manual pages illumtrace(1) and illumtrace-COMMAND(1) into the folder
// named by its one argument, from the help that the command prints; the build
// runs it, and `make install` installs the pages.

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands/run_cli.h"
#include "cli/commands/subcommand.h"
#include "cli/presenting/help/man_page.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/file_text.h"
#include "cli/tool_version.h"

namespace {

using namespace illumtrace::cli;

void WritePage(const std::string& folder, const ManPageHeading& heading, const std::string& help) {
  WriteFileBytes(folder + "/" + heading.name + ".1", ManPageOfHelp(heading, help), "manual page");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: illumtrace-man-pages FOLDER\n";
    return kExitUsage;
  }
  const std::string folder = argv[1];
  const std::string source = std::string("illumtrace ") + kToolVersion;
  try {
    std::vector<std::string> commandPages;
    for (const Subcommand* command : Subcommands()) {
      const std::string name = std::string("illumtrace-") + command->name;
      WritePage(folder, {name, command->summary, source, {"illumtrace(1)"}}, command->help);
      commandPages.push_back(name + "(1)");
    }
    std::ostringstream toolHelp;
    WriteToolHelp(toolHelp);
    WritePage(folder,
              {"illumtrace", "trace input sheets, check them and show result reports", source,
               commandPages},
              toolHelp.str());
  } catch (const CommandError& error) {
    std::cerr << "illumtrace-man-pages: " << error.what() << "\n";
    return kExitFailure;
  }
  return kExitSuccess;
}
