#include "base/documento_json.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(DocumentoJson, TextsComeOutAsUtf8AndStrayBytesNeverEndTheProgram) {
  std::ostringstream uscita;
  DocumentoJson documento;
  documento["converted"] = stringa_json("stazion\xE0");
  documento["unconverted"] = std::string("stazion\xE0");  // a slip: no conversion
  scrivi_documento(documento, uscita);
  EXPECT_EQ(uscita.str(),
            "{\"converted\":\"stazion\xC3\xA0\",\"unconverted\":\"stazion\xEF\xBF\xBD\"}\n");
}

TEST(LeggiJson, ReadsWithinItsLimitsAndStopsAtTheFirstValuePastOne) {
  const LimitiJson limiti{64, 3, 6};
  struct Caso {
    std::string testo;
    std::string errore;  // empty: read
  };
  const Caso casi[] = {
      {R"({"a":[1,{"b":2}]})", ""},
      {"[[[0]]]", ""},
      {"[[[[0]]]]", "nested more than 3 deep"},
      {"[[[{}]]]", "nested more than 3 deep"},
      {std::string(60, '['), "nested more than 3 deep"},
      {"[1,2,3,4,5]", ""},
      {"[1,2,3,4,5,6]", "more than 6 values"},
      {std::string(65, ' ') + "1", "more than 64 bytes"},
      {"[1,", "not JSON: "},
      {"", "not JSON: "},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.testo.substr(0, 20));
    if (caso.errore.empty()) {
      EXPECT_NO_THROW(leggi_json(caso.testo, limiti));
      continue;
    }
    try {
      leggi_json(caso.testo, limiti);
      ADD_FAILURE() << "read";
    } catch (const ErroreJson& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, caso.errore.size()), caso.errore);
    }
  }
  EXPECT_EQ(leggi_json(R"({"a":[1,{"b":2}]})", limiti)["a"][1]["b"], 2);
}

// A string of 64 KiB or more is decoded apart from the JSON library: it must
// read exactly as the library reads it, and be refused where the library
// refuses it.
TEST(LeggiJson, ALongStringReadsAsTheLibraryReadsIt) {
  const std::string lungo(70000, 'a');
  const LimitiJson limiti{1u << 20, 64, 100};
  const std::string buoni[] = {
      "[\"" + lungo + "\"]",
      R"({"a":1,")" + lungo + R"(":")" + lungo + R"(x","b":["c",")" + lungo + "\"]}",
      "\"" + lungo + R"(\"\\\/\b\f\n\r\t\u0041\u00e0\u20ac\ud83d\ude00 \u0000")",
      "\"" + lungo + "citt\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x98\x80\"",
      "\"" + lungo + "\\\"\"",
  };
  for (const std::string& testo : buoni) {
    SCOPED_TRACE(testo.substr(0, 40));
    EXPECT_EQ(leggi_json(testo, limiti), DocumentoJson::parse(testo));
  }
  const std::string cattivi[] = {
      "\"" + lungo + "\x01\"",      "\"" + lungo + "\\x\"",
      "\"" + lungo + "\\u12\"",     "\"" + lungo + "\\ud83d\"",
      "\"" + lungo + "\\ude00\"",   "\"" + lungo + "\\ud83d\\u0041\"",
      "\"" + lungo + "\xE0\"",      "\"" + lungo + "\xC0\x80\"",
      "\"" + lungo + "\\\"",        "[\"" + lungo + "\" 1]",
  };
  for (const std::string& testo : cattivi) {
    SCOPED_TRACE(testo.substr(testo.size() - 12));
    EXPECT_THROW(DocumentoJson::parse(testo), DocumentoJson::parse_error);
    EXPECT_THROW(leggi_json(testo, limiti), ErroreJson);
  }
  // A syntax error after a long string is told at its byte in the whole text.
  try {
    leggi_json("[\"" + lungo + "\" 1]", limiti);
  } catch (const ErroreJson& e) {
    EXPECT_NE(std::string(e.what()).find(std::to_string(lungo.size() + 5)), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace gs
