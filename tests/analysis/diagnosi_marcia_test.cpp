// What check says of each leg of a timetable: too tight, tight, or nothing.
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

TEST(DiagnosiMarcia, DurationsAreRoundedToTheSecondHalfToEven) {
  EXPECT_EQ(testo_durata(45.0), "45 s");
  EXPECT_EQ(testo_durata(59.5), "1 min 0 s");
  EXPECT_EQ(testo_durata(60.5), "1 min 0 s");
  EXPECT_EQ(testo_durata(190.4), "3 min 10 s");
}

}  // namespace
}  // namespace gs
