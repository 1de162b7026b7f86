#include "picture/quadro.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "language/grammatica.h"
#include "picture/pianta.h"
#include "model/tabelle.h"
#include "picture/testo_breve.h"

namespace gs::grafico {
namespace {

Marca marca(std::size_t k, std::string testo) {
  return {static_cast<std::int64_t>(k), metri_cella(k), std::move(testo)};
}

bool indice_cartello_valido(std::int16_t indice) {
  return indice >= 1 && indice <= kRecordPrimoCartello;
}

std::vector<bool> record_di_cartelli(const std::vector<Cella>& celle) {
  std::vector<bool> di_cartello(kNumeroRecord, false);
  for (const Cella& cella : celle) {
    if (cella.tipo == kCellaCartello && indice_cartello_valido(cella.valore1)) {
      di_cartello[static_cast<std::size_t>(cella.valore1)] = true;
    }
  }
  return di_cartello;
}

// A stop zone inside the track, whichever way round the record gives it.
Stazione stazione_da_record(const Record& r, double metri_binario) {
  const auto dentro = [metri_binario](double m) { return std::clamp(m, 0.0, metri_binario); };
  Stazione s;
  s.inizio = dentro(std::min<double>(r.inizio_fermata, r.fine_fermata));
  s.fine = dentro(std::max<double>(r.inizio_fermata, r.fine_fermata));
  s.posizione = dentro(r.posizione);
  s.nome = r.nome;
  return s;
}

// Records 1 .. 79 with a name that no sign cell points to.
std::vector<Stazione> stazioni(const ScenarioCompilato& scenario, double metri_binario) {
  const std::vector<bool> di_cartello = record_di_cartelli(scenario.celle);
  std::vector<Stazione> trovate;
  for (std::size_t i = 1; i < static_cast<std::size_t>(kRecordPrimoCartello); ++i) {
    const Record& r = scenario.record[i];
    if (!r.nome.empty() && !di_cartello[i]) trovate.push_back(stazione_da_record(r, metri_binario));
  }
  return trovate;
}

std::string testo_intero(long valore) { return std::to_string(valore); }

// The left-hand board's speeds for ranks A, B, C: each code holds the speed
// times 20 plus a fifth of the right-hand one, so the hundreds give the left.
std::string velocita_indicatore(const Cella& cella) {
  std::string testo;
  for (const std::int16_t codice : {cella.valore1, cella.valore2, cella.valore3}) {
    if (codice < 100) continue;
    if (!testo.empty()) testo += '/';
    testo += testo_intero(codice / 100 * 5);
  }
  return testo;
}

std::string velocita_rallentamento(const Cella& cella) { return testo_intero(cella.valore1); }

template <typename Testo>
std::vector<Marca> marche_di_tipo(const std::vector<Cella>& celle, std::uint8_t tipo,
                                  Testo testo_di) {
  std::vector<Marca> marche;
  for (std::size_t k = 0; k < celle.size(); ++k) {
    if (celle[k].tipo == tipo) marche.push_back(marca(k, testo_di(celle[k])));
  }
  return marche;
}

std::string senza_testo(const Cella&) { return {}; }

// Each record's text as a label or a tooltip can show it, cut once: a long
// text is not copied whole onto every cell that points to it.
std::vector<std::string> testi_brevi(const ScenarioCompilato& scenario) {
  std::vector<std::string> brevi(kNumeroRecord);
  for (std::size_t r = 1; r < brevi.size(); ++r) {
    brevi[r] = testo_tabella_breve(scenario.record[r].nome);
  }
  return brevi;
}

// Every sign cell; one that points to no sign record has no text.
std::vector<Marca> cartelli(const ScenarioCompilato& scenario,
                            const std::vector<std::string>& brevi) {
  std::vector<Marca> marche;
  for (std::size_t k = 0; k < scenario.celle.size(); ++k) {
    const Cella& cella = scenario.celle[k];
    if (cella.tipo != kCellaCartello) continue;
    marche.push_back(marca(
        k, indice_cartello_valido(cella.valore1) ? brevi[static_cast<std::size_t>(cella.valore1)] : ""));
  }
  return marche;
}

// Stop markers, each with the name of the station it stops for.
std::vector<Marca> fermate(const ScenarioCompilato& scenario,
                           const std::vector<std::string>& brevi) {
  std::vector<Marca> marche;
  for (std::size_t k = 0; k < scenario.celle.size(); ++k) {
    const Cella& cella = scenario.celle[k];
    if (cella.tipo != kCellaFermata) continue;
    const bool di_stazione = cella.valore1 >= 1 && cella.valore1 < kRecordPrimoCartello;
    marche.push_back(marca(k, di_stazione ? brevi[static_cast<std::size_t>(cella.valore1)] : ""));
  }
  return marche;
}

std::vector<Marca> avvicinamenti(const std::vector<Cella>& celle) {
  std::vector<Marca> marche;
  for (std::size_t k = 0; k < celle.size(); ++k) {
    if (celle[k].avvicinamento != 0) marche.push_back(marca(k, {}));
  }
  return marche;
}

// The train header keeps the route length as read; without it, the track
// runs a fixed stretch beyond the route.
double metri_percorso(const ScenarioCompilato& scenario, double metri_binario) {
  const std::int32_t letta = scenario.record[kRecordTestataTreno].fine_fermata;
  if (letta > 0) return std::min<double>(letta, metri_binario);
  return std::max(0.0, metri_binario - kProlungamento);
}

// The warning board's cell before a slowdown starting at cell `k`, where the
// compile put one.
std::optional<double> avviso(const std::vector<Cella>& celle, std::size_t k) {
  constexpr std::size_t kCelleAvviso = kAnticipoAvviso / kMetriPerCella;
  if (k < kCelleAvviso || celle[k - kCelleAvviso].tipo != kCellaAvvisoRallentamento) {
    return std::nullopt;
  }
  return metri_cella(k - kCelleAvviso);
}

// From each start cell through the next end cell; a start with no end runs on
// to the end of the track, an end with no start is left out.
std::vector<Banda> rallentamenti(const std::vector<Cella>& celle, double metri_binario) {
  std::vector<Banda> bande;
  std::optional<Banda> aperta;
  for (std::size_t k = 0; k < celle.size(); ++k) {
    if (celle[k].tipo == kCellaInizioRallentamento && !aperta) {
      aperta = Banda{metri_cella(k), metri_binario, velocita_rallentamento(celle[k]),
                     static_cast<std::int64_t>(k), std::nullopt, avviso(celle, k)};
    } else if (celle[k].tipo == kCellaFineRallentamento && aperta) {
      aperta->a = metri_cella(k + 1);
      aperta->cella_fine = static_cast<std::int64_t>(k);
      bande.push_back(*aperta);
      aperta.reset();
    }
  }
  if (aperta) bande.push_back(*aperta);
  return bande;
}

// Runs of cells with a mountain kind.
std::vector<Banda> montagne(const std::vector<Cella>& celle) {
  std::vector<Banda> bande;
  for (std::size_t k = 0; k < celle.size(); ++k) {
    if (celle[k].montagna == 0) continue;
    if (!bande.empty() && bande.back().a == metri_cella(k)) {
      bande.back().a = metri_cella(k + 1);
    } else {
      bande.push_back({metri_cella(k), metri_cella(k + 1), {}, static_cast<std::int64_t>(k), {}, {}});
    }
  }
  return bande;
}

// The turn from one metre of the plan to the next, as the tangent of its
// angle: the curvature the trace turned by. Left (anticlockwise) is positive.
double svolta(double ax, double ay, double bx, double by) {
  const double prodotto = ax * bx + ay * by;
  return prodotto > 0 ? (ax * by - ay * bx) / prodotto : 0.0;
}

// Below this a turn is the rounding of a straight.
constexpr double kSvoltaMinima = 1e-7;

bool stessa_svolta(double a, double b) { return std::abs(a - b) <= 1e-3 * std::abs(a) + kSvoltaMinima; }

Curva curva(double da, double a, double somma, double passi) {
  const double k = somma / passi;
  return {da, a, 1.0 / std::abs(k), k > 0};
}

}  // namespace

namespace {

// The turn at point `m` (2 and up) of the plan.
double svolta_al_punto(const ProfiloLinea& p, std::size_t m) {
  return svolta(p.x[m - 1] - p.x[m - 2], p.y[m - 1] - p.y[m - 2], p.x[m] - p.x[m - 1],
                p.y[m] - p.y[m - 1]);
}

// Runs of neighbouring stretches that turn at one rate: stretch i covers
// `lunghezza` metres from `inizio` + i * `lunghezza` and turns at
// `rateo(i)` a metre. Stops, returning none, once the runs pass `massimo`.
template <typename Rateo>
std::optional<std::vector<Curva>> tratti_curvi(std::size_t quanti, double inizio, double lunghezza,
                                               std::size_t massimo, Rateo rateo) {
  constexpr std::size_t kNessuna = std::numeric_limits<std::size_t>::max();
  std::vector<Curva> curve;
  std::size_t aperta = kNessuna;  // the first stretch of the open curve
  double somma = 0, primo = 0;
  const auto chiudi = [&](std::size_t fine) {
    if (aperta == kNessuna) return;
    const double passi = static_cast<double>(fine - aperta);
    curve.push_back(curva(inizio + static_cast<double>(aperta) * lunghezza,
                          inizio + static_cast<double>(fine) * lunghezza, somma, passi));
    aperta = kNessuna;
  };
  for (std::size_t i = 0; i < quanti && curve.size() <= massimo; ++i) {
    const double k = rateo(i);
    const bool gira = std::isfinite(k) && std::abs(k) > kSvoltaMinima;
    if (aperta != kNessuna && (!gira || !stessa_svolta(primo, k))) chiudi(i);
    if (gira && aperta == kNessuna) {
      aperta = i;
      somma = 0;
      primo = k;
    }
    if (gira) somma += k;
  }
  chiudi(quanti);
  if (curve.size() > massimo) return std::nullopt;
  return curve;
}

}  // namespace

std::vector<Curva> curve_della_pianta(const ProfiloLinea& profilo) {
  const std::size_t n = punti_assegnati(profilo);
  if (n < 3) return {};
  const auto per_cella = static_cast<std::size_t>(kMetriPerCella);
  const std::size_t celle = (n - 1 + per_cella - 1) / per_cella;
  // Point m turns the metre from m - 1 to m.
  if (auto esatte = tratti_curvi(n - 2, 1, 1, celle,
                                 [&](std::size_t i) { return svolta_al_punto(profilo, i + 2); })) {
    return *esatte;
  }
  // A plan that turns at a new rate every few metres, as no curve entry
  // traces it: each cell at the mean rate of its metres.
  return *tratti_curvi(celle, 0, kMetriPerCella, celle, [&](std::size_t c) {
    double somma = 0;
    for (std::size_t m = std::max<std::size_t>(c * per_cella + 1, 2);
         m <= std::min((c + 1) * per_cella, n - 1); ++m) {
      const double k = svolta_al_punto(profilo, m);
      if (std::isfinite(k)) somma += k;
    }
    return somma / kMetriPerCella;
  });
}

double metri_cella(std::size_t k) { return kMetriPerCella * static_cast<double>(k); }

Quadro quadro(const ScenarioCompilato& scenario) {
  const auto& celle = scenario.celle;
  Quadro c;
  c.metri_binario = metri_cella(celle.size());
  c.stazioni = stazioni(scenario, c.metri_binario);
  c.segnali = marche_di_tipo(celle, kCellaSegnale, senza_testo);
  c.indicatori = marche_di_tipo(celle, kCellaIndicatoreVelocita, velocita_indicatore);
  c.avvisi = marche_di_tipo(celle, kCellaAvvisoRallentamento, velocita_rallentamento);
  c.abbattimenti = marche_di_tipo(celle, kCellaAbbattimento, senza_testo);
  c.abbattimenti_senza_valore = marche_di_tipo(celle, kCellaAbbattimentoSenzaValore, senza_testo);
  const std::vector<std::string> brevi = testi_brevi(scenario);
  c.cartelli = cartelli(scenario, brevi);
  c.metri_percorso = metri_percorso(scenario, c.metri_binario);
  c.fermate = fermate(scenario, brevi);
  c.avvicinamenti = avvicinamenti(celle);
  c.rallentamenti = rallentamenti(celle, c.metri_binario);
  c.montagne = montagne(celle);
  for (std::size_t k = 0; k < celle_con_dati(celle.size()); ++k) {
    c.velocita.push_back(5.0 * celle[k].velocita);
    c.pendenza.push_back(static_cast<double>(celle[k].pendenza) - 100.0);
    c.aderenza.push_back(static_cast<double>(celle[k].aderenza));
  }
  c.pianta = scenario.profilo.has_value();
  if (c.pianta) c.curve = curve_della_pianta(*scenario.profilo);
  return c;
}

}  // namespace gs::grafico
