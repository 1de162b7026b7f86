#include "lsp/punto.h"

#include <algorithm>

#include "language/grammatica.h"
#include "language/lessico.h"

namespace gs::lsp {
namespace {

// The character at column `colonna` (from 1) of line `riga` (from 1) as a
// byte of the lexical rules (every character beyond ASCII is a plain letter);
// a line end past the line.
char carattere(const FileVisto& file, std::int64_t riga, std::int64_t colonna) {
  if (!file.testo || riga <= 0 || colonna <= 0) return '\n';
  const std::int64_t lunghezza = lunghezza_riga(*file.testo, file.inizi, riga - 1);
  if (colonna > lunghezza) return '\n';
  const char32_t c = (*file.testo)[file.inizi[static_cast<std::size_t>(riga - 1)] + static_cast<std::size_t>(colonna - 1)];
  return c < 0x80 ? static_cast<char>(c) : 'x';
}

// Past the number that starts at `colonna`.
std::int64_t fine_numero_a(const FileVisto& file, std::int64_t riga, std::int64_t colonna) {
  std::int64_t c = colonna;
  while (!fine_numero(carattere(file, riga, c))) ++c;
  return std::max(c, colonna + 1);
}

// Past the text field that starts at `colonna`, its trailing blanks left out.
std::int64_t fine_campo_a(const FileVisto& file, std::int64_t riga, std::int64_t colonna) {
  std::int64_t c = colonna;
  while (!fine_campo(carattere(file, riga, c))) ++c;
  while (c > colonna + 1 && spazio(carattere(file, riga, c - 1))) --c;
  return std::max(c, colonna + 1);
}

bool dentro(Punto p, std::int64_t riga, std::int64_t da, std::int64_t a) {
  return p.riga == riga && p.colonna >= da && p.colonna < a;
}

// The name of a station or sign: the text field after its last number, on that number's line.
std::optional<CampoVoce> campo_nome(const FileVisto& file, const VoceLetta& voce) {
  if (voce.nome.empty() || voce.colonne.empty()) return std::nullopt;
  const std::int64_t riga = voce.righe.back();
  std::int64_t c = fine_numero_a(file, riga, voce.colonne.back());
  while (spazio(carattere(file, riga, c))) ++c;
  if (carattere(file, riga, c) == kSeparatoreCampi) ++c;
  while (spazio(carattere(file, riga, c))) ++c;
  if (fine_riga(carattere(file, riga, c))) return std::nullopt;
  return CampoVoce{&voce, ParteVoce::nome, 0, riga, c, fine_campo_a(file, riga, c)};
}

}  // namespace

std::optional<Punto> punto_di(const FileVisto& file, Posizione posizione, Codifica codifica) {
  if (!file.testo || posizione.riga < 0 || posizione.carattere < 0 ||
      posizione.riga >= static_cast<std::int64_t>(file.inizi.size())) {
    return std::nullopt;
  }
  const std::size_t i = indice(*file.testo, file.inizi, posizione, codifica);
  const std::size_t inizio = file.inizi[static_cast<std::size_t>(posizione.riga)];
  return Punto{posizione.riga + 1, static_cast<std::int64_t>(i - inizio) + 1};
}

std::int64_t fine_chiave(const FileVisto& file, const VoceLetta& voce) {
  return fine_campo_a(file, voce.riga, voce.colonna);
}

std::string chiave_scritta(const FileVisto& file, const VoceLetta& voce) {
  std::string testo;
  for (std::int64_t c = voce.colonna; c < fine_chiave(file, voce); ++c) {
    const std::size_t i = file.inizi[static_cast<std::size_t>(voce.riga - 1)] + static_cast<std::size_t>(c - 1);
    const int b = byte_windows1252((*file.testo)[i]);
    testo += static_cast<char>(b < 0 ? kSegnaposto : b);
  }
  return testo.empty() ? std::string(voce.parola) : testo;
}

std::string voce_scritta(const FileVisto& file, const VoceLetta& voce) {
  std::string testo = "`" + chiave_scritta(file, voce) + "`";
  if (voce.tipo == TipoVoce::stazione && !voce.nome.empty()) testo += " " + voce.nome;
  if (voce_grammatica(voce.tipo).campo_posizione >= 0) testo += " at " + std::to_string(voce.posizione) + " m";
  return testo;
}

std::vector<CampoVoce> campi_voce(const FileVisto& file, const VoceLetta& voce) {
  std::vector<CampoVoce> campi;
  campi.push_back({&voce, ParteVoce::chiave, 0, voce.riga, voce.colonna, fine_chiave(file, voce)});
  for (std::size_t i = 0; i < voce.colonne.size() && i < voce.righe.size(); ++i) {
    campi.push_back({&voce, ParteVoce::numero, i, voce.righe[i], voce.colonne[i],
                     fine_numero_a(file, voce.righe[i], voce.colonne[i])});
  }
  if (const auto nome = campo_nome(file, voce)) campi.push_back(*nome);
  return campi;
}

std::optional<CampoVoce> campo_al_punto(const CoppiaAnalizzata& coppia, const FileVisto& file, Punto punto) {
  for (const VoceLetta* voce : coppia.voci_di(file)) {
    for (const CampoVoce& campo : campi_voce(file, *voce)) {
      if (dentro(punto, campo.riga, campo.colonna, campo.colonna_fine)) return campo;
    }
  }
  return std::nullopt;
}

std::vector<const Diagnostica*> diagnostiche_al_punto(const CoppiaAnalizzata& coppia, const FileVisto& file,
                                                      Punto punto) {
  std::vector<const Diagnostica*> trovate;
  const FileVisto& altro = coppia.altro(file);
  for (const Diagnostica& d : coppia.analisi.diagnostiche) {
    // A missing file's diagnostics stand at the top of this one.
    if (d.file == altro.nome && !altro.testo && punto.riga == 1 && punto.colonna == 1) {
      trovate.push_back(&d);
      continue;
    }
    if (d.file != file.nome || d.riga != punto.riga) continue;
    const std::int64_t fine = d.colonna_fine > d.colonna ? d.colonna_fine : fine_campo_a(file, d.riga, d.colonna);
    if (d.colonna <= 0 || dentro(punto, d.riga, d.colonna, fine)) trovate.push_back(&d);
  }
  return trovate;
}

std::optional<std::int32_t> voce_nel_registro(const RegistroPosa& registro, const VoceLetta& voce) {
  for (std::size_t i = 0; i < registro.voci.size(); ++i) {
    const VoceLetta& v = registro.voci[i];
    if (v.file == voce.file && v.riga == voce.riga && v.colonna == voce.colonna && v.tipo == voce.tipo) {
      return static_cast<std::int32_t>(i);
    }
  }
  return std::nullopt;
}

std::string uri_richiesta(const DocumentoJson& parametri) {
  return parametri.at("textDocument").at("uri").get<std::string>();
}

Posizione posizione_richiesta(const DocumentoJson& parametri) {
  const DocumentoJson& p = parametri.at("position");
  return Posizione{p.at("line").get<std::int64_t>(), p.at("character").get<std::int64_t>()};
}

std::optional<PuntoRichiesto> punto_richiesto(const CoppiaAnalizzata* coppia, const DocumentoJson& parametri,
                                              Codifica codifica) {
  const std::string uri = uri_richiesta(parametri);
  const Posizione posizione = posizione_richiesta(parametri);
  const FileVisto* file = coppia ? coppia->file_di_uri(uri) : nullptr;
  if (!file) return std::nullopt;
  const std::optional<Punto> punto = punto_di(*file, posizione, codifica);
  if (!punto) return std::nullopt;
  return PuntoRichiesto{file, *punto};
}

}  // namespace gs::lsp
