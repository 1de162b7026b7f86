// The viewer following the editor (`lsp --view`): serve's page and model on
// 127.0.0.1, served on a thread of its own, drawing the pair last edited as
// the editor holds it; and the page's requests to show a line, sent on to the
// editor as window/showDocument (or, where the client cannot, showMessage).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lsp/coppia_analizzata.h"
#include "lsp/cornice.h"
#include "lsp/testo_editor.h"
#include "server/servizio_http.h"

namespace gs::lsp {

// A file of the pair drawn, as a click on the page needs it.
struct FileDisegnato {
  std::string nome;          // as the model names it
  std::string uri;
  std::vector<std::int64_t> righe;  // each line's length in the agreed units
};

// Where the page's click is sent: window/showDocument to `uri`, the whole
// of line `riga` (from 0) selected, or the place in words where the client
// cannot show documents. Its `id` is the request's.
DocumentoJson messaggio_mostra(const FileDisegnato& file, std::int64_t riga, bool mostra_documento,
                               const std::string& id);

class VistaLsp {
 public:
  // Binds the port (throws ErroreServizio when it cannot) and serves on a
  // thread of its own until destroyed. `uscita` outlives this.
  VistaLsp(UscitaCornici& uscita, const ImpostazioniServizio& impostazioni);
  ~VistaLsp();
  VistaLsp(const VistaLsp&) = delete;
  VistaLsp& operator=(const VistaLsp&) = delete;

  // "http://127.0.0.1:PORT/".
  std::string indirizzo() const;

  // What the client agreed at initialize.
  void accordo(bool mostra_documento, Codifica codifica);

  // Draws `coppia`: the model is made on the calling thread, then handed to
  // the serving one and announced to the page.
  void disegna(const CoppiaAnalizzata& coppia);

 private:
  // On the serving thread: a place the page asks for, sent to the editor.
  bool mostra(const LuogoRichiesto& luogo);

  UscitaCornici* uscita_;
  std::mutex guardia_;  // over what follows, read by the serving thread
  bool mostra_documento_ = false;
  Codifica codifica_ = Codifica::utf16;
  std::vector<FileDisegnato> file_;
  std::uint64_t richieste_ = 0;

  ServizioHttp servizio_;
  std::thread filo_;  // last: it starts once everything it uses is ready
};

}  // namespace gs::lsp
