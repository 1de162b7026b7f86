// Writers together: compiles of two scenarios of one name, started at once
// into one folder, take turns under the folder's lock, so every round ends
// with one scenario's whole set of compiled files, never a mix of the two.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aiuti_test.h"
#include "programmi.h"

namespace gs {
namespace {

using test::tra_apici;

std::vector<std::string> compilati(const test::CartellaTemporanea& dir) {
  std::vector<std::string> byte;
  for (const auto& nome : test::kCompilati) byte.push_back(test::leggi_byte(dir.file(nome)));
  return byte;
}

// A scenario written by init; `pendenza` replaces its first gradient's line.
void scenario(const test::CartellaTemporanea& dir, const std::string& pendenza) {
  ASSERT_EQ(test::esegui_strumento({"init", dir.percorso().string()}).stato, 0);
  const std::string linea = dir.file(test::kDescrizioni[0]);
  std::string testo = test::leggi_byte(linea);
  const std::string prima = "pendenza  , 300    , 4";
  const auto dove = testo.find(prima);
  ASSERT_NE(dove, std::string::npos);
  testo.replace(dove, prima.size(), pendenza);
  test::scrivi_byte(linea, testo);
}

TEST(ScrittoriInsieme, CompilesStartedTogetherLeaveOneWholeSet) {
  const test::CartellaTemporanea a;
  const test::CartellaTemporanea b;
  scenario(a, "pendenza  , 300    , 4");
  scenario(b, "pendenza  , 300    , 7");
  ASSERT_EQ(test::esegui_strumento({"compile", a.percorso().string()}).stato, 0);
  ASSERT_EQ(test::esegui_strumento({"compile", b.percorso().string()}).stato, 0);
  const auto set_a = compilati(a);
  const auto set_b = compilati(b);
  ASSERT_NE(set_a, set_b);

  const test::CartellaTemporanea uscita;
  const test::CartellaTemporanea registro;
  std::string insieme;
  for (int i = 0; i < 8; ++i) {
    const auto& da = i % 2 == 0 ? a : b;
    insieme += "{ " + tra_apici(SCENARIO_TOOL_EXE) + " compile " +
               tra_apici(da.percorso().string()) + " --out " +
               tra_apici(uscita.percorso().string()) + " > /dev/null 2>&1 || echo failed; } & ";
  }
  for (int giro = 0; giro < 10; ++giro) {
    SCOPED_TRACE("round " + std::to_string(giro));
    const auto esito = test::esegui_comando(insieme + "wait", registro);
    ASSERT_EQ(esito.stato, 0) << esito.errori;
    EXPECT_EQ(esito.uscita, "") << "every compile ends well";
    const auto trovati = compilati(uscita);
    EXPECT_TRUE(trovati == set_a || trovati == set_b) << "a mix of the two scenarios";
    std::size_t nomi = 0;
    for (const auto& voce : std::filesystem::directory_iterator(uscita.percorso())) {
      (void)voce;
      ++nomi;
    }
    EXPECT_EQ(nomi, test::kCompilati.size()) << "nothing left beside the set";
  }
}

}  // namespace
}  // namespace gs
