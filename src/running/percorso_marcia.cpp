#include "running/percorso_marcia.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "language/grammatica.h"
#include "model/tabelle.h"
#include "model/tipi_cella.h"
#include "model/unita_reali.h"
#include "reader/registro_posa.h"

namespace gs {
namespace {

std::optional<double> valore_di(const VoceLetta& voce, std::string_view nome) {
  const std::optional<std::int64_t> valore = valore_campo(voce, nome);
  if (!valore) return std::nullopt;
  return static_cast<double>(*valore);
}

// Steps of a cell field along the cells that carry line data: one step where
// the value changes.
template <typename Valore>
std::vector<GradinoMarcia> gradini_celle(const TabelleScenario& tab, Valore valore) {
  std::vector<GradinoMarcia> gradini;
  const std::size_t n = celle_con_dati(tab.celle.size());
  for (std::size_t k = 0; k < n; ++k) {
    const double v = valore(tab.celle[k]);
    if (gradini.empty() || gradini.back().valore != v) {
      gradini.push_back({static_cast<std::int32_t>(metri_cella(static_cast<std::int64_t>(k))), v});
    }
  }
  return gradini;
}

const VoceLetta* autore(const RegistroPosa& registro, std::size_t cella) {
  const std::int32_t voce = registro.autore(static_cast<std::int64_t>(cella), CosaPosata::tipo);
  if (voce < 0 || static_cast<std::size_t>(voce) >= registro.voci.size()) return nullptr;
  return &registro.voci[static_cast<std::size_t>(voce)];
}

void leggi_cartelli(const TabelleScenario& tab, const RegistroPosa& registro, PercorsoMarcia& p) {
  static constexpr std::string_view kColonne[3] = {"vas", "vbs", "vcs"};
  for (std::size_t k = 0; k < tab.celle.size(); ++k) {
    if (tab.celle[k].tipo != kCellaIndicatoreVelocita) continue;
    const VoceLetta* voce = autore(registro, k);
    if (voce == nullptr || voce->tipo != TipoVoce::indicatore) continue;
    CartelloMarcia c;
    c.posizione_m = static_cast<std::int32_t>(metri_cella(static_cast<std::int64_t>(k)));
    for (std::size_t r = 0; r < 3; ++r) c.kmh[r] = valore_di(*voce, kColonne[r]).value_or(0);
    c.riga = voce->riga;
    p.cartelli.push_back(c);
  }
}

// A slowdown runs from its start cell to its end cell, each placed by the
// same entry.
void leggi_rallentamenti(const TabelleScenario& tab, const RegistroPosa& registro,
                         PercorsoMarcia& p) {
  for (std::size_t k = 0; k < tab.celle.size(); ++k) {
    if (tab.celle[k].tipo != kCellaInizioRallentamento) continue;
    const VoceLetta* voce = autore(registro, k);
    if (voce == nullptr || voce->tipo != TipoVoce::rallentamento) continue;
    std::size_t fine = k;
    for (std::size_t j = k; j < tab.celle.size(); ++j) {
      if (tab.celle[j].tipo == kCellaFineRallentamento && autore(registro, j) == voce) {
        fine = j;
        break;
      }
    }
    p.rallentamenti.push_back({static_cast<std::int32_t>(metri_cella(static_cast<std::int64_t>(k))),
                               static_cast<std::int32_t>(metri_cella(static_cast<std::int64_t>(fine))),
                               valore_di(*voce, "v").value_or(0)});
  }
}

// The runs of the traced profile: point m comes from the two before it, so a
// curved run bends the metres up to its last point.
void leggi_curve(const TabelleScenario& tab, PercorsoMarcia& p) {
  std::int32_t precedente = 1;
  for (const TrattoLinea& tratto : tab.profilo.tratti) {
    if (tratto.curva && tratto.k != 0) {
      p.curve.push_back({precedente, tratto.ultimo, 1.0 / std::fabs(tratto.k)});
    }
    precedente = tratto.ultimo;
  }
}

void leggi_stazioni(const TabelleScenario& tab, const RegistroPosa& registro, PercorsoMarcia& p) {
  std::size_t indice = 1;
  for (const VoceLetta& voce : registro.voci) {
    if (voce.tipo != TipoVoce::stazione) continue;
    if (indice >= static_cast<std::size_t>(kRecordPrimoCartello)) break;
    const Record& r = tab.record[indice++];
    p.stazioni.push_back({r.nome, r.fine_fermata, r.ac, r.orario, voce.riga,
                          static_cast<std::int32_t>(valore_campo(voce, "position").value_or(r.posizione)),
                          colonna_campo(voce, "hours").value_or(0)});
  }
}

}  // namespace

PercorsoMarcia percorso_da_tabelle(const TabelleScenario& tab, const RegistroPosa& registro) {
  PercorsoMarcia p;
  p.lunghezza_m = tab.record[kRecordTestataTreno].fine_fermata;
  p.vetture = tab.record[kRecordTestataTreno].posizione;
  p.limiti = gradini_celle(tab, [](const Cella& c) { return double(velocita_kmh(c.velocita)); });
  p.pendenze = gradini_celle(tab, [](const Cella& c) { return double(pendenza_permille(c.pendenza)); });
  leggi_cartelli(tab, registro, p);
  leggi_rallentamenti(tab, registro, p);
  leggi_curve(tab, p);
  leggi_stazioni(tab, registro, p);
  return p;
}

}  // namespace gs
