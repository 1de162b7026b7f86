// The pair of description files a document belongs to, as the editor sees it
// now (open buffers in place of the files on disk), with the one analysis of
// check run on it. Diagnostics, hover, symbols and the other features all
// read this one result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analisi.h"
#include "base/disco.h"
#include "lsp/documenti.h"
#include "lsp/testo_editor.h"
#include "reader/registro_posa.h"

namespace gs::lsp {

// One file of the pair: its name and URI and, where it is open or on disk,
// its characters as the analysis read them (the version where it is open),
// and the characters of it that Windows-1252 cannot hold.
struct FileVisto {
  std::string nome;
  std::string uri;
  std::optional<TestoVisto> testo;
  std::optional<std::int64_t> versione;
  std::vector<std::size_t> inizi;
  std::vector<CarattereEscluso> esclusi;
};

struct CoppiaAnalizzata {
  FileVisto linea;
  FileVisto treno;
  Analisi analisi;

  // The file of the pair `uri` names, or of the file name `nome`; none otherwise.
  const FileVisto* file_di_uri(const std::string& uri) const;
  const FileVisto* file_di_nome(const std::string& nome) const;
  // The other file of the pair.
  const FileVisto& altro(const FileVisto& file) const { return &file == &linea ? treno : linea; }
  // The entries the tolerant pass read in `file`, in the order it read them.
  std::vector<const VoceLetta*> voci_di(const FileVisto& file) const;
};

// The pair `uri` belongs to, analysed; none when `uri` names no description file.
std::optional<CoppiaAnalizzata> analizza_coppia(const std::string& uri, const Documenti& documenti,
                                                Disco& disco);

// Whether `coppia` is still what the editor holds: each of its files open at
// the same version, or still not open.
bool coppia_attuale(const CoppiaAnalizzata& coppia, const Documenti& documenti);

}  // namespace gs::lsp
