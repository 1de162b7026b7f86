// The sidecar's reader on small texts: which values it takes, and which
// diagnostics it gives, of what severity, at which line and column.
#include "sidecar/lettura_accessorio.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "base/disco_memoria.h"
#include "sidecar/chiavi_accessorio.h"

namespace gs {
namespace {

constexpr std::string_view kNome = "Prova_7.toml";

struct Attesa {
  std::string codice;
  std::int64_t riga;
  Gravita gravita;
  std::int64_t colonna = -1;  // -1: any
  std::string nel_messaggio = {};
};

struct Caso {
  std::string nome;
  std::string testo;
  std::vector<Attesa> attese;  // every diagnostic, in order
};

// A failing case names itself.
void PrintTo(const Caso& caso, std::ostream* o) { *o << caso.nome; }

std::string elenca(const std::vector<Diagnostica>& diagnostiche) {
  std::string testo;
  for (const Diagnostica& d : diagnostiche) testo += testo_diagnostica(d) + "\n";
  return testo;
}

constexpr Gravita E = Gravita::errore;
constexpr Gravita W = Gravita::avviso;
constexpr Gravita I = Gravita::informazione;

// Every key but `tenute`, each as its example; a curve that stands in place
// of other keys is left out, as a train has the one or the others.
std::string tutte_tranne(std::vector<std::string> tenute = {}) {
  std::string testo;
  std::string_view tabella;
  for (const ChiaveAccessorio& c : chiavi_accessorio()) {
    if (c.tabella != tabella) testo += "[" + std::string(tabella = c.tabella) + "]\n";
    if (std::find(tenute.begin(), tenute.end(), nome_completo(c)) != tenute.end()) continue;
    if (!c.sostituite.empty()) continue;
    const bool di_nomi = c.tipo == TipoChiave::nomi || c.tipo == TipoChiave::nomi_metri;
    testo += (di_nomi ? "" : std::string(c.nome) + " = ") + std::string(c.esempio) + "\n";
  }
  return testo;
}

const std::vector<Caso>& casi() {
  static const std::vector<Caso> tutti = {
      {"EveryKeyGivenSaysNothing", tutte_tranne(), {}},
      {"AnEmptyFileListsEveryKeyOnce", "", {{"sidecar-missing-keys", 0, I, 0, "26 keys"}}},
      {"TheKeysLeftOutAreOneInformation",
       tutte_tranne({"train.power_kw", "timetable.arrival"}),
       {{"sidecar-missing-keys", 0, I, 0, "train.power_kw, timetable.arrival"}}},
      {"AStringWhereANumberGoes", "[train]\npower_kw = \"4200\"\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 2, E, 12, "not a string"}}},
      {"ANumberOutOfItsRange", "[train]\nbraking_ms2 = 0\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 2, E, 15, "0.1 to 3"}}},
      {"NotANumberIsOutOfRange", "[train]\ncoach_mass_t = nan\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 2, E}}},
      {"ARankInLowerCase", "[train]\nrank = \"b\"\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 2, E, 8, "\"A\" \"B\" \"C\""}}},
      {"AMisspeltKey", "[train]\nlocomotive_mas_t = 84.0\n",
       {{"sidecar-missing-keys", 0, I},
        {"sidecar-unknown-key", 2, W, 1, "did you mean `locomotive_mass_t`"}}},
      {"AMisspeltTable", "[trian]\nrank = \"A\"\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-unknown-key", 1, W, 2, "did you mean [train]"}}},
      // A known key plainly meant, in another table or in other capitals:
      // the value written is lost, an error. A misspelt one stays a warning.
      {"AKeyOutsideItsTable", "rank = \"A\"\n[timetable]\nbraking_ms2 = 0.6\n",
       {{"sidecar-missing-keys", 0, I},
        {"sidecar-unknown-key", 1, E, 1, "belongs in [train]"},
        {"sidecar-unknown-key", 3, E, 1, "belongs in [train]"}}},
      {"AKeyInOtherCapitals", "[train]\nPower_kW = 4200.0\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-unknown-key", 2, E, 1, "write `power_kw`"}}},
      {"AKeyInOtherCapitalsInAnotherTable", "[timetable]\nRANK = \"A\"\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-unknown-key", 2, E, 1, "belongs in [train]"}}},
      {"ATableInOtherCapitals", "[Train]\nrank = \"A\"\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-unknown-key", 1, E, 2, "write [train]"}}},
      {"AKeyFarFromAnyIsNotGuessed", "[train]\ncolour = \"red\"\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-unknown-key", 2, W, 1, "has no key `colour`;"}}},
      {"ATableWrittenAsAValue", "train = 5\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 1, E, 1, "table"}}},
      {"NotTomlStopsTheWholeFile", "[train]\nrank = \"A\"\npower_kw = 4200 kW\n",
       {{"sidecar-syntax", 3, E}}},
      {"AKeyGivenTwice", "[train]\nrank = \"A\"\nrank = \"C\"\n", {{"sidecar-syntax", 3, E}}},
      {"Windows1252Bytes", "[train]\n# Citt\xE0\nrank = \"A\"\n",
       {{"sidecar-not-utf-8", 2, E, 7, "0xE0"}}},
      {"AnOverlongSequenceIsNoUtf8", "[train]\nrank = \"\xC0\xAF\"\n",
       {{"sidecar-not-utf-8", 2, E, 9}}},
      {"AByteOrderMarkIsAllowed", "\xEF\xBB\xBF" + tutte_tranne(), {}},
      {"ColumnsCountBytes", "train = { rank = \"\xC3\xA0\", power_kw = \"x\" }\n",
       {{"sidecar-missing-keys", 0, I},
        {"sidecar-bad-value", 1, E, 18},
        {"sidecar-bad-value", 1, E, 35}}},
      {"AnArrivalPastMidnight", "[timetable]\narrival = \"24:00:00\"\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 2, E, 11, "HH:MM:SS"}}},
      {"AnArrivalWithoutSeconds", "[timetable]\narrival = \"12:17\"\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 2, E}}},
      {"AnArrivalInFractionsOfASecond", "[timetable]\narrival = 12:17:00.5\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 2, E}}},
      // A curve by speed: an error at the row, speed or value at fault.
      {"ACurveThatIsNoArray", "[train]\neffort_curve_kn = 250\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 2, E, 19, "must be an array"}}},
      {"ACurveOfOneRow", "[train]\neffort_curve_kn = [[0, 250]]\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 2, E, 19, "at least two"}}},
      {"ACurveRowThatIsNoPair", "[train]\neffort_curve_kn = [[0, 250], [20]]\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 2, E, 30, "no pair"}}},
      {"ACurveSpeedThatFalls", "[train]\neffort_curve_kn = [[0, 250], [40, 200], [30, 180]]\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 2, E, 42, "must not fall"}}},
      {"ANegativeEffort", "[train]\neffort_curve_kn = [[0, -5], [40, 200]]\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 2, E, 24, "0 to 2000"}}},
      {"ACurveSpeedOutOfRange", "[train]\neffort_curve_kn = [[0, 250], [600, 200]]\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 2, E, 31, "0 to 500"}}},
      {"AnEffortWrittenAsAString", "[train]\neffort_curve_kn = [[0, \"250\"], [40, 200]]\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 2, E, 24, "a string"}}},
      {"ABrakingCurveThatDoesNotBrake", "[train]\nbraking_curve_ms2 = [[0, 0], [100, 0.5]]\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 2, E, 26, "0.1 to 3"}}},
      {"ACurveOnSeveralLinesErrsAtItsRow",
       "[train]\neffort_curve_kn = [\n  [0, 250],\n  [40, -1],\n]\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 4, E, 8}}},
      {"ABrakingGradientOutOfItsChoices", "[train]\nbraking_gradient = \"none\"\n",
       {{"sidecar-missing-keys", 0, I},
        {"sidecar-bad-value", 2, E, 20, "\"added\" \"ignored\""}}},
      // A curve stands in place of keys: given with it, each is a warning.
      {"AnEffortCurveWithTheEffortAndPower",
       "[train]\nstarting_effort_kn = 220\npower_kw = 4200\n"
       "effort_curve_kn = [[0, 250], [100, 100]]\n",
       {{"sidecar-missing-keys", 0, I},
        {"sidecar-unused-key", 2, W, 1, "train.starting_effort_kn is not used"},
        {"sidecar-unused-key", 3, W, 1, "train.effort_curve_kn, given at line 4"}}},
      {"AConsistWithTheLocomotiveKeys",
       "[train]\nlocomotive_mass_t = 80\n[[train.vehicles]]\nmass_t = 84\nlength_m = 18.9\n"
       "rotating_mass_factor = 1.1\nresistance = \"locomotive\"\n",
       {{"sidecar-missing-keys", 0, I},
        {"sidecar-unused-key", 2, W, 1, "train.locomotive_mass_t is not used: train.vehicles"}}},
      {"ABrakingCurveWithTheDeceleration",
       "[train]\nbraking_ms2 = 0.6\nbraking_curve_ms2 = [[0, 0.8], [100, 0.6]]\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-unused-key", 2, W, 1, "train.braking_ms2"}}},
      {"ACurveNotReadLeavesTheKeysItWouldReplaceInUse",
       "[train]\npower_kw = 4200\neffort_curve_kn = [[0, 250]]\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-bad-value", 3, E, 19}}},
      {"AControlCharacterInAKeyIsShownEscaped", "[train]\n\"a\\nb\" = 1\n",
       {{"sidecar-missing-keys", 0, I}, {"sidecar-unknown-key", 2, W, 1, "`a\\nb`"}}},
  };
  return tutti;
}

class LetturaAccessorio : public ::testing::TestWithParam<Caso> {};

TEST_P(LetturaAccessorio, GivesItsDiagnosticsAtTheirPlaces) {
  const Caso& caso = GetParam();
  const Accessorio letto = leggi_accessorio(kNome, caso.testo);
  const auto& date = letto.diagnostiche;
  ASSERT_EQ(date.size(), caso.attese.size()) << elenca(date);
  for (std::size_t i = 0; i < date.size(); ++i) {
    const Attesa& a = caso.attese[i];
    EXPECT_EQ(date[i].file, kNome);
    EXPECT_EQ(date[i].codice, a.codice) << elenca(date);
    EXPECT_EQ(date[i].riga, a.riga) << elenca(date);
    EXPECT_EQ(date[i].gravita, a.gravita) << elenca(date);
    if (a.colonna >= 0) {
      EXPECT_EQ(date[i].colonna, a.colonna) << elenca(date);
    }
    EXPECT_NE(date[i].messaggio.find(a.nel_messaggio), std::string::npos) << elenca(date);
  }
}

INSTANTIATE_TEST_SUITE_P(Casi, LetturaAccessorio, ::testing::ValuesIn(casi()),
                         [](const auto& info) { return info.param.nome; });

// What the reader takes: the values given, and for every key in trouble the
// default, whatever the rest of the file holds.
TEST(LetturaAccessorio, TakesTheGoodValuesAndTheDefaultsForTheRest) {
  const DatiTrenoFisici predefiniti;
  const Accessorio letto = leggi_accessorio(kNome,
                                            "[train]\n"
                                            "rank = \"A\"\n"
                                            "locomotive_mass_t = 90\n"       // an integer will do
                                            "coach_mass_t = 1e1\n"
                                            "power_kw = \"4200\"\n"          // bad: the default
                                            "braking_ms2 = 9.5\n"            // out of range
                                            "[timetable]\n"
                                            "arrival = 12:17:05\n");
  const ValoriAccessorio& v = letto.valori;
  EXPECT_EQ(v.treno.rango, RangoVelocita::a);
  EXPECT_EQ(v.treno.massa_locomotiva_t, 90.0);
  EXPECT_EQ(v.treno.massa_vettura_t, 10.0);
  EXPECT_EQ(v.treno.potenza_kw, predefiniti.potenza_kw);
  EXPECT_EQ(v.treno.frenatura_ms2, predefiniti.frenatura_ms2);
  EXPECT_EQ(v.treno.davis_a_kn, predefiniti.davis_a_kn);
  ASSERT_TRUE(v.arrivo.has_value());
  EXPECT_EQ(v.arrivo->secondi, 12 * 3600 + 17 * 60 + 5);
  EXPECT_EQ(leggi_accessorio(kNome, "[timetable]\narrival = \"12:17:05\"\n").valori.arrivo,
            v.arrivo);
}

TEST(LetturaAccessorio, TakesACurveRowByRowWithItsSteps) {
  const Accessorio letto = leggi_accessorio(kNome,
                                            "[train]\n"
                                            "effort_curve_kn = [\n"
                                            "  [0, 250],\n"
                                            "  [40, 240.5],\n"
                                            "  [40, 200],\n"
                                            "]\n"
                                            "braking_curve_ms2 = [[0, 0.8], [160, 0.45]]\n"
                                            "braking_gradient = \"ignored\"\n");
  const DatiTrenoFisici& t = letto.valori.treno;
  EXPECT_EQ(t.sforzo_kn, (CurvaVelocita{{0, 250}, {40, 240.5}, {40, 200}}));
  EXPECT_EQ(t.frenatura_curva_ms2, (CurvaVelocita{{0, 0.8}, {160, 0.45}}));
  EXPECT_EQ(t.pendenza_frenatura, PendenzaFrenatura::ignorata);
  EXPECT_FALSE(con_errori(letto.diagnostiche, true)) << elenca(letto.diagnostiche);
}

// The keys a curve or a consist stands in for are not used, so they are not
// listed as left at their defaults; the others still are.
TEST(LetturaAccessorio, TheKeysACurveOrAConsistStandsInForAreNoDefaults) {
  const Accessorio letto = leggi_accessorio(
      kNome,
      "[train]\neffort_curve_kn = [[0, 250], [100, 100]]\n[[train.vehicles]]\nmass_t = 84\n"
      "length_m = 18.9\nrotating_mass_factor = 1.1\nresistance = \"locomotive\"\n");
  const auto mancanti = std::find_if(letto.diagnostiche.begin(), letto.diagnostiche.end(),
                                     [](const Diagnostica& d) { return d.codice == "sidecar-missing-keys"; });
  ASSERT_NE(mancanti, letto.diagnostiche.end()) << elenca(letto.diagnostiche);
  for (const char* sostituita : {"train.starting_effort_kn", "train.power_kw", "train.locomotive_mass_t",
                                 "train.coach_length_m", "train.davis_c_kn_per_ms2"}) {
    EXPECT_EQ(mancanti->messaggio.find(sostituita), std::string::npos) << mancanti->messaggio;
  }
  EXPECT_NE(mancanti->messaggio.find("train.braking_ms2"), std::string::npos) << mancanti->messaggio;
}

TEST(LetturaAccessorio, TextThatIsNotReadLeavesEveryDefault) {
  for (const std::string testo : {"[train]\nrank = \"A\"\npower_kw = 4200 kW\n",
                                  "[train]\nrank = \"A\"\n# \xE0\n"}) {
    const Accessorio letto = leggi_accessorio(kNome, testo);
    EXPECT_EQ(letto.valori.treno.rango, DatiTrenoFisici{}.rango) << testo;
    EXPECT_FALSE(letto.valori.arrivo.has_value());
  }
}

// Any bytes at all: a diagnostic, never a crash or an exception.
TEST(LetturaAccessorio, HostileBytesGiveDiagnosticsOnly) {
  const std::vector<std::string> testi = {
      std::string("\0\0\0", 3), std::string(10000, '['), "a = " + std::string(5000, '['),
      "[train]\nrank = \"" + std::string(100000, 'A') + "\"\n", "\xFF\xFE[train]", "\"\\u0000\" = 1"};
  for (const std::string& testo : testi) {
    Accessorio letto;
    EXPECT_NO_THROW(letto = leggi_accessorio(kNome, testo)) << testo.substr(0, 40);
    EXPECT_TRUE(con_errori(letto.diagnostiche, true)) << testo.substr(0, 40);
  }
}

// ---- Keys of other types, by a table of the test's own ----

// Where the test's text key puts its value: the reader knows only the row.
std::string& testo_letto() {
  static std::string testo;
  return testo;
}

const std::array<ChiaveAccessorio, 1> kChiaviProva = {{
    {"author", "name", TipoChiave::testo, "", "the author's name", 0, 10, {}, "\"Ada\"",
     "the notes", "no name", [](const ValoriAccessorio&) -> ValoreChiave { return {}; },
     [](ValoriAccessorio&, const ValoreChiave& x) { testo_letto() = std::get<std::string>(x); }},
}};

TEST(LetturaAccessorio, ATextKeyCountsCharactersAndRefusesControls) {
  struct CasoTesto {
    std::string riga;
    std::string letto;        // empty: refused
    std::string nel_messaggio;
  };
  const std::vector<CasoTesto> casi = {
      {"name = \"Mario\"", "Mario", ""},
      {"name = \"\xC3\xA0\xC3\xA8\xC3\xAC\xC3\xB2\xC3\xB9\xC3\xA0\xC3\xA8\xC3\xAC\xC3\xB2\xC3\xB9\"",
       "\xE0\xE8\xEC\xF2\xF9\xE0\xE8\xEC\xF2\xF9", ""},  // as the documents hold it
      {"name = \"\xC5\x81\xC3\xB3" "d\xC5\xBA\"", "", "Windows-1252 documents cannot hold"},
      {"name = \"Niccol\xC3\xB2 Rossi\"", "", "13 characters long, more than the 10"},
      {"name = \"a\\tb\"", "", "control character"},
      {"name = 5", "", "must be a string, not an integer"},
  };
  for (const CasoTesto& caso : casi) {
    testo_letto().clear();
    const Accessorio letto = leggi_accessorio(kNome, "[author]\n" + caso.riga + "\n", kChiaviProva);
    EXPECT_EQ(testo_letto(), caso.letto) << caso.riga;
    if (caso.letto.empty()) {
      ASSERT_EQ(letto.diagnostiche.size(), 1u) << caso.riga << "\n" << elenca(letto.diagnostiche);
      EXPECT_EQ(letto.diagnostiche[0].codice, "sidecar-bad-value");
      EXPECT_NE(letto.diagnostiche[0].messaggio.find(caso.nel_messaggio), std::string::npos)
          << elenca(letto.diagnostiche);
    } else {
      EXPECT_TRUE(letto.diagnostiche.empty()) << caso.riga << "\n" << elenca(letto.diagnostiche);
    }
  }
  const Accessorio vuoto = leggi_accessorio(kNome, "[author]\nnme = \"x\"\n", kChiaviProva);
  ASSERT_EQ(vuoto.diagnostiche.size(), 2u) << elenca(vuoto.diagnostiche);
  EXPECT_EQ(vuoto.diagnostiche[0].messaggio, "1 key not given, each at its default: author.name");
  EXPECT_NE(vuoto.diagnostiche[1].messaggio.find("did you mean `name`"), std::string::npos);
}

// ---- The folder ----

TEST(AccessorioCartella, AbsentIsTheDefaultsWithoutADiagnostic) {
  DiscoMemoria disco;
  disco.crea_cartella("/s");
  const Accessorio letto = leggi_accessorio_cartella({"Prova", "7"}, Cartella(disco, "/s"));
  EXPECT_TRUE(letto.diagnostiche.empty());
  EXPECT_EQ(letto.valori.treno.potenza_kw, DatiTrenoFisici{}.potenza_kw);
}

TEST(AccessorioCartella, ReadsTheFileOfTheIdentityAndNamesItInTheDiagnostics) {
  test::CartellaTemporanea dir;
  test::scrivi_byte(dir.file("Prova_7.toml"), "[train]\npower_kw = 0\n");
  test::scrivi_byte(dir.file("Prova_8.toml"), "[train]\npower_kw = 5000\n");
  const Accessorio letto = leggi_accessorio_cartella({"Prova", "8"}, dir.cartella());
  EXPECT_EQ(letto.valori.treno.potenza_kw, 5000.0);
  const Accessorio sbagliato = leggi_accessorio_cartella({"Prova", "7"}, dir.cartella());
  ASSERT_FALSE(sbagliato.diagnostiche.empty());
  EXPECT_EQ(sbagliato.diagnostiche.back().file, "Prova_7.toml");
}

TEST(AccessorioCartella, ALargerFileThanTheCapIsAFileError) {
  test::CartellaTemporanea dir;
  test::scrivi_byte(dir.file("Prova_7.toml"), std::string(kByteMassimiAccessorio + 1, '#'));
  EXPECT_TRUE(test::errore_file([&] { leggi_accessorio_cartella({"Prova", "7"}, dir.cartella()); }));
  std::filesystem::create_directory(dir.file("Prova_8.toml"));
  EXPECT_TRUE(test::errore_file([&] { leggi_accessorio_cartella({"Prova", "8"}, dir.cartella()); }));
}

}  // namespace
}  // namespace gs
