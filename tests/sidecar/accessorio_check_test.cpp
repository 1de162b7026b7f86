// The sidecar as the author meets it: init writes it, check reports its
// problems at their lines among the description files' own, compile reports
// them as check does, and its compiled files are the same with any sidecar or
// none.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "aiuti_test.h"
#include "model/nomi_file.h"
#include "programmi.h"
#include "sidecar/lettura_accessorio.h"
#include "embedded/accessorio_incorporato.h"
#include "sidecar/stampa_accessorio.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

const IdentitaScenario kId = identita_incorporata();

// A folder that init filled.
struct Scenario {
  test::CartellaTemporanea dir;
  Scenario() {
    const test::EsitoProgramma init = test::esegui_strumento({"init", dir.percorso().string()});
    EXPECT_EQ(init.stato, 0) << init.errori;
  }
  std::string accessorio() const { return dir.file(nome_accessorio(kId)); }
};

TEST(AccessorioInit, WritesTheDefaultsWhichCheckTakesWithoutAWarning) {
  Scenario s;
  EXPECT_EQ(test::leggi_byte(s.accessorio()), testo_accessorio(valori_accessorio_incorporati()));
  const test::EsitoProgramma check =
      test::esegui_strumento({"check", s.dir.percorso().string(), "--strict", "--json"});
  EXPECT_EQ(check.stato, 0) << check.uscita;
  // Every key is given: the sidecar says nothing.
  const auto json = nlohmann::json::parse(check.uscita);
  for (const auto& d : json.at("diagnostics")) {
    EXPECT_NE(d.at("file"), nome_accessorio(kId)) << d.dump();
  }
}

TEST(AccessorioInit, AnAuthorsSidecarIsNotReplacedWithoutForce) {
  test::CartellaTemporanea dir;
  test::scrivi_byte(dir.file(nome_accessorio(kId)), "[train]\nrank = \"A\"\n");
  const test::EsitoProgramma init = test::esegui_strumento({"init", dir.percorso().string()});
  EXPECT_NE(init.stato, 0);
  EXPECT_NE(init.errori.find(nome_accessorio(kId)), std::string::npos) << init.errori;
  EXPECT_EQ(test::leggi_byte(dir.file(nome_accessorio(kId))), "[train]\nrank = \"A\"\n");
}

TEST(AccessorioCheck, ShowsTheSidecarsProblemsAtTheirLinesAfterTheDescriptionFiles) {
  Scenario s;
  test::scrivi_byte(s.accessorio(), "[train]\nrank = \"A\"\npower_kw = -5\nlocomotiv_mass_t = 80\n");
  const test::EsitoProgramma check = test::esegui_strumento({"check", s.dir.percorso().string()});
  EXPECT_EQ(check.stato, 1) << check.uscita;
  const std::string nome = nome_accessorio(kId);
  EXPECT_NE(check.uscita.find(nome + ":3:12: error: train.power_kw is -5"), std::string::npos)
      << check.uscita;
  EXPECT_NE(check.uscita.find(nome + ":4:1: warning: [train] has no key `locomotiv_mass_t`: did "
                                     "you mean `locomotive_mass_t`?"),
            std::string::npos)
      << check.uscita;
  // Its own two, and the documents its new (default) texts make stale.
  EXPECT_NE(check.uscita.find("1 error, 4 warnings"), std::string::npos) << check.uscita;
  // The sidecar's come last, in line order.
  const std::size_t informazione = check.uscita.find(nome + ": note: 24 keys not given");
  ASSERT_NE(informazione, std::string::npos) << check.uscita;
  EXPECT_LT(informazione, check.uscita.find(nome + ":3:"));
  EXPECT_EQ(check.uscita.find(nome_descrizione_treno(kId), informazione), std::string::npos);

  const test::EsitoProgramma json =
      test::esegui_strumento({"check", s.dir.percorso().string(), "--json"});
  const auto documento = nlohmann::json::parse(json.uscita);
  EXPECT_EQ(documento.at("errors"), 1);
  EXPECT_TRUE(documento.at("error_code").is_null());
}

// What compile gives, its folder's path written as DIR.
struct Compilato {
  int stato = -1;
  std::string uscita;
  std::string errori;
  std::string json;
  std::map<std::string, std::string> file;
};

std::string senza_percorso(std::string testo, const std::string& percorso) {
  for (std::size_t i; (i = testo.find(percorso)) != std::string::npos;) {
    testo.replace(i, percorso.size(), "DIR");
  }
  return testo;
}

Compilato compila(const Scenario& s, const std::vector<std::string>& altri = {}) {
  const std::string dir = s.dir.percorso().string();
  const std::string uscita = s.dir.file("uscita");
  Compilato c;
  for (const bool json : {false, true}) {
    fs::remove_all(uscita);
    std::vector<std::string> argomenti = {"compile", dir, "--out", uscita};
    if (json) argomenti.push_back("--json");
    argomenti.insert(argomenti.end(), altri.begin(), altri.end());
    const test::EsitoProgramma esito = test::esegui_strumento(argomenti);
    (json ? c.json : c.uscita) = senza_percorso(esito.uscita, dir);
    if (!json) c.errori = senza_percorso(esito.errori, dir);
    c.stato = esito.stato;
  }
  if (!fs::exists(uscita)) return c;
  for (const auto& voce : fs::directory_iterator(uscita)) {
    c.file[voce.path().filename().string()] = test::leggi_byte(voce.path().string());
  }
  return c;
}

TEST(AccessorioCompile, WritesTheSameFilesWithAnySidecarAndExitsAsCheckDoes) {
  Scenario s;
  fs::remove(s.accessorio());
  const Compilato senza = compila(s);
  ASSERT_EQ(senza.stato, 0) << senza.errori;
  ASSERT_EQ(senza.file.size(), 3u);

  const std::vector<std::pair<std::string, std::string>> accessori = {
      {"a bad value", "[train]\npower_kw = -5\n"},
      {"not TOML", "[train\n"},
      {"not UTF-8", "# \xE0\n"},
  };
  for (const auto& [caso, testo] : accessori) {
    test::scrivi_byte(s.accessorio(), testo);
    const test::EsitoProgramma check = test::esegui_strumento({"check", s.dir.percorso().string()});
    const Compilato con = compila(s);
    EXPECT_EQ(con.stato, check.stato) << caso;
    EXPECT_NE(con.errori.find(nome_accessorio(kId) + ":"), std::string::npos) << caso << con.errori;
    // Its errors stop the compile as the description files' do; the files
    // written all the same are those of no sidecar.
    const Compilato scritto = compila(s, {"--write-on-error"});
    EXPECT_TRUE(scritto.file == senza.file) << caso;
  }
  // A sidecar that cannot be read is a failed file for both.
  const std::vector<std::pair<std::string, bool>> illeggibili = {{"too large", false},
                                                                 {"a directory by its name", true}};
  for (const auto& [caso, cartella] : illeggibili) {
    fs::remove_all(s.accessorio());
    if (cartella) {
      fs::create_directory(s.accessorio());
    } else {
      test::scrivi_byte(s.accessorio(), std::string(kByteMassimiAccessorio + 1, '#'));
    }
    const test::EsitoProgramma check = test::esegui_strumento({"check", s.dir.percorso().string()});
    EXPECT_EQ(check.stato, 2) << caso;
    const Compilato con = compila(s);
    EXPECT_EQ(con.stato, check.stato) << caso;
    EXPECT_TRUE(con.file.empty()) << caso;
  }
}

}  // namespace
}  // namespace gs
