#include "lsp/definizione.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "language/grammatica.h"
#include "language/righe_descrizione.h"
#include "lsp/intervallo.h"

namespace gs::lsp {
namespace {

Destinazione alla_voce(const CoppiaAnalizzata& coppia, const VoceLetta& voce) {
  const FileVisto* file = coppia.file_di_nome(voce.file);
  return {file, voce.riga, voce.colonna, file ? fine_chiave(*file, voce) : 0};
}

void da_diagnostiche(const CoppiaAnalizzata& coppia, const FileVisto& file, Punto punto,
                     std::vector<Destinazione>& dove) {
  for (const Diagnostica* d : diagnostiche_al_punto(coppia, file, punto)) {
    for (const Correlata& c : d->correlate) {
      if (const FileVisto* suo = coppia.file_di_nome(c.file)) dove.push_back({suo, c.riga, c.colonna, 0});
    }
  }
}

// The kinds that stand at one spot of the line, each on a cell of its own.
bool puntuale(TipoVoce tipo) {
  switch (tipo) {
    case TipoVoce::segnale:
    case TipoVoce::indicatore:
    case TipoVoce::cartello:
    case TipoVoce::stazione:
    case TipoVoce::abbattimento:
    case TipoVoce::rallentamento: return true;
    default: return false;
  }
}

// The cells the slowdown marks, as the placement log has them; from its
// warning board (or start, where it has none) to its end, by its numbers,
// where the compile never took it.
std::pair<std::int64_t, std::int64_t> celle_rallentamento(const CoppiaAnalizzata& coppia, const VoceLetta& voce) {
  const RegistroPosa& registro = *coppia.analisi.registro;
  std::optional<std::int64_t> prima, ultima;
  if (const std::optional<std::int32_t> indice = voce_nel_registro(registro, voce)) {
    for (const Posa& p : registro.pose) {
      if (p.voce != *indice) continue;
      prima = std::min(prima.value_or(p.cella), p.cella);
      ultima = std::max(ultima.value_or(p.cella), p.cella);
    }
  }
  if (prima) return {*prima, *ultima};
  const VoceGrammatica& regola = voce_grammatica(voce.tipo);
  const std::int64_t x = voce.posizione;
  const std::int64_t l = voce.valori.size() > 2 ? std::max<std::int64_t>(voce.valori[2], 0) : 0;
  const std::int64_t da = x > kSenzaAvvisoFinoA ? x - kAnticipoAvviso : x;
  return {cella_della_posizione(da, regola.scostamento), cella_della_posizione(x + l, regola.scostamento)};
}

void da_rallentamento(const CoppiaAnalizzata& coppia, const VoceLetta& rallentamento,
                      std::vector<Destinazione>& dove) {
  const auto [prima, ultima] = celle_rallentamento(coppia, rallentamento);
  for (const VoceLetta& v : coppia.analisi.verifica.voci) {
    if (&v == &rallentamento || !puntuale(v.tipo)) continue;
    const std::int64_t cella = cella_della_posizione(v.posizione, voce_grammatica(v.tipo).scostamento);
    if (cella >= prima && cella <= ultima) dove.push_back(alla_voce(coppia, v));
  }
}

std::string nome_confrontato(const std::string& nome) { return minuscolo(senza_spazi_in_coda(nome)); }

// Whether a sign's text names the station: holds its name, case aside.
bool porta_il_nome(const VoceLetta& cartello, const VoceLetta& stazione) {
  const std::string nome = nome_confrontato(stazione.nome);
  return !nome.empty() && minuscolo(cartello.nome).find(nome) != std::string::npos;
}

// A station and the signs on the line that bear its name, either way.
void omonimi(const CoppiaAnalizzata& coppia, const VoceLetta& voce, std::vector<Destinazione>& dove) {
  const bool da_stazione = voce.tipo == TipoVoce::stazione;
  for (const VoceLetta& v : coppia.analisi.verifica.voci) {
    if (da_stazione ? v.tipo == TipoVoce::cartello && porta_il_nome(v, voce)
                    : v.tipo == TipoVoce::stazione && porta_il_nome(voce, v)) {
      dove.push_back(alla_voce(coppia, v));
    }
  }
}

}  // namespace

std::vector<Destinazione> destinazioni(const CoppiaAnalizzata& coppia, const FileVisto& file, Punto punto) {
  std::vector<Destinazione> dove;
  da_diagnostiche(coppia, file, punto, dove);
  if (!dove.empty()) return dove;
  const std::optional<CampoVoce> campo = campo_al_punto(coppia, file, punto);
  if (!campo) return dove;
  const VoceLetta& voce = *campo->voce;
  if (voce.tipo == TipoVoce::rallentamento) da_rallentamento(coppia, voce, dove);
  if (voce.tipo == TipoVoce::stazione || voce.tipo == TipoVoce::cartello) omonimi(coppia, voce, dove);
  return dove;
}

DocumentoJson definizione(const CoppiaAnalizzata* coppia, const DocumentoJson& parametri, Codifica codifica) {
  const std::optional<PuntoRichiesto> richiesto = punto_richiesto(coppia, parametri, codifica);
  if (!richiesto) return nullptr;
  const FileVisto* file = richiesto->file;
  const Punto* punto = &richiesto->punto;
  DocumentoJson luoghi = DocumentoJson::array();
  for (const Destinazione& d : destinazioni(*coppia, *file, *punto)) {
    if (!d.file || !d.file->testo) continue;
    luoghi.push_back({{"uri", d.file->uri}, {"range", intervallo(*d.file, d.riga, d.colonna, d.colonna_fine, codifica)}});
  }
  if (luoghi.empty()) return nullptr;
  return luoghi;
}

}  // namespace gs::lsp
