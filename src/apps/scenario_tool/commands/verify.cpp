// scenario_tool verify: a scenario archive held against its manifest, every
// compiled file decoded; nothing extracted.
#include <string>

#include "archive/archivio_zip.h"
#include "archive/verifica_archivio.h"
#include "base/testo_utf8.h"
#include "model/stati_uscita.h"
#include "apps/scenario_tool/commands/comandi.h"

namespace gs {

int comando_verify(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  if (!archivio_disponibile()) {
    uscite.errori << "scenario_tool verify: " << kSenzaArchivio
                  << ": verify is not available\n";
    return kStatoUso;
  }
  const std::string& percorso = argomenti.posizionali.front();
  // The archive may not be larger than what it may hold, and a little more.
  const std::string zip = disco.leggi(percorso, LimitiArchivio{}.byte_totali + (1u << 20));
  const VerificaArchivio v = verifica_archivio(zip);
  if (v.buona()) {
    uscite.uscita << testo_visibile(percorso) << ": " << v.file
                  << (v.file == 1 ? " file" : " files")
                  << ", all verified\n";
    return kStatoOk;
  }
  for (const std::string& problema : v.problemi) uscite.uscita << problema << "\n";
  if (v.altri > 0) uscite.uscita << "... and " << v.altri << " more\n";
  uscite.uscita << testo_visibile(percorso) << ": " << v.totale()
                << (v.totale() == 1 ? " problem" : " problems") << "\n";
  return kStatoErroreScenario;
}

}  // namespace gs
