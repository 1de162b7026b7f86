#include "analysis/diagnosi_marcia.h"

#include <cmath>
#include <cstdio>

#include "base/arrotondamento.h"

namespace gs {
namespace {

std::string percento(double valore) {
  char testo[32];
  std::snprintf(testo, sizeof testo, "%.1f %%", valore);
  return testo;
}

Diagnostica al_arrivo(Gravita gravita, const std::string& file, const Tratta& t, std::string codice,
                      std::string messaggio) {
  return diagnostica(gravita, file, t.a_riga, 0, std::move(codice), std::move(messaggio));
}

std::optional<Diagnostica> diagnostica_tratta(const Tratta& t, const std::string& file) {
  if (!t.previsto_s || t.a_riga <= 0) return std::nullopt;
  const std::string ha = testo_durata(static_cast<double>(*t.previsto_s));
  const std::string tratta = " from " + t.da + " to " + t.a;
  if (!t.minimo_s) {
    return al_arrivo(Gravita::avviso, file, t, "timetable-too-tight",
                     "the train cannot run" + tratta + " at all (it stalls, or a limit of 0 stops it); "
                     "the timetable gives it " + ha);
  }
  if (t.rispettata == false) {
    return al_arrivo(Gravita::avviso, file, t, "timetable-too-tight",
                     "the fastest run" + tratta + " needs " + testo_durata(*t.minimo_s) + ", has " + ha +
                         ": the driver cannot keep this time");
  }
  if (t.margine_percento && *t.margine_percento < kMarginePercentoMinimo) {
    return al_arrivo(Gravita::informazione, file, t, "timetable-little-slack",
                     "the fastest run" + tratta + " needs " + testo_durata(*t.minimo_s) + ", has " + ha +
                         ": " + percento(*t.margine_percento) + " to spare, where " +
                         percento(kMarginePercentoMinimo) + " or more is common practice");
  }
  return std::nullopt;
}

}  // namespace

std::string testo_durata(double secondi) {
  const auto s = static_cast<std::int64_t>(arrotonda_pari(secondi));
  const std::int64_t minuti = s / 60;
  const std::int64_t resto = s % 60;
  if (minuti == 0) return std::to_string(resto) + " s";
  return std::to_string(minuti) + " min " + std::to_string(resto) + " s";
}

std::vector<Diagnostica> diagnostiche_marcia(const MarciaCalcolata& marcia, const std::string& file_treno) {
  std::vector<Diagnostica> diagnostiche;
  for (const Tratta& t : marcia.tratte) {
    if (auto d = diagnostica_tratta(t, file_treno)) diagnostiche.push_back(std::move(*d));
  }
  return diagnostiche;
}

}  // namespace gs
