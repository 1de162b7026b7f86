#include "lsp/coppia_descrizioni.h"

#include <string_view>

namespace gs::lsp {
namespace {

constexpr std::string_view kCodaLinea = "_linea.txt";
constexpr std::string_view kCodaTreno = "-.txt";

bool finisce_con(std::string_view testo, std::string_view coda) {
  return testo.size() > coda.size() && testo.ends_with(coda);
}

// The number of the train file `nome` of scenario `codice`; empty where it
// is none.
std::string numero_treno(std::string_view nome, const std::string& codice) {
  const std::string testa = codice + "_";
  if (!nome.starts_with(testa) || !finisce_con(nome, kCodaTreno)) return {};
  if (nome.size() <= testa.size() + kCodaTreno.size()) return {};
  return std::string(nome.substr(testa.size(), nome.size() - testa.size() - kCodaTreno.size()));
}

}  // namespace

std::optional<FileDescrizione> file_descrizione(const std::string& percorso) {
  const std::size_t barra = percorso.find_last_of("/\\");
  FileDescrizione file;
  file.cartella = barra == std::string::npos ? "." : percorso.substr(0, barra);
  file.nome = barra == std::string::npos ? percorso : percorso.substr(barra + 1);
  if (finisce_con(file.nome, kCodaLinea)) {
    file.genere = GenereDescrizione::linea;
    return file;
  }
  const std::size_t trattino = file.nome.rfind('_');
  if (finisce_con(file.nome, kCodaTreno) && trattino != std::string::npos && trattino > 0 &&
      trattino + 1 + kCodaTreno.size() < file.nome.size()) {
    file.genere = GenereDescrizione::treno;
    return file;
  }
  return std::nullopt;
}

IdentitaScenario identita_di(const FileDescrizione& file, const std::vector<std::string>& nomi) {
  IdentitaScenario id;
  if (file.genere == GenereDescrizione::linea) {
    id.codice_scenario = file.nome.substr(0, file.nome.size() - kCodaLinea.size());
    for (const std::string& nome : nomi) {
      id.numero_treno = numero_treno(nome, id.codice_scenario);
      if (!id.numero_treno.empty()) return id;
    }
    id.numero_treno = "NUMBER";
    return id;
  }
  for (const std::string& nome : nomi) {
    if (!finisce_con(nome, kCodaLinea)) continue;
    const std::string codice = nome.substr(0, nome.size() - kCodaLinea.size());
    if (codice.size() > id.codice_scenario.size() && !numero_treno(file.nome, codice).empty()) {
      id.codice_scenario = codice;
    }
  }
  if (id.codice_scenario.empty()) id.codice_scenario = file.nome.substr(0, file.nome.rfind('_'));
  id.numero_treno = numero_treno(file.nome, id.codice_scenario);
  return id;
}

}  // namespace gs::lsp
