/*
 * Tests completion in line and train files. completa opens the given texts as documents beside an
 * empty folder on an in-memory disk, analyses the pair from one URI and asks completamenti at a
 * 0-based position, with or without snippets. The tests check which keywords and headers each spot
 * offers and that a file lacking [generale] is offered only that header. They also check the
 * preselected next header, the snippet text and documentation of an entry, the edit range over a
 * begun keyword, and how snippet_offerti reads the client's capabilities.
 */
#include "lsp/completamento.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/disco_memoria.h"
#include "base/testo_utf8.h"

namespace gs::lsp {
namespace {

// A line file and a train file written as authors write them, the cursor
// spots below named by line (from 0).
const std::string kLinea =
    "Prova\r\n"                      // 0: the title, before [generale]
    "[generale]\r\n"                 // 1
    "lunghezza percorso, 5000\r\n"   // 2
    "sfondo uno, 1\r\n"              // 3
    "\r\n"                           // 4: in the general section
    "[pendenze]\r\n"                 // 5
    "pendenza, 300, 4\r\n"           // 6
    "\r\n"                           // 7: after the first header
    "[curve]\r\n"                    // 8
    "curvas2, 700, 100\r\n"          // 9
    "  cu\r\n"                       // 10: a keyword begun
    "- a comment\r\n"                // 11
    "[fine]\r\n";                    // 12
const std::string kTreno =
    "Treno\r\n"                      // 0
    "[generale]\r\n"                 // 1
    "orologio, 18, 6, 40\r\n"        // 2
    "\r\n"                           // 3
    "[segnali]\r\n"                  // 4
    "\r\n"                           // 5
    "[fine]\r\n";                    // 6

// Both URIs are in /s and share the scenario code Prova. The second names train 7's file.
const std::string kUriLinea = "file:///s/Prova_linea.txt";
const std::string kUriTreno = "file:///s/Prova_7-.txt";

// The completions at a spot of the pair above, both files open.
DocumentoJson completa(const std::string& uri, int riga, int carattere, bool snippet = true,
                       const std::string& treno = kTreno, const std::string& linea = kLinea) {
  // The disk holds only the empty folder: both texts reach the analysis as open buffers.
  DiscoMemoria disco;
  disco.crea_cartella("/s");
  Documenti documenti;
  documenti.apri(kUriLinea, testo_utf8(linea), 1);
  documenti.apri(kUriTreno, testo_utf8(treno), 1);
  const std::optional<CoppiaAnalizzata> coppia = analizza_coppia(uri, documenti, disco);
  // A pair that fails to analyse fails the test but still returns an empty array, so the callers'
  // checks run.
  EXPECT_TRUE(coppia.has_value());
  if (!coppia) return DocumentoJson::array();
  // file_di_uri picks whichever of the two files the URI names. Positions count in UTF-16 units.
  return completamenti(*coppia, *coppia->file_di_uri(uri), Posizione{riga, carattere}, Codifica::utf16, snippet);
}

// Labels as a set, so order does not matter to the checks that use it.
std::set<std::string> etichette(const DocumentoJson& items) {
  std::set<std::string> e;
  for (const DocumentoJson& item : items) e.insert(item["label"].get<std::string>());
  return e;
}

// The first item with the label, or null if none has it.
const DocumentoJson* con_etichetta(const DocumentoJson& items, const std::string& etichetta) {
  for (const DocumentoJson& item : items) {
    if (item["label"] == etichetta) return &item;
  }
  return nullptr;
}

TEST(Completamento, OffersTheKeywordsAndHeadersThatFitWhereTheCursorIs) {
  struct Caso {
    const char* dove;
    std::string uri;
    int riga, carattere;
    std::vector<std::string> offerte;
    std::vector<std::string> escluse;
  };
  // The general section offers only entries not yet written there (sfondo uno is written, sfondo
  // due is not) and the headers that may follow. Past the first header, no entry of [generale] and
  // no header already written comes back. The title, a number field and a comment get nothing, and
  // a line past the end of the train text still gets [segnali]'s entries.
  const std::vector<Caso> casi = {
      {"the general section: its own entries, those given once not again", kUriLinea, 4, 0,
       {"sfondo due", "progressiva chilometrica uno", "ripetizione segnali 4 codici", "[cartelli]"},
       {"lunghezza percorso", "sfondo uno", "pendenza", "curvas1", "[pendenze]", "[generale]"}},
      {"after the first header: every entry of the rest of the line file", kUriLinea, 7, 0,
       {"pendenza", "curvas1", "montagna", "cartello indicatore", "indicatori_vmax", "[montagne]"},
       {"lunghezza percorso", "sfondo due", "segnale", "[curve]", "[fine]"}},
      {"a keyword begun, in [curve]", kUriLinea, 10, 4, {"curvas1", "pendenza"}, {"sfondo due"}},
      {"the title line, which the reader never reads", kUriLinea, 0, 0, {}, {"lunghezza percorso", "pendenza", "[cartelli]"}},
      {"a number field", kUriLinea, 9, 11, {}, {"curvas1", "pendenza", "[cartelli]"}},
      {"a comment", kUriLinea, 11, 5, {}, {"pendenza", "[cartelli]"}},
      {"the train file's general section", kUriTreno, 3, 0,
       {"segnale", "stazione", "numero vetture", "[aderenze]", "[stazioni]"},
       {"orologio", "pendenza", "lunghezza percorso", "[segnali]"}},
      {"the train file, in [segnali]", kUriTreno, 5, 0, {"segnale", "rallentamento"}, {"orologio", "curvas1"}},
      {"a line past the end of the text", kUriTreno, 40, 0, {"segnale"}, {"pendenza"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.dove);
    const std::set<std::string> offerte = etichette(completa(c.uri, c.riga, c.carattere));
    for (const std::string& e : c.offerte) EXPECT_EQ(offerte.count(e), 1u) << e;
    for (const std::string& e : c.escluse) EXPECT_EQ(offerte.count(e), 0u) << e;
  }
}

TEST(Completamento, AFileWithoutGeneraleIsOfferedThatHeaderAlone) {
  const DocumentoJson items = completa(kUriTreno, 1, 0, true, "Treno\r\n\r\n[segnali]\r\n");
  EXPECT_EQ(etichette(items), std::set<std::string>{"[generale]"});
}

TEST(Completamento, AFieldThatReadsLikeAHeaderEndsTheGeneralSectionAsForTheReader) {
  const std::string linea = "Prova\r\n[generale]\r\nlunghezza percorso, 5000, [pendenze]\r\n\r\n";
  const std::set<std::string> offerte = etichette(completa(kUriLinea, 3, 0, true, kTreno, linea));
  EXPECT_EQ(offerte.count("pendenza"), 1u);
  EXPECT_EQ(offerte.count("sfondo uno"), 0u);
}

TEST(Completamento, TheNextHeaderExpectedIsPreselected) {
  // In [pendenze], [curve] is written already: [cartelli] comes next.
  const DocumentoJson items = completa(kUriLinea, 7, 0);
  std::vector<std::string> preselezionate;
  std::vector<std::string> intestazioni;
  for (const DocumentoJson& item : items) {
    if (item.value("preselect", false)) preselezionate.push_back(item["label"]);
    // Kind 14 is the LSP keyword kind, as segnale's item shows below. Every other item is
    // collected as a header.
    if (item["kind"] != 14) intestazioni.push_back(item["label"]);
  }
  EXPECT_EQ(preselezionate, std::vector<std::string>{"[cartelli]"});
  // Headers come in the order they are expected, [cartelli] first. [curve], already written, is
  // not among them.
  EXPECT_EQ(intestazioni, (std::vector<std::string>{"[cartelli]", "[montagne]", "[indicazioni]"}));
}

TEST(Completamento, AnEntryComesWithASnippetOfItsFieldsOrItsKeywordAlone) {
  const DocumentoJson con = completa(kUriTreno, 5, 0);
  const DocumentoJson* segnale = con_etichetta(con, "segnale");
  ASSERT_NE(segnale, nullptr);
  EXPECT_EQ((*segnale)["kind"], 14);
  EXPECT_EQ((*segnale)["detail"], "a signal and its aspects");
  // Format 2 is the LSP snippet format, 1 plain text.
  EXPECT_EQ((*segnale)["insertTextFormat"], 2);
  // Each field becomes a numbered placeholder ${n:name}: eleven follow the keyword for segnale.
  EXPECT_EQ((*segnale)["textEdit"]["newText"],
            "segnale, ${1:position}, ${2:sx}, ${3:s1}, ${4:s2}, ${5:s3}, ${6:rapp}, ${7:dx}, "
            "${8:d1}, ${9:d2}, ${10:d3}, ${11:tempo}");
  const std::string documentazione = (*segnale)["documentation"]["value"];
  // The documentation lists the fields numbered from 1, each with its unit or range.
  EXPECT_NE(documentazione.find("1. position (m): where the signal stands"), std::string::npos);
  EXPECT_NE(documentazione.find("2. sx (0 to 3): "), std::string::npos);
  // An entry that ends with a text gets a placeholder for it.
  const DocumentoJson* stazione = con_etichetta(con, "stazione");
  ASSERT_NE(stazione, nullptr);
  const std::string s = (*stazione)["textEdit"]["newText"];
  // Only the head and the tail are pinned. stazione's placeholders run to 17, the last being its
  // text.
  EXPECT_EQ(s.substr(0, 39), "stazione, ${1:position}, ${2:kind}, ${3");
  EXPECT_TRUE(s.ends_with(", ${17:text}")) << s;

  // With snippets off, the item is plain text and inserts the keyword alone.
  const DocumentoJson senza = completa(kUriTreno, 5, 0, false);
  const DocumentoJson* semplice = con_etichetta(senza, "segnale");
  ASSERT_NE(semplice, nullptr);
  EXPECT_EQ((*semplice)["insertTextFormat"], 1);
  EXPECT_EQ((*semplice)["textEdit"]["newText"], "segnale");
}

TEST(Completamento, TheEditReplacesWhatIsTypedOfTheKeyword) {
  // "  cu|": the two blanks stay, "cu" is replaced.
  const DocumentoJson items = completa(kUriLinea, 10, 4);
  const DocumentoJson* curva = con_etichetta(items, "curvas1");
  ASSERT_NE(curva, nullptr);
  EXPECT_EQ((*curva)["textEdit"]["range"],
            (DocumentoJson{{"start", {{"line", 10}, {"character", 2}}}, {"end", {{"line", 10}, {"character", 4}}}}));
}

TEST(Completamento, SnippetsOnlyForAClientThatSaysItTakesThem) {
  // Builds initialize params with snippetSupport at its LSP path, set to any JSON value.
  const auto parametri = [](DocumentoJson valore) {
    return DocumentoJson{{"capabilities", {{"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", valore}}}}}}}}}};
  };
  EXPECT_TRUE(snippet_offerti(parametri(true)));
  EXPECT_FALSE(snippet_offerti(parametri(false)));
  // Only the boolean true counts. A string, a missing path or params that are not an object all
  // give false.
  EXPECT_FALSE(snippet_offerti(parametri("yes")));
  EXPECT_FALSE(snippet_offerti(DocumentoJson::object()));
  EXPECT_FALSE(snippet_offerti(DocumentoJson::array()));
}

}  // namespace
}  // namespace gs::lsp
