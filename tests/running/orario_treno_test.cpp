// The timetable as one model: which time a broken order is blamed on (the
// one out of line with both its neighbours), where a step back is a run past
// midnight (both edges of the 12 hours), and the times a train that keeps
// the timetable passes each point, stretched from the fastest run.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "running/marcia.h"
#include "running/orario_treno.h"
#include "nome_caso.h"

namespace gs {
namespace {

constexpr std::int64_t ora(int h, int m, int s = 0) { return (h * 60 + m) * 60 + s; }

struct Fermata {
  std::int32_t sosta_s;  // 0: passed
  std::int64_t orario_s;
};

// Stations 1000 m apart on a level line, each at the line of its index plus
// 10, and a last station whose own time is none.
PercorsoMarcia percorso(const std::vector<Fermata>& fermate) {
  PercorsoMarcia p;
  p.limiti = {{0, 100}};
  std::int32_t m = 0;
  for (const Fermata& f : fermate) {
    const std::string nome(1, static_cast<char>('A' + p.stazioni.size()));
    p.stazioni.push_back({nome, m, f.sosta_s, f.orario_s, static_cast<std::int64_t>(p.stazioni.size()) + 10, m});
    m += 1000;
  }
  p.stazioni.push_back({"Z", m, 0, 0, static_cast<std::int64_t>(p.stazioni.size()) + 10, m});
  p.lunghezza_m = m;
  return p;
}

struct Rilievo {
  GenereRilievoOrario genere;
  std::size_t punto;
  std::size_t altro;
  bool operator==(const Rilievo&) const = default;
};

void PrintTo(const Rilievo& r, std::ostream* o) {
  *o << (r.genere == GenereRilievoOrario::mezzanotte     ? "midnight"
         : r.genere == GenereRilievoOrario::tratta_lunga ? "long leg"
                                                         : "out of order")
     << " at "
     << r.punto << " against " << r.altro;
}

struct CasoOrario {
  const char* nome;
  std::vector<Fermata> fermate;
  std::optional<std::int64_t> arrivo;  // the sidecar's
  std::vector<Rilievo> attesi;
};

constexpr auto kFuori = GenereRilievoOrario::fuori_ordine;
constexpr auto kMezzanotte = GenereRilievoOrario::mezzanotte;
constexpr auto kLunga = GenereRilievoOrario::tratta_lunga;

const CasoOrario kCasiOrario[] = {
    {"times in order, a pass at the time its stop leaves", {{1, ora(8, 0)}, {0, ora(8, 5)}, {60, ora(8, 10)}, {0, ora(8, 10)}},
     ora(8, 20), {}},
    {"a time typed too early is blamed on itself", {{1, ora(8, 0)}, {0, ora(8, 10)}, {0, ora(7, 20)}, {0, ora(8, 30)}},
     std::nullopt, {{kFuori, 2, 1}}},
    {"a time typed too late is blamed on itself, not on the next", {{1, ora(8, 0)}, {0, ora(9, 10)}, {0, ora(8, 20)}, {0, ora(8, 30)}},
     std::nullopt, {{kFuori, 1, 2}}},
    {"the origin's time out of line", {{1, ora(9, 0)}, {0, ora(8, 10)}, {0, ora(8, 20)}},
     std::nullopt, {{kFuori, 0, 1}}},
    {"the last time out of line, nothing after it", {{1, ora(8, 0)}, {0, ora(8, 10)}, {0, ora(7, 20)}},
     std::nullopt, {{kFuori, 2, 1}}},
    {"a stop arriving, its departure less its stop, before the previous departure",
     {{1, ora(8, 0)}, {60, ora(8, 0, 30)}}, std::nullopt, {{kFuori, 1, 0}}},
    {"the sidecar's arrival before the last departure", {{1, ora(8, 0)}, {60, ora(8, 10)}},
     ora(8, 5), {{kFuori, 2, 1}}},
    {"past midnight, and the next day goes on", {{1, ora(23, 58)}, {60, ora(0, 4)}, {0, ora(0, 6)}},
     ora(0, 9), {{kMezzanotte, 1, 0}}},
    {"a stop arriving before midnight and leaving after it", {{1, ora(23, 50)}, {120, ora(0, 1)}},
     std::nullopt, {{kMezzanotte, 1, 0}}},
    {"a step back just under 12 h on is past midnight", {{1, ora(20, 0)}, {0, ora(7, 59, 59)}},
     std::nullopt, {{kMezzanotte, 1, 0}}},
    {"a step back of 12 h on is out of order", {{1, ora(20, 0)}, {0, ora(8, 0)}},
     std::nullopt, {{kFuori, 1, 0}}},
    {"a step forward just under 12 h is only a long leg", {{1, ora(8, 0)}, {0, ora(19, 59, 59)}},
     std::nullopt, {}},
    {"a step forward of 12 h on is an hour mistyped", {{1, ora(8, 0)}, {60, ora(23, 20)}, {0, ora(23, 40)}},
     std::nullopt, {{kLunga, 1, 0}}},
    // 23:20 for 08:20: the time after it then reads as the next morning.
    {"an hour mistyped later, and the next time past midnight",
     {{1, ora(8, 0)}, {60, ora(23, 20)}, {0, ora(8, 40)}}, std::nullopt, {{kLunga, 1, 0}, {kMezzanotte, 2, 1}}},
};

class OrarioDelTreno : public ::testing::TestWithParam<CasoOrario> {};

TEST_P(OrarioDelTreno, SaysWhereTheOrderBreaksAndWhereMidnightPasses) {
  const CasoOrario& caso = GetParam();
  const OrarioTreno orario = orario_treno(percorso(caso.fermate), caso.arrivo);
  std::vector<Rilievo> visti;
  for (const RilievoOrario& r : orario.rilievi) visti.push_back({r.genere, r.punto, r.altro});
  EXPECT_EQ(visti, caso.attesi);
  // Where nothing is out of order the clock never goes back.
  bool fuori = false;
  for (const Rilievo& r : caso.attesi) fuori = fuori || r.genere == kFuori;
  for (std::size_t i = 1; i < orario.punti.size() && !fuori; ++i) {
    EXPECT_LE(orario.punti[i - 1].partenza_s, orario.punti[i].arrivo_s) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Casi, OrarioDelTreno, ::testing::ValuesIn(kCasiOrario), test::NomeDelCaso{});

TEST(OrarioDelTreno, TheLastStationsOwnTimeIsNoArrivalAndTheSidecarsIs) {
  const PercorsoMarcia p = percorso({{1, ora(8, 0)}, {30, ora(8, 5)}});
  const OrarioTreno senza = orario_treno(p, std::nullopt);
  EXPECT_EQ(senza.punti.size(), 2u);
  EXPECT_EQ(senza.punto_stazione(2), nullptr);
  const OrarioTreno con = orario_treno(p, ora(8, 9));
  ASSERT_NE(con.punto_stazione(2), nullptr);
  EXPECT_EQ(con.punto_stazione(2)->genere, GenerePuntoOrario::arrivo);
  EXPECT_EQ(con.punto_stazione(2)->arrivo_s, ora(8, 9));
  EXPECT_EQ(con.punto_stazione(1)->arrivo_s, ora(8, 4, 30));
  EXPECT_EQ(con.punto_stazione(1)->partenza_s, ora(8, 5));
}

// A leg that runs backwards is neither kept nor a day long.
TEST(OrarioDelTreno, ALegThatRunsBackwardsIsNotJudged) {
  const MarciaCalcolata m = calcola_marcia(percorso({{1, ora(8, 10)}, {60, ora(8, 0)}}), DatiTrenoFisici{}, std::nullopt);
  ASSERT_FALSE(m.tratte.empty());
  EXPECT_EQ(m.tratte[0].previsto_s, ora(7, 59) - ora(8, 10));
  EXPECT_FALSE(m.tratte[0].rispettata.has_value());
  EXPECT_FALSE(m.tratte[0].margine_s.has_value());
}

// ---- The times along the line ----

// Twice the time on a leg is twice the time to every point of it: the
// fastest run's shape, stretched.
TEST(OrarioDisteso, TheSlackIsSpreadInProportionToTheFastestRun) {
  PercorsoMarcia p = percorso({{1, ora(8, 0)}, {60, ora(8, 11)}});
  p.stazioni[1].posizione_m = p.stazioni[1].fermata_m = 6000;
  p.stazioni[2].posizione_m = p.stazioni[2].fermata_m = 9000;
  p.lunghezza_m = 9000;
  const MarciaCalcolata stretta = calcola_marcia(p, DatiTrenoFisici{}, std::nullopt);
  p.stazioni[1].partenza_s = ora(8, 21);
  const MarciaCalcolata larga = calcola_marcia(p, DatiTrenoFisici{}, std::nullopt);
  for (std::int32_t x = 500; x < 6000; x += 500) {
    const double a = orario_disteso(stretta, x).value_or(-1);
    const double b = orario_disteso(larga, x).value_or(-1);
    EXPECT_NEAR(b - ora(8, 0), 2 * (a - ora(8, 0)), 1e-6) << x;
  }
  // Past the last timetabled time, the fastest run itself.
  ASSERT_TRUE(larga.tratte[1].minimo_s);
  EXPECT_NEAR(*orario_disteso(larga, 9000), ora(8, 21) + *larga.tratte[1].minimo_s, 1e-6);
}

}  // namespace
}  // namespace gs
