/*
 * Tests the LSP base-protocol framing. FonteStringa hands out bytes a few at a time, and
 * LettoreCornici reads frames of headers plus a Content-Length body, giving for each frame either
 * a parsed body or a reason. letture records these outcomes. The tests check that each framing
 * mistake costs one frame and reading resumes at the next, and that JSON limits on size, depth,
 * value count and object members refuse oversized bodies with a short reason. They also check that
 * scrivi_cornice writes the body's length in bytes.
 */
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
  // The default step of 7 splits headers and bodies across several reads.
  explicit FonteStringa(std::string byte, std::size_t passo = 7) : byte_(std::move(byte)), passo_(passo) {}
  std::size_t leggi(char* dove, std::size_t quanti) override {
    // Returns at most passo_ bytes and never reads past the end, so it returns 0 once everything
    // is read.
    const std::size_t n = std::min({quanti, passo_, byte_.size() - letti_});
    std::copy_n(byte_.data() + letti_, n, dove);
    letti_ += n;
    return n;
  }
  // More is pending while any byte is still unread.
  bool in_attesa() override { return letti_ < byte_.size(); }

 private:
  std::string byte_;
  std::size_t passo_;
  std::size_t letti_ = 0;
};

// A well-formed frame: the length counts corpo's bytes, followed by the blank line.
std::string cornice(const std::string& corpo) {
  return "Content-Length: " + std::to_string(corpo.size()) + "\r\n\r\n" + corpo;
}

