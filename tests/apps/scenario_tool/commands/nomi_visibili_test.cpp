// A scenario whose code and train number hold terminal controls, a carriage
// return and bytes that are no UTF-8, put through every command: whatever the
// command says of it, on either stream, reaches the terminal escaped.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "base/testo_utf8.h"
#include "programmi.h"

namespace gs {
namespace {

// A window title, a bell, a cleared screen, a carriage return, bytes no UTF-8 holds.
const std::string kCodice = "X\x1b]0;t\x07\x1b[2J\r\xff\xfe";
const std::string kTreno = "5\x1b[1m";

// The first byte a terminal would obey or show as garbage, or none.
std::string byte_crudo(const std::string& testo) {
  for (const char c : testo) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0x1b || b == 0x07 || b == '\r' || b == 0xff || b == 0xfe) {
      return "a raw byte " + std::to_string(b);
    }
  }
  return "";
}

TEST(NomiVisibili, NoCommandLetsAByteOfAHostileNameReachTheTerminal) {
  const test::CartellaTemporanea dir;
  const test::CartellaTemporanea fuori;
  const std::string d = dir.percorso().string();
  const test::EsitoProgramma scritto =
      test::esegui_strumento({"init", d, "--code", kCodice, "--train", kTreno});
  ASSERT_EQ(scritto.stato, 0) << scritto.errori;
  const std::string zip = fuori.file("a.zip");
  const std::string sim = dir.file(kCodice + "_" + kTreno + ".sim");
  const std::vector<std::vector<std::string>> comandi = {
      {"check", d},
      {"check", d, "--train", "\x1b[2Jnone"},
      {"compile", d},
      {"documents", d},
      {"timetable", d},
      {"plot", d, "-o", fuori.file("a.svg")},
      {"pack", d, "-o", zip},
      {"verify", zip},
      {"dump", sim},
      {"diff", d, d},
      {"check", dir.file("\x1b[2J\xff")},
      {"nope\x1b[2J"},
      {"check", d, "--\x07"},
  };
  bool nominato = false;
  for (const auto& comando : comandi) {
    SCOPED_TRACE(testo_visibile(comando.front()));
    const test::EsitoProgramma esito = test::esegui_strumento(comando);
    EXPECT_EQ(byte_crudo(esito.uscita), "") << testo_visibile(esito.uscita);
    EXPECT_EQ(byte_crudo(esito.errori), "") << testo_visibile(esito.errori);
    const std::string detto = esito.uscita + esito.errori;
    nominato = nominato || detto.find("X\\x1b]0;t\\x07") != std::string::npos;
  }
  EXPECT_TRUE(nominato) << "the code is never named";
}

}  // namespace
}  // namespace gs
