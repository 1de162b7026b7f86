#include "lsp/testo_editor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gs::lsp {
namespace {

// "a€😀b" on one line, then "é": a character of the BMP outside Latin-1, one
// outside the BMP (a surrogate pair in UTF-16, four bytes in UTF-8).
const std::u32string kTesto = U"a\u20AC\U0001F600b\r\n\u00E9";

TEST(TestoEditor, PositionsCountTheAgreedUnits) {
  const std::vector<std::size_t> inizi = inizi_righe(kTesto);
  ASSERT_EQ(inizi, (std::vector<std::size_t>{0, 6}));
  struct Caso {
    const char* nome;
    Posizione posizione;
    Codifica codifica;
    std::size_t indice;
  };
  const std::vector<Caso> casi = {
      {"utf-16 before the pair", {0, 2}, Codifica::utf16, 2},
      {"utf-16 after the pair", {0, 4}, Codifica::utf16, 3},
      {"utf-16 inside the pair", {0, 3}, Codifica::utf16, 3},
      {"utf-8 after the euro sign", {0, 4}, Codifica::utf8, 2},
      {"utf-8 after the four bytes", {0, 8}, Codifica::utf8, 3},
      {"utf-8 inside the euro sign", {0, 2}, Codifica::utf8, 2},
      {"past the line's end stops before CR LF", {0, 99}, Codifica::utf16, 4},
      {"the second line", {1, 1}, Codifica::utf16, 7},
      {"a line past the end", {5, 0}, Codifica::utf16, kTesto.size()},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(indice(kTesto, inizi, c.posizione, c.codifica), c.indice);
  }
  EXPECT_EQ(unita_riga(kTesto, inizi, 0, 4, Codifica::utf16), 5);
  EXPECT_EQ(unita_riga(kTesto, inizi, 0, 4, Codifica::utf8), 9);
  EXPECT_EQ(unita_riga(kTesto, inizi, 0, 3, Codifica::utf16), 4);
  EXPECT_EQ(unita_riga(kTesto, inizi, 1, 9, Codifica::utf8), 2);
  EXPECT_EQ(lunghezza_riga(kTesto, inizi, 0), 4);
}

TEST(TestoEditor, LineBreaksOfEveryKindStartALine) {
  EXPECT_EQ(inizi_righe(U"a\nb\rc\r\nd"), (std::vector<std::size_t>{0, 2, 4, 7}));
  EXPECT_EQ(inizi_righe(U""), (std::vector<std::size_t>{0}));
}

TEST(TestoEditor, UTF8RoundTripsAndBrokenBytesBecomeReplacements) {
  EXPECT_EQ(da_utf8(a_utf8(kTesto)), kTesto);
  EXPECT_EQ(da_utf8("a\xFF" "b\xE2\x82"), U"a\uFFFDb\uFFFD\uFFFD");
}

TEST(TestoEditor, EachCharacterBecomesItsWindows1252Byte) {
  // Every byte read as Windows-1252 maps back to itself.
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(in_windows1252(da_windows1252(byte)).byte, byte) << b;
  }
  EXPECT_EQ(byte_windows1252(U'\u20AC'), 0x80);
  EXPECT_EQ(byte_windows1252(U'\u2019'), 0x92);
  EXPECT_EQ(byte_windows1252(U'\u00E0'), 0xE0);
  EXPECT_EQ(byte_windows1252(U'\u0080'), -1);  // the C1 control whose byte holds the euro
  EXPECT_EQ(byte_windows1252(U'\u2192'), -1);
}

TEST(TestoEditor, ACharacterOutsideWindows1252IsListedAtItsLineAndColumn) {
  const Testo1252 t = in_windows1252(U"ab\r\nx\u2192y\U0001F600\n");
  EXPECT_EQ(t.byte, "ab\r\nx?y?\n");
  ASSERT_EQ(t.esclusi.size(), 2u);
  EXPECT_EQ(t.esclusi[0].riga, 2);
  EXPECT_EQ(t.esclusi[0].colonna, 2);
  EXPECT_EQ(t.esclusi[0].carattere, U'\u2192');
  EXPECT_EQ(t.esclusi[1].riga, 2);
  EXPECT_EQ(t.esclusi[1].colonna, 4);
}

}  // namespace
}  // namespace gs::lsp
