// What check says of each leg of a timetable: too tight, tight, or nothing.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/diagnosi_marcia.h"

namespace gs {
namespace {

Tratta tratta(std::optional<std::int64_t> previsto, std::optional<double> minimo) {
  Tratta t;
  t.da = "ALFA";
  t.a = "BETA";
  t.a_riga = 12;
  t.previsto_s = previsto;
  t.minimo_s = minimo;
  if (previsto && minimo) {
    t.margine_s = static_cast<double>(*previsto) - *minimo;
    t.margine_percento = *t.margine_s / *minimo * 100.0;
    t.rispettata = *t.margine_s >= 0;
  }
  return t;
}

// A stall at km 1.466 on 12 per mille and a curve, the train having slowed
// from `da_ms` at km 1.000 (0: it stands from the first).
Tratta in_stallo(Tratta t, double da_ms = 20) {
  t.stallo = StalloCorsa{1466, 0.3, da_ms > 0 ? 1000 : 1466, da_ms, 12, 2.653, 150.3, 100};
  return t;
}

TEST(DiagnosiMarcia, EachLegIsJudgedAtTheLaterStationsLine) {
  struct Caso {
    const char* nome;
    Tratta tratta;
    const char* codice;  // nullptr: nothing to say
    Gravita gravita;
    const char* testo;   // a part of the message
  };
  const std::vector<Caso> casi = {
      {"too tight", tratta(160, 190.4), "timetable-too-tight", Gravita::avviso,
       "needs 3 min 10 s, has 2 min 40 s"},
      {"kept with 2 % to spare", tratta(204, 200.0), "timetable-little-slack", Gravita::informazione,
       "2.0 % to spare"},
      {"kept with 3 % to spare", tratta(206, 200.0), nullptr, Gravita::informazione, ""},
      {"no scheduled time: the last leg", tratta(std::nullopt, 200.0), nullptr, Gravita::informazione, ""},
      {"a leg the train cannot run", tratta(300, std::nullopt), "timetable-too-tight", Gravita::avviso,
       "cannot run from ALFA to BETA"},
      {"a leg the train stalls on", in_stallo(tratta(300, std::nullopt)), "timetable-too-tight",
       Gravita::avviso,
       "cannot run from ALFA to BETA at all: it stalls at km 1.466 on a gradient of 12.0 per mille "
       "(2.7 more for the curve), slowing from 72.0 km/h at km 1.000: it needs 150.3 kN there and "
       "has 100.0 kN; the timetable gives it 5 min 0 s"},
      {"a leg the train cannot start on", in_stallo(tratta(300, std::nullopt), 0),
       "timetable-too-tight", Gravita::avviso,
       "cannot run from ALFA to BETA at all: it cannot start at km 1.466 on a gradient of 12.0 per "
       "mille (2.7 more for the curve): it needs 150.3 kN there and has 100.0 kN"},
      {"a stall on the last leg, which has no scheduled time", in_stallo(tratta(std::nullopt, std::nullopt)),
       "timetable-too-tight", Gravita::avviso, "100.0 kN"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    MarciaCalcolata m;
    m.tratte.push_back(c.tratta);
    const std::vector<Diagnostica> d = diagnostiche_marcia(m, "Prova_7-.txt");
    if (!c.codice) {
      EXPECT_TRUE(d.empty());
      continue;
    }
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].codice, c.codice);
    EXPECT_EQ(d[0].gravita, c.gravita);
    EXPECT_EQ(d[0].file, "Prova_7-.txt");
    EXPECT_EQ(d[0].riga, 12);
    EXPECT_NE(d[0].messaggio.find(c.testo), std::string::npos) << d[0].messaggio;
  }
}

// A train whose data leave it standing or crawling on the level is said at the
// sidecar's line of the value that binds it, and each leg it spoils points
// there; a train that merely cannot climb is the legs' matter alone.
TEST(DiagnosiMarcia, ATrainTooWeakOnTheLevelIsSaidAtItsSidecarLine) {
  struct Caso {
    const char* nome;
    InPiano in_piano;
    std::map<std::string, std::int64_t> righe;  // the sidecar's keys it gives
    std::int64_t riga;        // of the warning; -1: no warning
    std::vector<std::int64_t> correlate;
    const char* testo;
  };
  const std::map<std::string, std::int64_t> tutte = {
      {"train.starting_effort_kn", 3}, {"train.power_kw", 4}, {"train.davis_a_kn", 6}};
  constexpr SforzoLegante P = SforzoLegante::potenza, F0 = SforzoLegante::avviamento,
                          curva = SforzoLegante::curva;
  const std::vector<Caso> casi = {
      {"a power typed in MW", {0.78, P, 4.5, 4.5}, tutte, 4, {6},
       "no more than 2.8 km/h on the level, where its power (train.power_kw)"},
      {"an effort below the resistance at a stand", {0, F0, 4, 4.5}, tutte, 3, {6},
       "cannot start on the level: its starting effort (train.starting_effort_kn) of 4.0 kN"},
      {"an effort curve below the resistance at a stand", {0, curva, 4, 4.5},
       {{"train.effort_curve_kn", 5}, {"train.davis_a_kn", 6}}, 5, {6},
       "cannot start on the level: its effort curve (train.effort_curve_kn) of 4.0 kN"},
      {"the binding key not given: the resistance's line", {0, F0, 4, 4.5},
       {{"train.davis_a_kn", 6}}, 6, {}, "train.starting_effort_kn in kN"},
      {"no key given: the sidecar as a whole", {0.78, P, 4.5, 4.5}, {}, 0, {}, "kW"},
      {"a train that runs", {40, P, 20, 20}, tutte, -1, {}, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    MarciaCalcolata m;
    m.in_piano = c.in_piano;
    m.tratte.push_back(tratta(300, std::nullopt));
    const std::vector<Diagnostica> d =
        diagnostiche_marcia(m, "Prova_7-.txt", {}, LuogoDatiTreno{"Prova_7.toml", c.righe});
    const auto treno = std::find_if(d.begin(), d.end(),
                                    [](const Diagnostica& x) { return x.codice == kCodiceTrenoDebole; });
    const auto tratta = std::find_if(d.begin(), d.end(),
                                     [](const Diagnostica& x) { return x.file == "Prova_7-.txt"; });
    ASSERT_NE(tratta, d.end());
    if (c.riga < 0) {
      EXPECT_EQ(treno, d.end());
      EXPECT_TRUE(tratta->correlate.empty());
      continue;
    }
    ASSERT_NE(treno, d.end());
    EXPECT_EQ(treno->gravita, Gravita::avviso);
    EXPECT_EQ(treno->file, "Prova_7.toml");
    EXPECT_EQ(treno->riga, c.riga);
    EXPECT_NE(treno->messaggio.find(c.testo), std::string::npos) << treno->messaggio;
    std::vector<std::int64_t> correlate;
    for (const Correlata& x : treno->correlate) correlate.push_back(x.riga);
    EXPECT_EQ(correlate, c.correlate);
    ASSERT_EQ(tratta->correlate.size(), 1u);
    EXPECT_EQ(tratta->correlate[0].file, "Prova_7.toml");
    EXPECT_EQ(tratta->correlate[0].riga, c.riga);
  }
}

TEST(DiagnosiMarcia, DurationsAreRoundedToTheSecondHalfToEven) {
  EXPECT_EQ(testo_durata(45.0), "45 s");
  EXPECT_EQ(testo_durata(59.5), "1 min 0 s");
  EXPECT_EQ(testo_durata(60.5), "1 min 0 s");
  EXPECT_EQ(testo_durata(190.4), "3 min 10 s");
}

}  // namespace
}  // namespace gs
