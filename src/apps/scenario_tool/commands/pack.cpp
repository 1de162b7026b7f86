// scenario_tool pack: a scenario's files in one zip archive with manifest.json,
// refused while check reports an error.
#include <ostream>
#include <string>

#include "archive/archivio_zip.h"
#include "archive/impacchetta.h"
#include "base/cartella_di_lavoro.h"
#include "base/testo_utf8.h"
#include "model/nomi_file.h"
#include "model/diagnostica_json.h"
#include "model/stati_uscita.h"
#include "apps/scenario_tool/commands/comandi.h"

namespace gs {

int comando_pack(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  const std::optional<std::string> destinazione = opzione(argomenti, "-o");
  if (!destinazione) throw ErroreUso("-o FILE.zip is required: where to write the archive");
  if (!archivio_disponibile()) {
    uscite.errori << "scenario_tool pack: " << kSenzaArchivio << ": pack is not available\n";
    return kStatoUso;
  }
  const Cartella cartella(disco, argomenti.posizionali.front());
  ripristina_cartella(cartella, uscite, "pack");
  const SceltaScenario scelta = scelta_scenario(argomenti);
  const IdentitaScenario id = trova_descrizioni(cartella, scelta.codice, scelta.treno);
  // The archive never takes the place of a file it is made from.
  controlla_uscita(disco, *destinazione, file_dello_scenario(cartella, id), "the archive");
  const Impacchettamento p = impacchetta(id, cartella);
  if (p.rifiutato) {
    for (const Diagnostica& d : p.diagnostiche) uscite.errori << testo_diagnostica(d) << "\n";
    const int errori = conta_diagnostiche(p.diagnostiche).first;
    uscite.errori << "scenario_tool pack: " << scenario_visibile(id) << " not packed (" << errori << (errori == 1 ? " error" : " errors")
                  << "; see check); nothing written\n";
    return kStatoErroreScenario;
  }
  // Packed, only the warnings are worth a line: the notes say how it compiled.
  for (const Diagnostica& d : p.diagnostiche) {
    if (d.gravita == Gravita::avviso) uscite.errori << testo_diagnostica(d) << "\n";
  }
  std::string zip;
  try {
    zip = scrivi_zip(p.voci);
  } catch (const ErroreArchivio& archivio) {
    uscite.errori << "scenario_tool pack: " << archivio.what() << "\n";
    return kStatoUso;
  }
  std::ostream& detto = scrivi_uscita_comando(disco, *destinazione, zip, uscite, "pack");
  detto << "packed " << scenario_visibile(id) << " into "
        << testo_visibile(*destinazione) << ": " << p.manifesto.file.size() << " files and "
        << kNomeManifesto << "\n";
  return kStatoOk;
}

}  // namespace gs
