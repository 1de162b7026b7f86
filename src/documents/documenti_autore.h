// The three driver documents of an author's scenario, written from its
// description files and its sidecar in the layouts of the embedded ones: the
// slowdown order lists the train file's slowdowns, the timetable sheet its
// stations, limit changes and landmarks, the notes the sidecar's texts.
#pragma once

#include <string>
#include <vector>

#include "analysis/analisi.h"
#include "base/cartella.h"
#include "base/documento_testo.h"
#include "model/diagnostica.h"

namespace gs {

struct DocumentoAutore {
  std::string nome;  // the file's name: CODE_TRAIN_note.txt, ...
  ListaRighe righe;
};

// The documents, in the order a run writes them (notes, slowdown order,
// sheet), and the errors that kept a value out of a column it cannot hold,
// each at its source line. With an error the documents are none.
struct DocumentiAutore {
  std::vector<DocumentoAutore> documenti;
  std::vector<Diagnostica> diagnostiche;
};

// The documents of the analysed scenario. None, with no diagnostic of their
// own, where the description files hold an error (the analysis says which).
DocumentiAutore documenti_autore(const Analisi& analisi);

// A warning for each document in `cartella` that differs from its part of
// `documenti`, at the first line that differs. Documents not there are not
// looked for. Throws ErroreFile where one cannot be read.
std::vector<Diagnostica> documenti_stantii(const DocumentiAutore& documenti,
                                           const Cartella& cartella);

// Writes the documents into `cartella`, replacing them. Throws ErroreFile.
void scrivi_documenti_autore(const DocumentiAutore& documenti, const Cartella& cartella);

}  // namespace gs
