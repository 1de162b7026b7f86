#include "analysis/diagnosi_marcia.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "base/arrotondamento.h"
#include "base/testo_utf8.h"
#include "sidecar/chiavi_accessorio.h"

namespace gs {
namespace {

// A time out of order: the timetable's own fault.
constexpr std::string_view kCodiceOrarioRovescio = "time-backwards";

std::string percento(double valore) {
  char testo[32];
  std::snprintf(testo, sizeof testo, "%.1f %%", valore);
  return testo;
}

Diagnostica al_arrivo(Gravita gravita, const std::string& file, const Tratta& t, std::string codice,
                      std::string messaggio) {
  return diagnostica(gravita, file, t.a_riga, t.a_colonna, std::move(codice), std::move(messaggio));
}

std::string decimale(double valore) {
  char testo[32];
  std::snprintf(testo, sizeof testo, "%.1f", valore);
  return testo;
}

std::optional<Diagnostica> diagnostica_tratta(const Tratta& t, const std::string& file) {
  if (t.a_riga <= 0) return std::nullopt;
  // A leg that runs backwards is the timetable's fault, said at its time.
  const bool giudicabile = t.previsto_s && *t.previsto_s >= 0 && !t.fuori_ordine;
  const std::string ha = giudicabile ? testo_durata(static_cast<double>(*t.previsto_s)) : "";
  const std::string tratta = " from " + t.da + " to " + t.a;
  // Where the train stalls it never gets there, whatever the timetable says.
  if (t.stallo) {
    return al_arrivo(Gravita::avviso, file, t, "timetable-too-tight",
                     "the train cannot run" + tratta + " at all: it " + testo_stallo(*t.stallo) +
                         (giudicabile ? "; the timetable gives it " + ha : ""));
  }
  if (!giudicabile) return std::nullopt;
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

// The keys that may bind a train on the level: the effort that binds it
// there first, then its resistance.
std::vector<const ChiaveAccessorio*> chiavi_in_piano(const InPiano& p) {
  std::vector<const ChiaveAccessorio*> chiavi;
  if (p.legante == SforzoLegante::curva) {
    if (const ChiaveAccessorio* c = chiave_treno(&DatiTrenoFisici::sforzo_kn)) chiavi.push_back(c);
  }
  for (double DatiTrenoFisici::*m :
       {p.legante == SforzoLegante::potenza ? &DatiTrenoFisici::potenza_kw
                                            : &DatiTrenoFisici::sforzo_avviamento_kn,
        &DatiTrenoFisici::davis_a_kn, &DatiTrenoFisici::davis_b_kn_per_ms,
        &DatiTrenoFisici::davis_c_kn_per_ms2}) {
    if (const ChiaveAccessorio* c = chiave_treno(m)) chiavi.push_back(c);
  }
  return chiavi;
}

// "power (train.power_kw)": what binds the train, by its key's name.
std::string nome_sforzo(SforzoLegante legante, const std::string& chiave) {
  switch (legante) {
    case SforzoLegante::curva: return "effort curve (" + chiave + ")";
    case SforzoLegante::potenza: return "power (" + chiave + ")";
    case SforzoLegante::avviamento: break;
  }
  return "starting effort (" + chiave + ")";
}

// A train whose data leave it standing or crawling on the level: at the
// sidecar's line of the value that binds it (the first of its keys the
// sidecar gives), the others the sidecar gives related.
std::optional<Diagnostica> diagnostica_treno(const MarciaCalcolata& marcia, const LuogoDatiTreno& dati) {
  if (!marcia.in_piano || dati.file.empty()) return std::nullopt;
  const InPiano& p = *marcia.in_piano;
  if (p.velocita_ms * kKmhPerMs >= kVelocitaInPianoMinimaKmh) return std::nullopt;
  const std::vector<const ChiaveAccessorio*> chiavi = chiavi_in_piano(p);
  if (chiavi.empty()) return std::nullopt;
  const ChiaveAccessorio& legante = *chiavi.front();
  const std::string nome = nome_completo(legante);
  std::string messaggio;
  if (p.velocita_ms <= 0) {
    messaggio = "the train cannot start on the level: its " + nome_sforzo(p.legante, nome) + " of " +
                decimale(p.sforzo_kn) + " kN does not overcome its resistance at a stand, " +
                decimale(p.resistenza_kn) + " kN; every leg stalls at its first metre";
  } else {
    messaggio = "the train holds no more than " + decimale(p.velocita_ms * kKmhPerMs) +
                " km/h on the level, where its " +
                nome_sforzo(p.legante, nome) +
                " gives only the " + decimale(p.sforzo_kn) +
                " kN its resistance takes: every leg crawls or stalls";
  }
  messaggio += ". Is each value in its key's unit (" + nome + " in " + std::string(legante.unita) + ")?";
  Diagnostica d = diagnostica(Gravita::avviso, dati.file, 0, 0, std::string(kCodiceTrenoDebole),
                              std::move(messaggio));
  for (const ChiaveAccessorio* c : chiavi) {
    const auto riga = dati.righe.find(nome_completo(*c));
    if (riga == dati.righe.end()) continue;
    if (d.riga == 0) {
      d.riga = riga->second;
    } else {
      d.correlate.push_back({dati.file, riga->second, 0, "the value of " + nome_completo(*c)});
    }
  }
  return d;
}

// "08:25:00": a time of day on the 24-hour clock.
std::string ora(std::int64_t secondi) {
  const std::int64_t s = ((secondi % kSecondiGiorno) + kSecondiGiorno) % kSecondiGiorno;
  char testo[16];
  std::snprintf(testo, sizeof testo, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return testo;
}

// "23 h 10 min": a long span, to the minute.
std::string ore_e_minuti(std::int64_t secondi) {
  const std::int64_t minuti = secondi / 60;
  return std::to_string(minuti / 60) + " h " + std::to_string(minuti % 60) + " min";
}

// A point's time in words: when the train gets there, or when it leaves.
std::string detto(const PuntoOrario& p, bool partenza) {
  const std::string nome = testo_utf8(p.nome);
  switch (p.genere) {
    case GenerePuntoOrario::partenza:
      return "the departure from " + nome + " at " + ora(p.partenza_s);
    case GenerePuntoOrario::passaggio:
      return "the passing time of " + nome + ", " + ora(p.arrivo_s);
    case GenerePuntoOrario::arrivo:
      return "the arrival at " + nome + " the sidecar gives, " + ora(p.arrivo_s);
    case GenerePuntoOrario::fermata:
      break;
  }
  if (partenza) return "the departure from " + nome + " at " + ora(p.partenza_s);
  return "the arrival at " + nome + " at " + ora(p.arrivo_s) + " (its departure less its stop of " +
         std::to_string(p.sosta_s) + " s)";
}

class DiagnosiOrario {
 public:
  DiagnosiOrario(const MarciaCalcolata& marcia, const std::string& file_treno, const LuogoArrivo& arrivo,
                 std::vector<Diagnostica>& uscita)
      : marcia_(marcia), punti_(marcia.orario.punti), file_treno_(file_treno), arrivo_(arrivo),
        uscita_(uscita) {}

  void rilievo(const RilievoOrario& r) {
    const PuntoOrario& p = punti_[r.punto];
    const PuntoOrario& altro = punti_[r.altro];
    if (r.genere == GenereRilievoOrario::mezzanotte) {
      dici(Gravita::informazione, p, altro, "time-past-midnight",
           detto(p, false) + " comes after midnight, " +
               testo_durata(static_cast<double>(p.arrivo_s - altro.partenza_s)) + " after " +
               detto(altro, true) + ": the timetable runs on into the next day",
           "the time before midnight");
      return;
    }
    if (r.genere == GenereRilievoOrario::tratta_lunga) {
      dici(Gravita::avviso, p, altro, "time-long-leg",
           detto(p, false) + " comes " + testo_durata(static_cast<double>(p.arrivo_s - altro.partenza_s)) +
               " after " + detto(altro, true) + ": no train takes " +
               std::to_string(kSaltoMezzanotteMassimo / 3600) +
               " h or more between two stations, so most likely an hour is mistyped",
           "the time before it");
      return;
    }
    const std::int64_t indietro = r.punto > r.altro ? altro.partenza_s - p.arrivo_s
                                                    : p.partenza_s - altro.arrivo_s;
    const std::string perche =
        ": the timetable runs backwards here (" + testo_durata(static_cast<double>(indietro)) +
        " back; as a run past midnight it would take " + ore_e_minuti(kSecondiGiorno - indietro) +
        ", " + std::to_string(kSaltoMezzanotteMassimo / 3600) + " h or more)";
    if (r.punto > r.altro) {
      dici(Gravita::errore, p, altro, std::string(kCodiceOrarioRovescio),
           detto(p, false) + " comes before " + detto(altro, true) + perche, "the time before it");
    } else {
      dici(Gravita::errore, p, altro, std::string(kCodiceOrarioRovescio),
           detto(p, true) + " comes after " + detto(altro, false) +
               ", while the times either side of it are in order" + perche,
           "the time after it");
    }
  }

  // A station passed at a time the fastest run cannot make, held against the
  // timetabled time before it on the same leg; and the stretch from the last
  // station passed to the stop, where the leg as a whole is kept. A leg
  // without a station passed is judged as a leg.
  void passaggio(std::size_t i) {
    if (i == 0) return;
    const PuntoOrario& p = punti_[i];
    const PuntoOrario& prima = punti_[i - 1];
    const bool passa = p.genere == GenerePuntoOrario::passaggio;
    if (!passa && prima.genere != GenerePuntoOrario::passaggio) return;
    const std::optional<double> qui = corsa_fino(p);
    const std::optional<double> da = prima.genere == GenerePuntoOrario::passaggio ? corsa_fino(prima)
                                                                                 : std::optional<double>(0.0);
    if (!qui || !da) return;
    if (!passa && !tratta_rispettata(p)) return;  // the leg's own warning says it
    const std::int64_t previsto = p.arrivo_s - prima.partenza_s;
    const double minimo = *qui - *da;
    if (previsto < 0 || static_cast<double>(previsto) >= minimo) return;
    dici(Gravita::avviso, p, prima, "timetable-too-tight",
         "the fastest run from " + testo_utf8(prima.nome) + " to " + testo_utf8(p.nome) +
             (passa ? ", passed without stopping," : ", after passing " + testo_utf8(prima.nome) + " at " + ora(prima.partenza_s) + ",") +
             " needs " + testo_durata(minimo) + ", has " + testo_durata(static_cast<double>(previsto)) +
             ": the driver cannot keep " + (passa ? "this passing time" : "this time"),
         "the time before it");
  }

 private:
  // The fastest run's time from its leg's stop to the station `p` passes;
  // none where the leg cannot be run, or a time out of order touches it.
  std::optional<double> corsa_fino(const PuntoOrario& p) const {
    for (const Passaggio& x : marcia_.passaggi) {
      if (!x.stazione || x.riga != p.riga || x.posizione_m != p.fermata_m) continue;
      const Tratta& t = marcia_.tratte[x.tratta];
      if (!t.minimo_s || t.fuori_ordine) return std::nullopt;
      return x.tempo_s;
    }
    return std::nullopt;
  }

  void dici(Gravita gravita, const PuntoOrario& p, const PuntoOrario& altro, std::string codice,
            std::string messaggio, std::string detto_altro) {
    Diagnostica d =
        diagnostica(gravita, file_di(p), riga_di(p), colonna_di(p), std::move(codice), std::move(messaggio));
    if (riga_di(altro) > 0) {
      d.correlate.push_back({file_di(altro), riga_di(altro), colonna_di(altro), std::move(detto_altro)});
    }
    uscita_.push_back(std::move(d));
  }

  // Whether the leg that ends at the stop `p` is kept as a whole.
  bool tratta_rispettata(const PuntoOrario& p) const {
    for (const Passaggio& x : marcia_.passaggi) {
      if (x.stazione && x.riga == p.riga && x.posizione_m == p.fermata_m) {
        return marcia_.tratte[x.tratta].rispettata == true;
      }
    }
    return false;
  }

  const std::string& file_di(const PuntoOrario& p) const {
    return p.genere == GenerePuntoOrario::arrivo ? arrivo_.file : file_treno_;
  }
  std::int64_t riga_di(const PuntoOrario& p) const {
    return p.genere == GenerePuntoOrario::arrivo ? arrivo_.riga : p.riga;
  }
  // The sidecar's arrival has its line only.
  std::int64_t colonna_di(const PuntoOrario& p) const {
    return p.genere == GenerePuntoOrario::arrivo ? 0 : p.colonna;
  }

  const MarciaCalcolata& marcia_;
  const std::vector<PuntoOrario>& punti_;
  const std::string& file_treno_;
  const LuogoArrivo& arrivo_;
  std::vector<Diagnostica>& uscita_;
};

}  // namespace

std::string testo_durata(double secondi) {
  const auto s = static_cast<std::int64_t>(arrotonda_pari(secondi));
  const std::int64_t minuti = s / 60;
  const std::int64_t resto = s % 60;
  if (minuti == 0) return std::to_string(resto) + " s";
  return std::to_string(minuti) + " min " + std::to_string(resto) + " s";
}

std::string testo_stallo(const StalloCorsa& s) {
  const auto km = [](std::int32_t metri) {
    char testo[32];
    std::snprintf(testo, sizeof testo, "km %.3f", metri / 1000.0);
    return std::string(testo);
  };
  const std::string curva = s.curva_pm > 0 ? " (" + decimale(s.curva_pm) + " more for the curve)" : "";
  const std::string dove = km(s.posizione_m) + " on a gradient of " + decimale(s.pendenza_pm) + " per mille" + curva;
  const std::string sforzi = "needs " + decimale(s.necessario_kn) + " kN there and has " +
                             decimale(s.disponibile_kn) + " kN";
  if (s.rallenta_ms <= 0) return "cannot start at " + dove + ": it " + sforzi;
  return "stalls at " + dove + ", slowing from " + decimale(s.rallenta_ms * kKmhPerMs) + " km/h at " +
         km(s.rallenta_m) + ": it " + sforzi;
}

std::vector<Diagnostica> diagnostiche_marcia(const MarciaCalcolata& marcia, const std::string& file_treno,
                                             const LuogoArrivo& arrivo, const LuogoDatiTreno& dati,
                                             GiudizioMarcia giudizio) {
  std::vector<Diagnostica> diagnostiche;
  DiagnosiOrario orario(marcia, file_treno, arrivo, diagnostiche);
  for (const RilievoOrario& r : marcia.orario.rilievi) {
    // A leg's length judges its times, as a verdict does.
    if (r.genere == GenereRilievoOrario::tratta_lunga && giudizio == GiudizioMarcia::solo_orario) continue;
    orario.rilievo(r);
  }
  if (giudizio == GiudizioMarcia::solo_orario) return diagnostiche;
  for (std::size_t i = 0; i < marcia.orario.punti.size(); ++i) orario.passaggio(i);
  const std::optional<Diagnostica> treno = diagnostica_treno(marcia, dati);
  for (const Tratta& t : marcia.tratte) {
    std::optional<Diagnostica> d = diagnostica_tratta(t, file_treno);
    if (!d) continue;
    // A leg lost to the train's data points at them too.
    if (treno && d->gravita == Gravita::avviso) {
      d->correlate.push_back({treno->file, treno->riga, 0, "the train's data, which leave it standing or crawling on the level"});
    }
    diagnostiche.push_back(std::move(*d));
  }
  if (treno) diagnostiche.push_back(*treno);
  return diagnostiche;
}

}  // namespace gs
