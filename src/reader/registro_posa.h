// The placement log of one compile: every entry the exact reader read (file,
// line, column and its values as written) and every cell the reader, the
// recorders and the walk wrote a type or an approach mark into, with what
// each write replaced. The checks read it to say what was lost and to whom.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/grammatica.h"

namespace gs {

// One entry as the reader took it.
struct VoceLetta {
  TipoVoce tipo{};
  std::string_view parola;   // the keyword as written, of the grammar row read
  std::string file;
  std::int64_t riga = 0;     // of its keyword field, from 1
  std::int64_t colonna = 0;  // from 1, in bytes
  std::int64_t posizione = 0;  // metres, for kinds with a position (else 0)
  std::string nome;            // a station's name or a sign's text
  std::vector<std::int64_t> valori;  // the numbers read, in order
  std::vector<std::int64_t> righe;   // the line of each number
  std::vector<std::int64_t> colonne;  // and its column
};

// The number of the field the grammar names `nome` ("position", "ac"), as
// the entry wrote it; none where the entry has no such field or stopped short.
std::optional<std::int64_t> valore_campo(const VoceLetta& voce, std::string_view nome);

// The column of the field the grammar names `nome`, as valore_campo finds it;
// none where the entry has no such field or stopped short.
std::optional<std::int64_t> colonna_campo(const VoceLetta& voce, std::string_view nome);

// Where an entry stands, as editors jump to it: "FILE:LINE".
std::string luogo_voce(const VoceLetta& voce);

// An entry in words: "`segnale` at 1000 m", "`stazione` SIGNA at 15900 m".
std::string descrizione_voce(const VoceLetta& voce);

inline constexpr std::int32_t kNessunaVoce = -1;  // placed by the compile's walk

enum class CosaPosata : std::uint8_t { tipo, avvicinamento, valore_abbattimento };

struct Posa {
  std::int64_t cella = 0;
  std::int32_t voce = kNessunaVoce;  // the entry that wrote it (index into voci)
  CosaPosata cosa = CosaPosata::tipo;
  std::int32_t nuovo = 0;           // the type, mark or value written
  std::int32_t precedente = 0;      // what the cell held there before
  std::int32_t voce_precedente = kNessunaVoce;  // and which entry had put it there
  bool rifiutata = false;           // the cell was taken: nothing was written
  std::int64_t servita = -1;        // a walk's write: the cell of the slowdown's board it serves
};

class RegistroPosa {
 public:
  std::vector<VoceLetta> voci;
  std::vector<Posa> pose;

  // The entry that the next writes belong to; kNessunaVoce for the walk.
  void scrivendo(std::int32_t voce) {
    voce_corrente_ = voce;
    cella_servita_ = -1;
  }
  // The walk's next writes serve the slowdown whose board (warning or start)
  // stands at `cella`.
  void servendo(std::int64_t cella) { cella_servita_ = cella; }
  std::int32_t voce_corrente() const { return voce_corrente_; }

  void posa(std::int64_t cella, CosaPosata cosa, std::int32_t nuovo, std::int32_t precedente);
  void rifiuto(std::int64_t cella, std::int32_t occupante_tipo);

  // The entry whose write the cell's type (or mark) holds now; kNessunaVoce.
  std::int32_t autore(std::int64_t cella, CosaPosata cosa) const;

 private:
  std::vector<std::int32_t>& autori(CosaPosata cosa);
  const std::vector<std::int32_t>& autori(CosaPosata cosa) const;

  std::int32_t voce_corrente_ = kNessunaVoce;
  std::int64_t cella_servita_ = -1;
  std::vector<std::int32_t> autori_tipo_;
  std::vector<std::int32_t> autori_avvicinamento_;
  std::vector<std::int32_t> autori_valore_;
};

}  // namespace gs
