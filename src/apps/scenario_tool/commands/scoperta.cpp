// Finding a scenario's files in a directory by their standard names.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/errore_file.h"
#include "base/cartella.h"
#include "base/cartella_di_lavoro.h"
#include "base/disco.h"
#include "base/testo_utf8.h"
#include "apps/scenario_tool/commands/comandi.h"

namespace gs {
namespace {

bool finisce_con(const std::string& testo, const std::string& coda) {
  return testo.size() >= coda.size() && testo.compare(testo.size() - coda.size(), coda.size(), coda) == 0;
}

bool inizia_con(const std::string& testo, const std::string& testa) {
  return testo.rfind(testa, 0) == 0;
}

// The names in `cartella` of everything but directories (through links),
// sorted: a FIFO or a device under a scenario's name is found, and refused
// once chosen.
std::vector<std::string> nomi_file(const Cartella& cartella) {
  std::vector<std::string> nomi;
  for (const VoceCartella& voce : cartella.disco().elenca(cartella.percorso)) {
    if (voce.genere != GenereFile::cartella) nomi.push_back(voce.nome);
  }
  std::sort(nomi.begin(), nomi.end());
  return nomi;
}

std::string elenco(const std::vector<std::string>& valori) {
  std::string testo;
  for (const auto& valore : valori) testo += (testo.empty() ? "" : ", ") + valore;
  return testo;
}

// What is looked for, as the messages name one and several of it.
struct Cercato {
  std::string uno;    // "line description file CODE_linea.txt"
  std::string tanti;  // "line description files CODE_linea.txt"
};

// The one candidate, or the chosen one when it is among them.
std::string scegli(const std::vector<std::string>& candidati, const std::optional<std::string>& scelto,
                   const Cercato& cosa, const std::string& opzione, const std::string& dove) {
  if (scelto) {
    if (std::find(candidati.begin(), candidati.end(), *scelto) == candidati.end()) {
      throw ErroreUso("no " + cosa.uno + " for " + opzione + " " + *scelto + " in " + dove);
    }
    return *scelto;
  }
  if (candidati.empty()) throw ErroreUso("no " + cosa.uno + " in " + dove);
  if (candidati.size() > 1) {
    throw SceltaAmbigua("several " + cosa.tanti + " in " + dove + " (" + elenco(candidati) +
                    "): choose with " + opzione);
  }
  return candidati.front();
}

}  // namespace

void controlla_nome(const std::string& opzione, const std::string& valore) {
  if (valore.empty() || valore.find_first_of("/\\") != std::string::npos || valore == "." ||
      valore == "..") {
    throw ErroreUso(opzione + " '" + valore + "' cannot be part of a file name");
  }
}

std::optional<std::string> opzione(const Argomenti& argomenti, const std::string& nome) {
  const auto trovato = argomenti.valori.find(nome);
  if (trovato == argomenti.valori.end()) return std::nullopt;
  return trovato->second;
}

SceltaScenario scelta_scenario(const Argomenti& argomenti) {
  SceltaScenario scelta{opzione(argomenti, "--code"), opzione(argomenti, "--train")};
  if (scelta.codice) controlla_nome("--code", *scelta.codice);
  if (scelta.treno) controlla_nome("--train", *scelta.treno);
  return scelta;
}

IdentitaScenario trova_descrizioni(const Cartella& cartella,
                                   const std::optional<std::string>& codice,
                                   const std::optional<std::string>& treno) {
  const std::vector<std::string> nomi = nomi_file(cartella);
  const std::string coda_linea = "_linea.txt";
  std::vector<std::string> codici;
  for (const auto& nome : nomi) {
    if (finisce_con(nome, coda_linea) && nome.size() > coda_linea.size()) {
      codici.push_back(nome.substr(0, nome.size() - coda_linea.size()));
    }
  }
  IdentitaScenario id;
  id.codice_scenario = scegli(codici, codice,
                              {"line description file CODE_linea.txt",
                               "line description files CODE_linea.txt"},
                              "--code", cartella.percorso);

  const std::string testa = id.codice_scenario + "_";
  const std::string coda_treno = "-.txt";
  std::vector<std::string> numeri;
  for (const auto& nome : nomi) {
    if (inizia_con(nome, testa) && finisce_con(nome, coda_treno) &&
        nome.size() > testa.size() + coda_treno.size()) {
      numeri.push_back(nome.substr(testa.size(), nome.size() - testa.size() - coda_treno.size()));
    }
  }
  const std::string modello = testa + "NUMBER-.txt";
  id.numero_treno = scegli(numeri, treno,
                           {"train description file " + modello,
                            "train description files " + modello},
                           "--train", cartella.percorso);
  controlla_file_regolare(cartella.disco(), cartella.file(nome_descrizione_linea(id)));
  controlla_file_regolare(cartella.disco(), cartella.file(nome_descrizione_treno(id)));
  return id;
}

IdentitaScenario trova_compilati(const Cartella& cartella,
                                 const std::optional<std::string>& codice,
                                 const std::optional<std::string>& treno) {
  const std::string coda = ".sim";
  std::vector<std::string> radici;  // CODE_NUMBER of each scenario file that fits the options
  for (const auto& nome : nomi_file(cartella)) {
    if (!finisce_con(nome, coda)) continue;
    const std::string radice = nome.substr(0, nome.size() - coda.size());
    if (codice && !inizia_con(radice, *codice + "_")) continue;
    if (treno && !finisce_con(radice, "_" + *treno)) continue;
    if (codice && treno && radice != *codice + "_" + *treno) continue;
    radici.push_back(radice);
  }
  Cercato cosa{"scenario file CODE_NUMBER.sim", "scenario files CODE_NUMBER.sim"};
  if (codice || treno) {
    cosa.uno += " that fits the options";
    cosa.tanti += " that fit the options";
  }
  const std::string radice =
      scegli(radici, std::nullopt, cosa, "--code and --train", cartella.percorso);
  IdentitaScenario id;
  if (codice) {
    id.codice_scenario = *codice;
    id.numero_treno = radice.substr(codice->size() + 1);
  } else if (treno) {
    id.numero_treno = *treno;
    id.codice_scenario = radice.substr(0, radice.size() - treno->size() - 1);
  } else {
    const auto ultimo = radice.rfind('_');
    if (ultimo == std::string::npos || ultimo == 0 || ultimo + 1 == radice.size()) {
      throw ErroreUso("cannot tell code and number apart in " + radice +
                      ".sim: give --code and --train");
    }
    id.codice_scenario = radice.substr(0, ultimo);
    id.numero_treno = radice.substr(ultimo + 1);
  }
  return id;
}

}  // namespace gs

