// GitHub's annotations: the escaping the runner undoes, so that a message or
// a name can neither cut the line nor start a command of its own, and the
// file named within the folder as the user gave it.
#include "model/diagnostica_github.h"

#include <string>

#include <gtest/gtest.h>

#include "nome_caso.h"

namespace gs {
namespace {

struct CasoValore {
  const char* nome;
  std::string testo;
  bool proprieta;
  std::string atteso;
};

class ValoreGithub : public ::testing::TestWithParam<CasoValore> {};

TEST_P(ValoreGithub, IsEscapedAsTheRunnerReadsIt) {
  const CasoValore& caso = GetParam();
  EXPECT_EQ(valore_comando_github(caso.testo, caso.proprieta), caso.atteso);
}

const CasoValore kValori[] = {
    {"plain message", "a, b: c", false, "a, b: c"},
    {"percent first, so no escape is read twice", "50%0A", false, "50%250A"},
    {"line ends in a message", "one\r\ntwo\nthree", false, "one%0D%0Atwo%0Athree"},
    {"a forged command stays in the message", "x\n::error::y", false, "x%0A::error::y"},
    {"colon and comma in a property", "a,b:c%d", true, "a%2Cb%3Ac%25d"},
    {"line end in a property", "a\nb", true, "a%0Ab"},
    {"other controls written out", std::string("a\tb\x1b[31m"), false, "a\\tb\\x1b[31m"},
    {"UTF-8 kept", "CITT\xC3\x80", true, "CITT\xC3\x80"},
};

INSTANTIATE_TEST_SUITE_P(Casi, ValoreGithub, ::testing::ValuesIn(kValori), test::NomeDelCaso{});

struct CasoAnnotazione {
  const char* nome;
  Diagnostica diagnostica;
  std::string cartella;
  std::string atteso;
};

Diagnostica con_fine(Diagnostica d, std::int64_t fine) {
  d.colonna_fine = fine;
  return d;
}

class AnnotazioneGithub : public ::testing::TestWithParam<CasoAnnotazione> {};

TEST_P(AnnotazioneGithub, NamesTheFileInTheRepository) {
  const CasoAnnotazione& caso = GetParam();
  EXPECT_EQ(annotazione_github(caso.diagnostica, caso.cartella), caso.atteso);
}

const CasoAnnotazione kAnnotazioni[] = {
    {"error at line and column", diagnostica(Gravita::errore, "A_linea.txt", 12, 5, "out-of-range", "too steep"),
     "scenari/a", "::error file=scenari/a/A_linea.txt,line=12,col=5,title=out-of-range::too steep"},
    {"warning, folder with a trailing slash",
     con_fine(diagnostica(Gravita::avviso, "A_1-.txt", 3, 1, "out-of-order", "m"), 9), "a/",
     "::warning file=a/A_1-.txt,line=3,col=1,title=out-of-order::m"},
    {"note, the current folder", diagnostica(Gravita::informazione, "A_1-.txt", 4, 2, "lands-on-cell", "m"),
     ".", "::notice file=A_1-.txt,line=4,col=2,title=lands-on-cell::m"},
    {"the line as a whole", diagnostica(Gravita::errore, "A_1-.txt", 4, 0, "missing-end", "m"), "d",
     "::error file=d/A_1-.txt,line=4,title=missing-end::m"},
    {"the file as a whole", diagnostica(Gravita::errore, "A_1-.txt", 0, 0, "missing-file", "m"), "d",
     "::error file=d/A_1-.txt,title=missing-file::m"},
    {"a folder name the properties must escape",
     diagnostica(Gravita::errore, "A_1-.txt", 1, 1, "x", "100% of it"), "a,b:c",
     "::error file=a%2Cb%3Ac/A_1-.txt,line=1,col=1,title=x::100%25 of it"},
    {"a Windows-1252 station name in the message",
     diagnostica(Gravita::errore, "A_1-.txt", 1, 1, "x", "CITT\xC0"), ".",
     "::error file=A_1-.txt,line=1,col=1,title=x::CITT\xC3\x80"},
};

INSTANTIATE_TEST_SUITE_P(Casi, AnnotazioneGithub, ::testing::ValuesIn(kAnnotazioni),
                         test::NomeDelCaso{});

}  // namespace
}  // namespace gs
