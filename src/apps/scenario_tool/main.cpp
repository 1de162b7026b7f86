// scenario_tool: compile, start, inspect and plot scenarios (see --help).
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "apps/scenario_tool/strumento.h"
#include "base/disco_sistema.h"
#include "base/terminale.h"

int main(int argc, char** argv) {
#ifdef SIGPIPE
  // A closed pipe is a failed write to report, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const std::vector<std::string> argomenti(argv + 1, argv + argc);
  gs::DiscoSistema disco;
  // UTF-8 where the locale says the terminal takes it, ASCII with escapes
  // elsewhere.
  const gs::Terminale terminale =
      gs::locale_utf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"))
          ? gs::Terminale::utf8
          : gs::Terminale::ascii;
  return gs::esegui_scenario_tool(argomenti, disco, std::cout, std::cerr, terminale);
}
