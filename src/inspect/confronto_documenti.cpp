// The driver documents of two scenarios compared row by row: the rows both
// keep in order (the longest run in common) are the same; between two of
// them, the rows of each side are changed pairwise, and those left over
// added or removed. A document only one side makes is one line.
#include <algorithm>
#include <string>
#include <vector>

#include "base/documento_testo.h"
#include "inspect/confronto_autore.h"
#include "inspect/confronto_testo.h"

namespace gs {
namespace {

DifferenzaAutore riga_diversa(const std::string& nome, const std::string_view* prima,
                              std::size_t riga_a, const std::string_view* dopo,
                              std::size_t riga_b) {
  DifferenzaAutore d;
  d.caratteristica = "document_row";
  d.nome = "document " + nome;
  d.cambio = prima == nullptr   ? CambioAutore::aggiunto
             : dopo == nullptr ? CambioAutore::rimosso
                               : CambioAutore::cambiato;
  CampoCambiato campo;
  if (prima != nullptr) {
    campo.prima = tra_virgolette(std::string(*prima));
    d.luogo_a = LuogoAutore{"", static_cast<std::int64_t>(riga_a + 1)};
  }
  if (dopo != nullptr) {
    campo.dopo = tra_virgolette(std::string(*dopo));
    d.luogo_b = LuogoAutore{"", static_cast<std::int64_t>(riga_b + 1)};
  }
  d.campi.push_back(std::move(campo));
  componi_autore(d);
  return d;
}

// The rows of one document (at most 1000 a side) against another's.
void confronta_righe(const std::string& nome, const std::vector<std::string_view>& a,
                     const std::vector<std::string_view>& b,
                     std::vector<DifferenzaAutore>& differenze) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  // comune[i][j]: the longest run in common of a[i..] and b[j..].
  std::vector<std::vector<std::uint16_t>> comune(n + 1, std::vector<std::uint16_t>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      comune[i][j] = a[i] == b[j] ? static_cast<std::uint16_t>(comune[i + 1][j + 1] + 1)
                                  : std::max(comune[i + 1][j], comune[i][j + 1]);
    }
  }
  // Walked from the start: the rows not in common since the last row in
  // common wait, and are told pairwise when the next comes.
  std::vector<std::size_t> tolte;
  std::vector<std::size_t> messe;
  const auto di_seguito = [&] {
    for (std::size_t k = 0; k < std::max(tolte.size(), messe.size()); ++k) {
      const bool ha_a = k < tolte.size();
      const bool ha_b = k < messe.size();
      differenze.push_back(riga_diversa(nome, ha_a ? &a[tolte[k]] : nullptr, ha_a ? tolte[k] : 0,
                                        ha_b ? &b[messe[k]] : nullptr, ha_b ? messe[k] : 0));
    }
    tolte.clear();
    messe.clear();
  };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j] && comune[i][j] == comune[i + 1][j + 1] + 1) {
      di_seguito();
      ++i;
      ++j;
    } else if (j < m && (i == n || comune[i][j + 1] >= comune[i + 1][j])) {
      messe.push_back(j++);
    } else {
      tolte.push_back(i++);
    }
  }
  di_seguito();
}

}  // namespace

void confronta_documenti(const LatoAutore& a, const LatoAutore& b,
                         std::vector<DifferenzaAutore>& differenze) {
  if (a.documenti == nullptr || b.documenti == nullptr) return;
  const bool fatti_a = !a.documenti->documenti.empty();
  const bool fatti_b = !b.documenti->documenti.empty();
  if (fatti_a != fatti_b) {
    DifferenzaAutore d;
    d.caratteristica = "documents";
    d.nome = "documents";
    d.cambio = fatti_a ? CambioAutore::rimosso : CambioAutore::aggiunto;
    d.campi.push_back({"", std::nullopt, std::nullopt, ""});
    (fatti_a ? d.campi[0].prima : d.campi[0].dopo) =
        "(the other side's description files hold an error, or a value its documents cannot show)";
    componi_autore(d);
    differenze.push_back(std::move(d));
    return;
  }
  // The documents come in one order (notes, slowdown order, sheet), named
  // by the scenario: the n-th of one side is the n-th of the other.
  const auto& da = a.documenti->documenti;
  const auto& db = b.documenti->documenti;
  for (std::size_t k = 0; k < std::min(da.size(), db.size()); ++k) {
    confronta_righe(da[k].nome, righe_documento(da[k].righe), righe_documento(db[k].righe),
                    differenze);
  }
}

}  // namespace gs
