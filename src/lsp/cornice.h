// The messages' frames on a byte stream: "Content-Length: N" headers, an
// empty line, N bytes of JSON. The reader never gives up on a stream that is
// still open: what cannot be framed is dropped up to the next header, and a
// frame whose body is no JSON is handed on as unreadable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "base/documento_json.h"

namespace gs::lsp {

// Where the bytes come from: standard input, or a string in the tests.
class FonteByte {
 public:
  virtual ~FonteByte() = default;
  // Up to `quanti` bytes into `dove`, waiting for at least one; 0 at the end.
  virtual std::size_t leggi(char* dove, std::size_t quanti) = 0;
  // Whether bytes are waiting that a read would take without waiting.
  virtual bool in_attesa() = 0;
};

// The largest body taken; a longer one cannot be framed.
inline constexpr std::uint64_t kCorpoMassimo = 64ull << 20;

// One frame read: a JSON value, or the reason there is none (a header
// block without a usable length, a body that is no JSON).
struct Cornice {
  std::optional<DocumentoJson> corpo;
  std::string motivo;
};

class LettoreCornici {
 public:
  explicit LettoreCornici(FonteByte& fonte) : fonte_(&fonte) {}

  // The next frame; none once the stream has ended (a frame cut short by
  // the end is dropped).
  std::optional<Cornice> prossima();

  // Whether more bytes are already there, read or waiting.
  bool pronto();

 private:
  bool riempi();
  std::optional<std::string> riga();

  FonteByte* fonte_;
  std::string buffer_;
  std::size_t inizio_ = 0;
};

// `messaggio` framed on `uscita`, flushed.
void scrivi_cornice(std::ostream& uscita, const DocumentoJson& messaggio);

// The editor's channel, written from more than one thread (the language
// server's, the viewer's): each frame goes out whole, one at a time.
class UscitaCornici {
 public:
  explicit UscitaCornici(std::ostream& uscita) : uscita_(&uscita) {}
  UscitaCornici(const UscitaCornici&) = delete;
  UscitaCornici& operator=(const UscitaCornici&) = delete;

  void scrivi(const DocumentoJson& messaggio);

 private:
  std::mutex guardia_;
  std::ostream* uscita_;
};

}  // namespace gs::lsp
