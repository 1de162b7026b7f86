#include "base/json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


namespace gs {
namespace {

TEST(ScrittoreJson, WritesNestedValuesWithCommasWhereTheyBelong) {
  ScrittoreJson j;
  j.apri_oggetto();
  j.chiave("a").intero(-3);
  j.chiave("b").apri_lista().intero(1).nullo().booleano(true).apri_oggetto().chiude_oggetto();
  j.chiude_lista();
  j.chiave("c").apri_lista().chiude_lista();
  j.chiude_oggetto();
  EXPECT_EQ(j.testo(), R"({"a":-3,"b":[1,null,true,{}],"c":[]})");
}

TEST(ScrittoreJson, StringsComeOutAsEscapedUtf8) {
  ScrittoreJson j;
  j.apri_lista().stringa("\"a\\b\"\r\n\t\x01").stringa("citt\xE0 \x80").chiude_lista();
  EXPECT_EQ(j.testo(), "[\"\\\"a\\\\b\\\"\\r\\n\\t\\u0001\",\"citt\xC3\xA0 \xE2\x82\xAC\"]");
  const auto letto = nlohmann::json::parse(j.testo());
  EXPECT_EQ(letto.at(1), "citt\xC3\xA0 \xE2\x82\xAC");
}

TEST(ScrittoreJson, RealsReadBackExactlyAndNonFiniteBecomeNull) {
  const double valori[] = {0.1, -21775.613589406417, 1e300, -0.0, 5e-324};
  for (const double valore : valori) {
    ScrittoreJson j;
    j.apri_lista().reale(valore).chiude_lista();
    EXPECT_EQ(nlohmann::json::parse(j.testo()).at(0).get<double>(), valore) << j.testo();
  }
  ScrittoreJson j;
  j.apri_lista().reale(std::numeric_limits<double>::quiet_NaN()).reale(INFINITY).chiude_lista();
  EXPECT_EQ(j.testo(), "[null,null]");
}

// A document held whole is written in the streaming writer's own text, inside
// whatever the writer has open, its members in the order they were added.
TEST(ScrittoreJson, WritesADocumentHeldWholeAsItWouldHaveBeenStreamed) {
  DocumentoJson documento;
  documento["z"] = -3;
  documento["a"] = {1, nullptr, true, DocumentoJson::object()};
  documento["empty"] = DocumentoJson::array();
  documento["big"] = std::numeric_limits<std::uint64_t>::max();
  documento["text"] = stringa_json("a\\b\x08\x0C\"\xE0");
  ScrittoreJson j;
  j.apri_lista().intero(0).valore(documento).valore(DocumentoJson(nullptr)).chiude_lista();
  EXPECT_EQ(j.testo(),
            "[0,{\"z\":-3,\"a\":[1,null,true,{}],\"empty\":[],\"big\":18446744073709551615,"
            "\"text\":\"a\\\\b\\u0008\\u000c\\\"\xC3\xA0\"},null]");
}

// Reals keep the text dump's documents give them, where nlohmann-json would
// write a whole one with ".0" or a tiny one in full.
TEST(ScrittoreJson, RealsOfADocumentHeldWholeKeepTheShortestText) {
  struct Caso {
    double valore;
    const char* testo;
  };
  const Caso casi[] = {
      {50.0, "50"},       {-0.0, "-0"},        {0.25, "0.25"},       {-2.01, "-2.01"},
      {100000.0, "1e+05"}, {0.0001, "1e-04"},   {1234567.125, "1234567.125"},
      {std::numeric_limits<double>::quiet_NaN(), "null"}, {-INFINITY, "null"},
  };
  for (const Caso& caso : casi) {
    ScrittoreJson intero_documento;
    intero_documento.valore(DocumentoJson::array({caso.valore}));
    EXPECT_EQ(intero_documento.testo(), std::string("[") + caso.testo + "]") << caso.valore;
  }
}

// Strings held whole are UTF-8 already; a stray byte that slipped through
// unconverted is read as Windows-1252 rather than written as bad UTF-8.
TEST(ScrittoreJson, AStrayByteOfADocumentHeldWholeStillBecomesUtf8) {
  DocumentoJson documento = DocumentoJson::array({stringa_json("citt\xE0"), "citt\xE0"});
  ScrittoreJson j;
  j.valore(documento);
  EXPECT_EQ(j.testo(), "[\"citt\xC3\xA0\",\"citt\xC3\xA0\"]");
}

}  // namespace
}  // namespace gs
