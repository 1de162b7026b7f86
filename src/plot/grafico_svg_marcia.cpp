/*
 * Draws the speed-distance and time-distance bands beneath the track view, then their own
 * kilometre labels, then a group of hover targets. disegna_marcia fixes that order, so the targets
 * are written after the curves and lie above them. Both bands take x from the track's AsseKm. For
 * y, the speed band uses a scale sized to the highest finite speed. The time band uses an hour
 * scale spanning every leg's departure, its scheduled arrival and the end of its run. Both scales
 * are rebuilt from the same inputs for the hover targets, so each dot sits on its curve. Every
 * kind drawn is noted in TrattiUsati for the legend.
 */
#include "plot/grafico_svg_marcia.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "base/arrotondamento.h"
#include "plot/grafico_svg_elementi.h"
#include "plot/grafico_svg_testo.h"

namespace gs::grafico {
namespace {

// Hover targets stand at least this far apart, in page units: enough to read
// the curve anywhere, few enough to keep the document small.
constexpr double kPassoSensori = 6;
// Curve points closer than this along x add nothing the eye can see.
constexpr double kPassoCurva = 0.5;

// Metres are divided by 1000 and written with three decimals.
std::string km_di(double metri) { return con_decimali(metri / 1000, 3) + " km"; }

std::string kmh_di(double kmh) {
  // The speed is rounded with arrotonda_pari and then cast to an integer before printing.
  return std::to_string(static_cast<long long>(arrotonda_pari(kmh))) + " km/h";
}

// "2 min 05 s", a running time.
std::string durata(double secondi) {
  // Negative times count as zero. Seconds below ten get a leading zero, so 60 s gives "1 min 00
  // s". Minutes are never carried into hours.
  const auto s = static_cast<long long>(arrotonda_pari(std::max(secondi, 0.0)));
  std::string testo = std::to_string(s / 60) + " min ";
  if (s % 60 < 10) testo += '0';
  return testo + std::to_string(s % 60) + " s";
}

void nome_fascia(std::string& svg, const Fascia& f, std::string_view nome) {
  testo(svg, kBordoPannelli, f.alto + 12, "corsia", nome);
}

// A transparent dot that shows `titolo` under the pointer.
void sensore(std::string& svg, double x, double y, const std::string& titolo) {
  // The title child is the text browsers show on hover; the 4-unit radius gives an 8-unit target.
  svg += "<circle class=\"sensore\" cx=\"" + numero(x) + "\" cy=\"" + numero(y) +
         "\" r=\"4\"><title>" + titolo + "</title></circle>\n";
}

// Vertical gridlines at the track view's kilometre ticks, through `f`.
void griglia_km(std::string& svg, const AsseKm& asse, const Fascia& f) {
  const double km = asse.metri / 1000;
  // The step is passo_tondo of one eighteenth of the shown length, the same step etichette_km
  // computes, so gridlines and labels fall on the same x.
  const double passo = passo_tondo(km / 18);
  // The 1e-9 slack keeps the final tick when km/passo comes out a hair under a whole number, so
  // 5.9999999999 counts as 6.
  const auto tacche = static_cast<long>(std::floor(km / passo + 1e-9));
  for (long i = 0; i <= tacche; ++i) {
    const double x = asse.x(static_cast<double>(i) * passo * 1000);
    linea(svg, x, f.alto, x, f.basso, "griglia");
  }
}

void etichette_km(std::string& svg, const AsseKm& asse, double y) {
  const double km = asse.metri / 1000;
  const double passo = passo_tondo(km / 18);
  const int cifre = decimali(passo);
  const auto tacche = static_cast<long>(std::floor(km / passo + 1e-9));
  for (long i = 0; i <= tacche; ++i) {
    const double x = asse.x(static_cast<double>(i) * passo * 1000);
    linea(svg, x, y, x, y + 5, "asse");
    // The label at 0 km is start-anchored so it runs right from its tick; every other label is
    // centred on its tick.
    testo(svg, x, y + 18, "piccolo", con_decimali(static_cast<double>(i) * passo, cifre),
          i == 0 ? Ancora::kInizio : Ancora::kMezzo);
  }
  linea(svg, kSinistra, y, kDestra, y, "asse");
  testo(svg, kSinistra - 10, y + 18, "corsia", "km", Ancora::kFine);
}

// The points of a curve thinned to what the page shows; every change of
// direction of the speed (the phase) is kept.
template <typename Y>
std::vector<Punto> curva(const std::vector<PuntoCorsa>& corsa, const AsseKm& asse, Y y) {
  std::vector<Punto> punti;
  for (std::size_t i = 0; i < corsa.size(); ++i) {
    const double x = asse.x(corsa[i].posizione_m);
    const bool cambio = i > 0 && corsa[i].fase != corsa[i - 1].fase;
    // A point is kept if any of these holds: it is the first point, its phase differs from the one
    // before, it is the last point, or it lies at least kPassoCurva right of the last kept point.
    // For x at 10, 10.2 and 10.6 with one phase and more points after, 10 and 10.6 are kept.
    if (punti.empty() || cambio || i + 1 == corsa.size() || x - punti.back().first >= kPassoCurva) {
      punti.emplace_back(x, y(corsa[i]));
    }
  }
  return punti;
}

// The highest finite speed of the permitted steps and the runs.
double velocita_massima(const MarciaCalcolata& marcia) {
  double massima = 0;
  for (const TrattoAmmesso& t : marcia.ammessa) {
    // Non-finite steps mark stretches with no limit and are left out; run speeds are taken as they
    // come. The result is 0 when there is nothing at all.
    if (std::isfinite(t.kmh)) massima = std::max(massima, t.kmh);
  }
  for (const Tratta& t : marcia.tratte) {
    for (const PuntoCorsa& p : t.corsa) massima = std::max(massima, p.kmh);
  }
  return massima;
}

// The permitted speed as a step line, broken where nothing limits the train.
std::string dati_ammessa(const MarciaCalcolata& marcia, const AsseKm& asse, const Scala& scala,
                         const Fascia& f) {
  std::string dati;
  bool aperta = false;
  for (const TrattoAmmesso& t : marcia.ammessa) {
    // An unlimited step ends the current subpath, so the next finite step starts with M and leaves
    // a visible gap.
    if (!std::isfinite(t.kmh)) {
      aperta = false;
      continue;
    }
    const double y = scala.y(f, t.kmh);
    // L joins this step to the previous one, which draws the vertical riser where the speed
    // changes; M starts a fresh piece after a gap.
    dati += (aperta ? "L" : "M") + numero(asse.x(t.da_m)) + " " + numero(y);
    dati += "L" + numero(asse.x(t.a_m)) + " " + numero(y);
    aperta = true;
  }
  return dati;
}

void segna_soste(std::string& svg, const MarciaCalcolata& marcia, const AsseKm& asse,
                 const Fascia& f, TrattiUsati& usati) {
  const std::string_view classe = regola(Tratto::fermate_corsa).classe;
  for (std::size_t i = 0; i < marcia.tratte.size(); ++i) {
    const Tratta& t = marcia.tratte[i];
    // Only the first leg draws its start line, while every leg draws its end line.
    if (i == 0) linea(svg, asse.x(t.da_m), f.alto, asse.x(t.da_m), f.basso, classe);
    linea(svg, asse.x(t.a_m), f.alto, asse.x(t.a_m), f.basso, classe);
    usati.segna(Tratto::fermate_corsa);
  }
}

void disegna_velocita_corsa(std::string& svg, const MarciaCalcolata& marcia, const AsseKm& asse,
                            TrattiUsati& usati) {
  const Fascia& f = kFasceMarcia.velocita;
  rettangolo(svg, kSinistra, f.alto, kLarghezzaGrafico, f.basso - f.alto, "pannello");
  griglia_km(svg, asse, f);
  nome_fascia(svg, f, "Speed-distance");
  const Scala scala = scala_velocita({velocita_massima(marcia)});
  const int cifre = decimali(scala.passo);
  // llround is used rather than a floor, so a span that is a whole number of steps but lands
  // slightly under it through rounding still counts its last tick.
  const auto tacche = static_cast<int>(std::llround((scala.massimo - scala.minimo) / scala.passo));
  for (int i = 0; i <= tacche; ++i) {
    const double v = scala.minimo + i * scala.passo;
    linea(svg, kSinistra, scala.y(f, v), kDestra, scala.y(f, v), "griglia");
    testo(svg, kSinistra - 6, scala.y(f, v) + 3.5, "piccolo", con_decimali(v, cifre),
          Ancora::kFine);
  }
  testo(svg, kSinistra - 48, f.mezzo() + 4, "piccolo", "km/h", Ancora::kFine);
  segna_soste(svg, marcia, asse, f, usati);
  const std::string ammessa = dati_ammessa(marcia, asse, scala, f);
  percorso(svg, ammessa, regola(Tratto::velocita_ammessa).classe);
  // The permitted-speed kind is marked only when at least one step was finite.
  usati.segna_se(!ammessa.empty(), Tratto::velocita_ammessa);
  for (const Tratta& t : marcia.tratte) {
    if (t.corsa.empty()) continue;
    spezzata(svg, curva(t.corsa, asse, [&](const PuntoCorsa& p) { return scala.y(f, p.kmh); }),
             regola(Tratto::corsa_veloce).classe);
    usati.segna(Tratto::corsa_veloce);
  }
}

// The time of day each point of the diagram spans, rounded out to its ticks.
struct ScalaOre {
  double da_s = 0, a_s = 1, passo_s = 60;
  double y(const Fascia& f, double s) const {
    // Time grows downward: da_s maps to the band's top and a_s to its bottom. The defaults of 0
    // and 1 keep the divisor non-zero when there are no legs.
    return f.alto + (s - da_s) * ((f.basso - f.alto) / (a_s - da_s));
  }
};

ScalaOre scala_ore(const MarciaCalcolata& marcia) {
  double prima = std::numeric_limits<double>::infinity(), ultima = -prima;
  for (const Tratta& t : marcia.tratte) {
    prima = std::min(prima, static_cast<double>(t.partenza_s));
    ultima = std::max(ultima, static_cast<double>(t.partenza_s));
    if (t.previsto_s) ultima = std::max(ultima, static_cast<double>(t.partenza_s + *t.previsto_s));
    if (!t.corsa.empty()) ultima = std::max(ultima, t.partenza_s + t.corsa.back().tempo_s);
  }
  // With no legs, prima stays infinite, and the default scale is returned.
  if (!std::isfinite(prima)) return {};
  // Round minutes: 1, 2, 5, 10, 20, 50 ... of them, some eight ticks.
  const double passo = 60 * passo_tondo(std::max(ultima - prima, 60.0) / 60 / 8);
  const double da = std::floor(prima / passo) * passo;
  // Both bounds snap outward to whole steps. If every time falls on one tick, for example all at
  // 3600 s with a 60 s step, the max gives da=3600 and a=3660, so y() never divides by zero.
  const double a = std::max(std::ceil(ultima / passo) * passo, da + passo);
  return ScalaOre{da, a, passo};
}

// The scheduled path: each leg from its departure to its arrival, and the
// stop between them, where the timetable gives the leg a time.
std::vector<std::vector<Punto>> linee_orario(const MarciaCalcolata& marcia, const AsseKm& asse,
                                             const ScalaOre& scala, const Fascia& f) {
  std::vector<std::vector<Punto>> linee;
  std::vector<Punto> linea_in_corso;
  for (const Tratta& t : marcia.tratte) {
    // A leg with no scheduled time breaks the schedule line. Consecutive timed legs join into one
    // polyline, where the segment from one leg's arrival to the next leg's departure shows the
    // stop.
    if (!t.previsto_s) {
      if (!linea_in_corso.empty()) linee.push_back(std::move(linea_in_corso));
      // The vector is cleared after the move so that it is certainly empty when reused.
      linea_in_corso.clear();
      continue;
    }
    linea_in_corso.emplace_back(asse.x(t.da_m), scala.y(f, static_cast<double>(t.partenza_s)));
    linea_in_corso.emplace_back(asse.x(t.a_m),
                                scala.y(f, static_cast<double>(t.partenza_s + *t.previsto_s)));
  }
  if (!linea_in_corso.empty()) linee.push_back(std::move(linea_in_corso));
  return linee;
}

void disegna_tempo_corsa(std::string& svg, const MarciaCalcolata& marcia, const AsseKm& asse,
                         TrattiUsati& usati) {
  const Fascia& f = kFasceMarcia.tempo;
  rettangolo(svg, kSinistra, f.alto, kLarghezzaGrafico, f.basso - f.alto, "pannello");
  griglia_km(svg, asse, f);
  nome_fascia(svg, f, "Time-distance");
  const ScalaOre scala = scala_ore(marcia);
  // llround is used for the same reason as in the speed band, so the bottom tick is not lost to
  // rounding.
  const auto tacche = static_cast<long>(std::llround((scala.a_s - scala.da_s) / scala.passo_s));
  for (long i = 0; i <= tacche; ++i) {
    const double s = scala.da_s + static_cast<double>(i) * scala.passo_s;
    linea(svg, kSinistra, scala.y(f, s), kDestra, scala.y(f, s), "griglia");
    // Only the hh:mm part of the label is kept, since the steps are whole minutes.
    testo(svg, kSinistra - 6, scala.y(f, s) + 3.5, "piccolo", ora_del_giorno(s).substr(0, 5),
          Ancora::kFine);
  }
  segna_soste(svg, marcia, asse, f, usati);
  for (const std::vector<Punto>& l : linee_orario(marcia, asse, scala, f)) {
    spezzata(svg, l, regola(Tratto::orario).classe);
    usati.segna(Tratto::orario);
  }
  for (const Tratta& t : marcia.tratte) {
    if (t.corsa.empty()) continue;
    const double partenza = static_cast<double>(t.partenza_s);
    spezzata(svg,
             curva(t.corsa, asse,
                   [&](const PuntoCorsa& p) { return scala.y(f, partenza + p.tempo_s); }),
             regola(Tratto::corsa_veloce).classe);
    usati.segna(Tratto::corsa_veloce);
  }
}

// Hover targets along each leg's fastest run, in both bands: the position,
// the speed, the time of day and the time since the leg's departure.
void disegna_sensori(std::string& svg, const MarciaCalcolata& marcia, const AsseKm& asse) {
  // These are built from the same inputs the bands used, so each target lands on its point of the
  // curve.
  const Scala velocita = scala_velocita({velocita_massima(marcia)});
  const ScalaOre ore = scala_ore(marcia);
  svg += "<g class=\"sensori\">\n";
  for (const Tratta& t : marcia.tratte) {
    // The reset happens for each leg, so every leg's first point gets a target.
    double ultimo_x = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < t.corsa.size(); ++i) {
      const PuntoCorsa& p = t.corsa[i];
      const double x = asse.x(p.posizione_m);
      // Points closer than kPassoSensori to the last target are skipped, except the leg's last
      // point, which always gets one.
      if (x - ultimo_x < kPassoSensori && i + 1 != t.corsa.size()) continue;
      ultimo_x = x;
      const double ora = static_cast<double>(t.partenza_s) + p.tempo_s;
      // &#183; writes a middle dot as an XML character reference. The name from
      // testo_tabella_intero is inserted as given.
      const std::string titolo = km_di(p.posizione_m) + " &#183; " + kmh_di(p.kmh) + " &#183; " +
                                 ora_del_giorno(ora) + " (" + durata(p.tempo_s) + " from " +
                                 testo_tabella_intero(t.da) + ")";
      sensore(svg, x, velocita.y(kFasceMarcia.velocita, p.kmh), titolo);
      sensore(svg, x, ore.y(kFasceMarcia.tempo, ora), titolo);
    }
  }
  svg += "</g>\n";
}

}  // namespace

std::string ora_del_giorno(double secondi) {
  const auto s = static_cast<long long>(arrotonda_pari(std::max(secondi, 0.0)));
  std::string testo;
  // Hours are not wrapped at 24, so 90000 s gives "25:00:00".
  for (const long long parte : {s / 3600, s / 60 % 60, s % 60}) {
    if (!testo.empty()) testo += ':';
    if (parte < 10) testo += '0';
    testo += std::to_string(parte);
  }
  return testo;
}

void disegna_marcia(std::string& svg, const MarciaCalcolata& marcia, const AsseKm& asse,
                    TrattiUsati& usati) {
  disegna_velocita_corsa(svg, marcia, asse, usati);
  disegna_tempo_corsa(svg, marcia, asse, usati);
  etichette_km(svg, asse, kFasceMarcia.asse);
  disegna_sensori(svg, marcia, asse);
}

}  // namespace gs::grafico
