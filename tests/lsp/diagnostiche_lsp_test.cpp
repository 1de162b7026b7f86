/*
 * Tests how diagnostics are published to the editor. pubblicazioni_di analyses the pair reached
 * from a URI and turns it into Pubblicazione values (a URI plus publishDiagnostics params) in
 * UTF-16, linking codes to the catalogue e.md. The tests check that a missing file is reported at
 * the top of the file present, that both files are published with a version only for the open one,
 * and that nothing is published for names that are not description files. They also check that
 * collegamento_codice links each code to its catalogue section.
 */
#include "lsp/diagnostiche_lsp.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/cartella.h"
#include "base/testo_utf8.h"
#include "model/collegamento_codice.h"
#include "base/disco_memoria.h"
#include "embedded/dati_linea.h"
#include "embedded/dati_treno.h"

namespace gs::lsp {
namespace {

const std::string kUriLinea = "file:///s/Brisca_Nolte_linea.txt";
const std::string kUriTreno = "file:///s/Brisca_Nolte_52806-.txt";

// True if any diagnostic in the list has the code.
bool ha_codice(const DocumentoJson& diagnostiche, const std::string& codice) {
  for (const DocumentoJson& d : diagnostiche) {
    if (d["code"] == codice) return true;
  }
  return false;
}

std::vector<Pubblicazione> pubblicazioni_di(const std::string& uri, const Documenti& documenti, Disco& disco) {
  const std::optional<CoppiaAnalizzata> coppia = analizza_coppia(uri, documenti, disco);
  // No pair means no publication: an empty list.
  return coppia ? pubblicazioni(*coppia, Codifica::utf16, "e.md") : std::vector<Pubblicazione>{};
}

TEST(DiagnosticheLsp, AMissingFilesDiagnosticIsShownAtTheTopOfTheOtherFile) {
  DiscoMemoria disco;
  disco.crea_cartella("/s");
  // Only the line file is written and nothing is open, so the train file is missing.
  dati_linea(identita_incorporata(), Cartella(disco, "/s"));
  const Documenti documenti;
  const std::vector<Pubblicazione> p = pubblicazioni_di(kUriLinea, documenti, disco);
  // Only the line file is published.
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].uri, kUriLinea);
  EXPECT_FALSE(p[0].parametri.contains("version"));  // not open: read from the disk
  const DocumentoJson* mancante = nullptr;
  for (const DocumentoJson& d : p[0].parametri["diagnostics"]) {
    if (d["code"] == "missing-file") mancante = &d;
  }
  ASSERT_NE(mancante, nullptr);
  EXPECT_EQ((*mancante)["range"]["start"], (DocumentoJson{{"line", 0}, {"character", 0}}));
  // rfind at position 0 checks a prefix: the message starts with the expected train file's name
  // and a colon.
  EXPECT_EQ((*mancante)["message"].get<std::string>().rfind("Brisca_Nolte_NUMBER-.txt: ", 0), 0u);
}

TEST(DiagnosticheLsp, BothFilesArePublishedTheOpenOneWithItsVersion) {
  DiscoMemoria disco;
  disco.crea_cartella("/s");
  dati_linea(identita_incorporata(), Cartella(disco, "/s"));
  dati_treno(identita_incorporata(), Cartella(disco, "/s"));
  Documenti documenti;
  // The open train file has lost its clock: its buffer, not the disk, is analysed.
  std::string treno = *disco.byte("/s/Brisca_Nolte_52806-.txt");
  const std::size_t orologio = treno.find("orologio");
  ASSERT_NE(orologio, std::string::npos);
  // The line now begins with -, which is read as a comment, so the clock entry goes missing while
  // the text keeps its length.
  treno.replace(orologio, 8, "-rologio");
  documenti.apri(kUriTreno, testo_utf8(treno), 7);
  const std::vector<Pubblicazione> p = pubblicazioni_di(kUriLinea, documenti, disco);
  // The line file is published first. Only the open train file carries a version, here the 7 it
  // was opened with.
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].uri, kUriLinea);
  EXPECT_EQ(p[1].uri, kUriTreno);
  EXPECT_EQ(p[1].parametri["version"], 7);
  EXPECT_TRUE(ha_codice(p[1].parametri["diagnostics"], "missing-entry"));
}

TEST(DiagnosticheLsp, NothingForAFileThatIsNoDescriptionFile) {
  DiscoMemoria disco;
  disco.crea_cartella("/s");
  dati_linea(identita_incorporata(), Cartella(disco, "/s"));
  const Documenti documenti;
  // A plain name, an untitled buffer, a file URI with a host, and a name with _note after the
  // number.
  for (const std::string uri : {"file:///s/notes.txt", "untitled:Untitled-1", "file://host/s/A_linea.txt",
                                "file:///s/Brisca_Nolte_52806_note.txt"}) {
    SCOPED_TRACE(uri);
    EXPECT_TRUE(pubblicazioni_di(uri, documenti, disco).empty());
  }
}

TEST(DiagnosticheLsp, ACodeLinksToTheSectionOfTheCatalogueThatListsIt) {
  // Codes link to the anchor of their catalogue section: scenario errors have their own, apart
  // from diagnostics.
  EXPECT_EQ(collegamento_codice("d/errors.md", "unknown-keyword"), "d/errors.md#diagnostics");
  EXPECT_EQ(collegamento_codice("d/errors.md", "stamp-field-taken"), "d/errors.md#scenario-errors");
  EXPECT_EQ(collegamento_codice("d/errors.md", "not-windows-1252"), "d/errors.md#diagnostics");
}

}  // namespace
}  // namespace gs::lsp
