// What the checks do with files far larger than any author writes: lines
// past 64 KiB are looked at up to there, and a file's diagnostics of one code
// are listed up to a limit and then summed up, at their line. The exact
// compile reads such files as it reads any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analisi.h"
#include "analysis/verifica.h"
#include "base/documento_testo.h"
#include "embedded/dati_linea.h"
#include "embedded/dati_treno.h"
#include "language/righe_descrizione.h"
#include "model/nomi_file.h"

namespace gs {
namespace {

const IdentitaScenario kId{"Brisca_Nolte", "52806"};

// The embedded scenario with `righe` written into the train file just before
// its closing [fine].
TestiScenario con_righe_nel_treno(const std::string& righe) {
  TestiScenario testi;
  testi.id = kId;
  testi.linea = testo_documento(righe_linea());
  std::string treno = testo_documento(righe_treno());
  treno.insert(treno.rfind("[fine]"), righe);
  testi.treno = treno;
  return testi;
}

std::int64_t riga_della_fine(const TestiScenario& testi) {
  const std::string& t = *testi.treno;
  return std::count(t.begin(), t.begin() + static_cast<long>(t.rfind("[fine]")), '\n') + 1;
}

std::vector<const Diagnostica*> del_codice(const Analisi& a, const std::string& codice) {
  std::vector<const Diagnostica*> trovate;
  for (const Diagnostica& d : a.diagnostiche) {
    if (d.codice == codice && d.file == nome_descrizione_treno(kId)) trovate.push_back(&d);
  }
  return trovate;
}

std::string ripeti(const std::string& riga, std::size_t volte) {
  std::string testo;
  for (std::size_t i = 0; i < volte; ++i) testo += riga;
  return testo;
}

struct CasoLimite {
  const char* nome;
  std::size_t righe;        // lines of an unknown keyword
  std::size_t elencate;     // unknown-keyword diagnostics listed
  std::string riassunto;    // what the last listed one ends with; empty: nothing left out
};

void PrintTo(const CasoLimite& caso, std::ostream* os) { *os << caso.nome; }

class LimiteDiagnostiche : public ::testing::TestWithParam<CasoLimite> {};

TEST_P(LimiteDiagnostiche, TheOnePastTheLimitSaysHowManyMoreFollowAndWhere) {
  const CasoLimite& caso = GetParam();
  const TestiScenario testi = con_righe_nel_treno(ripeti("x\r\n", caso.righe));
  const Analisi a = analizza(testi, FlagProfilo::con_profilo);
  const auto sconosciute = del_codice(a, "unknown-keyword");
  ASSERT_EQ(sconosciute.size(), caso.elencate);
  const std::int64_t prima = riga_della_fine(testi) - static_cast<std::int64_t>(caso.righe);
  for (std::size_t i = 0; i < sconosciute.size(); ++i) {
    EXPECT_EQ(sconosciute[i]->riga, prima + static_cast<std::int64_t>(i)) << "each at its own line";
  }
  const std::string& ultimo = sconosciute.back()->messaggio;
  if (caso.riassunto.empty()) {
    EXPECT_EQ(ultimo.find("more like it"), std::string::npos) << ultimo;
  } else {
    const std::string atteso =
        caso.riassunto + std::to_string(riga_della_fine(testi) - 1) +
        ", not listed: the checks list 1000 of a kind in a file, then this one";
    EXPECT_TRUE(ultimo.ends_with(atteso)) << ultimo;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Verifica, LimiteDiagnostiche,
    ::testing::Values(CasoLimite{"up_to_the_limit", kDiagnosticheElencate, kDiagnosticheElencate, ""},
                      CasoLimite{"one_past_it", kDiagnosticheElencate + 1,
                                 kDiagnosticheElencate + 1, ""},
                      CasoLimite{"many_past_it", kDiagnosticheElencate + 500,
                                 kDiagnosticheElencate + 1,
                                 "; and 499 more like it from here to line "}),
    [](const auto& info) { return std::string(info.param.nome); });

// The tables a compile leaves, with its outcome.
void stesso_compilato(const Analisi& a, const Analisi& b) {
  EXPECT_EQ(a.esito.errore(), b.esito.errore());
  EXPECT_EQ(a.esito.numero_celle, b.esito.numero_celle);
  EXPECT_TRUE(a.tabelle->record == b.tabelle->record);
  EXPECT_TRUE(a.tabelle->celle == b.tabelle->celle);
}

TEST(LimiteDiagnostiche, GarbageLinesPastTheLimitCompileAsTheyDid) {
  const Analisi pulita = analizza(con_righe_nel_treno(""), FlagProfilo::con_profilo);
  const Analisi sporca =
      analizza(con_righe_nel_treno(ripeti("x\r\n", 3000)), FlagProfilo::con_profilo);
  stesso_compilato(sporca, pulita);
}

// An entry past the first 64 KiB of a line: the compile reads it as if it
// stood on a line of its own; the checks warn that they stopped at the cut.
TEST(RigaLunga, TheCompileReadsPastWhereTheChecksStop) {
  const std::string voce = "velocita' limite, 75000, 120";
  const std::string vuoti = ripeti(",", kByteControllatiRiga + 100);
  const TestiScenario lunga = con_righe_nel_treno("-" + vuoti + voce + "\r\n");
  const Analisi a = analizza(lunga, FlagProfilo::con_profilo);
  stesso_compilato(a, analizza(con_righe_nel_treno("-" + ripeti(",", 10) + voce + "\r\n"),
                               FlagProfilo::con_profilo));

  const auto lunghe = del_codice(a, "long-line");
  ASSERT_EQ(lunghe.size(), 1u);
  EXPECT_EQ(lunghe.front()->riga, riga_della_fine(lunga) - 1);
  EXPECT_EQ(lunghe.front()->colonna, static_cast<std::int64_t>(kByteControllatiRiga));
  EXPECT_EQ(lunghe.front()->gravita, Gravita::avviso);
  EXPECT_FALSE(a.con_errori());
}

// Where a long line is cut: at the last comma within the limit, so that no
// field is cut in two, or at the limit itself where there is no comma.
struct CasoTaglio {
  const char* nome;
  std::string riga;
  std::size_t controllati;  // bytes the checks look at
};

void PrintTo(const CasoTaglio& caso, std::ostream* os) { *os << caso.nome; }

class TaglioRiga : public ::testing::TestWithParam<CasoTaglio> {};

TEST_P(TaglioRiga, CutsAtTheLastCommaWithinTheLimit) {
  const CasoTaglio& caso = GetParam();
  const std::string testo = caso.riga + "\r\nsegue";
  ScorriRighe righe(testo);
  Riga riga;
  ASSERT_TRUE(righe.prossima(riga));
  EXPECT_EQ(riga.intera.size(), caso.riga.size());
  EXPECT_EQ(riga.testo.size(), caso.controllati);
  EXPECT_EQ(riga.tagliata(), caso.controllati < caso.riga.size());
  ASSERT_TRUE(righe.prossima(riga)) << "the next line follows as it did";
  EXPECT_EQ(riga.numero, 2);
  EXPECT_EQ(riga.testo, "segue");
}

const std::size_t kLimite = kByteControllatiRiga;

INSTANTIATE_TEST_SUITE_P(
    Verifica, TaglioRiga,
    ::testing::Values(
        CasoTaglio{"at_the_limit", std::string(kLimite, 'a'), kLimite},
        CasoTaglio{"no_comma", std::string(kLimite + 10, 'a'), kLimite},
        CasoTaglio{"commas", std::string(kLimite + 10, ','), kLimite - 1},
        CasoTaglio{"a_field_across_the_limit",
                   std::string(kLimite - 5, 'a') + "," + std::string(20, 'b'), kLimite - 5}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace gs
