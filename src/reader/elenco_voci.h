// The entries a pass has read, held compactly: a few bytes of record each and
// their numbers as variable-length integers in blocks, so that a file of a
// million entries costs tens of megabytes, not hundreds. An entry is rebuilt
// as a VoceLetta when asked for; the whole list as VoceLetta is made only
// where a caller wants it (the editor's and the viewer's lookups).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "reader/registro_posa.h"

namespace gs {

class ElencoVoci {
 public:
  ElencoVoci();
  ElencoVoci(const ElencoVoci& altro);
  ElencoVoci& operator=(const ElencoVoci& altro);
  ElencoVoci(ElencoVoci&& altro);
  ElencoVoci& operator=(ElencoVoci&& altro);
  ~ElencoVoci() = default;

  // Appends `voce`; its `parola` is empty or a word of the grammar's rows.
  // Not after tutte() was called on this list.
  void aggiungi(const VoceLetta& voce);

  std::size_t size() const { return record_.size(); }
  bool empty() const { return record_.empty(); }

  // Entry `i` (below size()) rebuilt as it was appended.
  VoceLetta voce(std::size_t i) const;
  TipoVoce tipo(std::size_t i) const { return static_cast<TipoVoce>(record_[i].tipo); }
  const std::string& file(std::size_t i) const { return nomi_[record_[i].file]; }
  std::int64_t riga(std::size_t i) const;
  std::int64_t posizione(std::size_t i) const;

  // Every entry as a VoceLetta, made on the first call and kept with the list.
  const std::vector<VoceLetta>& tutte() const;
  const VoceLetta& operator[](std::size_t i) const { return tutte()[i]; }
  std::vector<VoceLetta>::const_iterator begin() const { return tutte().begin(); }
  std::vector<VoceLetta>::const_iterator end() const { return tutte().end(); }

 private:
  struct Record {
    std::uint32_t dati = 0;  // where its bytes begin in the blocks
    std::uint8_t tipo = 0;    // its TipoVoce
    std::uint8_t regola = 0;  // its grammar row, kSenzaParola for an empty word
    std::uint16_t file = 0;   // in nomi_
  };
  struct Tutte {
    std::once_flag fatte;
    bool pronte = false;
    std::vector<VoceLetta> voci;
  };
  class Lettura;

  void scrivi(std::uint64_t n);
  void scrivi_con_segno(std::int64_t n);
  std::uint8_t byte(std::uint32_t dove) const;
  std::uint16_t indice_file(const std::string& file);

  std::deque<Record> record_;
  std::vector<std::unique_ptr<std::uint8_t[]>> blocchi_;
  std::uint32_t usati_ = 0;  // bytes written into the blocks
  std::vector<std::string> nomi_;
  std::unique_ptr<Tutte> tutte_;
};

}  // namespace gs
