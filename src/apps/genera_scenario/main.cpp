// genera_scenario: writes the embedded scenario beside the executable and
// compiles it for the simulator. No arguments, no configuration; only
// "--version" alone prints the version instead, and "--help" alone the help.
#include <iostream>
#include <string_view>

#include "base/disco_sistema.h"
#include "base/errore_file.h"
#include "base/versione.h"
#include "model/stati_uscita.h"
#include "apps/genera_scenario/aiuto.h"
#include "apps/genera_scenario/form.h"
#include "apps/genera_scenario/piattaforma.h"

namespace {

// A run whose words did not reach standard output or standard error does not
// end as a success: the streams are flushed and looked at last.
int dopo_le_scritture(int stato) {
  const bool uscita = static_cast<bool>(std::cout.flush());
  const bool errori = static_cast<bool>(std::cerr.flush());
  if (uscita && errori) return stato;
  if (errori) std::cerr << "run stopped: cannot write to standard output" << std::endl;
  return stato != 0 ? stato : gs::kStatoErroreFile;
}

}  // namespace

int main(int argc, char** argv) {
  // Any other arguments are ignored, as they always were.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << gs::testo_versione("genera_scenario") << std::endl;
    return dopo_le_scritture(0);
  }
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << gs::aiuto_genera_scenario() << std::flush;
    return dopo_le_scritture(0);
  }
  try {
    gs::DiscoSistema disco;
    const auto piattaforma = gs::piattaforma_del_sistema(disco, std::cout, std::cerr);
    return dopo_le_scritture(gs::esegui_genera_scenario(*piattaforma));
  } catch (const gs::ErroreFile& guasto) {
    std::cerr << "run stopped: " << guasto.what() << std::endl;
    return dopo_le_scritture(gs::kStatoErroreFile);
  }
}
