// The commands' text in the terminal's character set: a station named in
// Windows-1252 shows as UTF-8 on a UTF-8 terminal and as an escape on any
// other, while the JSON objects stay UTF-8 whatever the terminal.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "apps/scenario_tool/strumento.h"
#include "base/disco_sistema.h"

namespace gs {
namespace {

const std::string kTreno = "Prova_7-.txt";

struct Uscita {
  int stato = -1;
  std::string uscita;
  std::string errori;
};

Uscita esegui(std::vector<std::string> argomenti, Terminale terminale) {
  DiscoSistema disco;
  std::ostringstream uscita, errori;
  Uscita u;
  u.stato = esegui_scenario_tool(argomenti, disco, uscita, errori, terminale);
  u.uscita = uscita.str();
  u.errori = errori.str();
  return u;
}

// The column the verdict of each row of the timetable's table starts at,
// a column a character as the terminal shows it.
std::vector<std::size_t> colonne_verdetto(const std::string& tabella) {
  std::vector<std::size_t> colonne;
  std::istringstream righe(tabella);
  for (std::string riga; std::getline(righe, riga);) {
    const std::size_t verdetto = riga.rfind("  ") + 2;
    std::size_t colonna = 0;
    for (std::size_t i = 0; i < verdetto; ++i) colonna += (static_cast<unsigned char>(riga[i]) & 0xC0) != 0x80;
    colonne.push_back(colonna);
  }
  return colonne;
}

bool solo_ascii(const std::string& testo) {
  for (const char c : testo) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

class TerminaleComandi : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dir = dir_.percorso().string();
    ASSERT_EQ(esegui({"init", dir, "--skeleton", "--code", "Prova", "--train", "7"}, Terminale::utf8).stato, 0);
    std::string testo = test::leggi_byte(dir_.file(kTreno));
    const std::size_t dove = testo.find("TERMINUS");
    ASSERT_NE(dove, std::string::npos);
    testo.replace(dove, 8, "CITT\xC0");  // À in Windows-1252
    test::scrivi_byte(dir_.file(kTreno), testo);
  }

  test::CartellaTemporanea dir_;
};

TEST_F(TerminaleComandi, TheTimetableTableShowsTheNameInTheTerminalsCharacterSet) {
  const std::string dir = dir_.percorso().string();
  const Uscita utf8 = esegui({"timetable", dir}, Terminale::utf8);
  ASSERT_EQ(utf8.stato, 0) << utf8.errori;
  EXPECT_NE(utf8.uscita.find("CITT\xC3\x80 "), std::string::npos) << utf8.uscita;
  EXPECT_EQ(utf8.uscita.find("CITT\xC0"), std::string::npos) << utf8.uscita;
  const Uscita ascii = esegui({"timetable", dir}, Terminale::ascii);
  EXPECT_NE(ascii.uscita.find("CITT\\u00c0 "), std::string::npos) << ascii.uscita;
  // The columns line up on either terminal, the escape being wider than the
  // character it stands for.
  for (const Uscita* u : {&utf8, &ascii}) {
    const std::vector<std::size_t> colonne = colonne_verdetto(u->uscita);
    ASSERT_GE(colonne.size(), 2u) << u->uscita;
    for (const std::size_t c : colonne) EXPECT_EQ(c, colonne.front()) << u->uscita;
  }
  // The JSON document is UTF-8 on any terminal.
  const Uscita json = esegui({"timetable", dir, "--json"}, Terminale::ascii);
  EXPECT_NE(json.uscita.find("CITT\xC3\x80"), std::string::npos) << json.uscita;
}

// A name wider than the names' column widens it for every row, whole.
TEST_F(TerminaleComandi, ANameWiderThanItsColumnShiftsNoRow) {
  std::string testo = test::leggi_byte(dir_.file(kTreno));
  testo.replace(testo.find("CITT\xC0"), 5, "CITT\xC0 DI SOPRA E DI SOTTO");
  test::scrivi_byte(dir_.file(kTreno), testo);
  for (const Terminale terminale : {Terminale::utf8, Terminale::ascii}) {
    const Uscita u = esegui({"timetable", dir_.percorso().string()}, terminale);
    ASSERT_EQ(u.stato, 0) << u.errori;
    EXPECT_NE(u.uscita.find(" DI SOPRA E DI SOTTO "), std::string::npos) << u.uscita;
    const std::vector<std::size_t> colonne = colonne_verdetto(u.uscita);
    ASSERT_GE(colonne.size(), 2u) << u.uscita;
    for (const std::size_t c : colonne) EXPECT_EQ(c, colonne.front()) << u.uscita;
  }
}

TEST_F(TerminaleComandi, NoCommandWritesAByteOutsideAsciiToAnAsciiTerminal) {
  const std::string dir = dir_.percorso().string();
  const std::vector<std::vector<std::string>> comandi = {
      {"check", dir}, {"compile", dir, "--out", dir_.file("out")}, {"timetable", dir},
      {"documents", dir}, {"check", dir}};
  for (const std::vector<std::string>& comando : comandi) {
    const Uscita u = esegui(comando, Terminale::ascii);
    EXPECT_TRUE(solo_ascii(u.uscita)) << comando.front() << ": " << u.uscita;
    EXPECT_TRUE(solo_ascii(u.errori)) << comando.front() << ": " << u.errori;
  }
  // A name too long for the sheet is quoted, escaped.
  std::string testo = test::leggi_byte(dir_.file(kTreno));
  testo.replace(testo.find("CITT\xC0"), 5, "CITT\xC0 DAL NOME DAVVERO TROPPO LUNGO");
  test::scrivi_byte(dir_.file(kTreno), testo);
  const Uscita check = esegui({"check", dir}, Terminale::ascii);
  EXPECT_NE(check.uscita.find("\\u00c0 DAL NOME"), std::string::npos) << check.uscita;
  EXPECT_TRUE(solo_ascii(check.uscita)) << check.uscita;
  const Uscita documenti = esegui({"documents", dir}, Terminale::ascii);
  EXPECT_NE(documenti.errori.find("\\u00c0 DAL NOME"), std::string::npos) << documenti.errori;
}

// What check writes for another program (JSON, a SARIF log, a CI log's
// annotations) is UTF-8 whatever the terminal.
TEST_F(TerminaleComandi, CheckForProgramsStaysUtf8) {
  const std::string dir = dir_.percorso().string();
  std::string testo = test::leggi_byte(dir_.file(kTreno));
  testo.replace(testo.find("CITT\xC0"), 5, "CITT\xC0 DAL NOME DAVVERO TROPPO LUNGO");
  test::scrivi_byte(dir_.file(kTreno), testo);
  for (const char* forma : {"json", "sarif", "github"}) {
    const Uscita u = esegui({"check", dir, "--format", forma}, Terminale::ascii);
    EXPECT_NE(u.uscita.find("CITT\xC3\x80 DAL NOME"), std::string::npos) << forma << ": " << u.uscita;
  }
}

}  // namespace
}  // namespace gs
