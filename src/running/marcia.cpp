#include "running/marcia.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/arrotondamento.h"
#include "running/totali_convoglio.h"
#include "running/velocita_ammessa.h"

namespace gs {
namespace {

constexpr std::int32_t kPassoCampioni = 10;  // metres between the run's samples

std::vector<TrattoAmmesso> tratti_ammessi(const std::vector<double>& ammessa) {
  std::vector<TrattoAmmesso> tratti;
  for (std::size_t m = 0; m < ammessa.size(); ++m) {
    const auto metro = static_cast<std::int32_t>(m);
    if (tratti.empty() || tratti.back().kmh != ammessa[m]) tratti.push_back({metro, metro, ammessa[m]});
    tratti.back().a_m = metro + 1;
  }
  return tratti;
}

std::vector<double> pendenze_metri(const std::vector<GradinoMarcia>& pendenze, std::size_t n) {
  std::vector<double> pm(n, 0.0);
  for (std::size_t i = 0; i < pendenze.size(); ++i) {
    const std::size_t da = static_cast<std::size_t>(std::max(pendenze[i].da_m, 0));
    const std::size_t a = i + 1 < pendenze.size()
                              ? static_cast<std::size_t>(std::max(pendenze[i + 1].da_m, 0))
                              : n;
    for (std::size_t m = da; m < std::min(a, n); ++m) pm[m] = pendenze[i].valore;
  }
  return pm;
}

std::vector<double> curve_metri(const std::vector<CurvaMarcia>& curve, std::size_t n) {
  std::vector<double> pm(n, 0.0);
  for (const CurvaMarcia& c : curve) {
    const double r = resistenza_curva(c.raggio_m);
    const auto da = static_cast<std::size_t>(std::max(c.da_m, 0));
    const auto a = std::min(static_cast<std::size_t>(std::max(c.a_m, 0)), n);
    for (std::size_t m = da; m < a; ++m) pm[m] = std::max(pm[m], r);
  }
  return pm;
}

LineaMetri linea_metri(const PercorsoMarcia& percorso, const DatiTrenoFisici& treno,
                       std::int32_t ultimo_m, double lunghezza_m) {
  LineaMetri linea;
  const std::vector<double> ammessa = velocita_ammessa(
      limite_puntuale(percorso, treno.rango, ultimo_m),
      static_cast<std::int32_t>(arrotonda_pari(lunghezza_m)));
  linea.ammessa_ms.resize(ammessa.size());
  std::transform(ammessa.begin(), ammessa.end(), linea.ammessa_ms.begin(),
                 [](double kmh) { return kmh / kKmhPerMs; });
  linea.pendenza_pm = pendenze_metri(percorso.pendenze, ammessa.size());
  linea.curva_pm = curve_metri(percorso.curve, ammessa.size());
  return linea;
}

std::vector<std::size_t> fermate(const std::vector<StazioneMarcia>& stazioni) {
  std::vector<std::size_t> indici;
  for (std::size_t i = 0; i < stazioni.size(); ++i) {
    if (stazioni[i].sosta_s != 0 || i + 1 == stazioni.size()) indici.push_back(i);
  }
  return indici;
}

std::vector<PuntoCorsa> campioni(const CorsaVeloce& corsa, const LineaMetri& linea) {
  std::vector<PuntoCorsa> punti;
  const std::size_t n = corsa.velocita_ms.size();
  for (std::size_t k = 0; k < n; ++k) {
    const bool cambio = k == 0 || k + 1 == n || corsa.fase[k] != corsa.fase[k + 1] ||
                        k % kPassoCampioni == 0;
    if (!cambio) continue;
    const auto m = static_cast<std::size_t>(corsa.da_m) + k;
    punti.push_back({corsa.da_m + static_cast<std::int32_t>(k), corsa.velocita_ms[k] * kKmhPerMs,
                     corsa.tempo_s[k], corsa.fase[k], linea.ammessa_ms[m] * kKmhPerMs,
                     linea.pendenza_pm[m]});
  }
  return punti;
}

// Whether a time out of order touches the leg between the route's stations
// `da` and `a`: the time blamed stands at either stop or between them, or
// the step back from one time to the next lies between them.
bool toccata_da_fuori_ordine(const OrarioTreno& orario, std::size_t da, std::size_t a) {
  const auto dentro = [da, a](std::size_t s) { return da <= s && s <= a; };
  for (const RilievoOrario& r : orario.rilievi) {
    if (r.genere != GenereRilievoOrario::fuori_ordine) continue;
    const std::size_t colpa = orario.punti[r.punto].stazione;
    const std::size_t vicino = orario.punti[r.altro].stazione;
    if (dentro(colpa) || (dentro(std::min(colpa, vicino)) && dentro(std::max(colpa, vicino)))) return true;
  }
  return false;
}

void giudica(Tratta& t) {
  // The timetable's own fault, said as such.
  if (t.fuori_ordine || (t.previsto_s && *t.previsto_s < 0)) return;
  if (!t.previsto_s || !t.minimo_s) {
    if (t.previsto_s && !t.minimo_s) t.rispettata = false;
    return;
  }
  const double margine = static_cast<double>(*t.previsto_s) - *t.minimo_s;
  t.margine_s = margine;
  if (*t.minimo_s > 0) t.margine_percento = 100.0 * margine / *t.minimo_s;
  if (t.distanza_m > 0) t.margine_min_100km = (margine / 60.0) / (t.distanza_m / 100000.0);
  t.rispettata = margine >= 0;
}

// The passes of the leg's run over the stations and boards strictly inside
// it, and over its last stop.
void passaggi_tratta(const PercorsoMarcia& percorso, const Tratta& t, const CorsaVeloce& corsa,
                     std::size_t indice, std::vector<Passaggio>& passaggi) {
  auto tempo_a = [&](std::int32_t m, double& tempo, double& kmh) {
    const auto k = static_cast<std::size_t>(m - corsa.da_m);
    tempo = corsa.tempo_s[k];
    kmh = corsa.velocita_ms[k] * kKmhPerMs;
  };
  std::vector<Passaggio> della_tratta;
  for (const StazioneMarcia& s : percorso.stazioni) {
    if (s.fermata_m <= t.da_m || s.fermata_m > t.a_m) continue;
    Passaggio p{true, s.nome, s.fermata_m, s.riga, indice, 0, 0, 0};
    tempo_a(s.fermata_m, p.tempo_s, p.kmh);
    della_tratta.push_back(p);
  }
  for (const CartelloMarcia& c : percorso.cartelli) {
    if (c.posizione_m <= t.da_m || c.posizione_m > t.a_m) continue;
    Passaggio p{false, "", c.posizione_m, c.riga, indice, 0, 0, 0};
    tempo_a(c.posizione_m, p.tempo_s, p.kmh);
    della_tratta.push_back(p);
  }
  std::stable_sort(della_tratta.begin(), della_tratta.end(),
                   [](const Passaggio& x, const Passaggio& y) { return x.posizione_m < y.posizione_m; });
  for (Passaggio& p : della_tratta) {
    p.orario_s = static_cast<double>(t.partenza_s) + p.tempo_s;
    passaggi.push_back(p);
  }
}

// A train that can move and stop at all: positive mass, effort, power and
// braking. Any other gives every leg no fastest run rather than a run of
// infinities and NaNs.
bool treno_capace(const DatiTrenoFisici& treno, double massa_t) {
  return massa_t > 0 && treno.fattore_masse_rotanti > 0 && treno.sforzo_avviamento_kn > 0 &&
         treno.potenza_kw > 0 && treno.frenatura_ms2 > 0;
}

}  // namespace

double lunghezza_treno(const DatiTrenoFisici& treno, std::int32_t vetture) {
  if (!treno.convoglio.empty()) return totali_convoglio(treno.convoglio).lunghezza_m;
  return treno.lunghezza_locomotiva_m + vetture * treno.lunghezza_vettura_m;
}

double massa_treno(const DatiTrenoFisici& treno, std::int32_t vetture) {
  if (!treno.convoglio.empty()) return totali_convoglio(treno.convoglio).massa_t;
  return treno.massa_locomotiva_t + vetture * treno.massa_vettura_t;
}

DatiTrenoFisici treno_in_corsa(const DatiTrenoFisici& treno) {
  if (treno.convoglio.empty()) return treno;
  const TotaliConvoglio totali = totali_convoglio(treno.convoglio);
  DatiTrenoFisici in_corsa = treno;
  in_corsa.fattore_masse_rotanti =
      totali.massa_t > 0 ? totali.massa_efficace_t / totali.massa_t : 0;
  in_corsa.davis_a_kn = totali.davis.a_kn;
  in_corsa.davis_b_kn_per_ms = totali.davis.b_kn_per_ms;
  in_corsa.davis_c_kn_per_ms2 = totali.davis.c_kn_per_ms2;
  return in_corsa;
}

MarciaCalcolata calcola_marcia(const PercorsoMarcia& percorso, const DatiTrenoFisici& dati,
                               std::optional<std::int64_t> arrivo_finale_s) {
  const DatiTrenoFisici treno = treno_in_corsa(dati);
  MarciaCalcolata marcia;
  marcia.lunghezza_treno_m = lunghezza_treno(treno, percorso.vetture);
  marcia.massa_t = massa_treno(treno, percorso.vetture);
  std::int32_t ultimo = std::max(percorso.lunghezza_m, 0);
  for (const StazioneMarcia& s : percorso.stazioni) ultimo = std::max(ultimo, s.fermata_m);
  const LineaMetri linea = linea_metri(percorso, treno, ultimo, marcia.lunghezza_treno_m);
  std::vector<double> ammessa_kmh(linea.ammessa_ms.size());
  std::transform(linea.ammessa_ms.begin(), linea.ammessa_ms.end(), ammessa_kmh.begin(),
                 [](double ms) { return ms * kKmhPerMs; });
  marcia.ammessa = tratti_ammessi(ammessa_kmh);
  marcia.fermate = fermate(percorso.stazioni);
  marcia.orario = orario_treno(percorso, arrivo_finale_s);
  if (treno_capace(treno, marcia.massa_t)) marcia.in_piano = in_piano(treno, marcia.massa_t);

  for (std::size_t f = 0; f + 1 < marcia.fermate.size(); ++f) {
    const StazioneMarcia& da = percorso.stazioni[marcia.fermate[f]];
    const StazioneMarcia& a = percorso.stazioni[marcia.fermate[f + 1]];
    Tratta t;
    t.da = da.nome;
    t.a = a.nome;
    t.da_riga = da.riga;
    t.a_riga = a.riga;
    t.a_colonna = a.colonna;
    t.da_m = std::max(da.fermata_m, 0);
    t.a_m = std::max(a.fermata_m, 0);
    t.distanza_m = t.a_m - t.da_m;
    const PuntoOrario* partenza = marcia.orario.punto_stazione(marcia.fermate[f]);
    const PuntoOrario* arrivo = marcia.orario.punto_stazione(marcia.fermate[f + 1]);
    t.partenza_s = partenza ? partenza->partenza_s : da.partenza_s;
    if (partenza && arrivo) t.previsto_s = arrivo->arrivo_s - partenza->partenza_s;
    t.fuori_ordine = toccata_da_fuori_ordine(marcia.orario, marcia.fermate[f], marcia.fermate[f + 1]);
    if (t.distanza_m > 0 && treno_capace(treno, marcia.massa_t)) {
      const CorsaVeloce corsa = corsa_veloce(linea, treno, marcia.massa_t, t.da_m, t.a_m);
      if (corsa.possibile) t.minimo_s = corsa.tempo_s.back();
      t.stallo = corsa.stallo;
      t.corsa = campioni(corsa, linea);
      passaggi_tratta(percorso, t, corsa, marcia.tratte.size(), marcia.passaggi);
    }
    giudica(t);
    marcia.tratte.push_back(std::move(t));
  }
  return marcia;
}

namespace {

// The fastest run's time from the leg's stop to `posizione_m` within it.
double tempo_nella_tratta(const Tratta& t, std::int32_t posizione_m) {
  const auto dopo = std::lower_bound(
      t.corsa.begin(), t.corsa.end(), posizione_m,
      [](const PuntoCorsa& p, std::int32_t m) { return p.posizione_m < m; });
  if (dopo == t.corsa.end()) return *t.minimo_s;
  if (dopo == t.corsa.begin() || dopo->posizione_m == posizione_m) return dopo->tempo_s;
  const PuntoCorsa& prima = *(dopo - 1);
  const double quota = static_cast<double>(posizione_m - prima.posizione_m) /
                       static_cast<double>(dopo->posizione_m - prima.posizione_m);
  return prima.tempo_s + quota * (dopo->tempo_s - prima.tempo_s);
}

// The fastest run's clock: its time from the first stop to `posizione_m`,
// the stops' stop times left out; it never goes back along the line. None
// past the last stop or beyond a leg the train cannot run.
std::optional<double> tempo_veloce(const MarciaCalcolata& marcia, std::int32_t posizione_m) {
  double prima = 0;
  for (const Tratta& t : marcia.tratte) {
    if (posizione_m <= t.da_m) return prima;
    if (!t.minimo_s || t.corsa.empty()) return std::nullopt;
    if (posizione_m <= t.a_m) return prima + tempo_nella_tratta(t, posizione_m);
    prima += *t.minimo_s;
  }
  return std::nullopt;
}

struct Ancora {
  std::int32_t posizione_m = 0;
  double orario_s = 0;
};

// The timetabled times at their stations' positions: a stop's arrival, then
// its departure.
std::vector<Ancora> ancore(const OrarioTreno& orario) {
  std::vector<Ancora> a;
  for (const PuntoOrario& p : orario.punti) {
    a.push_back({p.posizione_m, static_cast<double>(p.arrivo_s)});
    if (p.partenza_s != p.arrivo_s) a.push_back({p.posizione_m, static_cast<double>(p.partenza_s)});
  }
  return a;
}

double arrotondato(double orario_s, double passo_s, double minimo, double massimo) {
  if (passo_s <= 0) return orario_s;
  const double tondo = arrotonda_pari(orario_s / passo_s) * passo_s;
  return std::clamp(tondo, minimo, std::max(minimo, massimo));
}

}  // namespace

std::optional<double> orario_disteso(const MarciaCalcolata& marcia, std::int32_t posizione_m,
                                     double passo_s) {
  const std::vector<Ancora> a = ancore(marcia.orario);
  if (a.empty() || marcia.tratte.empty()) return std::nullopt;
  if (posizione_m < a.front().posizione_m) return a.front().orario_s;
  std::size_t i = 0;  // the last timetabled time at or before the position
  while (i + 1 < a.size() && a[i + 1].posizione_m <= posizione_m) ++i;
  const Ancora& prima = a[i];
  if (posizione_m == prima.posizione_m) return prima.orario_s;
  const std::optional<double> qui = tempo_veloce(marcia, posizione_m);
  const std::optional<double> da = tempo_veloce(marcia, prima.posizione_m);
  if (!qui || !da) return std::nullopt;
  if (i + 1 == a.size()) {
    const double orario = prima.orario_s + (*qui - *da);
    return arrotondato(orario, passo_s, prima.orario_s, orario + passo_s);
  }
  const Ancora& dopo = a[i + 1];
  const std::optional<double> a_dopo = tempo_veloce(marcia, dopo.posizione_m);
  if (!a_dopo) return std::nullopt;
  const double margine = std::max(dopo.orario_s - prima.orario_s, 0.0);
  const double corsa = *a_dopo - *da;
  const double quota = corsa > 0 ? std::clamp((*qui - *da) / corsa, 0.0, 1.0) : 0.0;
  return arrotondato(prima.orario_s + quota * margine, passo_s, prima.orario_s,
                     prima.orario_s + margine);
}

}  // namespace gs
