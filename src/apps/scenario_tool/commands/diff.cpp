// scenario_tool diff: two scenarios, or two compiled files of one kind,
// compared feature by feature in real units, as text lines or one JSON object.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "base/cartella.h"
#include "base/documento_json.h"
#include "base/errore_file.h"
#include "base/json.h"
#include "base/disco.h"
#include "base/testo_utf8.h"
#include "compiler/lettura_compilati.h"
#include "apps/scenario_tool/commands/argomenti.h"
#include "inspect/confronto.h"
#include "analysis/analisi.h"
#include "model/stati_uscita.h"
#include "apps/scenario_tool/commands/comandi.h"

namespace gs {
namespace {

// Trouble that stops the comparison: a side that cannot be read as a
// scenario. The message says which and why.
class ErroreLato : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

const char* nome_tipo(TipoCompilato tipo) {
  switch (tipo) {
    case TipoCompilato::scenario: return "a scenario file";
    case TipoCompilato::percorso: return "a track file";
    case TipoCompilato::profilo: break;
  }
  return "a line profile file";
}

// ---- Folders ------------------------------------------------------------------

// The scenario compiled in memory from the description files, as the compiled
// files would hold it; a compile that fails is trouble, with its cause.
LatoConfronto da_descrizioni(const IdentitaScenario& id, const Cartella& cartella) {
  const std::string& dir = cartella.percorso;
  Analisi diagnosi = analizza(leggi_descrizioni(id, cartella), 1);  // the sidecar compiles to nothing
  if (!diagnosi.esito.riuscita()) {
    std::string messaggio("the description files in ");
    messaggio += testo_visibile(dir);
    messaggio += " do not compile, so there is nothing to compare";
    if (auto d = diagnostica_compilazione(diagnosi)) {
      d->file = cartella.file(d->file);
      messaggio += ": ";
      messaggio += testo_diagnostica(*d);
    }
    throw ErroreLato(messaggio);
  }
  TabelleScenario& tab = *diagnosi.tabelle;
  LatoConfronto lato;
  lato.record = tab.record;
  lato.celle = std::move(tab.celle);
  ProfiloLato profilo;
  if (tab.flag_profilo != 0) {
    profilo.origine = ProfiloLato::Origine::tracciato;
    profilo.tracciato = std::move(tab.profilo);
  }
  lato.profilo = std::move(profilo);
  return lato;
}

template <typename Decodifica>
auto decodifica(const std::string& percorso, const std::string& byte, Decodifica&& passo) {
  try {
    return passo(byte);
  } catch (const ErroreFormato& formato) {
    throw ErroreLato(testo_visibile(percorso) + " is not a compiled file: " + formato.what());
  }
}

// A profile file's bytes, checked whole before any point is compared.
ProfiloLato profilo_da_file(const std::string& percorso, std::string byte) {
  decodifica(percorso, byte, [](std::string_view b) {
    return scorri_profilo_linea(b, [](const PuntoProfilo&) {});
  });
  ProfiloLato profilo;
  profilo.origine = ProfiloLato::Origine::file;
  profilo.byte = std::move(byte);
  return profilo;
}

LatoConfronto da_compilati(const IdentitaScenario& id, const Cartella& cartella) {
  Disco& disco = cartella.disco();
  LatoConfronto lato;
  const std::string scenario = cartella.file(nome_file_scenario(id));
  lato.record = decodifica(scenario, leggi_file_compilato(disco, scenario, TipoCompilato::scenario),
                           [](std::string_view b) { return decodifica_file_scenario(b); });
  const std::string percorso = cartella.file(nome_file_percorso(id));
  lato.celle = decodifica(percorso, leggi_file_compilato(disco, percorso, TipoCompilato::percorso),
                          [](std::string_view b) { return decodifica_file_percorso(b); });
  const std::string profilo = cartella.file(nome_profilo_linea(id));
  if (disco.stato(profilo, Disco::Collegamenti::non_seguire).presente()) {
    lato.profilo =
        profilo_da_file(profilo, leggi_file_compilato(disco, profilo, TipoCompilato::profilo));
  } else {
    lato.profilo = ProfiloLato{};
  }
  return lato;
}

// A folder read as plot reads it: its description files compiled in memory
// where it has them, else its compiled files.
LatoConfronto da_cartella(const Cartella& cartella, const SceltaScenario& scelta) {
  const ScenarioTrovato trovato = trova_scenario(cartella, scelta);
  return trovato.da_descrizioni ? da_descrizioni(trovato.id, cartella)
                                : da_compilati(trovato.id, cartella);
}

// ---- Files --------------------------------------------------------------------

struct FileCompilato {
  std::string percorso;
  std::string byte;
  TipoCompilato tipo = TipoCompilato::scenario;
};

// A compiled file and its kind: the one its name says, else the first layout
// its bytes fit.
FileCompilato leggi_file(Disco& disco, const std::string& percorso) {
  const auto dal_nome = tipo_dal_nome(std::filesystem::path(percorso).filename().string());
  FileCompilato file{percorso, leggi_compilato_forse(disco, percorso, dal_nome)};
  const auto tipo = riconosci_compilato(dal_nome, file.byte);
  if (!tipo) {
    throw ErroreLato(testo_visibile(percorso) +
                     " is not a compiled file: its bytes fit none of the compiled files' layouts");
  }
  file.tipo = *tipo;
  return file;
}

LatoConfronto da_file(FileCompilato file) {
  LatoConfronto lato;
  switch (file.tipo) {
    case TipoCompilato::scenario:
      lato.record = decodifica(file.percorso, file.byte,
                               [](std::string_view b) { return decodifica_file_scenario(b); });
      break;
    case TipoCompilato::percorso:
      lato.celle = decodifica(file.percorso, file.byte,
                              [](std::string_view b) { return decodifica_file_percorso(b); });
      break;
    case TipoCompilato::profilo:
      lato.profilo = profilo_da_file(file.percorso, std::move(file.byte));
      break;
  }
  return lato;
}

// ---- Output -------------------------------------------------------------------

// The document's version: raised when a key, or a name it gives, changes or goes
// (2: the kinds of cell took dump's names).
constexpr int kVersioneFormatoConfronto = 2;

DocumentoJson testo_o_nullo(const std::string& testo_1252) {
  return testo_1252.empty() ? DocumentoJson(nullptr) : stringa_json(testo_1252);
}

DocumentoJson differenza_json(const Differenza& d) {
  DocumentoJson voce;
  voce["feature"] = stringa_json(d.caratteristica);
  voce["field"] = testo_o_nullo(d.campo);
  voce["position_m"] = intero_o_nullo(d.inizio_m);
  voce["end_m"] = intero_o_nullo(d.fine_m);
  voce["change"] = nome_cambio(d.cambio);
  voce["before"] = stringa_o_nullo(d.prima);
  voce["after"] = stringa_o_nullo(d.dopo);
  voce["unit"] = testo_o_nullo(d.unita);
  if (d.quanti) voce["count"] = *d.quanti;
  if (d.distanza_massima_m) voce["max_distance_m"] = *d.distanza_massima_m;
  voce["text"] = stringa_json(d.testo);
  return voce;
}

void scrivi_json(const std::vector<Differenza>& differenze, std::ostream& o) {
  DocumentoJson documento;
  documento["format_version"] = kVersioneFormatoConfronto;
  documento["equal"] = differenze.empty();
  DocumentoJson lista = DocumentoJson::array();
  for (const Differenza& d : differenze) lista.push_back(differenza_json(d));
  documento["differences"] = std::move(lista);
  ScrittoreJson(o).valore(documento).fine();
}

void scrivi_testo(const std::vector<Differenza>& differenze, std::ostream& o) {
  for (const Differenza& d : differenze) o << testo_utf8(d.testo) << "\n";
}

// Both sides read: two folders, or two compiled files of one kind.
// What stands at a side's name, through a link; a missing one cannot be read.
GenereFile genere_lato(Disco& disco, const std::string& lato) {
  const StatoFile stato = stato_da_leggere(disco, lato);
  if (!stato.presente()) throw ErroreFile("read", lato, "No such file or directory");
  return stato.genere;
}

std::pair<LatoConfronto, LatoConfronto> leggi_lati(const Argomenti& argomenti, Disco& disco,
                                                   Uscite& uscite) {
  const std::string& a = argomenti.posizionali[0];
  const std::string& b = argomenti.posizionali[1];
  const bool cartella_a = genere_lato(disco, a) == GenereFile::cartella;
  const bool cartella_b = genere_lato(disco, b) == GenereFile::cartella;
  if (cartella_a != cartella_b) {
    std::string messaggio("compares two scenario folders or two compiled files, but ");
    messaggio += testo_visibile(cartella_a ? a : b);
    messaggio += " is a folder and ";
    messaggio += testo_visibile(cartella_a ? b : a);
    messaggio += " is not";
    throw ErroreUso(messaggio);
  }
  // What stopped runs left in either folder is finished before it is read.
  for (const std::string& lato : {a, b}) {
    if (cartella_a) ripristina_cartella(Cartella(disco, lato), uscite, "diff");
    else ripristina_cartella_del_file(disco, lato, uscite, "diff");
  }
  const SceltaScenario scelta = scelta_scenario(argomenti);
  if (cartella_a) {
    return {da_cartella(Cartella(disco, a), scelta), da_cartella(Cartella(disco, b), scelta)};
  }
  if (scelta.codice || scelta.treno) {
    std::string messaggio("--code and --train choose a scenario in a folder; ");
    messaggio += testo_visibile(a);
    messaggio += " and ";
    messaggio += testo_visibile(b);
    messaggio += " are files";
    throw ErroreUso(messaggio);
  }
  FileCompilato file_a = leggi_file(disco, a);
  FileCompilato file_b = leggi_file(disco, b);
  if (file_a.tipo != file_b.tipo) {
    throw ErroreUso(testo_visibile(a) + " is " + nome_tipo(file_a.tipo) + " and " +
                    testo_visibile(b) + " is " + nome_tipo(file_b.tipo) +
                    ": only files of one kind compare");
  }
  return {da_file(std::move(file_a)), da_file(std::move(file_b))};
}

}  // namespace

int comando_diff(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  const bool json = argomenti.ha("--json");
  std::vector<Differenza> differenze;
  try {
    const auto [a, b] = leggi_lati(argomenti, disco, uscite);
    differenze = confronta(a, b);
  } catch (const ErroreLato& guasto) {
    uscite.errori << "scenario_tool diff: " << guasto.what() << "\n";
    if (json) {
      DocumentoJson errore;
      errore["error"] = stringa_sistema_json(guasto.what());
      errore["exit_status"] = kStatoUso;
      ScrittoreJson(uscite.uscita).valore(errore).fine();
    }
    return kStatoUso;
  }
  if (json) {
    scrivi_json(differenze, uscite.uscita);
  } else {
    scrivi_testo(differenze, uscite.uscita);
  }
  return differenze.empty() ? kStatoOk : kStatoErroreScenario;
}

}  // namespace gs
