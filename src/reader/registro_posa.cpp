#include "reader/registro_posa.h"

namespace gs {

std::optional<std::int64_t> valore_campo(const VoceLetta& voce, std::string_view nome) {
  const auto campi = voce_grammatica(voce.tipo).campi;
  for (std::size_t i = 0; i < campi.size() && i < voce.valori.size(); ++i) {
    if (campi[i].nome == nome) return voce.valori[i];
  }
  return std::nullopt;
}

std::optional<std::int64_t> colonna_campo(const VoceLetta& voce, std::string_view nome) {
  const auto campi = voce_grammatica(voce.tipo).campi;
  for (std::size_t i = 0; i < campi.size() && i < voce.colonne.size(); ++i) {
    if (campi[i].nome == nome) return voce.colonne[i];
  }
  return std::nullopt;
}

std::string luogo_voce(const VoceLetta& voce) {
  return voce.file + ":" + std::to_string(voce.riga);
}

std::string descrizione_voce(const VoceLetta& voce) {
  const VoceGrammatica& regola = voce_grammatica(voce.tipo);
  std::string testo = "`" + std::string(voce.parola.empty() ? regola.parola : voce.parola) + "`";
  if (!voce.nome.empty() && voce.tipo == TipoVoce::stazione) testo += " " + voce.nome;
  if (regola.campo_posizione >= 0) testo += " at " + std::to_string(voce.posizione) + " m";
  return testo;
}

std::vector<std::int32_t>& RegistroPosa::autori(CosaPosata cosa) {
  switch (cosa) {
    case CosaPosata::tipo: return autori_tipo_;
    case CosaPosata::avvicinamento: return autori_avvicinamento_;
    case CosaPosata::valore_abbattimento: return autori_valore_;
  }
  return autori_tipo_;
}

const std::vector<std::int32_t>& RegistroPosa::autori(CosaPosata cosa) const {
  return const_cast<RegistroPosa*>(this)->autori(cosa);
}

void RegistroPosa::posa(std::int64_t cella, CosaPosata cosa, std::int32_t nuovo,
                        std::int32_t precedente) {
  std::vector<std::int32_t>& chi = autori(cosa);
  if (cella < 0) return;
  const auto i = static_cast<std::size_t>(cella);
  if (chi.size() <= i) chi.resize(i + 1, kNessunaVoce);
  pose.push_back(
      Posa{cella, voce_corrente_, cosa, nuovo, precedente, chi[i], false, cella_servita_});
  chi[i] = voce_corrente_;
}

void RegistroPosa::rifiuto(std::int64_t cella, std::int32_t occupante_tipo) {
  pose.push_back(Posa{cella, voce_corrente_, CosaPosata::tipo, 0, occupante_tipo,
                      autore(cella, CosaPosata::tipo), true, cella_servita_});
}

std::int32_t RegistroPosa::autore(std::int64_t cella, CosaPosata cosa) const {
  const std::vector<std::int32_t>& chi = autori(cosa);
  if (cella < 0 || static_cast<std::size_t>(cella) >= chi.size()) return kNessunaVoce;
  return chi[static_cast<std::size_t>(cella)];
}

}  // namespace gs
