#include "lsp/sorvolo.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "language/grammatica.h"
#include "lsp/diagnostiche_lsp.h"
#include "lsp/intervallo.h"
#include "model/codici_diagnostica.h"
#include "model/codici_errore.h"
#include "model/tipi_cella.h"
#include "model/unita_reali.h"

namespace gs::lsp {
namespace {

// The grammar row the entry was read by (the kinds with several rows differ by keyword).
const VoceGrammatica& regola_di(const VoceLetta& voce) {
  for (const VoceGrammatica& r : grammatica()) {
    if (r.tipo == voce.tipo && r.parola == voce.parola) return r;
  }
  return voce_grammatica(voce.tipo);
}

// "8.500 km": metres as kilometres with three decimals.
std::string km_tre_decimali(std::int64_t metri) {
  const std::uint64_t modulo = metri < 0 ? 0 - static_cast<std::uint64_t>(metri) : static_cast<std::uint64_t>(metri);
  char testo[48];
  std::snprintf(testo, sizeof testo, "%s%llu.%03llu km", metri < 0 ? "-" : "",
                static_cast<unsigned long long>(modulo / 1000), static_cast<unsigned long long>(modulo % 1000));
  return testo;
}

// A value in the unit the grammar gives its field.
std::string in_unita(std::int64_t valore, std::string_view unita) {
  if (unita == "m") return testo_metri(valore) + " (" + km_tre_decimali(valore) + ")";
  if (unita == "s") return std::to_string(valore) + " s (" + testo_orario(valore) + ")";
  if (unita.empty()) return con_migliaia(valore);
  return con_migliaia(valore) + " " + std::string(unita);
}

std::string effetto_in_parole(Effetto effetto) {
  switch (effetto) {
    case Effetto::nessuno: return "";
    case Effetto::fallisce: return "the compile fails";
    case Effetto::cambia: return "the compile stores another value";
    case Effetto::sospetto: return "it compiles as written but looks wrong";
    case Effetto::insensato: return "it compiles as written but cannot mean anything";
  }
  return "";
}

// The range and step the field keeps as written, and what happens beyond them.
std::string intervallo_campo(const CampoGrammatica& campo) {
  std::string testo = "Read as a " + std::string(nome_larghezza(campo.larghezza)) + " number";
  const bool da = limitato_sotto(campo);
  const bool fino = limitato_sopra(campo);
  if ((da || fino) && campo.fuori != Effetto::nessuno) {
    testo += "; kept as written ";
    if (da) testo += "from " + con_migliaia(campo.minimo) + (fino ? " " : "");
    if (fino) testo += (da ? "to " : "up to ") + con_migliaia(campo.massimo);
    testo += " (beyond, " + effetto_in_parole(campo.fuori) + ")";
  }
  if (campo.multiplo > 1 && campo.non_multiplo != Effetto::nessuno) {
    testo += "; a multiple of " + std::to_string(campo.multiplo) + " (else " +
             effetto_in_parole(campo.non_multiplo) + ")";
  }
  return testo + ".";
}

// Cells as runs: "cells 163-166, 8,150-8,349 m; cell 171, 8,550-8,599 m".
std::string celle_in_parole(std::vector<std::int64_t> celle) {
  std::sort(celle.begin(), celle.end());
  celle.erase(std::unique(celle.begin(), celle.end()), celle.end());
  std::string testo;
  for (std::size_t i = 0; i < celle.size();) {
    std::size_t j = i;
    while (j + 1 < celle.size() && celle[j + 1] == celle[j] + 1) ++j;
    testo += (testo.empty() ? "" : "; ") + testo_celle(celle[i], celle[j]);
    i = j + 1;
  }
  return testo;
}

// One write in words: "signal (type 1)", "approach marks".
std::string scrittura(const Posa& p) {
  switch (p.cosa) {
    case CosaPosata::tipo:
      return std::string(nome_tipo_cella(static_cast<std::uint8_t>(p.nuovo))) + " (type " +
             std::to_string(p.nuovo) + ")";
    case CosaPosata::avvicinamento: return "approach marks";
    case CosaPosata::valore_abbattimento: return "a marker value of " + std::to_string(p.nuovo);
  }
  return "";
}

// What the placement log holds of the entry's writes, one line each kind of write.
std::vector<std::string> scritture(const CoppiaAnalizzata& coppia, const VoceLetta& voce) {
  const RegistroPosa& registro = *coppia.analisi.registro;
  const std::optional<std::int32_t> indice = voce_nel_registro(registro, voce);
  if (!indice) return {};
  std::map<std::int32_t, std::vector<std::int64_t>> per_tipo;
  std::vector<std::int64_t> marche, valori, rifiutate;
  for (const Posa& p : registro.pose) {
    if (p.voce != *indice) continue;
    if (p.rifiutata) {
      rifiutate.push_back(p.cella);
    } else if (p.cosa == CosaPosata::tipo) {
      per_tipo[p.nuovo].push_back(p.cella);
    } else if (p.cosa == CosaPosata::avvicinamento) {
      marche.push_back(p.cella);
    } else {
      valori.push_back(p.cella);
    }
  }
  // The walk's writes on behalf of the slowdown whose board or start the entry wrote.
  std::map<std::string, std::vector<std::int64_t>> del_cammino;
  for (const Posa& p : registro.pose) {
    if (p.voce != kNessunaVoce || p.servita < 0 || p.rifiutata) continue;
    for (const auto& [tipo, celle] : per_tipo) {
      if (std::find(celle.begin(), celle.end(), p.servita) != celle.end()) del_cammino[scrittura(p)].push_back(p.cella);
    }
  }
  std::vector<std::string> righe;
  for (const auto& [tipo, celle] : per_tipo) {
    righe.push_back(std::string(nome_tipo_cella(static_cast<std::uint8_t>(tipo))) + " (type " +
                    std::to_string(tipo) + ") on " + celle_in_parole(celle));
  }
  if (!marche.empty()) righe.push_back("approach marks on " + celle_in_parole(marche));
  if (!valori.empty()) righe.push_back("a marker value on " + celle_in_parole(valori));
  for (const auto& [cosa, celle] : del_cammino) {
    righe.push_back("for it, after reading: " + cosa + " on " + celle_in_parole(celle));
  }
  if (!rifiutate.empty()) righe.push_back("nothing on " + celle_in_parole(rifiutate) + ": taken already");
  return righe;
}

// The line data an entry of the kind sets from its position up to the next one's.
bool dato_di_linea(TipoVoce tipo) {
  return tipo == TipoVoce::pendenza || tipo == TipoVoce::velocita || tipo == TipoVoce::aderenza;
}

// For the position of a gradient, speed limit or adhesion: the cells it holds for.
std::string estensione(const CoppiaAnalizzata& coppia, const FileVisto& file, const VoceLetta& voce) {
  const VoceGrammatica& regola = regola_di(voce);
  const std::int64_t prima = cella_della_posizione(voce.posizione, regola.scostamento);
  const VoceLetta* successiva = nullptr;
  for (const VoceLetta* v : coppia.voci_di(file)) {
    if (v->tipo == voce.tipo && v->riga > voce.riga) {
      successiva = v;
      break;
    }
  }
  if (!successiva) return "Holds from cell " + std::to_string(prima) + " to the end of the route.";
  const std::int64_t fino = cella_della_posizione(successiva->posizione, regola.scostamento);
  return "Holds from cell " + std::to_string(prima) + " up to the next `" + std::string(regola.parola) +
         "` at " + testo_metri(successiva->posizione) + " (cell " + std::to_string(fino) + ").";
}

// The clock time of the hours, minutes and seconds fields that `indice` is one of.
std::optional<std::string> orario(const VoceGrammatica& regola, const VoceLetta& voce, std::size_t indice) {
  for (std::size_t h = 0; h + 2 < regola.campi.size(); ++h) {
    if (regola.campi[h].nome != "hours" || regola.campi[h + 1].nome != "minutes" ||
        regola.campi[h + 2].nome != "seconds") {
      continue;
    }
    if (indice < h || indice > h + 2 || h + 2 >= voce.valori.size()) return std::nullopt;
    return testo_orologio(voce.valori[h], voce.valori[h + 1], voce.valori[h + 2]);
  }
  return std::nullopt;
}

std::string sulla_chiave(const CoppiaAnalizzata& coppia, const FileVisto& file, const VoceLetta& voce) {
  const VoceGrammatica& regola = regola_di(voce);
  std::string testo = "**" + voce_scritta(file, voce) + "**: " + std::string(regola.significato) + ".";
  if (voce.tipo == TipoVoce::curva) {
    if (const std::optional<double> k = curvatura(chiave_scritta(file, voce))) {
      char curva[64];
      std::snprintf(curva, sizeof curva, "%g per metre", *k);
      testo += "\n\nCurvature " + std::string(curva) + (*k < 0 ? " (bends left)." : " (bends right).");
    }
  }
  testo += "\n\nFills " + std::string(regola.riempie) + ".";
  const std::vector<std::string> righe = scritture(coppia, voce);
  if (!righe.empty()) {
    testo += "\n\nThe compile writes:";
    for (const std::string& r : righe) testo += "\n- " + r;
  }
  return testo;
}

std::string sul_numero(const CoppiaAnalizzata& coppia, const FileVisto& file, const VoceLetta& voce,
                       std::size_t indice) {
  const VoceGrammatica& regola = regola_di(voce);
  if (indice >= voce.valori.size()) return "";
  const std::int64_t valore = voce.valori[indice];
  if (indice >= regola.campi.size()) {
    return "**" + voce_scritta(file, voce) + "**: number " + std::to_string(indice + 1) + ", " +
           con_migliaia(valore) + ", beyond the fields of the entry.";
  }
  const CampoGrammatica& campo = regola.campi[indice];
  std::string testo = "**" + std::string(campo.nome) + "** of " + voce_scritta(file, voce) + ": " +
                      std::string(campo.significato) + ".";
  testo += "\n\nValue: " + in_unita(valore, campo.unita);
  if (const auto ora = orario(regola, voce, indice)) testo += "; the time " + *ora;
  testo += ".\n\n" + intervallo_campo(campo);
  if (static_cast<int>(indice) == regola.campo_posizione) {
    testo += "\n\nLands on " + cella_in_parole(cella_della_posizione(valore, regola.scostamento)) + ".";
    if (dato_di_linea(voce.tipo)) testo += " " + estensione(coppia, file, voce);
    const std::vector<std::string> righe = scritture(coppia, voce);
    if (!righe.empty()) {
      testo += "\n\nThe compile writes:";
      for (const std::string& r : righe) testo += "\n- " + r;
    }
  }
  return testo;
}

std::string sul_nome(const FileVisto& file, const VoceLetta& voce) {
  return "**" + voce_scritta(file, voce) + "**: the name `" + voce.nome + "`.";
}

// A diagnostic and what its code means, from the codes' catalogue.
std::string diagnostica_in_parole(const Diagnostica& d) {
  std::string testo = "**" + std::string(nome_gravita(d.gravita)) + "** `" + d.codice + "`: " + d.messaggio;
  if (const VoceDiagnostica* v = voce_diagnostica(d.codice)) {
    testo += "\n\n" + std::string(v->significato) + ". Usual fix: " + std::string(v->rimedio);
  } else if (const VoceErrore* e = voce_errore(d.codice)) {
    testo += "\n\nScenario error " + std::to_string(numero(e->codice)) + ": " + std::string(e->significato) +
             ". Usual fix: " + std::string(e->rimedio);
  }
  return testo;
}

}  // namespace

std::string testo_sorvolo(const CoppiaAnalizzata& coppia, const FileVisto& file, Punto punto) {
  std::vector<std::string> parti;
  if (const std::optional<CampoVoce> campo = campo_al_punto(coppia, file, punto)) {
    switch (campo->parte) {
      case ParteVoce::chiave: parti.push_back(sulla_chiave(coppia, file, *campo->voce)); break;
      case ParteVoce::numero: parti.push_back(sul_numero(coppia, file, *campo->voce, campo->indice)); break;
      case ParteVoce::nome: parti.push_back(sul_nome(file, *campo->voce)); break;
    }
  }
  for (const Diagnostica* d : diagnostiche_al_punto(coppia, file, punto)) parti.push_back(diagnostica_in_parole(*d));
  // The parts so far are the files' and the messages' text; the rest is UTF-8 already.
  for (std::string& p : parti) p = stringa_sistema_json(p).get<std::string>();
  for (const CarattereEscluso& e : file.esclusi) {
    if (e.riga != punto.riga || e.colonna != punto.colonna) continue;
    parti.push_back(diagnostica_in_parole(diagnostica(Gravita::errore, file.nome, e.riga, e.colonna,
                                                      "not-windows-1252", messaggio_escluso(e))));
  }
  std::string testo;
  for (const std::string& p : parti) {
    if (!p.empty()) testo += (testo.empty() ? "" : "\n\n---\n\n") + p;
  }
  return testo;
}

DocumentoJson risposta_sorvolo(const CoppiaAnalizzata* coppia, const DocumentoJson& parametri, Codifica codifica) {
  const std::optional<PuntoRichiesto> richiesto = punto_richiesto(coppia, parametri, codifica);
  if (!richiesto) return nullptr;
  const FileVisto* file = richiesto->file;
  const Punto* punto = &richiesto->punto;
  const std::string testo = testo_sorvolo(*coppia, *file, *punto);
  if (testo.empty()) return nullptr;
  DocumentoJson risultato;
  risultato["contents"] = {{"kind", "markdown"}, {"value", testo}};
  if (const std::optional<CampoVoce> campo = campo_al_punto(*coppia, *file, *punto)) {
    risultato["range"] = intervallo(*file, campo->riga, campo->colonna, campo->colonna_fine, codifica);
  }
  return risultato;
}

}  // namespace gs::lsp
