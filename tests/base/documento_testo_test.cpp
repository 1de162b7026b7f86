#include "base/documento_testo.h"

#include <gtest/gtest.h>

#include "base/disco_memoria.h"
#include "base/errore_file.h"

namespace gs {
namespace {

// A directory to write documents into, on a disk in memory.
class ScriviDocumento : public ::testing::Test {
 protected:
  ScriviDocumento() { disco.metti(dir.percorso, GenereFile::cartella); }

  DiscoMemoria disco;
  const Cartella dir{disco, "/d"};
};

TEST_F(ScriviDocumento, SentinelInSlotZeroGivesAnEmptyFile) {
  scrivi_documento(lista_righe({}), dir, "vuoto.txt");
  EXPECT_EQ(disco.byte(dir.file("vuoto.txt")), "");
}

TEST(ListaRighe, EveryLineEndsInCrLfAndEmptySlotsBecomeEmptyLines) {
  EXPECT_EQ(testo_documento(lista_righe({"a", "", "  b  "})), "a\r\n\r\n  b  \r\n");
}

TEST(ListaRighe, StopsAtTheSentinelAndNeverWritesIt) {
  ListaRighe lista = lista_righe({"uno", "due"});
  lista[3] = "dopo la fine";
  EXPECT_EQ(testo_documento(lista), "uno\r\ndue\r\n");
}

TEST(ListaRighe, SentinelMatchesOnlyExactly) {
  ListaRighe lista = lista_righe({"Riferimento fine del file", "riferimento fine del file "});
  EXPECT_EQ(testo_documento(lista),
            "Riferimento fine del file\r\nriferimento fine del file \r\n");
}

TEST(ListaRighe, WithoutSentinelStopsAfterTheLastSlot) {
  ListaRighe lista;
  lista.fill("x");
  const std::string testo = testo_documento(lista);
  EXPECT_EQ(testo.size(), 1001u * 3u);
}

TEST(ListaRighe, RefusesMoreThanAThousandLines) {
  std::vector<std::string_view> righe(1001, "x");
  EXPECT_THROW(lista_righe(righe), std::length_error);
  righe.pop_back();
  EXPECT_EQ(lista_righe(righe)[1000], kFineLista);
}

TEST_F(ScriviDocumento, ReplacesALongerOlderFileInFull) {
  disco.scrivi_file(dir.file("doc.txt"), std::string(10000, 'z'));
  scrivi_documento(lista_righe({"breve"}), dir, "doc.txt");
  EXPECT_EQ(disco.byte(dir.file("doc.txt")), "breve\r\n");
}

TEST_F(ScriviDocumento, KeepsEveryByteAsItStands) {
  scrivi_documento(lista_righe({"\xE8\x80\xFF", "\t"}), dir, "byte.txt");
  EXPECT_EQ(disco.byte(dir.file("byte.txt")), "\xE8\x80\xFF\r\n\t\r\n");
}

TEST_F(ScriviDocumento, ADirectoryAtThePathIsAFileErrorNamingThePath) {
  const std::string percorso = dir.file("occupato.txt");
  disco.metti(percorso, GenereFile::cartella);
  try {
    scrivi_documento(lista_righe({"x"}), dir, "occupato.txt");
    FAIL() << "expected a file error";
  } catch (const ErroreFile& errore) {
    EXPECT_EQ(errore.percorso(), percorso);
    EXPECT_FALSE(errore.motivo().empty());
    EXPECT_NE(std::string(errore.what()).find(percorso), std::string::npos);
  }
}

TEST_F(ScriviDocumento, AMissingDirectoryIsAFileError) {
  EXPECT_THROW(scrivi_documento(lista_righe({"x"}), dir, "manca/doc.txt"), ErroreFile);
}

}  // namespace
}  // namespace gs
