// Which scenario a file the editor opened belongs to, from its name alone:
// a line file CODE_linea.txt or a train file CODE_NUMBER-.txt, and the other
// file of its pair among the names of its folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/nomi_file.h"

namespace gs::lsp {

enum class GenereDescrizione { linea, treno };

struct FileDescrizione {
  std::string cartella;  // the path up to the last separator, without it
  std::string nome;
  GenereDescrizione genere = GenereDescrizione::linea;
};

// The description file at `percorso`; none for a file of another kind.
std::optional<FileDescrizione> file_descrizione(const std::string& percorso);

// The scenario of `file`, the names of its folder (on disk and open) given
// in `nomi`, those open first. A line file pairs with the first train file
// of its code in `nomi`, or with none ("CODE_NUMBER-.txt", missing); a train
// file's code is the longest of a line file in `nomi` its name starts with,
// else its name up to the last "_".
IdentitaScenario identita_di(const FileDescrizione& file, const std::vector<std::string>& nomi);

}  // namespace gs::lsp