namespace gs {

ScenarioTrovato trova_scenario(const Cartella& cartella, const SceltaScenario& scelta) {
  std::optional<std::string> perche_no;  // why the description files do not fit, where some stand
  try {
    return {trova_descrizioni(cartella, scelta.codice, scelta.treno), true};
  } catch (const SceltaAmbigua&) {
    throw;
  } catch (const ErroreUso& errore) {
    const bool ne_ha = std::ranges::any_of(nomi_file(cartella), [](const std::string& nome) {
      return nome.size() > 10 && finisce_con(nome, "_linea.txt");
    });
    if (ne_ha) perche_no = errore.what();
  }
  try {
    return {trova_compilati(cartella, scelta.codice, scelta.treno), false};
  } catch (const ErroreUso&) {
    if (perche_no) throw ErroreUso(*perche_no);
    throw;
  }
}

void di_ripristini(const std::vector<std::string>& fatto, Uscite& uscite,
                   std::string_view comando) {
  for (const auto& frase : fatto) {
    uscite.errori << "scenario_tool " << comando << ": " << testo_visibile(frase) << "\n";
  }
}

void ripristina_cartella(const Cartella& cartella, Uscite& uscite, std::string_view comando) {
  di_ripristini(ripristina(cartella), uscite, comando);
}

void ripristina_cartella_del_file(Disco& disco, const std::string& percorso, Uscite& uscite,
                                  std::string_view comando) {
  const std::filesystem::path file(percorso);
  const std::string cartella = file.has_parent_path() ? file.parent_path().string() : ".";
  ripristina_cartella(Cartella(disco, cartella), uscite, comando);
}

std::vector<FileProtetto> file_dello_scenario(const Cartella& cartella,
                                              const IdentitaScenario& id) {
  return {
      {cartella.file(nome_descrizione_linea(id)), "the scenario's line description file"},
      {cartella.file(nome_descrizione_treno(id)), "the scenario's train description file"},
      {cartella.file(nome_accessorio(id)), "the scenario's sidecar"},
      {cartella.file(nome_note(id)), "the scenario's notes, a driver document"},
      {cartella.file(nome_rallentamenti(id)), "the scenario's slowdown order, a driver document"},
      {cartella.file(nome_scheda_treno(id)), "the scenario's timetable sheet, a driver document"},
      {cartella.file(nome_profilo_linea(id)), "the scenario's compiled line profile"},
      {cartella.file(nome_file_scenario(id)), "the scenario's compiled scenario file"},
      {cartella.file(nome_file_percorso(id)), "the scenario's compiled track file"},
  };
}

void controlla_uscita(Disco& disco, const std::string& uscita,
                      const std::vector<FileProtetto>& protetti, std::string_view cosa) {
  const std::optional<FileRaggiunto> raggiunto = file_raggiunto(disco, uscita, protetti);
  if (!raggiunto) return;
  std::string messaggio = "-o " + testo_visibile(uscita) + " is " + raggiunto->file->ruolo;
  const std::string altro = testo_visibile(raggiunto->file->percorso);
  switch (raggiunto->come) {
    case ComeRaggiunto::stesso_nome: break;
    case ComeRaggiunto::stessa_cartella:
      messaggio += " " + altro + ", reached through a link or '..'";
      break;
    case ComeRaggiunto::stesso_file:
      messaggio += " " + altro + " under another name (a link to it, or a hard link)";
      break;
  }
  messaggio += "; nothing written: choose another name for ";
  throw ErroreUso(messaggio.append(cosa));
}

std::ostream& scrivi_uscita_comando(Disco& disco, const std::string& uscita, std::string_view byte,
                                    Uscite& uscite, std::string_view comando) {
  const UscitaScritta scritta = scrivi_uscita(disco, uscita, byte);
  di_ripristini(scritta.non_tolti, uscite, comando);
  return scritta.flusso ? uscite.errori : uscite.uscita;
}

}  // namespace gs