// What the reader makes of `byte`: "json:<value>" or "error" for each frame.
std::vector<std::string> letture(const std::string& byte, const LimitiJson& limiti = kLimitiCornice,
                                 std::size_t membri = kMembriMassimi) {
  FonteStringa fonte(byte);
  LettoreCornici lettore(fonte, limiti, membri);
  // prossima yields frames until the bytes run out. A frame without a body is recorded as error.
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
  // Headers other than Content-Length are skipped, and its name matches in any case. A length of 2
  // reads [1, which is not JSON, so it gives one error; the stray ] that follows is skipped like
  // other garbage before a header. A frame cut short by the end yields nothing.
  const std::vector<Caso> casi = {
      {"two frames, other headers and stray line ends",
       "\r\n" + cornice("{}") + "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n" + buona,
       {"json:{}", "json:[1]"}},
      {"the header's name in any case", "content-length: 3\r\n\r\n[1]", {"json:[1]"}},
      {"no Content-Length", "Content-Type: x\r\n\r\n" + buona, {"error", "json:[1]"}},
      {"a negative length", "Content-Length: -3\r\n\r\n[1]" + buona, {"error", "json:[1]"}},
      {"a length that is not a number", "Content-Length: 3x\r\n\r\n[1]" + buona, {"error", "json:[1]"}},
      {"a huge length", "Content-Length: 99999999999999999999999\r\n\r\n[1]" + buona, {"error", "json:[1]"}},
      {"a length just over the cap", "Content-Length: " + std::to_string(kCorpoMassimo + 1) + "\r\n\r\n" + buona,
       {"error", "json:[1]"}},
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

TEST(Cornice, ABodyPastALimitIsOneUnreadableFrameAndTheNextIsRead) {
  // At most 64 bytes, 4 deep, 8 values, 3 members an object.
  const LimitiJson limiti{64, 4, 8};
  const std::string buona = cornice("[1]");
  struct Caso {
    const char* nome;
    std::string byte;
    std::vector<std::string> attese;
  };
  // At every limit: the body is 63 bytes, under the cap of 64, and four brackets deep. The object
  // case has exactly three members, and the commas and escaped quote inside its string must not
  // count as members.
  const std::vector<Caso> casi = {
      {"at every limit", cornice("[[[[1]]]," + std::string(50, ' ') + "1,2]"), {"json:[[[[1]]],1,2]", "json:[1]"}},
      {"nested one too deep", cornice("[[[[[1]]]]]"), {"error", "json:[1]"}},
      {"an opening one too deep", cornice("[[[[{}]]]]"), {"error", "json:[1]"}},
      {"one value too many", cornice("[1,2,3,4,5,6,7,8]"), {"error", "json:[1]"}},
      {"an object's members count as values", cornice(R"([{"a":1,"b":2},{"c":3,"d":4},{"e":5,"f":6},7])"),
       {"error", "json:[1]"}},
      {"an object of as many members as allowed", cornice(R"({"a":{"x":[1,2]},"b":"1,2,\",3","c":3})"),
       {R"(json:{"a":{"x":[1,2]},"b":"1,2,\",3","c":3})", "json:[1]"}},
      {"an object of one member too many", cornice(R"({"a":1,"b":2,"c":3,"d":4})"), {"error", "json:[1]"}},
      {"a nested object of one member too many", cornice(R"([{"a":1,"b":2,"c":3,"d":{}}])"), {"error", "json:[1]"}},
      // Refused by its header, unread: what follows is searched for the next header.
      {"a body one byte too long", cornice("[" + std::string(63, ' ') + "]"), {"error", "json:[1]"}},
      {"a length past the cap, its body a bomb", "Content-Length: 65\r\n\r\n" + std::string(65, '['),
       {"error", "json:[1]"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Every case is followed by a good frame, which must still be read. The cap on an object's
    // members is 3 here.
    EXPECT_EQ(letture(c.byte + buona, limiti, 3), c.attese);
  }
}

TEST(Cornice, TheServersLimitsRefuseBombsWithAShortReason) {
  struct Caso {
    const char* nome;
    std::string corpo;
    bool letto;
  };
  // valori has kLimitiCornice.valori + 1 zeros and membri has kMembriMassimi + 1 members, each one
  // past its count. chiavi opens 100 objects, each through key a.
  std::string valori = "[0";
  for (std::size_t i = 0; i < kLimitiCornice.valori; ++i) valori += ",0";
  std::string chiavi;
  for (int i = 0; i < 100; ++i) chiavi += "{\"a\":";
  std::string membri = "{\"k\":0";
  for (std::size_t i = 0; i < kMembriMassimi; ++i) membri += ",\"k" + std::to_string(i) + "\":0";
  const std::vector<Caso> casi = {
      {"64 lists deep", std::string(64, '[') + std::string(64, ']'), true},
      {"a million opening brackets", std::string(1u << 20, '['), false},
      {"objects nested in objects", chiavi + "1" + std::string(100, '}'), false},
      {"one value past the count", valori + "]", false},
      {"an object of one member too many", membri + "}", false},
      {"a long string cut short", "[\"" + std::string(100000, 'x'), false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // A step of 65536 bytes, so the million-byte body is read in fewer pieces.
    FonteStringa fonte(cornice(c.corpo), 65536);
    LettoreCornici lettore(fonte);
    const std::optional<Cornice> letta = lettore.prossima();
    ASSERT_TRUE(letta.has_value());
    // A refused frame still comes back, with an empty corpo and a reason. The reason is printed if
    // the check fails.
    EXPECT_EQ(letta->corpo.has_value(), c.letto) << letta->motivo;
    // The reason quotes nothing of the body: it fits a message line.
    EXPECT_LT(letta->motivo.size(), 240u) << letta->motivo;
    EXPECT_EQ(letta->motivo.find("xxx"), std::string::npos);
  }
}

// The body {"a":"…"} has 8 ASCII bytes plus the two bytes of the value, so its length is 10, and
// reading the frame back gives the same document.
TEST(Cornice, WritesTheLengthInBytesOfTheUTF8Body) {
  std::ostringstream uscita;
  scrivi_cornice(uscita, DocumentoJson{{"a", "\xC3\xA9"}});
  EXPECT_EQ(uscita.str(), "Content-Length: 10\r\n\r\n{\"a\":\"\xC3\xA9\"}");
  EXPECT_EQ(letture(uscita.str()), (std::vector<std::string>{"json:{\"a\":\"\xC3\xA9\"}"}));
}

}  // namespace
}  // namespace gs::lsp
