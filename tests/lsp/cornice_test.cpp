#include "lsp/cornice.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gs::lsp {
namespace {

// Bytes handed out a few at a time, as a pipe may.
class FonteStringa : public FonteByte {
 public:
  explicit FonteStringa(std::string byte, std::size_t passo = 7) : byte_(std::move(byte)), passo_(passo) {}
  std::size_t leggi(char* dove, std::size_t quanti) override {
    const std::size_t n = std::min({quanti, passo_, byte_.size() - letti_});
    std::copy_n(byte_.data() + letti_, n, dove);
    letti_ += n;
    return n;
  }
  bool in_attesa() override { return letti_ < byte_.size(); }

 private:
  std::string byte_;
  std::size_t passo_;
  std::size_t letti_ = 0;
};

std::string cornice(const std::string& corpo) {
  return "Content-Length: " + std::to_string(corpo.size()) + "\r\n\r\n" + corpo;
}

// What the reader makes of `byte`: "json:<value>" or "error" for each frame.
std::vector<std::string> letture(const std::string& byte) {
  FonteStringa fonte(byte);
  LettoreCornici lettore(fonte);
  std::vector<std::string> esito;
  while (const auto c = lettore.prossima()) esito.push_back(c->corpo ? "json:" + c->corpo->dump() : "error");
  return esito;
}

TEST(Cornice, EveryMistakeOfFramingCostsOneFrameAndTheNextIsRead) {
  const std::string buona = cornice("[1]");
  struct Caso {
    const char* nome;
    std::string byte;
    std::vector<std::string> attese;
  };
  const std::vector<Caso> casi = {
      {"two frames, other headers and stray line ends",
       "\r\n" + cornice("{}") + "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n" + buona,
       {"json:{}", "json:[1]"}},
      {"the header's name in any case", "content-length: 3\r\n\r\n[1]", {"json:[1]"}},
      {"no Content-Length", "Content-Type: x\r\n\r\n" + buona, {"error", "json:[1]"}},
      {"a negative length", "Content-Length: -3\r\n\r\n[1]" + buona, {"error", "json:[1]"}},
      {"a length that is not a number", "Content-Length: 3x\r\n\r\n[1]" + buona, {"error", "json:[1]"}},
      {"a huge length", "Content-Length: 99999999999999999999999\r\n\r\n[1]" + buona, {"error", "json:[1]"}},
      {"a length just over the cap", "Content-Length: 67108865\r\n\r\n" + buona, {"error", "json:[1]"}},
      {"a length too short", "Content-Length: 2\r\n\r\n[1]" + buona, {"error", "json:[1]"}},
      {"a body that is not JSON", cornice("{\"a\":") + buona, {"error", "json:[1]"}},
      {"garbage before a header", "xyz" + buona, {"json:[1]"}},
      {"a body cut short by the end", "Content-Length: 10\r\n\r\n[1]", {}},
      {"headers cut short by the end", "Content-Length: 3\r\n", {}},
      {"a header line far too long", std::string(100000, 'x') + buona, {"json:[1]"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(letture(c.byte), c.attese);
  }
}

TEST(Cornice, WritesTheLengthInBytesOfTheUTF8Body) {
  std::ostringstream uscita;
  scrivi_cornice(uscita, DocumentoJson{{"a", "\xC3\xA9"}});
  EXPECT_EQ(uscita.str(), "Content-Length: 10\r\n\r\n{\"a\":\"\xC3\xA9\"}");
  EXPECT_EQ(letture(uscita.str()), (std::vector<std::string>{"json:{\"a\":\"\xC3\xA9\"}"}));
}

}  // namespace
}  // namespace gs::lsp
