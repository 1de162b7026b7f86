// The timetable sheet's times over random timetables on the skeleton's line:
// stations stopped at or passed, passing times with any seconds, landmarks
// and limit changes anywhere, a run past midnight now and then, the sidecar's
// arrival or none. Whatever the timetable, the times grow along the sheet
// and every timetabled row shows its own time.
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/analisi.h"
#include "base/documento_testo.h"
#include "documents/documenti_autore.h"
#include "embedded/scheletro.h"
#include "sidecar/stampa_accessorio.h"

namespace gs {
namespace {

const IdentitaScenario kId{"Prova", "7"};

struct StazioneCasuale {
  std::string nome;
  std::int32_t posizione_m = 0;
  std::int32_t sosta_s = 0;      // 0: passed
  std::int64_t partenza_s = 0;   // on the run's clock, past midnight above a day
};

struct OrarioCasuale {
  std::vector<StazioneCasuale> stazioni;  // the origin first, the terminus last
  std::optional<std::int64_t> arrivo;
  std::vector<std::pair<std::int32_t, int>> limiti;  // position, km/h
  MappaNomi riferimenti;
};

std::string ore(std::int64_t s) {
  s %= 86400;
  return std::to_string(s / 3600) + ", " + std::to_string(s / 60 % 60) + ", " + std::to_string(s % 60);
}

OrarioCasuale orario_casuale(std::mt19937& gen) {
  auto tra = [&gen](std::int64_t a, std::int64_t b) {
    return std::uniform_int_distribution<std::int64_t>(a, b)(gen);
  };
  OrarioCasuale o;
  // Now and then a start a few minutes before midnight.
  std::int64_t t = tra(0, 3) == 0 ? 24 * 3600 - 60 * tra(1, 8) : 3600 * tra(5, 20) + 60 * tra(0, 59);
  o.stazioni.push_back({"ORIGIN", 0, 1, t});
  for (const std::int32_t posto : {1400, 2300, 3200, 4100}) {
    if (tra(0, 2) == 0) continue;
    StazioneCasuale s{"S" + std::to_string(posto), posto, tra(0, 1) == 0 ? 0 : 30 * static_cast<std::int32_t>(tra(1, 2)), 0};
    if (s.sosta_s == 0) {
      t += tra(20, 400);  // a passing time, any second, tight or not
    } else {
      t += tra(20, 400) + s.sosta_s;
      t = (t + 59) / 60 * 60;  // a stop's departure is in whole minutes
    }
    s.partenza_s = t;
    o.stazioni.push_back(s);
  }
  o.stazioni.push_back({"TERMINUS", 5000, 0, 8 * 3600 + 6 * 60});
  if (tra(0, 2) != 0) o.arrivo = t + tra(30, 500);
  std::map<std::int32_t, int> limiti;  // in order of position, one a position
  for (int i = static_cast<int>(tra(0, 4)); i > 0; --i) {
    limiti[static_cast<std::int32_t>(50 * tra(1, 99))] = static_cast<int>(5 * tra(8, 24));
  }
  o.limiti.assign(limiti.begin(), limiti.end());
  for (int i = static_cast<int>(tra(2, 8)); i > 0; --i) {
    o.riferimenti[std::to_string(10 * tra(1, 499))] = "Punto " + std::to_string(i);
  }
  return o;
}

std::string treno(const OrarioCasuale& o) {
  std::string testo = testo_scheletro_treno(kId);
  std::string stazioni;
  for (std::size_t i = 0; i < o.stazioni.size(); ++i) {
    const StazioneCasuale& s = o.stazioni[i];
    const std::string campi = i == 0 ? "8, 400, 1, 0, 0, 4, 0, 0, 2, 1, 0"
                              : i + 1 == o.stazioni.size() ? "2, 400, 1, 0, 0, 1, 1, 0, 4, 1, 1"
                                                           : "2, 400, 0, 0, 0, 1, 1, 0, 4, 1, 1";
    stazioni += "stazione, " + std::to_string(s.posizione_m) + ", " + campi + ", " +
                std::to_string(s.sosta_s) + ", " + ore(s.partenza_s) + ", " + s.nome + "\r\n";
  }
  const std::size_t da = testo.find("stazione, 0,");
  const std::size_t a = testo.find("[rallentamenti]");
  testo.replace(da, a - da, stazioni);
  std::string limiti;
  for (const auto& [m, kmh] : o.limiti) {
    limiti += "velocita' limite, " + std::to_string(m) + ", " + std::to_string(kmh) + "\r\n";
  }
  const std::size_t dopo = testo.find("velocita' limite, 0, 100\r\n") + std::string("velocita' limite, 0, 100\r\n").size();
  testo.insert(dopo, limiti);
  return testo;
}

// "8.02.30" as seconds after midnight.
std::int64_t secondi(const std::string& t) {
  std::int64_t s = 0;
  int parti = 0;
  std::istringstream in(t);
  for (std::string parte; std::getline(in, parte, '.'); ++parti) s = s * 60 + std::stoll(parte);
  return parti == 2 ? s * 60 : s;
}

struct RigaLetta {
  std::string nome;
  std::vector<std::int64_t> orari;  // as shown, on the run's clock
};

// The table's rows, their times put on one clock that runs past midnight.
std::vector<RigaLetta> righe_lette(const ListaRighe& lista) {
  std::vector<RigaLetta> righe;
  std::int64_t giorni = 0, ultimo = -1;
  std::size_t n = 0;
  for (const std::string& riga : lista) {
    if (riga == kFineLista) break;
    if (++n < 17 || riga.size() < 83 || riga.find_first_not_of("|_ ", 1) == std::string::npos) continue;
    RigaLetta r;
    r.nome = riga.substr(32, 27);
    while (!r.nome.empty() && r.nome.back() == ' ') r.nome.pop_back();
    std::istringstream orario(riga.substr(60, 16));
    for (std::string t; orario >> t;) {
      std::int64_t s = secondi(t) + giorni * 86400;
      if (ultimo >= 0 && s < ultimo - 12 * 3600) {
        ++giorni;
        s += 86400;
      }
      ultimo = s;
      r.orari.push_back(s);
    }
    righe.push_back(r);
  }
  return righe;
}

TEST(SchedaOrario, OverRandomTimetablesTimesGrowAndEveryTimetabledRowKeepsItsTime) {
  std::mt19937 gen(20261214);
  for (int prova = 0; prova < 60; ++prova) {
    const OrarioCasuale o = orario_casuale(gen);
    ValoriAccessorio valori = valori_scheletro(kId);
    valori.arrivo.reset();
    if (o.arrivo) valori.arrivo = OraDelGiorno{static_cast<std::int32_t>(*o.arrivo % 86400)};
    valori.documenti.riferimenti = o.riferimenti;
    const std::string testo_treno = treno(o);
    const Analisi analisi =
        analizza({kId, testo_scheletro_linea(kId), testo_treno, testo_accessorio(valori)},
                 FlagProfilo::con_profilo);
    ASSERT_FALSE(analisi.errori_nelle_descrizioni())
        << testo_diagnostica(analisi.diagnostiche.front()) << "\n" << testo_treno;
    const DocumentiAutore documenti = documenti_autore(analisi);
    ASSERT_TRUE(documenti.diagnostiche.empty()) << testo_diagnostica(documenti.diagnostiche.front());
    const DocumentoAutore* scheda = nullptr;
    for (const DocumentoAutore& d : documenti.documenti) {
      if (d.nome.ends_with("_scheda_treno.txt")) scheda = &d;
    }
    ASSERT_NE(scheda, nullptr);
    const std::vector<RigaLetta> righe = righe_lette(scheda->righe);
    std::string tabella;
    for (const std::string& r : scheda->righe) {
      if (r == kFineLista) break;
      tabella += r + "\n";
    }
    SCOPED_TRACE("trial " + std::to_string(prova) + ":\n" + testo_treno + "\n" + tabella);

    std::int64_t prima = -1;
    std::size_t stazione = 0;
    for (const RigaLetta& r : righe) {
      for (const std::int64_t t : r.orari) {
        EXPECT_GE(t, prima) << r.nome;
        prima = t;
      }
      if (stazione < o.stazioni.size() && r.nome == o.stazioni[stazione].nome) {
        const StazioneCasuale& s = o.stazioni[stazione];
        std::vector<std::int64_t> attesi;
        if (stazione == 0 || s.sosta_s == 0) attesi = {s.partenza_s};
        else attesi = {s.partenza_s - s.sosta_s, s.partenza_s};
        if (stazione + 1 == o.stazioni.size()) attesi.clear();
        if (stazione + 1 == o.stazioni.size() && o.arrivo) attesi = {*o.arrivo};
        if (!attesi.empty()) {
          EXPECT_EQ(r.orari, attesi) << r.nome;
        }
        ++stazione;
      }
    }
    EXPECT_EQ(stazione, o.stazioni.size()) << "a station has no row";
  }
}

}  // namespace
}  // namespace gs
