#include "lsp/gettoni_semantici.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "lsp/punto.h"
#include "lsp/simboli.h"

namespace gs::lsp {
namespace {

enum class TipoGettone { sezione, chiave, numero, nome, commento };

// A token on one line: columns [colonna, colonna_fine) from 1.
struct Gettone {
  std::int64_t riga = 0;
  std::int64_t colonna = 0;
  std::int64_t colonna_fine = 0;
  TipoGettone tipo{};
};

TipoGettone tipo_di(ParteVoce parte) {
  switch (parte) {
    case ParteVoce::chiave: return TipoGettone::chiave;
    case ParteVoce::numero: return TipoGettone::numero;
    case ParteVoce::nome: return TipoGettone::nome;
  }
  return TipoGettone::chiave;
}

// The line's first character that is no blank, from 1; 0 for a blank line.
std::int64_t primo_pieno(const FileVisto& file, std::int64_t riga) {
  const std::int64_t lunghezza = lunghezza_riga(*file.testo, file.inizi, riga - 1);
  const std::size_t inizio = file.inizi[static_cast<std::size_t>(riga - 1)];
  for (std::int64_t c = 0; c < lunghezza; ++c) {
    const char32_t x = (*file.testo)[inizio + static_cast<std::size_t>(c)];
    if (x != U' ' && x != U'\t') return c + 1;
  }
  return 0;
}

// The lines a "-" opens, which the reader passes over as comments.
void commenti(const FileVisto& file, std::vector<Gettone>& gettoni) {
  for (std::size_t r = 1; r <= file.inizi.size(); ++r) {
    const auto riga = static_cast<std::int64_t>(r);
    const std::int64_t c = primo_pieno(file, riga);
    if (c == 0 || (*file.testo)[file.inizi[r - 1] + static_cast<std::size_t>(c - 1)] != U'-') continue;
    gettoni.push_back({riga, c, lunghezza_riga(*file.testo, file.inizi, riga - 1) + 1, TipoGettone::commento});
  }
}

}  // namespace

DocumentoJson legenda_gettoni() {
  // In the order of TipoGettone.
  return {{"tokenTypes", {"namespace", "keyword", "number", "string", "comment"}},
          {"tokenModifiers", DocumentoJson::array()}};
}

DocumentoJson gettoni_semantici(const CoppiaAnalizzata& coppia, const FileVisto& file, Codifica codifica) {
  DocumentoJson dati = DocumentoJson::array();
  if (!file.testo) return dati;
  std::vector<Gettone> gettoni;
  for (const Sezione& s : sezioni_di(coppia, file)) {
    gettoni.push_back({s.riga, s.colonna, s.colonna + static_cast<std::int64_t>(s.nome.size()), TipoGettone::sezione});
  }
  for (const VoceLetta* v : coppia.voci_di(file)) {
    for (const CampoVoce& c : campi_voce(file, *v)) gettoni.push_back({c.riga, c.colonna, c.colonna_fine, tipo_di(c.parte)});
  }
  commenti(file, gettoni);
  std::sort(gettoni.begin(), gettoni.end(), [](const Gettone& a, const Gettone& b) {
    return std::tie(a.riga, a.colonna) < std::tie(b.riga, b.colonna);
  });
  std::int64_t riga_prima = 0;
  std::int64_t inizio_prima = 0;
  std::int64_t fine_prima = 0;  // past the last token kept on the same line, in units
  for (const Gettone& g : gettoni) {
    const std::int64_t r = g.riga - 1;
    const std::int64_t inizio = unita_riga(*file.testo, file.inizi, r, g.colonna - 1, codifica);
    const std::int64_t fine = unita_riga(*file.testo, file.inizi, r, g.colonna_fine - 1, codifica);
    if (fine <= inizio) continue;
    const bool stessa = r == riga_prima && !dati.empty();
    if (stessa && inizio < fine_prima) continue;  // tokens never overlap: the first one holds
    dati.push_back(r - riga_prima);
    dati.push_back(stessa ? inizio - inizio_prima : inizio);
    dati.push_back(fine - inizio);
    dati.push_back(static_cast<int>(g.tipo));
    dati.push_back(0);
    riga_prima = r;
    inizio_prima = inizio;
    fine_prima = fine;
  }
  return dati;
}

DocumentoJson risposta_gettoni(const CoppiaAnalizzata* coppia, const DocumentoJson& parametri, Codifica codifica) {
  const std::string uri = parametri.at("textDocument").at("uri").get<std::string>();
  const FileVisto* file = coppia ? coppia->file_di_uri(uri) : nullptr;
  if (!file) return nullptr;
  return {{"data", gettoni_semantici(*coppia, *file, codifica)}};
}

}  // namespace gs::lsp
