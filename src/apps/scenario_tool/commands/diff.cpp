// scenario_tool diff: two folders of description files compared in their
// author's terms (entries, sidecar keys, document rows), or two compiled
// scenarios or files of one kind cell by cell in real units (--cells), as
// text lines or one JSON object.
#include <algorithm>
#include <filesystem>
#include <memory>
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
#include "inspect/confronto_autore.h"
#include "inspect/confronto_testo.h"
#include "documents/documenti_autore.h"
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

// A folder read: what its compile lays (or its compiled files hold) and,
// where it has description files, their analysis and documents for the
// comparison in the author's terms.
struct LatoCartella {
  LatoConfronto celle;
  std::unique_ptr<Cartella> cartella;
  std::optional<TestiScenario> testi;
  std::unique_ptr<Analisi> analisi;
  DocumentiAutore documenti;

  LatoAutore autore() const {
    LatoAutore lato;
    lato.id = &testi->id;
    lato.voci = &analisi->registro->voci;
    lato.testo_linea = testi->linea ? std::string_view(*testi->linea) : std::string_view{};
    lato.cartella = cartella.get();
    lato.accessorio = &analisi->accessorio;
    lato.nome_accessorio = nome_accessorio(testi->id);
    lato.documenti = &documenti;
    return lato;
  }
};

