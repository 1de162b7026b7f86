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

}  // namespace
}  // namespace gs
