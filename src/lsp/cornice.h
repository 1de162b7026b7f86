// The messages' frames on a byte stream: "Content-Length: N" headers, an
// empty line, N bytes of JSON. The reader never gives up on a stream that is
// still open: what cannot be framed is dropped up to the next header, and a
// frame whose body is no JSON, or passes the limits a body is read within,
// is handed on as unreadable. It never holds more than one body of at most
// kCorpoMassimo bytes and what reading it within kLimitiCornice takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "base/documento_json.h"
#include "reader/memorizza_dati.h"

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

// The largest body taken; a longer one is refused unread and the stream is
// read on from the next header. The largest message is a description file
// at its cap sent whole: every Windows-1252 character takes at most three
// bytes of UTF-8 (a quote, a backslash or a tab, escaped, two), and 1 MiB is
// left for the rest of the message.
inline constexpr std::uint64_t kCorpoMassimo = 3 * kByteMassimiDescrizione + (1u << 20);

// What a body may make the reader hold: that one largest body, lists and
// objects 64 deep (the protocol's messages nest a handful), and 1 Mi values
// (a change of many ranges takes about ten values each; a document's whole
// text is one).
inline constexpr LimitiJson kLimitiCornice{kCorpoMassimo, 64, 1u << 20};

// The most members an object of a body may have. The JSON reader finds an
// object's member by going through those before it, so that a body of one
// object of many members costs time by their square: 65,536 take half a
// minute. The protocol's objects have a few dozen.
inline constexpr std::size_t kMembriMassimi = 4096;

// One frame read: a JSON value, or the reason there is none (a header
// block without a usable length or with one past the cap, a body that is no
// JSON or passes a limit), in a few words fit for a message line.
struct Cornice {
  std::optional<DocumentoJson> corpo;
  std::string motivo;
};

class LettoreCornici {
 public:
  // `limiti.byte` is also the largest Content-Length taken.
  explicit LettoreCornici(FonteByte& fonte, const LimitiJson& limiti = kLimitiCornice,
                          std::size_t membri = kMembriMassimi)
      : fonte_(&fonte), limiti_(limiti), membri_(membri) {}

  // The next frame; none once the stream has ended (a frame cut short by
  // the end is dropped).
  std::optional<Cornice> prossima();

  // Whether more bytes are already there, read or waiting.
  bool pronto();

 private:
  bool riempi();
  std::optional<std::string> riga();
  // The body of `n` bytes that follows the headers; none if the stream ends first.
  std::optional<std::string> corpo(std::size_t n);

  FonteByte* fonte_;
  LimitiJson limiti_;
  std::size_t membri_;
  std::string buffer_;  // the bytes read ahead of the headers, a block or two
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