// The scenario compiled in memory from the description files, as the compiled
// files would hold it, with its sidecar and documents; a compile that fails is
// trouble, with its cause.
LatoCartella da_descrizioni(const IdentitaScenario& id, const Cartella& cartella) {
  const std::string& dir = cartella.percorso;
  LatoCartella lato;
  lato.testi = leggi_testi(id, cartella);
  lato.analisi = std::make_unique<Analisi>(analizza(*lato.testi, FlagProfilo::con_profilo));
  Analisi& diagnosi = *lato.analisi;
  if (!diagnosi.esito.riuscita()) {
    std::string messaggio("the description files in ");
    messaggio += testo_visibile(dir);
    messaggio += " do not compile, so there is nothing to compare";
    if (std::optional<Diagnostica> d = diagnosi.fallimento) {
      d->file = cartella.file(d->file);
      messaggio += ": ";
      messaggio += testo_diagnostica(*d);
    }
    throw ErroreLato(messaggio);
  }
  lato.documenti = documenti_autore(diagnosi);
  TabelleScenario& tab = *diagnosi.tabelle;
  lato.celle.record = tab.record;
  lato.celle.celle = std::move(tab.celle);
  ProfiloLato profilo;
  if (tab.flag_profilo != 0) {
    profilo.origine = ProfiloLato::Origine::tracciato;
    profilo.tracciato = std::move(tab.profilo);
  }
  lato.celle.profilo = std::move(profilo);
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
LatoCartella da_cartella(const Cartella& cartella, const SceltaScenario& scelta) {
  const ScenarioTrovato trovato = trova_scenario(cartella, scelta);
  if (trovato.da_descrizioni) {
    LatoCartella lato = da_descrizioni(trovato.id, cartella);
    lato.cartella = std::make_unique<Cartella>(cartella);
    return lato;
  }
  LatoCartella lato;
  lato.celle = da_compilati(trovato.id, cartella);
  return lato;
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
// (2: the kinds of cell took dump's names; 3: description files compared in
// their author's terms by default, "view" says which).
constexpr int kVersioneFormatoConfronto = 3;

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

DocumentoJson luogo_json(const std::optional<LuogoAutore>& luogo) {
  if (!luogo) return nullptr;
  DocumentoJson l;
  l["file"] = luogo->file.empty() ? DocumentoJson(nullptr) : stringa_sistema_json(luogo->file);
  l["line"] = luogo->riga;
  return l;
}

DocumentoJson differenza_autore_json(const DifferenzaAutore& d) {
  DocumentoJson voce;
  voce["feature"] = d.caratteristica;
  voce["name"] = stringa_json(d.nome);
  voce["change"] = nome_cambio_autore(d.cambio);
  voce["position_a_m"] = intero_o_nullo(d.posizione_a);
  voce["position_b_m"] = intero_o_nullo(d.posizione_b);
  DocumentoJson campi = DocumentoJson::array();
  for (const CampoCambiato& c : d.campi) {
    DocumentoJson campo;
    campo["field"] = testo_o_nullo(chiave(c.etichetta));
    campo["before"] = stringa_o_nullo(c.prima);
    campo["after"] = stringa_o_nullo(c.dopo);
    campo["unit"] = testo_o_nullo(c.unita);
    campi.push_back(std::move(campo));
  }
  voce["fields"] = std::move(campi);
  voce["a"] = luogo_json(d.luogo_a);
  voce["b"] = luogo_json(d.luogo_b);
  voce["text"] = stringa_sistema_json(d.testo);  // UTF-8 already
  return voce;
}

// What the comparison found: in the author's terms, or in cells.
struct Esito {
  bool autore = false;
  std::vector<DifferenzaAutore> voci;
  std::vector<Differenza> celle;
  bool vuoto() const { return voci.empty() && celle.empty(); }
};

void scrivi_json(const Esito& esito, std::ostream& o) {
  DocumentoJson documento;
  documento["format_version"] = kVersioneFormatoConfronto;
  documento["view"] = esito.autore ? "entries" : "cells";
  documento["equal"] = esito.vuoto();
  DocumentoJson lista = DocumentoJson::array();
  if (esito.autore) {
    for (const DifferenzaAutore& d : esito.voci) lista.push_back(differenza_autore_json(d));
  } else {
    for (const Differenza& d : esito.celle) lista.push_back(differenza_json(d));
  }
  documento["differences"] = std::move(lista);
  ScrittoreJson(o).valore(documento).fine();
}

void scrivi_testo(const Esito& esito, std::ostream& o) {
  for (const DifferenzaAutore& d : esito.voci) o << d.testo << "\n";
  for (const Differenza& d : esito.celle) o << testo_utf8(d.testo) << "\n";
}

// Both sides read: two folders, or two compiled files of one kind.
// What stands at a side's name, through a link; a missing one cannot be read.
GenereFile genere_lato(Disco& disco, const std::string& lato) {
  const StatoFile stato = stato_da_leggere(disco, lato);
  if (!stato.presente()) throw ErroreFile("read", lato, "No such file or directory");
  return stato.genere;
}

// Two folders of description files are compared in their author's terms
// (unless `celle`); where those are the same but what the compile lays is
// not (the same entries in another order), in cells, so that two scenarios
// that differ are never told equal.
Esito confronta_cartelle(const LatoCartella& a, const LatoCartella& b, bool celle) {
  Esito esito;
  if (!celle && a.analisi && b.analisi) {
    esito.voci = confronta_autore(a.autore(), b.autore());
    esito.autore = !esito.voci.empty();
    if (esito.autore) return esito;
  }
  esito.celle = confronta(a.celle, b.celle);
  if (esito.celle.empty() && !celle && a.analisi && b.analisi) esito.autore = true;
  return esito;
}

Esito confronta_lati(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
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
    const LatoCartella lato_a = da_cartella(Cartella(disco, a), scelta);
    const LatoCartella lato_b = da_cartella(Cartella(disco, b), scelta);
    return confronta_cartelle(lato_a, lato_b, argomenti.ha("--cells"));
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
  Esito esito;
  esito.celle = confronta(da_file(std::move(file_a)), da_file(std::move(file_b)));
  return esito;
}

}  // namespace

int comando_diff(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  const bool json = argomenti.ha("--json");
  Esito esito;
  try {
    esito = confronta_lati(argomenti, disco, uscite);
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
    scrivi_json(esito, uscite.uscita);
  } else {
    scrivi_testo(esito, uscite.uscita);
  }
  return esito.vuoto() ? kStatoOk : kStatoErroreScenario;
}

}  // namespace gs
