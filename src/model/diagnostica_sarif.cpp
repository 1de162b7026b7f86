#include "model/diagnostica_sarif.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <map>
#include <utility>

#include "base/testo_utf8.h"
#include "base/versione.h"
#include "model/codici_diagnostica.h"
#include "model/codici_errore.h"
#include "model/collegamento_codice.h"

namespace gs {
namespace {

std::string_view livello(Gravita gravita) {
  switch (gravita) {
    case Gravita::errore: return "error";
    case Gravita::avviso: return "warning";
    case Gravita::informazione: return "note";
  }
  return "error";
}

// A code with two severities starts at the graver; each result says its own.
std::string_view livello_codice(const GravitaCodice& g) {
  return g.errore ? "error" : g.avviso ? "warning" : "note";
}

DocumentoJson testo_sarif(std::string_view testo_1252) { return {{"text", stringa_json(testo_1252)}}; }

// The meaning up to its first colon or semicolon: what the code is, without
// why it matters.
std::string_view in_breve(std::string_view significato) {
  const std::size_t fine = std::min(significato.find(": "), significato.find("; "));
  return significato.substr(0, fine);
}

// A scheme ("https:", "file:") before anything else; a drive ("C:") is none.
bool uri_assoluto(std::string_view uri) {
  const std::size_t due_punti = uri.find(':');
  if (due_punti == std::string_view::npos || due_punti < 2) return false;
  if (!std::isalpha(static_cast<unsigned char>(uri[0]))) return false;
  return std::all_of(uri.begin(), uri.begin() + static_cast<std::ptrdiff_t>(due_punti), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

DocumentoJson regola(std::string_view sigla, std::string_view significato, std::string_view rimedio,
                     std::string_view livello_predefinito, const std::string& documentazione) {
  DocumentoJson r;
  r["id"] = stringa_json(sigla);
  r["shortDescription"] = testo_sarif(in_breve(significato));
  r["fullDescription"] = testo_sarif(significato);
  r["help"] = testo_sarif(rimedio);
  // A rule's link must be an absolute URI; a catalogue given by a relative
  // path is no link.
  if (uri_assoluto(documentazione)) {
    r["helpUri"] = utf8_o_windows1252(collegamento_codice(documentazione, std::string(sigla)));
  }
  r["defaultConfiguration"] = {{"level", std::string(livello_predefinito)}};
  return r;
}

// Every code of the two catalogues, a diagnostic's first where a name is in
// both, and at the end any code of `diagnostiche` neither holds.
DocumentoJson regole(const std::vector<Diagnostica>& diagnostiche, const std::string& documentazione,
                     std::map<std::string, std::size_t>& indici) {
  DocumentoJson lista = DocumentoJson::array();
  const auto aggiungi = [&](std::string_view sigla, DocumentoJson r) {
    if (!indici.emplace(std::string(sigla), lista.size()).second) return;
    lista.push_back(std::move(r));
  };
  for (const VoceDiagnostica& v : voci_diagnostica()) {
    aggiungi(v.sigla, regola(v.sigla, v.significato, v.rimedio, livello_codice(v.gravita), documentazione));
  }
  for (const VoceErrore& v : voci_errore()) {
    aggiungi(v.sigla, regola(v.sigla, v.significato, v.rimedio, "error", documentazione));
  }
  for (const Diagnostica& d : diagnostiche) {
    if (indici.count(d.codice) == 0) aggiungi(d.codice, {{"id", stringa_json(d.codice)}});
  }
  return lista;
}

bool assoluto(std::string_view percorso) {
  const bool unita = percorso.size() >= 2 && std::isalpha(static_cast<unsigned char>(percorso[0])) &&
                     percorso[1] == ':';
  return unita || (!percorso.empty() && (percorso[0] == '/' || percorso[0] == '\\'));
}

// How the log names a file of the scenario: from the checkout's root
// (%SRCROOT%), the folder before it, where the folder was given relative, as
// code-scanning services read a name; against the folder's own base
// (kBaseSarif, a "file:" URI) where it was given absolute.
struct Radice {
  std::string prefisso;  // "scenari/brisca/", or empty
  std::string base;
};

Radice radice(std::string cartella) {
  cartella = utf8_o_windows1252(cartella);
  while (cartella.size() > 1 && (cartella.back() == '/' || cartella.back() == '\\')) cartella.pop_back();
  if (assoluto(cartella)) return {"", std::string(kBaseSarif)};
  while (cartella.starts_with("./") || cartella.starts_with(".\\")) cartella.erase(0, 2);
  if (cartella.empty() || cartella == ".") return {"", "%SRCROOT%"};
  return {riferimento_uri(cartella) + "/", "%SRCROOT%"};
}

DocumentoJson luogo_file(const Radice& r, const std::string& file) {
  return {{"uri", r.prefisso + riferimento_uri(utf8_o_windows1252(file))}, {"uriBaseId", r.base}};
}

// Line and columns from 1; the region stops just before `colonna_fine`. No
// region for the file as a whole, no column for the line as a whole.
DocumentoJson regione(std::int64_t riga, std::int64_t colonna, std::int64_t colonna_fine) {
  DocumentoJson r;
  r["startLine"] = riga;
  if (colonna > 0) r["startColumn"] = colonna;
  if (colonna > 0 && colonna_fine >= colonna) r["endColumn"] = colonna_fine;
  return r;
}

DocumentoJson luogo_fisico(const Radice& r, const std::string& file, std::int64_t riga,
                           std::int64_t colonna, std::int64_t colonna_fine) {
  DocumentoJson luogo;
  luogo["artifactLocation"] = luogo_file(r, file);
  if (riga > 0) luogo["region"] = regione(riga, colonna, colonna_fine);
  return luogo;
}

DocumentoJson correzione_sarif(const Radice& r, const Diagnostica& d) {
  const Correzione& c = *d.correzione;
  DocumentoJson sostituzione;
  sostituzione["deletedRegion"] = regione(d.riga, c.colonna, c.colonna_fine);
  sostituzione["insertedContent"] = {{"text", stringa_sistema_json(c.testo)}};
  DocumentoJson cambio;
  cambio["artifactLocation"] = luogo_file(r, d.file);
  cambio["replacements"] = DocumentoJson::array({std::move(sostituzione)});
  DocumentoJson correzione;
  correzione["description"] = {{"text", stringa_sistema_json(c.titolo)}};
  correzione["artifactChanges"] = DocumentoJson::array({std::move(cambio)});
  return correzione;
}

// A fix lands on the diagnostic's line, between columns it names in order.
bool correzione_a_posto(const Diagnostica& d) {
  return d.correzione && d.riga > 0 && d.correzione->colonna > 0 &&
         d.correzione->colonna_fine >= d.correzione->colonna;
}

DocumentoJson risultato(const Radice& radice, const Diagnostica& d, std::size_t indice_regola) {
  DocumentoJson r;
  r["ruleId"] = stringa_json(d.codice);
  r["ruleIndex"] = indice_regola;
  r["level"] = std::string(livello(d.gravita));
  r["message"] = {{"text", stringa_sistema_json(d.messaggio)}};
  r["locations"] = DocumentoJson::array(
      {{{"physicalLocation", luogo_fisico(radice, d.file, d.riga, d.colonna, d.colonna_fine)}}});
  if (!d.correlate.empty()) {
    DocumentoJson correlate = DocumentoJson::array();
    for (const Correlata& c : d.correlate) {
      DocumentoJson luogo;
      luogo["id"] = correlate.size() + 1;
      luogo["physicalLocation"] = luogo_fisico(radice, c.file, c.riga, c.colonna, 0);
      luogo["message"] = {{"text", stringa_sistema_json(c.messaggio)}};
      correlate.push_back(std::move(luogo));
    }
    r["relatedLocations"] = std::move(correlate);
  }
  if (correzione_a_posto(d)) r["fixes"] = DocumentoJson::array({correzione_sarif(radice, d)});
  return r;
}

// The folder as the base's URI, ending in "/": a "file:" URI for an absolute
// path, otherwise a reference against the checkout's root (%SRCROOT%, which
// the reader of the log knows).
DocumentoJson base_cartella(std::string cartella) {
  cartella = utf8_o_windows1252(cartella);
  while (cartella.size() > 1 && (cartella.back() == '/' || cartella.back() == '\\')) cartella.pop_back();
  if (cartella.empty()) cartella = ".";
  if (!assoluto(cartella)) return {{"uri", riferimento_uri(cartella) + "/"}, {"uriBaseId", "%SRCROOT%"}};
  std::string uri = "file://";
  if (cartella[0] != '/' && cartella[0] != '\\') {
    uri += '/';
    uri += cartella.substr(0, 2);  // the drive, "C:"
    cartella.erase(0, 2);
  }
  uri += riferimento_uri(cartella);
  if (uri.back() != '/') uri += '/';
  return {{"uri", uri}};
}

}  // namespace

std::string riferimento_uri(std::string_view percorso) {
  std::string uri;
  for (const char c : percorso) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      uri += c;
    } else if (c == '\\') {
      uri += '/';
    } else {
      char cifre[4];
      std::snprintf(cifre, sizeof cifre, "%%%02X", byte);
      uri += cifre;
    }
  }
  return uri;
}

DocumentoJson diagnostiche_sarif(const std::vector<Diagnostica>& diagnostiche,
                                 const OrigineSarif& origine) {
  std::map<std::string, std::size_t> indici;
  DocumentoJson driver;
  driver["name"] = "scenario_tool";
  driver["version"] = versione_progetto();
  driver["rules"] = regole(diagnostiche, origine.documentazione, indici);

  DocumentoJson risultati = DocumentoJson::array();
  const Radice r = radice(origine.cartella);
  for (const Diagnostica& d : diagnostiche) risultati.push_back(risultato(r, d, indici.at(d.codice)));

  DocumentoJson run;
  run["tool"] = {{"driver", std::move(driver)}};
  if (r.base == kBaseSarif) {
    run["originalUriBaseIds"] = {{std::string(kBaseSarif), base_cartella(origine.cartella)}};
  }
  // A Windows-1252 character is one UTF-16 code unit: a byte column is the column.
  run["columnKind"] = "utf16CodeUnits";
  run["results"] = std::move(risultati);

  DocumentoJson log;
  log["$schema"] = "https://json.schemastore.org/sarif-2.1.0.json";
  log["version"] = "2.1.0";
  log["runs"] = DocumentoJson::array({std::move(run)});
  return log;
}

}  // namespace gs
