#include "running/orario_treno.h"

namespace gs {
namespace {

GenerePuntoOrario genere_di(const std::vector<StazioneMarcia>& stazioni, std::size_t i) {
  if (i == 0) return GenerePuntoOrario::partenza;
  if (i + 1 == stazioni.size()) return GenerePuntoOrario::arrivo;
  return stazioni[i].sosta_s != 0 ? GenerePuntoOrario::fermata : GenerePuntoOrario::passaggio;
}

PuntoOrario punto_di(const StazioneMarcia& s, std::size_t i, GenerePuntoOrario genere) {
  PuntoOrario p;
  p.genere = genere;
  p.stazione = i;
  p.nome = s.nome;
  p.posizione_m = s.posizione_m;
  p.fermata_m = s.fermata_m;
  p.riga = s.riga;
  p.colonna = s.colonna;
  p.scritto_s = s.partenza_s;
  p.sosta_s = genere == GenerePuntoOrario::fermata ? s.sosta_s : 0;
  return p;
}

// Each point on the run's clock: a time that reads earlier than the one
// before is the next day when the train then gets there within
// kSaltoMezzanotteMassimo; otherwise it stays where it reads, out of order.
// The indexes of the points that read earlier than the one before.
std::vector<std::size_t> sul_quadrante(OrarioTreno& orario) {
  std::vector<std::size_t> rotture;
  std::int64_t giorni = 0;
  for (std::size_t i = 0; i < orario.punti.size(); ++i) {
    PuntoOrario& p = orario.punti[i];
    p.arrivo_s = p.scritto_s - p.sosta_s + giorni * kSecondiGiorno;
    if (i > 0) {
      const std::int64_t prima = orario.punti[i - 1].partenza_s;
      if (p.arrivo_s < prima) {
        if (p.arrivo_s + kSecondiGiorno - prima < kSaltoMezzanotteMassimo) {
          ++giorni;
          p.arrivo_s += kSecondiGiorno;
          orario.rilievi.push_back({GenereRilievoOrario::mezzanotte, i, i - 1});
        } else {
          rotture.push_back(i);
        }
      }
      if (p.arrivo_s - prima >= kSaltoMezzanotteMassimo) {
        orario.rilievi.push_back({GenereRilievoOrario::tratta_lunga, i, i - 1});
      }
    }
    p.partenza_s = p.arrivo_s + p.sosta_s;
  }
  return rotture;
}

// Whether the points either side of `i` are in order with each other: with
// `i` taken away, the timetable would run on there.
bool in_ordine_senza(const std::vector<PuntoOrario>& punti, std::size_t i) {
  if (i == 0 || i + 1 >= punti.size()) return true;
  return punti[i - 1].partenza_s <= punti[i + 1].arrivo_s;
}

// Where the order breaks between `i - 1` and `i`, the point to blame is the
// one out of line with both its neighbours: the earlier when only taking it
// away mends the order (a time typed too late), else the later.
RilievoOrario fuori_ordine(const std::vector<PuntoOrario>& punti, std::size_t i) {
  if (!in_ordine_senza(punti, i) && in_ordine_senza(punti, i - 1)) {
    return {GenereRilievoOrario::fuori_ordine, i - 1, i};
  }
  return {GenereRilievoOrario::fuori_ordine, i, i - 1};
}

}  // namespace

const PuntoOrario* OrarioTreno::punto_stazione(std::size_t stazione) const {
  for (const PuntoOrario& p : punti) {
    if (p.stazione == stazione) return &p;
  }
  return nullptr;
}

OrarioTreno orario_treno(const PercorsoMarcia& percorso, std::optional<std::int64_t> arrivo_finale_s) {
  OrarioTreno orario;
  const std::vector<StazioneMarcia>& stazioni = percorso.stazioni;
  for (std::size_t i = 0; i < stazioni.size(); ++i) {
    const GenerePuntoOrario genere = genere_di(stazioni, i);
    if (genere != GenerePuntoOrario::arrivo) {
      orario.punti.push_back(punto_di(stazioni[i], i, genere));
    } else if (arrivo_finale_s) {
      PuntoOrario p = punto_di(stazioni[i], i, genere);
      p.scritto_s = *arrivo_finale_s;
      orario.punti.push_back(p);
    }
  }
  for (std::size_t i : sul_quadrante(orario)) orario.rilievi.push_back(fuori_ordine(orario.punti, i));
  return orario;
}

}  // namespace gs
