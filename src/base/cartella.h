// A directory on a disk and the separator that joins it to a file name:
// where a run's files live, and the disk every read and write there goes to.
#pragma once

#include <string>
#include <utility>

#include "base/disco.h"

namespace gs {

// The separator is added even when the directory already ends with one.
// The disk is not owned: it outlives every directory on it.
struct Cartella {
  Cartella(Disco& disco, std::string percorso, char separatore = '/')
      : percorso(std::move(percorso)), separatore(separatore), disco_(&disco) {}

  std::string percorso;
  char separatore = '/';

  std::string file(const std::string& nome) const { return percorso + separatore + nome; }
  Disco& disco() const { return *disco_; }

 private:
  Disco* disco_;
};

}  // namespace gs
