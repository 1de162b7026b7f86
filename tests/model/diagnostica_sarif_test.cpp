// The SARIF log of a few diagnostics made by hand: a rule for every code of
// both catalogues, each result pointing at its own rule, places in the
// log's 1-based lines and columns, the fix as a replacement, the files named
// against the scenario's folder.
#include "model/diagnostica_sarif.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/codici_diagnostica.h"
#include "model/codici_errore.h"
#include "nome_caso.h"

namespace gs {
namespace {

const DocumentoJson& unico_run(const DocumentoJson& log) {
  EXPECT_EQ(log.at("version"), "2.1.0");
  EXPECT_EQ(log.at("runs").size(), 1u);
  return log.at("runs").at(0);
}

TEST(DiagnosticaSarif, EveryCodeIsARuleAndEveryResultPointsAtItsOwn) {
  Diagnostica insolita = diagnostica(Gravita::avviso, "A_1-.txt", 2, 1, "no-such-code", "m");
  const std::vector<Diagnostica> diagnostiche = {
      diagnostica(Gravita::errore, "A_1-.txt", 38, 1, "unknown-keyword", "m"),
      diagnostica(Gravita::errore, "A_1-.txt", 63, 1, "signal-cell-taken", "m"), insolita};
  const DocumentoJson log = diagnostiche_sarif(diagnostiche, {"s", "https://x.org/errors.md"});
  const DocumentoJson& run = unico_run(log);
  const DocumentoJson& regole = run.at("tool").at("driver").at("rules");

  std::set<std::string> id;
  for (const DocumentoJson& r : regole) {
    EXPECT_TRUE(id.insert(r.at("id").get<std::string>()).second) << r.at("id");
  }
  for (const VoceDiagnostica& v : voci_diagnostica()) EXPECT_EQ(id.count(std::string(v.sigla)), 1u);
  for (const VoceErrore& v : voci_errore()) EXPECT_EQ(id.count(std::string(v.sigla)), 1u);
  EXPECT_EQ(id.count("no-such-code"), 1u);

  const DocumentoJson& risultati = run.at("results");
  ASSERT_EQ(risultati.size(), diagnostiche.size());
  for (std::size_t i = 0; i < diagnostiche.size(); ++i) {
    const DocumentoJson& r = risultati.at(i);
    EXPECT_EQ(r.at("ruleId"), diagnostiche[i].codice);
    EXPECT_EQ(regole.at(r.at("ruleIndex").get<std::size_t>()).at("id"), diagnostiche[i].codice);
  }
  EXPECT_EQ(risultati.at(2).at("level"), "warning");
}

TEST(DiagnosticaSarif, ARuleCarriesItsTextsItsLinkAndTheGraverSeverity) {
  const auto regola = [](const DocumentoJson& log, const std::string& id) {
    for (const DocumentoJson& r : log.at("runs").at(0).at("tool").at("driver").at("rules")) {
      if (r.at("id") == id) return r;
    }
    return DocumentoJson();
  };
  const DocumentoJson log = diagnostiche_sarif({}, {"s", "https://x.org/docs/errors.md"});
  const DocumentoJson chiave = regola(log, "unknown-keyword");
  EXPECT_EQ(chiave.at("helpUri"), "https://x.org/docs/errors.md#diagnostics");
  EXPECT_EQ(chiave.at("defaultConfiguration").at("level"), "error");
  EXPECT_FALSE(chiave.at("shortDescription").at("text").get<std::string>().empty());
  EXPECT_FALSE(chiave.at("help").at("text").get<std::string>().empty());
  EXPECT_EQ(regola(log, "signal-cell-taken").at("helpUri"), "https://x.org/docs/errors.md#scenario-errors");
  EXPECT_EQ(regola(log, "beyond-route").at("defaultConfiguration").at("level"), "warning");
  EXPECT_EQ(regola(log, "curves-overlap").at("defaultConfiguration").at("level"), "error");

  // A rule's link must be an absolute URI: a catalogue named by a relative
  // path, or by a drive, gives none.
  for (const char* relativo : {"docs/errors.md", "C:/doc/errors.md"}) {
    EXPECT_FALSE(regola(diagnostiche_sarif({}, {"s", relativo}), "unknown-keyword").contains("helpUri"))
        << relativo;
  }
}

struct CasoLuogo {
  const char* nome;
  std::int64_t riga, colonna, colonna_fine;
  DocumentoJson regione;  // null: none
};

class LuogoSarif : public ::testing::TestWithParam<CasoLuogo> {};

// The diagnostics count lines and columns from 1, a column in bytes (one
// Windows-1252 byte is one UTF-16 unit) and its end just past the spot, as
// SARIF does; 0 is the whole line or the whole file.
TEST_P(LuogoSarif, KeepsTheDiagnosticsLineAndColumns) {
  const CasoLuogo& caso = GetParam();
  Diagnostica d = diagnostica(Gravita::errore, "A_linea.txt", caso.riga, caso.colonna, "x", "m");
  d.colonna_fine = caso.colonna_fine;
  const DocumentoJson run = unico_run(diagnostiche_sarif({d}, {"s", ""}));
  EXPECT_EQ(run.at("columnKind"), "utf16CodeUnits");
  const DocumentoJson& fisico = run.at("results").at(0).at("locations").at(0).at("physicalLocation");
  EXPECT_EQ(fisico.at("artifactLocation"), DocumentoJson({{"uri", "s/A_linea.txt"}, {"uriBaseId", "%SRCROOT%"}}));
  if (caso.regione.is_null()) {
    EXPECT_FALSE(fisico.contains("region")) << fisico.dump();
  } else {
    EXPECT_EQ(fisico.at("region"), caso.regione);
  }
}

const CasoLuogo kLuoghi[] = {
    {"a span", 38, 1, 8, {{"startLine", 38}, {"startColumn", 1}, {"endColumn", 8}}},
    {"a point", 63, 12, 0, {{"startLine", 63}, {"startColumn", 12}}},
    {"the whole line", 4, 0, 0, {{"startLine", 4}}},
    {"the whole file", 0, 0, 0, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Casi, LuogoSarif, ::testing::ValuesIn(kLuoghi), test::NomeDelCaso{});

TEST(DiagnosticaSarif, RelatedPlacesAndTheFixKeepTheirFilesAndColumns) {
  Diagnostica d = diagnostica(Gravita::errore, "A_1-.txt", 38, 1, "unknown-keyword", "`stazone`?");
  d.colonna_fine = 8;
  d.correlate = {{"A_linea.txt", 5, 3, "the other \xE8"}, {"A_1-.txt", 0, 0, "the file"}};
  d.correzione = Correzione{"write `stazione`", 1, 8, "stazione"};
  const DocumentoJson r = unico_run(diagnostiche_sarif({d}, {"s", ""})).at("results").at(0);

  const DocumentoJson& correlate = r.at("relatedLocations");
  ASSERT_EQ(correlate.size(), 2u);
  EXPECT_EQ(correlate.at(0).at("physicalLocation").at("artifactLocation").at("uri"), "s/A_linea.txt");
  EXPECT_EQ(correlate.at(0).at("physicalLocation").at("region"),
            DocumentoJson({{"startLine", 5}, {"startColumn", 3}}));
  EXPECT_EQ(correlate.at(0).at("message").at("text"), "the other \xC3\xA8");
  EXPECT_FALSE(correlate.at(1).at("physicalLocation").contains("region"));
  EXPECT_NE(correlate.at(0).at("id"), correlate.at(1).at("id"));

  ASSERT_EQ(r.at("fixes").size(), 1u);
  const DocumentoJson& fix = r.at("fixes").at(0);
  EXPECT_EQ(fix.at("description").at("text"), "write `stazione`");
  const DocumentoJson& cambio = fix.at("artifactChanges").at(0);
  EXPECT_EQ(cambio.at("artifactLocation").at("uri"), "s/A_1-.txt");
  EXPECT_EQ(cambio.at("replacements").at(0),
            DocumentoJson({{"deletedRegion", {{"startLine", 38}, {"startColumn", 1}, {"endColumn", 8}}},
                           {"insertedContent", {{"text", "stazione"}}}}));

  // A fix with nowhere to go (no line) is left out rather than misplaced.
  d.riga = 0;
  EXPECT_FALSE(unico_run(diagnostiche_sarif({d}, {"s", ""})).at("results").at(0).contains("fixes"));
}

struct CasoCartella {
  const char* nome;
  std::string cartella;
  DocumentoJson luogo;  // of the file X_linea.txt in it
  DocumentoJson basi;   // the run's originalUriBaseIds; null for none
};

class BaseSarif : public ::testing::TestWithParam<CasoCartella> {};

// Code-scanning services read a relative name from the checkout's root and
// pass over a base of the log's own: a folder given relative is named in
// front of each file; one given absolute is the base its files are named
// against.
TEST_P(BaseSarif, NamesEachFileAsCodeScanningFindsIt) {
  const CasoCartella& caso = GetParam();
  const Diagnostica d = diagnostica(Gravita::errore, "X_linea.txt", 3, 1, "x", "m");
  const DocumentoJson run = unico_run(diagnostiche_sarif({d}, {caso.cartella, ""}));
  EXPECT_EQ(run.at("results").at(0).at("locations").at(0).at("physicalLocation").at("artifactLocation"),
            caso.luogo);
  if (caso.basi.is_null()) {
    EXPECT_FALSE(run.contains("originalUriBaseIds")) << run.dump();
  } else {
    EXPECT_EQ(run.at("originalUriBaseIds"), caso.basi);
  }
}

const DocumentoJson kNessuna = nullptr;
const CasoCartella kCartelle[] = {
    {"relative to the checkout", "scenari/brisca",
     {{"uri", "scenari/brisca/X_linea.txt"}, {"uriBaseId", "%SRCROOT%"}}, kNessuna},
    {"trailing slash", "scenari/", {{"uri", "scenari/X_linea.txt"}, {"uriBaseId", "%SRCROOT%"}}, kNessuna},
    {"current folder", ".", {{"uri", "X_linea.txt"}, {"uriBaseId", "%SRCROOT%"}}, kNessuna},
    {"current folder spelt out", "./scenari", {{"uri", "scenari/X_linea.txt"}, {"uriBaseId", "%SRCROOT%"}},
     kNessuna},
    {"a space and a colon", "a b:c", {{"uri", "a%20b%3Ac/X_linea.txt"}, {"uriBaseId", "%SRCROOT%"}},
     kNessuna},
    {"absolute", "/home/me/s", {{"uri", "X_linea.txt"}, {"uriBaseId", "SCENARIO"}},
     {{"SCENARIO", {{"uri", "file:///home/me/s/"}}}}},
    {"Windows drive", "C:\\scenari\\s", {{"uri", "X_linea.txt"}, {"uriBaseId", "SCENARIO"}},
     {{"SCENARIO", {{"uri", "file:///C:/scenari/s/"}}}}},
};

INSTANTIATE_TEST_SUITE_P(Casi, BaseSarif, ::testing::ValuesIn(kCartelle), test::NomeDelCaso{});

TEST(DiagnosticaSarif, AFileNameBecomesAURIReference) {
  EXPECT_EQ(riferimento_uri("A_52806-.txt"), "A_52806-.txt");
  EXPECT_EQ(riferimento_uri("Citt\xC3\xA0 #1%.txt"), "Citt%C3%A0%20%231%25.txt");
  EXPECT_EQ(riferimento_uri("a\\b/c"), "a/b/c");
}

}  // namespace
}  // namespace gs
