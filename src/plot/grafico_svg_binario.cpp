/*
 * Draws the track view into an SVG string. disegna_fondi lays the lane backgrounds,
 * disegna_asse_km the kilometre ticks and grid, disegna_fini the route and track ends, and
 * disegna_corsie every feature lane in a fixed order. Each lane reads its band from kPagina,
 * writes its caption through disegna_corsia, and emits marks mostly as one path per kind at
 * AsseKm::x of each feature's metres. The kinds actually drawn are recorded in the shared
 * TrattiUsati, which the caller passes on to the legend. What is written later lies on top, so
 * backgrounds must come before the lanes.
 */
#include "plot/grafico_svg_binario.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "plot/grafico_svg_diradamento.h"
#include "plot/grafico_svg_elementi.h"
#include "plot/grafico_svg_pagina.h"
#include "plot/grafico_svg_segni.h"

namespace gs::grafico {
namespace {

// Stations a stop marker's tooltip names, when several share its post.
constexpr std::size_t kNomiInTitolo = 3;

// The class a kind's marks carry, taken from the Tratto's rule, so every mark of one kind is
// styled alike.
std::string_view classe(Tratto tratto) { return regola(tratto).classe; }

// A band of the page filled across the plot area.
void riempi_fascia(std::string& svg, const Fascia& f, std::string_view classe) {
  // Page y grows downward, so the height is basso - alto.
  rettangolo(svg, kSinistra, f.alto, kLarghezzaGrafico, f.basso - f.alto, classe);
}

// The lane's caption, and "none" along it when the tables hold nothing for it.
void disegna_corsia(std::string& svg, const Fascia& f, bool vuota) {
  // Anchored at its end 10 units left of kSinistra, so captions stand right-aligned in the margin
  // before the plot area.
  testo(svg, kSinistra - 10, f.mezzo() + 4, "corsia", f.didascalia, Ancora::kFine);
  if (vuota) testo(svg, kSinistra + 8, f.mezzo() + 4, "vuoto", "none");
}

// Marks of one kind at most 4 units wide either side, those closer than
// `distanza` drawn once; notes the kind when there is any.
void disegna_marche(std::string& svg, const std::vector<Marca>& marche, const AsseKm& asse,
                    double distanza, Tratto tratto, TrattiUsati& usati,
                    std::string (*segno)(double x)) {
  std::string dati;
  for (const double x : colonne_distinte(marche, asse, distanza, 4)) dati += segno(x);
  percorso(svg, dati, classe(tratto));
  // The kind is noted only when some mark was actually emitted.
  usati.segna_se(!dati.empty(), tratto);
}

// Stop markers as posts, those closer than two units drawn once; each post
// names its stations in a tooltip.
void disegna_fermate(std::string& svg, const std::vector<Marca>& fermate, const AsseKm& asse,
                     double basso, double alto) {
  struct Paletto {
    double x;
    std::string titolo;
    std::size_t stazioni;
  };
  std::vector<Paletto> paletti;
  for (const Marca& m : fermate) {
    // Clamped so that a marker at or past either end of the axis still stands inside the plot
    // area.
    const double x = std::clamp(asse.x(m.metri), kSinistra + 1, kDestra - 5);
    // A lambda, so a name is only built when it is going to be added to a tooltip; an empty name
    // shows as "?".
    const auto nome = [&m] { return m.testo.empty() ? "?" : testo_tabella_intero(m.testo); };
    // Stop markers come in track order, so x does not fall. A new post starts 2 or more units from
    // the previous one: at x 100, 101.5 and 103, the second joins the first and the third, 3 from
    // 100, gets its own.
    if (paletti.empty() || x - paletti.back().x >= 2) {
      paletti.push_back({x, "stop marker of " + nome(), 1});
    } else if (++paletti.back().stazioni <= kNomiInTitolo) {
      paletti.back().titolo += "; " + nome();
    }
  }
  for (const Paletto& p : paletti) {
    // The title comes first inside the group, so the tooltip covers the post drawn after it.
    svg += "<g><title>" + p.titolo;
    if (p.stazioni > kNomiInTitolo) {
      svg += "; and " + std::to_string(p.stazioni - kNomiInTitolo) + " more";
    }
    svg += "</title>";
    percorso(svg, segno_fermata(p.x, basso, alto), classe(Tratto::fermate));
    svg += "</g>\n";
  }
}

// Stop zones along the bottom of the lane, the names above in three rows.
void disegna_stazioni(std::string& svg, const Quadro& c, const AsseKm& asse,
                      TrattiUsati& usati) {
  const Fascia& f = kPagina.stazioni;
  disegna_corsia(svg, f, c.stazioni.empty());
  // The zone bars are 12 units tall, so they end 2 units above the lane's bottom.
  const double banda_alto = f.basso - 14;
  std::vector<Etichetta> etichette;
  for (const Stazione& s : c.stazioni) {
    const double da = asse.x(s.inizio);
    // At least 2 units wide, so a zone with inizio equal to fine still shows.
    rettangolo(svg, da, banda_alto, std::max(asse.x(s.fine) - da, 2.0), 12,
               classe(Tratto::stazioni));
    // The name stands at the station's position, not at the start of its zone.
    etichette.push_back({asse.x(s.posizione), s.nome, {}});
  }
  usati.segna_se(!c.stazioni.empty(), Tratto::stazioni);
  // Stations are in record order, not track order, so their labels are sorted by x. stable_sort
  // keeps stations with the same x in record order.
  std::stable_sort(etichette.begin(), etichette.end(),
                   [](const Etichetta& a, const Etichetta& b) { return a.x < b.x; });
  // The names go in rows above the zone bars, which start at banda_alto.
  disegna_etichette(svg, posa_etichette(etichette, 3, 11), f.alto + 11, 13, banda_alto - 4,
                    "nome");
}

void disegna_corsia_fermate(std::string& svg, const Quadro& c, const AsseKm& asse,
                            TrattiUsati& usati) {
  const Fascia& f = kPagina.fermate;
  disegna_corsia(svg, f, c.fermate.empty());
  // The post runs from just above the lane's bottom to 2 units below its top.
  disegna_fermate(svg, c.fermate, asse, f.basso - 1, f.alto + 2);
  usati.segna_se(!c.fermate.empty(), Tratto::fermate);
}

void disegna_segnali(std::string& svg, const Quadro& c, const AsseKm& asse,
                     TrattiUsati& usati) {
  const Fascia& f = kPagina.segnali;
  disegna_corsia(svg, f, c.segnali.empty());
  std::string aste, luci;
  // The same helper as disegna_marche uses, with a distance of 2 and a half-width of 2.5.
  for (const double x : colonne_distinte(c.segnali, asse, 2, 2.5)) {
    // Masts and lights are gathered apart, so each becomes one path; the lights get the extra
    // class "luce" so they can be styled on their own.
    aste += segno_segnale(x, f.basso - 2, f.alto + 6);
    luci += luce_segnale(x, f.alto + 6);
  }
  percorso(svg, aste, classe(Tratto::segnali));
  std::string classe_luci(classe(Tratto::segnali));
  classe_luci += " luce";
  percorso(svg, luci, classe_luci);
  usati.segna_se(!aste.empty(), Tratto::segnali);
}

// Approach marks before signals and stops, one chevron a cell.
void disegna_avvicinamenti(std::string& svg, const Quadro& c, const AsseKm& asse,
                           TrattiUsati& usati) {
  const Fascia& f = kPagina.avvicinamenti;
  disegna_corsia(svg, f, c.avvicinamenti.empty());
  std::string dati;
  for (const double x : colonne_distinte(c.avvicinamenti, asse, 2, 2)) {
    // One chevron for each distinct column, at the middle of the lane.
    dati += freccia(x, f.mezzo());
  }
  percorso(svg, dati, classe(Tratto::avvicinamenti));
  usati.segna_se(!dati.empty(), Tratto::avvicinamenti);
}

// A lane of small squares, each labelled in the first of `righe` free rows.
void disegna_corsia_etichettata(std::string& svg, const Fascia& f,
                                const std::vector<Marca>& marche, int righe, Tratto tratto,
                                const AsseKm& asse, TrattiUsati& usati) {
  disegna_corsia(svg, f, marche.empty());
  // Squares sit 2 units above the lane's bottom; the labels use etichette_di on the same marks.
  percorso(svg, quadretti(colonne_distinte(marche, asse, 2, 2), f.basso - 2), classe(tratto));
  usati.segna_se(!marche.empty(), tratto);
  disegna_etichette(svg, posa_etichette(etichette_di(marche, asse), righe, 10), f.alto + 10, 11,
                    f.basso - 10, "piccolo");
}

// Two rows of speeds on top, the slowdowns' bars beneath them, and beneath
// the bars the warning boards, so that a board never stands on a bar.
void disegna_rallentamenti(std::string& svg, const Quadro& c, const AsseKm& asse,
                           TrattiUsati& usati) {
  const Fascia& f = kPagina.rallentamenti;
  // The lane counts as empty only when it has neither slowdowns nor warning boards.
  disegna_corsia(svg, f, c.rallentamenti.empty() && c.avvisi.empty());
  // The bar spans alto + 25 to alto + 33. The speed labels are kept above barra_alto, and the
  // boards stand at the bottom, below the bar.
  const double barra_alto = f.alto + 25;
  // One rectangle for each span that bande_unite returns.
  for (const auto& [da, a] : bande_unite(c.rallentamenti, asse)) {
    rettangolo(svg, da, barra_alto, a - da, 8, classe(Tratto::rallentamenti));
  }
  usati.segna_se(!c.rallentamenti.empty(), Tratto::rallentamenti);
  std::string avvisi;
  for (const double x : colonne_distinte(c.avvisi, asse, 3, 4.5)) {
    avvisi += triangolo(x, f.basso - 2);
  }
  percorso(svg, avvisi, classe(Tratto::avvisi));
  usati.segna_se(!avvisi.empty(), Tratto::avvisi);
  std::vector<Etichetta> velocita;
  for (const Banda& b : c.rallentamenti) {
    // Each speed label stands at the x where its slowdown starts.
    velocita.push_back({asse.x(b.da), b.testo + " km/h", b.testo});
  }
  disegna_etichette(svg, posa_etichette(velocita, 2, 10), f.alto + 10, 11, barra_alto, "piccolo");
}

// disegna_marche takes a function of x alone, so this wrapper fixes the y at the middle of the
// abbattimenti lane.
std::string rombo_in_mezzo(double x) { return rombo(x, kPagina.abbattimenti.mezzo()); }

void disegna_abbattimenti(std::string& svg, const Quadro& c, const AsseKm& asse,
                          TrattiUsati& usati) {
  const Fascia& f = kPagina.abbattimenti;
  disegna_corsia(svg, f, c.abbattimenti.empty() && c.abbattimenti_senza_valore.empty());
  // Both kinds share the lane and the diamond and differ only by class; each is noted in usati on
  // its own.
  disegna_marche(svg, c.abbattimenti, asse, 3, Tratto::abbattimenti, usati, rombo_in_mezzo);
  disegna_marche(svg, c.abbattimenti_senza_valore, asse, 3, Tratto::abbattimenti_senza_valore,
                 usati, rombo_in_mezzo);
}

void disegna_montagne(std::string& svg, const Quadro& c, const AsseKm& asse,
                      TrattiUsati& usati) {
  const Fascia& f = kPagina.montagna;
  disegna_corsia(svg, f, c.montagne.empty());
  for (const auto& [da, a] : bande_unite(c.montagne, asse)) {
    // Inset 4 units from the lane's top and bottom.
    rettangolo(svg, da, f.alto + 4, a - da, f.basso - f.alto - 8, classe(Tratto::montagne));
  }
  usati.segna_se(!c.montagne.empty(), Tratto::montagne);
}

// "route end 2.00 km"
std::string fine_in_km(std::string_view cosa, double metri) {
  std::string testo(cosa);
  testo += ' ';
  testo += con_decimali(metri / 1000, 2);
  testo += " km";
  return testo;
}

}  // namespace

// Every other lane of features shaded; the diagrams on panels.
void disegna_fondi(std::string& svg) {
  // ombra flips for every lane, diagram lanes included, so shading alternates by position in
  // kCorsie. A diagram lane always gets the panel fill instead.
  bool ombra = true;
  for (const Corsia& c : kCorsie) {
    // Dereferenced unchecked: every id in kCorsie needs a band in kPagina.
    const Fascia& f = *fascia_della_corsia(kPagina, c.id);
    if (c.genere == GenereCorsia::diagramma) {
      riempi_fascia(svg, f, "pannello");
    } else if (ombra) {
      riempi_fascia(svg, f, "fondo");
    }
    ombra = !ombra;
  }
}

void disegna_asse_km(std::string& svg, const AsseKm& asse) {
  const double km = asse.metri / 1000;
  // The step comes from an eighteenth of the axis length, rounded by passo_tondo; decimali gives
  // the digits its labels need.
  const double passo = passo_tondo(km / 18);
  const int cifre = decimali(passo);
  // The 1e-9 keeps floating error from losing the last tick when the length is an exact multiple
  // of the step: 0.3 / 0.1 gives 2.9999999999999996, which would floor to 2, not 3.
  const auto tacche = static_cast<long>(std::floor(km / passo + 1e-9));
  // Inclusive of tacche, so the last whole step gets its tick, and no tick goes past the axis
  // length.
  for (long i = 0; i <= tacche; ++i) {
    const double x = asse.x(static_cast<double>(i) * passo * 1000);
    // The grid line runs from the top of the stations lane down to the axis.
    linea(svg, x, kPagina.stazioni.alto, x, kPagina.asse, "griglia");
    linea(svg, x, kPagina.asse, x, kPagina.asse + 5, "asse");
    // The first label starts at its tick, clear of the axis's caption.
    testo(svg, x, kPagina.asse + 18, "piccolo", con_decimali(static_cast<double>(i) * passo, cifre),
          i == 0 ? Ancora::kInizio : Ancora::kMezzo);
  }
  linea(svg, kSinistra, kPagina.asse, kDestra, kPagina.asse, "asse");
  testo(svg, kSinistra - 10, kPagina.asse + 18, "corsia", "km", Ancora::kFine);
}

void disegna_fini(std::string& svg, const Quadro& c, const AsseKm& asse, TrattiUsati& usati) {
  const double alto = kPagina.stazioni.alto, basso = kPagina.asse + 5;
  std::vector<Etichetta> etichette;
  // Drawn only when positive, since 0 means the tables do not say where the route ends.
  if (c.metri_percorso > 0) {
    const double x = asse.x(c.metri_percorso);
    // The shading beyond the route's end goes down first, so the end line is drawn over it.
    rettangolo(svg, x, alto, kDestra - x, kPagina.asse - alto, "oltre");
    linea(svg, x, alto, x, basso, classe(Tratto::fine_percorso));
    usati.segna(Tratto::fine_percorso);
    etichette.push_back({x, fine_in_km("route end", c.metri_percorso), {}});
  }
  // The track's end is always drawn and always noted in usati.
  const double x = asse.x(c.metri_binario);
  linea(svg, x, alto, x, basso, classe(Tratto::fine_binario));
  usati.segna(Tratto::fine_binario);
  etichette.push_back({x, fine_in_km("track end", c.metri_binario), {}});
  // Both end labels share up to two rows, so ends that lie close together do not overprint.
  disegna_etichette(svg, posa_etichette(etichette, 2, 10), kPagina.asse + 33, 11,
                    kPagina.asse + 22, "piccolo");
}

void disegna_corsie(std::string& svg, const Quadro& c, const AsseKm& asse,
                    TrattiUsati& usati) {
  // Each lane is drawn in turn, in this fixed order.
  disegna_stazioni(svg, c, asse, usati);
  disegna_corsia_fermate(svg, c, asse, usati);
  disegna_avvicinamenti(svg, c, asse, usati);
  disegna_segnali(svg, c, asse, usati);
  disegna_corsia_etichettata(svg, kPagina.indicatori, c.indicatori, 2,
                             Tratto::indicatori, asse, usati);
  disegna_rallentamenti(svg, c, asse, usati);
  disegna_abbattimenti(svg, c, asse, usati);
  disegna_corsia_etichettata(svg, kPagina.cartelli, c.cartelli, 3, Tratto::cartelli, asse,
                             usati);
  disegna_montagne(svg, c, asse, usati);
}

}  // namespace gs::grafico
