// The terminal's character set: which locales take UTF-8, and text for one
// that does not, written in ASCII with every other character escaped.
#include "base/terminale.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(Terminale, TheFirstLocaleVariableSetDecides) {
  struct Caso {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool utf8;
  };
  const std::vector<Caso> casi = {
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "C", false},
      {nullptr, nullptr, "POSIX", false},
      {nullptr, nullptr, "it_IT.UTF-8", true},
      {nullptr, nullptr, "C.utf8", true},
      {nullptr, nullptr, "en_US.ISO-8859-1", false},
      {"C", nullptr, "it_IT.UTF-8", false},            // LC_ALL overrides
      {"", "it_IT.UTF-8", "C", true},                  // an empty one is none
      {nullptr, "C", "it_IT.UTF-8", false},
      {"", "", "de_DE.utf-8@euro", true},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(locale_utf8(c.lc_all, c.lc_ctype, c.lang), c.utf8)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST(Terminale, KeepsAsciiAndEscapesEveryOtherCharacter) {
  EXPECT_EQ(testo_ascii("CITTA plain"), "CITTA plain");
  EXPECT_EQ(testo_ascii("CITT\xC3\x80"), "CITT\\u00c0");        // U+00C0, two bytes
  EXPECT_EQ(testo_ascii("\xE2\x82\xAC 5"), "\\u20ac 5");         // U+20AC, three
  EXPECT_EQ(testo_ascii("\xF0\x9F\x9A\x82"), "\\U0001f682");    // U+1F682, four
  EXPECT_EQ(testo_ascii("CITT\xC0"), "CITT\\xc0");              // no UTF-8
  EXPECT_EQ(testo_ascii("\xC3"), "\\xc3");                      // cut short
}

TEST(Terminale, ACharacterSplitBetweenWritesIsEscapedWhole) {
  std::ostringstream destinazione;
  {
    BufferAscii buffer(destinazione.rdbuf());
    std::ostream o(&buffer);
    o << "CITT\xE2\x82";
    o.flush();  // the character waits for its last byte
    o << "\xAC!" << '\xC3' << '\x80' << "\n";
    // A lead byte at the end with nothing after it: written as it is when
    // the stream ends.
    o << "\xC3";
  }
  EXPECT_EQ(destinazione.str(), "CITT\\u20ac!\\u00c0\n\\xc3");
}

}  // namespace
}  // namespace gs
