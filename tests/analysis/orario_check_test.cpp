// What check says of a timetable's times, on the skeleton's line: a time out
// of order at the time out of line with both its neighbours (not the next
// one), the sidecar's arrival at its own line, a run past midnight on both
// sides of the 12 hours, a step forward of 12 hours, a passing time the
// fastest run cannot make.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/analisi.h"
#include "embedded/scheletro.h"
#include "model/nomi_file.h"
#include "sidecar/stampa_accessorio.h"

namespace gs {
namespace {

const IdentitaScenario kId{"Prova", "7"};

struct CasoOrario {
  const char* nome;
  const char* partenza;                // the origin's "h, m, s"
  std::vector<std::string> stazioni;   // between the origin and the terminus
  std::optional<std::int32_t> arrivo;  // the sidecar's, seconds after midnight
  const char* codice;                  // nullptr: nothing said of the times
  Gravita gravita;
  const char* dove;                    // a text of the line it is said at
  bool accessorio = false;             // at the sidecar's line
};

std::string passata(int posizione, const char* ore, const char* nome) {
  return "stazione, " + std::to_string(posizione) + ", 2, 400, 0, 0, 0, 1, 1, 0, 4, 1, 1, 0, " + ore + ", " + nome;
}
std::string fermata(int posizione, const char* ore, const char* nome) {
  return "stazione, " + std::to_string(posizione) + ", 2, 400, 0, 0, 0, 1, 1, 0, 4, 1, 1, 60, " + ore + ", " + nome;
}

constexpr std::int32_t ora(int h, int m, int s = 0) { return (h * 60 + m) * 60 + s; }

const CasoOrario kCasi[] = {
    {"times in order", "8, 0, 0", {passata(1500, "8, 3, 0", "UNO"), fermata(2500, "8, 6, 0", "DUE")},
     ora(8, 12), nullptr, Gravita::errore, ""},
    {"an hour typed too early is blamed on itself",
     "8, 0, 0", {passata(1500, "8, 3, 0", "UNO"), passata(2500, "7, 5, 0", "DUE"), passata(3500, "8, 7, 0", "TRE")},
     ora(8, 12), "time-backwards", Gravita::errore, ", DUE"},
    {"an hour typed too late is blamed on itself, not on the next",
     "8, 0, 0", {passata(1500, "9, 3, 0", "UNO"), passata(2500, "8, 5, 0", "DUE"), passata(3500, "8, 7, 0", "TRE")},
     ora(8, 12), "time-backwards", Gravita::errore, ", UNO"},
    {"a stop arriving before the previous time", "8, 0, 0",
     {passata(1500, "8, 4, 30", "UNO"), fermata(2500, "8, 5, 0", "DUE")},
     ora(8, 12), "time-backwards", Gravita::errore, ", DUE"},
    {"the sidecar's arrival before the last departure", "8, 0, 0", {fermata(2500, "8, 5, 0", "DUE")},
     ora(8, 4), "time-backwards", Gravita::errore, "\narrival", true},
    {"a run past midnight", "23, 58, 0", {fermata(2500, "0, 4, 0", "DUE")},
     ora(0, 9), "time-past-midnight", Gravita::informazione, ", DUE"},
    {"a step back just under 12 h on: past midnight", "20, 0, 0", {passata(2500, "7, 59, 59", "DUE")},
     ora(8, 7), "time-past-midnight", Gravita::informazione, ", DUE"},
    // The origin is the one out of line with both the pass and the arrival.
    {"a step back of 12 h on: out of order", "20, 0, 0", {passata(2500, "8, 0, 0", "DUE")},
     ora(8, 7), "time-backwards", Gravita::errore, ", ORIGIN"},
    {"a step forward of 12 h on: an hour mistyped", "8, 0, 0", {fermata(2500, "23, 20, 0", "DUE")},
     ora(23, 30), "time-long-leg", Gravita::avviso, ", DUE"},
    {"a passing time the fastest run cannot make", "8, 0, 0", {passata(2500, "8, 1, 0", "DUE")},
     ora(8, 9), "timetable-too-tight", Gravita::avviso, ", DUE"},
    {"a passing time the fastest run can make", "8, 0, 0", {passata(2500, "8, 4, 0", "DUE")},
     ora(8, 9), nullptr, Gravita::avviso, ""},
    // The leg is kept as a whole, but not from the station passed to its end.
    {"a stop the fastest run cannot reach from the station passed", "8, 0, 0",
     {passata(2500, "8, 5, 30", "DUE")}, ora(8, 6), "timetable-too-tight", Gravita::avviso, "\narrival", true},
};

void PrintTo(const CasoOrario& c, std::ostream* o) { *o << c.nome; }

std::int64_t riga_di(const std::string& testo, const std::string& dove) {
  std::size_t i = testo.find(dove);
  EXPECT_NE(i, std::string::npos) << dove;
  if (dove.front() == '\n') ++i;  // a key at the start of its line
  return std::count(testo.begin(), testo.begin() + static_cast<std::ptrdiff_t>(i), '\n') + 1;
}

// The column of a station line's hours field, the fifteenth: after fourteen
// commas and the blanks that follow them.
std::int64_t colonna_ore(const std::string& testo, std::int64_t riga) {
  std::size_t i = 0;
  for (std::int64_t r = 1; r < riga; ++r) i = testo.find('\n', i) + 1;
  for (int virgole = 0; virgole < 14; ++i) virgole += testo[i] == ',' ? 1 : 0;
  while (testo[i] == ' ') ++i;
  return static_cast<std::int64_t>(i - testo.rfind('\n', i)) ;
}

class OrarioInCheck : public ::testing::TestWithParam<CasoOrario> {};

TEST_P(OrarioInCheck, IsSaidAtItsLineWithItsSeverity) {
  const CasoOrario& caso = GetParam();
  std::string treno = testo_scheletro_treno(kId);
  const std::string origine = "8, 0, 0, ORIGIN";
  treno.replace(treno.find(origine), origine.size(), std::string(caso.partenza) + ", ORIGIN");
  std::string stazioni;
  for (const std::string& s : caso.stazioni) stazioni += s + "\r\n";
  treno.insert(treno.find("stazione, 5000"), stazioni);
  ValoriAccessorio valori = valori_scheletro(kId);
  valori.arrivo = caso.arrivo ? std::optional<OraDelGiorno>(OraDelGiorno{*caso.arrivo}) : std::nullopt;
  const std::string accessorio = testo_accessorio(valori);
  const Analisi a =
      analizza({kId, testo_scheletro_linea(kId), treno, accessorio}, FlagProfilo::con_profilo);

  std::vector<const Diagnostica*> dette;
  for (const Diagnostica& d : a.diagnostiche) {
    const bool dei_tempi = d.codice == "time-backwards" || d.codice == "time-past-midnight" ||
                           d.codice == "time-long-leg" || d.codice == "timetable-too-tight";
    if (dei_tempi || d.gravita == Gravita::errore) dette.push_back(&d);
  }
  std::string tutte;
  for (const Diagnostica& d : a.diagnostiche) tutte += testo_diagnostica(d) + "\n";
  if (caso.codice == nullptr) {
    EXPECT_TRUE(dette.empty()) << tutte;
    return;
  }
  ASSERT_EQ(dette.size(), 1u) << tutte;
  const Diagnostica& d = *dette.front();
  EXPECT_EQ(d.codice, caso.codice) << tutte;
  EXPECT_EQ(d.gravita, caso.gravita) << tutte;
  EXPECT_EQ(d.file, caso.accessorio ? nome_accessorio(kId) : nome_descrizione_treno(kId)) << tutte;
  EXPECT_EQ(d.riga, riga_di(caso.accessorio ? accessorio : treno, caso.dove)) << tutte;
  // A station's time is said at its hours; the sidecar's arrival has its line only.
  EXPECT_EQ(d.colonna, caso.accessorio ? 0 : colonna_ore(treno, d.riga)) << tutte;
}

INSTANTIATE_TEST_SUITE_P(Casi, OrarioInCheck, ::testing::ValuesIn(kCasi));

}  // namespace
}  // namespace gs
