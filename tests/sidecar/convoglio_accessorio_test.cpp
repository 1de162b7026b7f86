// The consist in the sidecar: the reader's diagnostics on its lists of
// vehicles, the printer's text read back to the same consist, and check's
// warning where its coaches are not the train file's.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/analisi.h"
#include "base/documento_testo.h"
#include "embedded/accessorio_incorporato.h"
#include "embedded/dati_linea.h"
#include "embedded/dati_treno.h"
#include "sidecar/chiavi_accessorio.h"
#include "sidecar/lettura_accessorio.h"
#include "sidecar/stampa_accessorio.h"

namespace gs {
namespace {

constexpr std::string_view kNome = "Prova_7.toml";

constexpr Gravita E = Gravita::errore;
constexpr Gravita W = Gravita::avviso;

struct Attesa {
  std::string codice;
  std::int64_t riga;
  Gravita gravita;
  std::int64_t colonna;
  std::string nel_messaggio;
};

struct Caso {
  std::string nome;
  std::string testo;           // after "[train]\n"
  std::vector<Attesa> attese;  // every diagnostic but the keys not given
  std::size_t gruppi;          // the consist read: its groups, 0 for none
};

void PrintTo(const Caso& caso, std::ostream* o) { *o << caso.nome; }

const std::string kLoco =
    "[[train.vehicles]]\nmass_t = 84\nlength_m = 18.9\nrotating_mass_factor = 1.15\n"
    "resistance = \"locomotive\"\n";

const std::vector<Caso>& casi() {
  static const std::vector<Caso> tutti = {
      {"ALocomotiveAndCoaches",
       kLoco + "[[train.vehicles]]\ncount = 5\nmass_t = 48.0\nlength_m = 26.4\n"
               "rotating_mass_factor = 1.04\nresistance = \"davis\"\ndavis_a_kn = 0.9\n",
       {}, 2},
      {"AnInlineList",
       "vehicles = [{ mass_t = 84, length_m = 19, rotating_mass_factor = 1.1, resistance = "
       "\"freight_wagon\" }]\n",
       {}, 1},
      {"AMassOutOfRange",
       kLoco + "[[train.vehicles]]\nmass_t = 0\nlength_m = 26.4\nrotating_mass_factor = 1.04\n"
               "resistance = \"passenger_coach\"\n",
       {{"sidecar-bad-value", 8, E, 10, "train.vehicles[2].mass_t is 0, out of its range 1 to "
                                        "1000: no consist is used"}},
       0},
      {"ACountThatIsNoWholeNumber",
       "[[train.vehicles]]\ncount = 2.5\nmass_t = 84\nlength_m = 18.9\n"
       "rotating_mass_factor = 1.15\nresistance = \"locomotive\"\n",
       {{"sidecar-bad-value", 3, E, 9, "count must be a whole number, not a float"}}, 0},
      {"AnUnknownResistance",
       "[[train.vehicles]]\nmass_t = 84\nlength_m = 18.9\nrotating_mass_factor = 1.15\n"
       "resistance = \"diesel\"\n",
       {{"sidecar-bad-value", 6, E, 14, "\"davis\" \"locomotive\" \"passenger_coach\""}}, 0},
      {"MissingKeysAreSaidAtTheVehicle",
       kLoco + "[[train.vehicles]]\ncount = 3\nmass_t = 48\n",
       {{"sidecar-bad-value", 7, E, 1,
         "train.vehicles[2] does not give length_m, rotating_mass_factor, resistance"}},
       0},
      {"ADavisCoefficientBesideAFormula", kLoco + "davis_c_kn_per_ms2 = 0.004\n",
       {{"sidecar-bad-value", 7, E, 22, "this vehicle's resistance is \"locomotive\""}}, 0},
      {"AKeyInOtherCapitalsLosesItsValue", kLoco + "Count = 2\n",
       {{"sidecar-unknown-key", 7, E, 1, "write `count`"}}, 0},
      {"AnUnknownKeyIsPassedOver", kLoco + "axles = 4\n",
       {{"sidecar-unknown-key", 7, W, 1, "has no key `axles`"}}, 1},
      {"ASingleTableIsNoList",
       "[train.vehicles]\nmass_t = 84\n",
       {{"sidecar-bad-value", 2, E, 1, "must be a list of vehicles, each written "
                                       "[[train.vehicles]], not a table"}},
       0},
      {"AnEmptyList", "vehicles = []\n", {{"sidecar-bad-value", 2, E, 12, "holds no vehicle"}},
       0},
      {"AListOfNumbers", "vehicles = [1, 2]\n",
       {{"sidecar-bad-value", 2, E, 12, "tables of vehicle keys only"}}, 0},
  };
  return tutti;
}

class ConvoglioAccessorio : public ::testing::TestWithParam<Caso> {};

TEST_P(ConvoglioAccessorio, GivesItsDiagnosticsAtTheirPlaces) {
  const Caso& caso = GetParam();
  const Accessorio letto = leggi_accessorio(kNome, "[train]\n" + caso.testo);
  std::vector<Diagnostica> date;
  std::string tutte;
  for (const Diagnostica& d : letto.diagnostiche) {
    if (d.codice != "sidecar-missing-keys") date.push_back(d);
    tutte += testo_diagnostica(d) + "\n";
  }
  ASSERT_EQ(date.size(), caso.attese.size()) << tutte;
  for (std::size_t i = 0; i < date.size(); ++i) {
    const Attesa& a = caso.attese[i];
    EXPECT_EQ(date[i].codice, a.codice) << tutte;
    EXPECT_EQ(date[i].riga, a.riga) << tutte;
    EXPECT_EQ(date[i].colonna, a.colonna) << tutte;
    EXPECT_EQ(date[i].gravita, a.gravita) << tutte;
    EXPECT_NE(date[i].messaggio.find(a.nel_messaggio), std::string::npos) << tutte;
  }
  EXPECT_EQ(letto.valori.treno.convoglio.size(), caso.gruppi) << tutte;
  if (caso.gruppi > 0) {
    EXPECT_EQ(letto.valori.righe.at("train.vehicles"), 2);
  }
  // The keys the consist stands for are read as ever.
  EXPECT_EQ(letto.valori.treno.massa_locomotiva_t, DatiTrenoFisici{}.massa_locomotiva_t);
}

INSTANTIATE_TEST_SUITE_P(Casi, ConvoglioAccessorio, ::testing::ValuesIn(casi()),
                         [](const auto& info) { return info.param.nome; });

TEST(ConvoglioAccessorio, TheValuesOfAGoodListAreTheOnesWritten) {
  const Accessorio letto = leggi_accessorio(kNome, "[train]\n" + casi()[0].testo);
  const Convoglio atteso = {{1, 84, 18.9, 1.15, ResistenzaVeicolo::locomotiva, 0, 0, 0},
                            {5, 48, 26.4, 1.04, ResistenzaVeicolo::davis, 0.9, 0, 0}};
  EXPECT_EQ(letto.valori.treno.convoglio, atteso);
}

// The printer's text reads back to the same values, the consist's every
// group included, with the keys after it in their own tables.
TEST(ConvoglioAccessorio, ThePrintedConsistReadsBackTheSame) {
  ValoriAccessorio valori = valori_accessorio_incorporati();
  valori.treno.convoglio = {
      {1, 84, 18.9, 1.15, ResistenzaVeicolo::locomotiva, 0, 0, 0},
      {4, 70, 26.4, 1.04, ResistenzaVeicolo::carrozza, 0, 0, 0},
      {1, 78.1 + 0.2, 26.4, 1.0 / 3.0 + 1, ResistenzaVeicolo::davis, 1.1, 0.012, 0.1 + 0.2},
      {100, 1000, 500, 2, ResistenzaVeicolo::carro_merci, 0, 0, 0}};
  const std::string testo = testo_accessorio(valori);
  const Accessorio letto = leggi_accessorio(kNome, testo);
  for (const Diagnostica& d : letto.diagnostiche) ADD_FAILURE() << testo_diagnostica(d) << "\n" << testo;
  for (const ChiaveAccessorio& c : chiavi_accessorio()) {
    EXPECT_EQ(c.valore(letto.valori), c.valore(valori)) << nome_completo(c) << " in\n" << testo;
  }
  EXPECT_EQ(testo_accessorio(letto.valori), testo);
}

// ---- Against the train file ----

Analisi analizza_con(const std::string& veicoli) {
  TestiScenario testi;
  testi.id = {"Brisca_Nolte", "52806"};
  testi.linea = testo_documento(righe_linea());
  testi.treno = testo_documento(righe_treno());
  testi.accessorio = "[train]\nrank = \"B\"\n" + veicoli;
  return analizza(testi, FlagProfilo::con_profilo);
}

std::vector<Diagnostica> vetture_dette(const Analisi& a) {
  std::vector<Diagnostica> dette;
  for (const Diagnostica& d : a.diagnostiche) {
    if (d.codice == "sidecar-coach-count") dette.push_back(d);
  }
  return dette;
}

std::string con_vetture(int vetture) {
  return kLoco + "[[train.vehicles]]\ncount = " + std::to_string(vetture) +
         "\nmass_t = 29.7\nlength_m = 26.4\nrotating_mass_factor = 1.06\nresistance = "
         "\"passenger_coach\"\n";
}

TEST(ConvoglioCheck, ACoachCountOtherThanTheTrainFilesIsAWarningNamingBoth) {
  // The embedded train file has six coaches.
  EXPECT_TRUE(vetture_dette(analizza_con(con_vetture(6))).empty());
  EXPECT_TRUE(vetture_dette(analizza_con("")).empty());
  const std::vector<Diagnostica> dette = vetture_dette(analizza_con(con_vetture(2)));
  ASSERT_EQ(dette.size(), 1u);
  EXPECT_EQ(dette[0].gravita, W);
  EXPECT_EQ(dette[0].file, "Brisca_Nolte_52806.toml");
  EXPECT_EQ(dette[0].riga, 3);
  EXPECT_NE(dette[0].messaggio.find("2 coaches"), std::string::npos) << dette[0].messaggio;
  EXPECT_NE(dette[0].messaggio.find("6 coaches"), std::string::npos) << dette[0].messaggio;
  // The running times take the consist: two coaches, a shorter train.
  ASSERT_TRUE(analizza_con(con_vetture(2)).marcia.has_value());
  EXPECT_NEAR(analizza_con(con_vetture(2)).marcia->lunghezza_treno_m, 18.9 + 2 * 26.4, 1e-9);
}

}  // namespace
}  // namespace gs
