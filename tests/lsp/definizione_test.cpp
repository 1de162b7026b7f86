/*
 * Tests go-to-definition on a scenario opened by scenario_aperto. destinazioni maps a spot in one
 * file to Destinazione values (a file pointer and a line), and righe_in gathers the lines that
 * land in a given file. The cases cover a diagnostic leading to its related places, a slowdown
 * leading to the signals in its stretch, and a station and the signs naming it leading to each
 * other. They also check that definizione answers null where nothing is linked.
 */
#include "lsp/definizione.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenario_aperto.h"

namespace gs::lsp {
namespace {

using test::punto_del_testo;

// The lines (from 1) of `file` the destinations lead to.
std::set<std::int64_t> righe_in(const std::vector<Destinazione>& dove, const FileVisto& file) {
  // Destinations are matched by the FileVisto's address, so only this pair's own file counts.
  std::set<std::int64_t> righe;
  for (const Destinazione& d : dove) {
    if (d.file == &file) righe.insert(d.riga);
  }
  return righe;
}

TEST(Definizione, FromADiagnosticToTheOtherPlacesItConcerns) {
  const CoppiaAnalizzata coppia = test::scenario_aperto();
  // The first diagnostic with related places and a column, so the cursor can be put at its line
  // and column.
  const Diagnostica* con_correlate = nullptr;
  for (const Diagnostica& d : coppia.analisi.diagnostiche) {
    if (!d.correlate.empty() && d.colonna > 0 && !con_correlate) con_correlate = &d;
  }
  ASSERT_NE(con_correlate, nullptr);
  const FileVisto& file = *coppia.file_di_nome(con_correlate->file);
  const std::vector<Destinazione> dove =
      destinazioni(coppia, file, Punto{con_correlate->riga, con_correlate->colonna});
  // One destination per related place, in the same order.
  ASSERT_EQ(dove.size(), con_correlate->correlate.size());
  EXPECT_EQ(dove[0].file, coppia.file_di_nome(con_correlate->correlate[0].file));
  EXPECT_EQ(dove[0].riga, con_correlate->correlate[0].riga);
}

TEST(Definizione, FromASlowdownToTheEntriesInTheStretchItMarks) {
  // Its board at 38,800 m, its end at 41,000 m.
  const CoppiaAnalizzata coppia =
      test::scenario_aperto({}, {{"[rallentamenti]", "rallentamento, 40000, 60, 1000, 1, 1, 0"}});
  const std::set<std::int64_t> righe =
      righe_in(destinazioni(coppia, coppia.treno, punto_del_testo(coppia.treno, "rallentamento, 40000", "40000")),
               coppia.treno);
  // The line of an entry, found by its own text.
  const auto riga_di = [&](const std::string& testo) { return punto_del_testo(coppia.treno, testo, testo).riga; };
  EXPECT_EQ(righe, (std::set<std::int64_t>{riga_di("segnale,  39450"), riga_di("segnale,  40800")}));
}

TEST(Definizione, BetweenAStationAndTheSignsThatBearItsName) {
  const CoppiaAnalizzata coppia = test::scenario_aperto({{"[indicazioni]", "cartello indicatore,  15850, (Signa)"}});
  // The station is written SIGNA and the sign (Signa), yet they link to each other, so the match
  // ignores case.
  const Punto stazione = punto_del_testo(coppia.treno, ", SIGNA", "SIGNA");
  const std::vector<Destinazione> al_cartello = destinazioni(coppia, coppia.treno, stazione);
  EXPECT_EQ(righe_in(al_cartello, coppia.linea),
            (std::set<std::int64_t>{punto_del_testo(coppia.linea, "15850, (Signa)", "c").riga}));
  const std::vector<Destinazione> alla_stazione =
      destinazioni(coppia, coppia.linea, punto_del_testo(coppia.linea, "15850, (Signa)", "cartello"));
  EXPECT_EQ(righe_in(alla_stazione, coppia.treno), (std::set<std::int64_t>{stazione.riga}));
  // A station no sign names leads nowhere.
  EXPECT_TRUE(destinazioni(coppia, coppia.treno, punto_del_testo(coppia.treno, ", EMPOLI", "EMPOLI")).empty());
}

TEST(Definizione, NullWhereThereIsNowhereToGo) {
  const CoppiaAnalizzata coppia = test::scenario_aperto();
  // A cursor on the 82000 of the route length, which nothing links to. It is converted to 0-based
  // for the LSP request.
  const Punto p = punto_del_testo(coppia.linea, "lunghezza percorso", "82000");
  const DocumentoJson parametri = {{"textDocument", {{"uri", test::kUriLinea}}},
                                   {"position", {{"line", p.riga - 1}, {"character", p.colonna - 1}}}};
  EXPECT_TRUE(definizione(&coppia, parametri, Codifica::utf16).is_null());
  // Without a pair, the answer is null too.
  EXPECT_TRUE(definizione(nullptr, parametri, Codifica::utf16).is_null());
}

}  // namespace
}  // namespace gs::lsp
