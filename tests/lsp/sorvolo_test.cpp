#include "lsp/sorvolo.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenario_aperto.h"
#include "base/testo_utf8.h"

namespace gs::lsp {
namespace {

using test::punto_del_testo;

struct CasoSorvolo {
  bool del_treno;
  std::string riga;   // a piece of the line hovered
  std::string pezzo;  // and the text on it the cursor stands on
  std::vector<std::string> attesi;
};

TEST(Sorvolo, SaysWhatEachFieldIsAndWhatTheCompileMakesOfIt) {
  // A sign, a speed limit the compile rounds down to its step and a slowdown, on open buffers.
  const CoppiaAnalizzata coppia =
      test::scenario_aperto({{"[indicazioni]", "cartello indicatore, 50100, Citt\xE0"}},
                            {{"velocita' limite , 15000", "velocita' limite , 16000 , 82"},
                                 {"[rallentamenti]", "rallentamento, 40000, 60, 1000, 1, 1, 0"}});
  const std::vector<CasoSorvolo> casi = {
      {false, "lunghezza percorso", "lunghezza", {"**`lunghezza percorso`**", "the route's length", "Fills record 84"}},
      {false, "lunghezza percorso", "82000",
       {"**route length**", "82,000 m (82.000 km)", "up to 1,000,000 (beyond, the compile fails)"}},
      // A gradient's position: its cell, and how far it holds.
      {false, "pendenza  , 300 ", "300",
       {"**position** of `pendenza` at 300 m", "300 m (0.300 km)", "Lands on cell 6 (300-349 m)",
        "up to the next `pendenza` at 500 m (cell 10)"}},
      // A curve by its keyword as written, which says which way it bends.
      {false, "curvad3,  1150", "curvad3", {"**`curvad3` at 1150 m**", "(bends right)"}},
      {false, "curvas2,   700", "curvas2", {"**`curvas2` at 700 m**", "(bends left)"}},
      {false, "pendenza  , 4000", "-4", {"**gradient**", "-4 per mille", "from -100 to 155 (beyond, the compile fails)"}},
      // A signal's writes, from the placement log: its cell one further on, and its approach marks.
      {true, "segnale,   1000,", "segnale",
       {"**`segnale` at 1000 m**", "The compile writes:", "signal (type 1) on cell 21, 1,050-1,099 m", "approach marks on"}},
      {true, "segnale,   1000,", "1000", {"**position**", "Lands on cell 21 (1050-1099 m)", "(type 1) on cell 21"}},
      // A slowdown's cells, and the markers the walk after reading places for it.
      {true, "rallentamento, 40000", "rallentamento",
       {"slowdown warning board (type 4) on cell 777, 38,850-38,899 m", "slowdown approach (type 5) on cells 773-776",
        "for it, after reading: abbattimento marker (type 12) on "}},
      {true, "segnale,  74800", "190", {"**tempo**", "190 s (00:03:10)", "from 0 to 255"}},
      {true, "FIRENZE RIFREDI", "18,10", {"**hours**", "the time 18:10:00"}},
      {true, "FIRENZE RIFREDI", "RIFREDI", {"**`stazione` FIRENZE RIFREDI at 2750 m**", "the name `FIRENZE RIFREDI`"}},
      {true, "FIRENZE RIFREDI", "600", {"**platform length**", "a multiple of 100 (else the compile fails)"}},
      // A sign's text, Windows-1252 in the file, UTF-8 in the answer.
      {false, "50100, Citt", "Citt", {"the name `Citt\xC3\xA0`"}},
      // A value the compile changes: the diagnostic and the code's explanation with it.
      {true, "16000 , 82", "82",
       {"**speed**", "82 km/h", "**error** `value-changed`", "80", "Usual fix:"}},
  };
  for (const CasoSorvolo& c : casi) {
    SCOPED_TRACE(c.riga + " / " + c.pezzo);
    const FileVisto& file = c.del_treno ? coppia.treno : coppia.linea;
    const std::string testo = testo_sorvolo(coppia, file, punto_del_testo(file, c.riga, c.pezzo));
    for (const std::string& atteso : c.attesi) EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n" << testo;
  }
}

TEST(Sorvolo, NothingBetweenFieldsNorPastTheText) {
  const CoppiaAnalizzata coppia = test::scenario_aperto();
  // The blanks between a gradient's comma and its position.
  const Punto tra = punto_del_testo(coppia.linea, "pendenza  , 300 ", ", 300");
  EXPECT_EQ(testo_sorvolo(coppia, coppia.linea, tra), "");
  // The header line holds no entry.
  EXPECT_EQ(testo_sorvolo(coppia, coppia.linea, punto_del_testo(coppia.linea, "[pendenze]", "pendenze")), "");
  const DocumentoJson oltre = {{"textDocument", {{"uri", test::kUriLinea}}},
                               {"position", {{"line", 100000}, {"character", 0}}}};
  EXPECT_TRUE(risposta_sorvolo(&coppia, oltre, Codifica::utf16).is_null());
  EXPECT_TRUE(risposta_sorvolo(nullptr, oltre, Codifica::utf16).is_null());
}

TEST(Sorvolo, AMissingFilesDiagnosticIsExplainedAtTheTopOfTheOtherFile) {
  DiscoMemoria disco;
  disco.crea_cartella("/s");
  dati_linea(identita_incorporata(), Cartella(disco, "/s"));
  Documenti documenti;
  documenti.apri(test::kUriLinea, testo_utf8(*disco.byte("/s/Brisca_Nolte_linea.txt")), 1);
  const CoppiaAnalizzata coppia = *analizza_coppia(test::kUriLinea, documenti, disco);
  const std::string testo = testo_sorvolo(coppia, coppia.linea, Punto{1, 1});
  EXPECT_NE(testo.find("`missing-file`"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Usual fix:"), std::string::npos) << testo;
  EXPECT_EQ(testo_sorvolo(coppia, coppia.linea, Punto{1, 2}).find("`missing-file`"), std::string::npos);
}

TEST(Sorvolo, ACharacterBeyondTheBasicPlaneCountsAsTheAgreedUnitsSay) {
  // A sign whose text opens with an emoji: two UTF-16 units, four UTF-8 bytes, one column.
  std::u32string linea = test::testo_incorporato(false, {{"[indicazioni]", "cartello indicatore, 50100, @ X"}});
  linea[linea.find(U", @ X") + 2] = U'\U0001F600';
  const CoppiaAnalizzata coppia = test::scenario_dei_testi(linea, test::testo_incorporato(true));
  const Punto x = punto_del_testo(coppia.linea, "50100, ", " X");
  struct Caso {
    Codifica codifica;
    std::int64_t inizio, fine;  // of the text, in units
  };
  for (const Caso& c : {Caso{Codifica::utf16, 28, 32}, Caso{Codifica::utf8, 28, 34}}) {
    SCOPED_TRACE(c.fine);
    // The cursor on the X, past the emoji: the sign's text, its range in units.
    const DocumentoJson parametri = {{"textDocument", {{"uri", test::kUriLinea}}},
                                     {"position", {{"line", x.riga - 1}, {"character", c.fine - 1}}}};
    const DocumentoJson h = risposta_sorvolo(&coppia, parametri, c.codifica);
    ASSERT_TRUE(h.is_object());
    EXPECT_NE(h["contents"]["value"].get<std::string>().find("the name `"), std::string::npos);
    EXPECT_EQ(h["range"]["start"]["character"], c.inizio);
    EXPECT_EQ(h["range"]["end"]["character"], c.fine);
  }
  // On the emoji itself: it cannot be saved, said with the character as it is.
  const std::string sull_emoji = testo_sorvolo(coppia, coppia.linea, Punto{x.riga, x.colonna - 1});
  EXPECT_NE(sull_emoji.find("**error** `not-windows-1252`: '\xF0\x9F\x98\x80' (U+1F600)"), std::string::npos) << sull_emoji;
  EXPECT_NE(sull_emoji.find("Usual fix:"), std::string::npos);
}

TEST(Sorvolo, AnswersInMarkdownWithTheFieldsRangeInTheAgreedUnits) {
  const CoppiaAnalizzata coppia = test::scenario_aperto();
  const Punto p = punto_del_testo(coppia.linea, "lunghezza percorso", "82000");
  const DocumentoJson parametri = {{"textDocument", {{"uri", test::kUriLinea}}},
                                   {"position", {{"line", p.riga - 1}, {"character", p.colonna + 1}}}};
  const DocumentoJson h = risposta_sorvolo(&coppia, parametri, Codifica::utf16);
  ASSERT_TRUE(h.is_object());
  EXPECT_EQ(h["contents"]["kind"], "markdown");
  EXPECT_EQ(h["range"]["start"], (DocumentoJson{{"line", p.riga - 1}, {"character", p.colonna - 1}}));
  EXPECT_EQ(h["range"]["end"], (DocumentoJson{{"line", p.riga - 1}, {"character", p.colonna + 4}}));
}

}  // namespace
}  // namespace gs::lsp
