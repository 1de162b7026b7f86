// The third fuzz target: arbitrary bytes as what an editor sends the language
// server. The frame reader takes them in pieces, as a pipe hands them on, and
// each frame goes to a server with a disk in memory, published after it
// unless more bytes are waiting, as the server's own loop does.
//
// Nothing may escape the server; everything it writes must be frames
// ("Content-Length: N", an empty line, N bytes) whose bodies are JSON-RPC
// messages: a JSON object with "jsonrpc": "2.0" and either a method or an id
// with a result or an error. libFuzzer's memory limits (scripts/fuzz) hold it
// to bounded memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>

#include "banco.h"
#include "base/disco_memoria.h"
#include "base/documento_json.h"
#include "lsp/cornice.h"
#include "lsp/server_lsp.h"

namespace gs {
namespace {

using fuzz::controlla;
using fuzz::scoperta;

// The input handed on in pieces of `pezzo` bytes; bytes are "waiting" while
// any are left, unless the input asks for each frame to be published alone.
class FonteProva : public lsp::FonteByte {
 public:
  FonteProva(std::string_view byte, std::size_t pezzo, bool in_attesa)
      : byte_(byte), pezzo_(pezzo), in_attesa_(in_attesa) {}

  std::size_t leggi(char* dove, std::size_t quanti) override {
    const std::size_t n = std::min({quanti, pezzo_, byte_.size()});
    std::copy_n(byte_.data(), n, dove);
    byte_.remove_prefix(n);
    return n;
  }
  bool in_attesa() override { return in_attesa_ && !byte_.empty(); }

 private:
  std::string_view byte_;
  std::size_t pezzo_;
  bool in_attesa_;
};

// One frame the server wrote, taken off the front of `uscita`.
void controlla_messaggio(std::string_view corpo) {
  const DocumentoJson messaggio = DocumentoJson::parse(corpo, nullptr, false);
  controlla(!messaggio.is_discarded(), "a body the server wrote is not JSON");
  controlla(messaggio.is_object() && messaggio.value("jsonrpc", "") == "2.0",
            "a message without jsonrpc 2.0: " + messaggio.dump());
  if (messaggio.contains("method")) {
    controlla(messaggio["method"].is_string() && !messaggio.contains("id"),
              "a notification of the server's with an id: " + messaggio.dump());
    return;
  }
  controlla(messaggio.contains("id") && messaggio.contains("result") != messaggio.contains("error"),
            "a response without an id, or with both or neither of result and error: " + messaggio.dump());
  const DocumentoJson& id = messaggio["id"];
  controlla(id.is_null() || id.is_string() || id.is_number_integer(),
            "a response whose id is no id: " + messaggio.dump());
}

// Everything the server wrote must be whole frames.
void controlla_uscita(std::string_view uscita) {
  constexpr std::string_view kTesta = "Content-Length: ";
  while (!uscita.empty()) {
    controlla(uscita.starts_with(kTesta), "output that is no frame header");
    uscita.remove_prefix(kTesta.size());
    std::size_t n = 0;
    std::size_t cifre = 0;
    while (cifre < uscita.size() && uscita[cifre] >= '0' && uscita[cifre] <= '9' && cifre < 12) {
      n = n * 10 + static_cast<std::size_t>(uscita[cifre] - '0');
      ++cifre;
    }
    controlla(cifre > 0, "a frame header without a length");
    uscita.remove_prefix(cifre);
    controlla(uscita.starts_with("\r\n\r\n"), "a frame header not ended by an empty line");
    uscita.remove_prefix(4);
    controlla(uscita.size() >= n, "a frame shorter than its Content-Length");
    controlla_messaggio(uscita.substr(0, n));
    uscita.remove_prefix(n);
  }
}

void prova(std::string_view byte) {
  // The input's length picks how the pipe hands it on: whole, or in pieces
  // of 1 to 61 bytes; and whether a burst is analysed once or frame by frame.
  const std::size_t pezzo = byte.size() % 3 == 0 ? byte.size() + 1 : 1 + byte.size() % 61;
  FonteProva fonte(byte, pezzo, byte.size() % 2 == 0);
  DiscoMemoria disco;
  std::ostringstream uscita;
  lsp::LettoreCornici lettore(fonte);
  lsp::ServerLsp server(disco, uscita, lsp::ImpostazioniLsp{});
  try {
    for (;;) {
      std::optional<lsp::Cornice> cornice = lettore.prossima();
      if (!cornice) break;
      server.ricevi(*cornice);
      if (server.finito()) break;
      if (!lettore.pronto()) server.pubblica_in_sospeso();
      controlla_uscita(uscita.str());
      uscita.str({});
    }
  } catch (const std::exception& guasto) {
    scoperta(std::string("the server let out: ") + guasto.what());
  }
  controlla_uscita(uscita.str());
  const int stato = server.stato_uscita();
  controlla(stato == 0 || stato == 1, "exit status " + std::to_string(stato));
}

}  // namespace
}  // namespace gs

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
  gs::prova(std::string_view(reinterpret_cast<const char*>(dati), dimensione));
  return 0;
}
