// The authors' reference to the two description files: docs/ holds the
// generator's own output, explain prints it, it leaves out no entry or field,
// and what it says of ranges, cells and the cells the compile adds is true:
// the numbers below are worked out by hand from the rules, and where an entry
// lands is checked against the compile itself.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "compiler/memorizza_percorso.h"
#include "programmi.h"
#include "language/documento_grammatica.h"
#include "language/grammatica.h"
#include "model/tabelle.h"

namespace gs {
namespace {

const std::string& documento() {
  static const std::string testo = documento_grammatica();
  return testo;
}

// The part of the reference about the entry written `parola`: from the
// heading that names it to the next heading of an entry or a part.
std::string sezione(std::string_view parola) {
  const std::string& d = documento();
  const std::string nome = "`" + std::string(parola) + "`";
  std::size_t inizio = 0;
  while ((inizio = d.find("\n### ", inizio)) != std::string::npos) {
    const std::size_t fine_titolo = d.find('\n', inizio + 1);
    if (d.substr(inizio, fine_titolo - inizio).find(nome) != std::string::npos) break;
    inizio = fine_titolo;
  }
  if (inizio == std::string::npos) return "";
  std::size_t fine = d.find("\n## ", inizio + 1);
  fine = std::min(fine, d.find("\n### ", inizio + 1));
  return d.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio);
}

TEST(DocumentoGrammatica, DocsHoldsTheGeneratorsOwnOutput) {
  EXPECT_EQ(test::leggi_byte(std::string(DIRECTORY_SORGENTE) + "/docs/description-files.md"),
            documento())
      << "docs/description-files.md is stale: "
         "scenario_tool explain --grammar --markdown > docs/description-files.md";
}

TEST(DocumentoGrammatica, ExplainPrintsIt) {
  for (const std::vector<std::string>& argomenti :
       {std::vector<std::string>{"explain", "--grammar", "--markdown"},
        std::vector<std::string>{"explain", "--grammar"}}) {
    const test::EsitoProgramma esito = test::esegui_strumento(argomenti);
    EXPECT_EQ(esito.stato, 0) << esito.errori;
    EXPECT_EQ(esito.errori, "");
    EXPECT_TRUE(esito.uscita == documento()) << argomenti.size();
  }
}

// Every kind of entry has its section, with its keywords, every field in its
// row and the text after them where there is one.
TEST(DocumentoGrammatica, LeavesOutNoEntryAndNoField) {
  for (const VoceGrammatica& v : grammatica()) {
    SCOPED_TRACE(v.parola);
    const std::string s = sezione(v.parola);
    ASSERT_FALSE(s.empty());
    for (const Chiave& k : v.chiavi) {
      EXPECT_NE(s.find("`" + std::string(k.testo) + "`"), std::string::npos) << k.testo;
    }
    std::size_t riga = 0;
    for (const CampoGrammatica& c : v.campi) {
      const std::string attesa = "| " + std::to_string(++riga) + " | " + std::string(c.nome) + " |";
      EXPECT_NE(s.find(attesa), std::string::npos) << attesa;
    }
    const std::string testo = "| " + std::to_string(riga + 1) + " | text |";
    EXPECT_EQ(s.find(testo) != std::string::npos, v.con_testo) << testo;
    EXPECT_NE(s.find(std::string(v.esempio)), std::string::npos);
  }
}

// What an author must know and cannot see in the files, with the numbers the
// rules give: a route of 82000 m has (82000 + 7000) / 50 = 1780 cells, so the
// last positions the range check lets through are 1780 * 50 - 100 and - 800.
TEST(DocumentoGrammatica, SaysWhatTheRulesGive) {
  const struct {
    std::string_view entry;  // "" for the parts that are no entry's
    std::string_view frammento;
  } casi[] = {
      {"", "up to 10 such fields in a row in the general section, 2 after it"},
      {"", "88900 m with a margin of 100 m and 88200 m with a margin of 800 m"},
      {"", "a signal at 1000 m lies on cell 21 (1050-1099 m)"},
      {"", "one at 1025 m on cell 22 (1100-1149 m)"},
      {"", "an abbattimento marker at 1000 m lies on cell 20 (1000-1049 m)"},
      {"ripetizione segnali 4 codici", "`4` (4 codes) or `9` (9 codes); with both, 4 codes"},
      {"curvas1", "| 1 | 0.0001 | 10000 m |"},
      {"curvas1", "| 6 | 0.003 | about 333 m |"},
      {"curvas1", "holding `s` (any case) bends left"},
      {"indicatori_vmax", "the example at 7800 m lies on cell 157 (7850-7899 m)"},
      {"velocita' limite", "the example at 500 m from cell 10 (500-549 m)"},
      {"stazione", "| 5 or 6 | P - L to P + 150 | yes | no |"},
      {"stazione", "| 7 or 8 | P - L to P + L | yes | yes |"},
      {"stazione", "| any other below 25 | P - L/2 to P + L/2, the end 50 m further"},
      {"stazione", "| 25 and above | as any other | no | no |"},
      {"stazione", "E / 50 - 1 rounded half to even"},
      {"stazione", "within the first 100 m"},
      {"stazione", "81 to 84 on the 4 cells before the stop marker"},
      {"stazione", "(100 m to 250 m before the stopping point)"},
      {"stazione", "below a 600 m platform"},
      {"stazione", "at least 350 m after the previous one ends"},
      {"stazione", "together at most 78"},
      {"segnale", "100, 200, 300 and 400 m before the signal (C - 2, C - 4, C - 6 and C - 8)"},
      {"rallentamento",
       "beyond 1500 m, the warning board 1200 m before it, cell (x - 1200) / 50 + 1"},
      {"rallentamento", "the 4 cells just before the board"},
      {"", "before every signal in the 20 cells before a warning board (down to cell 3)"},
      {"", "one in each group of cells 5-7, 11-13 and 18-20 before it"},
      {"", "slower than 110 km/h: every 8 cells"},
      {"", "in the 12 cells after it"},
      {"", "(type 12, first value 180)"},
      {"", "from -24 m to 24 m"},
      {"", "`abbattimento` from 26 m to 74 m"},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(std::string(caso.entry) + ": " + std::string(caso.frammento));
    const std::string dove = caso.entry.empty() ? documento() : sezione(caso.entry);
    EXPECT_NE(dove.find(caso.frammento), std::string::npos);
  }
}

// The cell the reference says each example lands on holds the example once
// the compile has read it.
TEST(DocumentoGrammatica, EachExampleLandsWhereItSays) {
  const struct {
    TipoVoce tipo;
    std::int64_t cella;  // worked out: the position / 50, plus 1 but for a marker
    TipoCella attesa;
  } casi[] = {
      {TipoVoce::indicatore, 157, kCellaIndicatoreVelocita},
      {TipoVoce::cartello, 372, kCellaCartello},
      {TipoVoce::segnale, 21, kCellaSegnale},
      {TipoVoce::rallentamento, 801, kCellaInizioRallentamento},
      {TipoVoce::abbattimento, 600, kCellaAbbattimento},
  };
  for (const auto& caso : casi) {
    const VoceGrammatica& v = voce_grammatica(caso.tipo);
    SCOPED_TRACE(v.esempio);
    EXPECT_NE(sezione(v.parola).find("lies on cell " + std::to_string(caso.cella) + " ("),
              std::string::npos);
    const std::string riga = std::string(v.esempio) + "\r\n";
    const bool linea = v.zona == Zona::linea;
    const std::string testo_linea =
        "titolo\r\n[generale]\r\nlunghezza percorso, 82000\r\n[pendenze]\r\n" +
        (linea ? riga : "") + "[fine]\r\n";
    const std::string testo_treno = "titolo\r\n[generale]\r\n" + (linea ? "" : riga) + "[fine]\r\n";
    TabelleScenario tab;
    const EsitoCompilazione esito =
        compila_testi(FlagProfilo::con_profilo, IdentitaScenario{"Prova", "7"}, &testo_linea,
                      &testo_treno, tab);
    ASSERT_EQ(esito.errore(), CodiceErrore::nessuno);
    ASSERT_LT(static_cast<std::size_t>(caso.cella), tab.celle.size());
    EXPECT_EQ(tab.celle[static_cast<std::size_t>(caso.cella)].tipo,
              static_cast<std::uint8_t>(caso.attesa));
  }
}

}  // namespace
}  // namespace gs
