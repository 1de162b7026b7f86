// The tolerant pass names the cause where the reader's view of a line and the
// author's differ, once, at its line and column, not by what it leads to; it
// says nothing about what never reaches the simulator; and it gives each
// value the severity the rule gives it (an error where the simulator gets
// other than the file says or the value cannot mean anything, a warning where
// it compiles as written but looks wrong). Each case edits one line of a small
// clean pair of description files.
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/verifica.h"
#include "descrizioni_modificate.h"
#include "nome_caso.h"

namespace gs {
namespace {

constexpr const char* kLinea = "Prova_linea.txt";
constexpr const char* kTreno = "Prova_7-.txt";

const std::vector<std::string> kRigheLinea = {
    /*  1 */ "Linea di prova",
    /*  2 */ "[generale]",
    /*  3 */ "lunghezza percorso, 20000",
    /*  4 */ "[pendenze]",
    /*  5 */ "pendenza, 0, 0",
    /*  6 */ "pendenza, 5000, 2",
    /*  7 */ "[curve]",
    /*  8 */ "curvas3, 2200, 300",
    /*  9 */ "curvad4, 8100, 400",
    /* 10 */ "[montagne]",
    /* 11 */ "montagna, 7600, 7900, 2",
    /* 12 */ "[fine]",
};

const std::vector<std::string> kRigheTreno = {
    /*  1 */ "Treno 7",
    /*  2 */ "[generale]",
    /*  3 */ "numero vetture, 6",
    /*  4 */ "percentuale massa frenata, 120",
    /*  5 */ "orologio, 7, 55, 0",
    /*  6 */ "[aderenze]",
    /*  7 */ "aderenza, 0, 75",
    /*  8 */ "[vel_limite]",
    /*  9 */ "velocita' limite, 0, 100",
    /* 10 */ "velocita' limite, 12000, 80",
    /* 11 */ "[stazioni]",
    /* 12 */ "stazione, 0, 8, 400, 0, 0, 0, 4, 0, 0, 2, 1, 0, 1, 8, 0, 0, ALFA",
    /* 13 */ "stazione, 15000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, BETA",
    /* 14 */ "[rallentamenti]",
    /* 15 */ "rallentamento, 10000, 30, 400, 1, 1, 0",
    /* 16 */ "[segnali]",
    /* 17 */ "segnale, 5000, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0",
    /* 18 */ "[fine]",
};

using test::inserisci;
using test::Modifica;
using test::sostituisci;
using test::in_coda;
using test::testo_descrizione;

// The one diagnostic the case gives (none: the case gives none at all).
struct Attesa {
  const char* file;
  int riga;
  int colonna;
  const char* codice;
  Gravita gravita;
};

struct Caso {
  const char* nome;
  std::vector<Modifica> modifiche;
  std::optional<Attesa> attesa;
};

void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nome; }

constexpr Gravita E = Gravita::errore;
constexpr Gravita W = Gravita::avviso;

const Caso kCasi[] = {
    {"the pair as it is", {}, std::nullopt},

    // ---- What never reaches the simulator: nothing to say.
    {"Ctrl-Z after the last line end", {in_coda(kLinea, "\x1A"), in_coda(kTreno, "\x1A")}, std::nullopt},
    {"Ctrl-Z right after [fine]",
     {sostituisci(kTreno, 18, "[fine]\x1A")}, std::nullopt},
    {"Ctrl-Z on a line of its own, with blanks and line ends",
     {in_coda(kTreno, "\x1A\x1A\r\n  \r\n")}, std::nullopt},
    {"UTF-8 in a comment line",
     {inserisci(kTreno, 12, "- citt\xC3\xA0 alta, gi\xC3\xA0 chiusa")}, std::nullopt},
    {"bytes no Windows-1252 character in a comment line",
     {inserisci(kLinea, 9, "- \x81\x8D\x90 nota")}, std::nullopt},
    {"a no-break space inside a station name is text",
     {sostituisci(kTreno, 13, "stazione, 15000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, "
                              "BETA\xA0NORD")},
     std::nullopt},
    {"a comment opened with two hyphens", {inserisci(kTreno, 12, "-- nota")}, std::nullopt},
    {"a blank before the comma after the keyword", {sostituisci(kLinea, 6, "pendenza , 5000, 2")},
     std::nullopt},
    {"a name in quotes that hold a comma", {sostituisci(kTreno, 13,
        "stazione, 15000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, \"BETA, NORD\"")},
     std::nullopt},

    // ---- The cause named where the reader's view and the author's differ.
    {"a comment opened with an en dash",
     {inserisci(kTreno, 12, "\x96 nota")}, Attesa{kTreno, 12, 1, "look-alike-dash", W}},
    {"a comment opened with an em dash in UTF-8, after blanks",
     {inserisci(kTreno, 12, "  \xE2\x80\x94 citt\xC3\xA0")},
     Attesa{kTreno, 12, 3, "look-alike-dash", W}},
    {"a comment opened with a minus sign in UTF-8 that names an entry",
     {inserisci(kTreno, 17, "\xE2\x88\x92 segnale, 6000, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0")},
     Attesa{kTreno, 17, 1, "look-alike-dash", E}},
    {"no comma after a gradient's keyword", {sostituisci(kLinea, 6, "pendenza 5000, 2")},
     Attesa{kLinea, 6, 10, "missing-comma", E}},
    {"no comma after a station's keyword",
     {sostituisci(kTreno, 13, "stazione 15000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, BETA")},
     Attesa{kTreno, 13, 10, "missing-comma", E}},
    {"a station with its platform length typed twice",
     {sostituisci(kTreno, 13, "stazione, 15000, 2, 600, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, BETA")},
     Attesa{kTreno, 13, 26, "field-too-many", E}},
    {"a speed limit with its position typed twice",
     {sostituisci(kTreno, 10, "velocita' limite, 12000, 12000, 80")},
     Attesa{kTreno, 10, 26, "field-too-many", E}},
    {"a decimal comma at the end of a line", {sostituisci(kLinea, 6, "pendenza, 5000, 2,5")},
     Attesa{kLinea, 6, 18, "decimal-comma", E}},
    {"a decimal comma amid a station's fields",
     {sostituisci(kTreno, 13, "stazione, 15000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20,5, 0, BETA")},
     Attesa{kTreno, 13, 61, "decimal-comma", E}},
    {"a no-break space before a number", {sostituisci(kLinea, 6, "pendenza, \xA0" "5000, 2")},
     Attesa{kLinea, 6, 11, "invisible-blank", E}},
    {"a no-break space in UTF-8 before a number", {sostituisci(kLinea, 6, "pendenza, \xC2\xA0" "5000, 2")},
     Attesa{kLinea, 6, 11, "invisible-blank", E}},
    {"a narrow no-break space in UTF-8 after a number",
     {sostituisci(kLinea, 6, "pendenza, 5000\xE2\x80\xAF, 2")},
     Attesa{kLinea, 6, 15, "invisible-blank", E}},

    // ---- Severity by what the value can mean.
    {"no coaches", {sostituisci(kTreno, 3, "numero vetture, 0")}, std::nullopt},
    {"a negative number of coaches", {sostituisci(kTreno, 3, "numero vetture, -1")},
     Attesa{kTreno, 3, 17, "out-of-range", E}},
    {"a speed limit as fast as any train runs", {sostituisci(kTreno, 10, "velocita' limite, 12000, 400")},
     std::nullopt},
    {"a speed limit past any train's", {sostituisci(kTreno, 10, "velocita' limite, 12000, 405")},
     Attesa{kTreno, 10, 26, "speed-past-trains", W}},
    {"a slowdown past any train's", {sostituisci(kTreno, 15, "rallentamento, 10000, 600, 400, 1, 1, 0")},
     Attesa{kTreno, 15, 23, "speed-past-trains", W}},
    {"a clock set 5 minutes after the first departure", {sostituisci(kTreno, 5, "orologio, 8, 5, 0")},
     std::nullopt},
    {"a clock set 5 minutes and a second after the first departure",
     {sostituisci(kTreno, 5, "orologio, 8, 5, 1")}, Attesa{kTreno, 5, 11, "clock-after-departure", W}},
    {"a station copied with its old name kept",
     {sostituisci(kTreno, 13, "stazione, 15000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, ALFA")},
     Attesa{kTreno, 13, 66, "station-name-shared", W}},
    {"a station name in quotes",
     {sostituisci(kTreno, 13, "stazione, 15000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, \"BETA\"")},
     Attesa{kTreno, 13, 66, "quoted-text", W}},
    {"a station name with text after its closing quote",
     {sostituisci(kTreno, 13, "stazione, 15000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, \"BETA\" NORD")},
     Attesa{kTreno, 13, 73, "quoted-text", E}},

    // ---- A line pasted twice: said by what the repeat does to what is laid.
    {"a gradient pasted twice", {inserisci(kLinea, 7, "pendenza, 5000, 2")},
     Attesa{kLinea, 7, 1, "pasted-twice", W}},
    {"a gradient given twice at one place with another value", {inserisci(kLinea, 7, "pendenza, 5000, 3")},
     Attesa{kLinea, 7, 11, "same-position", E}},
    {"a curve pasted twice", {inserisci(kLinea, 10, "curvad4, 8100, 400")},
     Attesa{kLinea, 10, 1, "pasted-twice", W}},
    {"a curve given twice at one place with another sharpness", {inserisci(kLinea, 10, "curvad5, 8100, 400")},
     Attesa{kLinea, 10, 10, "curves-overlap", E}},
    {"a mountain stretch pasted twice", {inserisci(kLinea, 12, "montagna, 7600, 7900, 2")},
     Attesa{kLinea, 12, 1, "pasted-twice", E}},

    // ---- Fields the compile sets otherwise than written.
    {"the first station's tab", {sostituisci(kTreno, 12, "stazione, 0, 8, 400, 0, 1, 0, 4, 0, 0, 2, 1, 0, 1, 8, 0, 0, ALFA")},
     Attesa{kTreno, 12, 25, "value-changed", E}},
    {"tab at a platform of 500 m",
     {sostituisci(kTreno, 13, "stazione, 15000, 2, 500, 1, 1, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, BETA")},
     Attesa{kTreno, 13, 29, "value-changed", E}},
    {"tab at a platform of 600 m",
     {sostituisci(kTreno, 13, "stazione, 15000, 2, 600, 1, 1, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, BETA")},
     std::nullopt},
    {"after a misspelt first station the next is no cause of its own",
     {sostituisci(kTreno, 12, "stazone, 0, 8, 400, 0, 0, 0, 4, 0, 0, 2, 1, 0, 1, 8, 0, 0, ALFA"),
      sostituisci(kTreno, 13, "stazione, 15000, 2, 600, 1, 0, 1, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, BETA")},
     Attesa{kTreno, 12, 1, "unknown-keyword", E}},
    {"mar at a station of kind 8",
     {sostituisci(kTreno, 13, "stazione, 15000, 8, 600, 1, 0, 1, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, BETA")},
     Attesa{kTreno, 13, 32, "value-changed", E}},
    {"mar at a station of kind 9",
     {sostituisci(kTreno, 13, "stazione, 15000, 9, 600, 1, 0, 1, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, BETA")},
     std::nullopt},

    // ---- An entry out of order whose value is lost.
    {"a curve moved before the one it followed", {inserisci(kLinea, 10, "curvas2, 2000, 100")},
     Attesa{kLinea, 10, 10, "out-of-order", E}},
    {"a curve right after the one before", {inserisci(kLinea, 10, "curvas2, 8500, 100")}, std::nullopt},
    {"a mountain stretch moved before the one it followed",
     {inserisci(kLinea, 12, "montagna, 3000, 3500, 2")}, Attesa{kLinea, 12, 11, "out-of-order", E}},
    {"a mountain stretch of kind 3 moved before the one it followed",
     {inserisci(kLinea, 12, "montagna, 3000, 3500, 3")}, Attesa{kLinea, 12, 11, "out-of-order", W}},
};

std::string elenca(const std::vector<Diagnostica>& diagnostiche) {
  std::string testo;
  for (const Diagnostica& d : diagnostiche) {
    testo += "\n  " + d.file + ":" + std::to_string(d.riga) + ":" + std::to_string(d.colonna) + " " +
             std::string(nome_gravita(d.gravita)) + " " + d.codice + " " + d.messaggio;
  }
  return testo;
}

class CauseNominate : public ::testing::TestWithParam<Caso> {};

TEST_P(CauseNominate, OneDiagnosticAtTheCauseWithItsSeverity) {
  const Caso& caso = GetParam();
  const std::string linea = testo_descrizione(kLinea, kRigheLinea, caso.modifiche);
  const std::string treno = testo_descrizione(kTreno, kRigheTreno, caso.modifiche);
  const Verifica v = verifica_descrizioni(kLinea, linea, kTreno, treno);
  std::vector<Diagnostica> dette;
  for (const Diagnostica& d : v.diagnostiche) {
    if (d.gravita != Gravita::informazione) dette.push_back(d);
  }
  if (!caso.attesa) {
    EXPECT_TRUE(dette.empty()) << elenca(dette);
    return;
  }
  const Attesa& a = *caso.attesa;
  ASSERT_EQ(dette.size(), 1u) << elenca(dette);
  const Diagnostica& d = dette.front();
  EXPECT_EQ(d.file, a.file) << elenca(dette);
  EXPECT_EQ(d.riga, a.riga) << elenca(dette);
  EXPECT_EQ(d.colonna, a.colonna) << elenca(dette);
  EXPECT_EQ(d.codice, a.codice) << elenca(dette);
  EXPECT_EQ(d.gravita, a.gravita) << elenca(dette);
}

INSTANTIATE_TEST_SUITE_P(Verifica, CauseNominate, ::testing::ValuesIn(kCasi), test::NomeDelCaso{});

// A range is said by the bounds tighter than the field's width, never by the
// width's own limits ("from -2147483648 to 1000000").
TEST(Verifica, OutOfRangeSaysOnlyTheFieldsOwnBounds) {
  const struct {
    Modifica modifica;
    const char* detto;
  } casi[] = {
      {sostituisci(kLinea, 3, "lunghezza percorso, 1000001"), "must be at most 1000000, found 1000001"},
      {sostituisci(kLinea, 6, "pendenza, 5000, 200"), "must lie from -100 to 155, found 200"},
      {sostituisci(kTreno, 3, "numero vetture, -1"), "must be at least 0, found -1"},
  };
  for (const auto& caso : casi) {
    const std::vector<Modifica> modifiche = {caso.modifica};
    const Verifica v = verifica_descrizioni(kLinea, testo_descrizione(kLinea, kRigheLinea, modifiche),
                                            kTreno, testo_descrizione(kTreno, kRigheTreno, modifiche));
    std::string messaggi;
    for (const Diagnostica& d : v.diagnostiche) {
      if (d.codice == "out-of-range") messaggi += d.messaggio + "\n";
    }
    EXPECT_NE(messaggi.find(caso.detto), std::string::npos) << caso.detto << elenca(v.diagnostiche);
  }
}

}  // namespace
}  // namespace gs
