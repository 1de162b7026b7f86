/*
 * Tests the code actions offered for quick fixes. A Scena writes the embedded line and train files
 * onto an in-memory disk and opens both as documents. A test then makes one mistake in a buffer,
 * analyses the pair and asks azioni_codice for the actions at a spot. It applies the returned
 * WorkspaceEdit through Documenti::cambia, as an editor would, and compares the re-analysed
 * diagnostics with those from before the mistake. The last test checks which diagnostics, ranges,
 * client contexts and requested kinds yield an action at all.
 */
#include "lsp/azioni_codice.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "base/cartella.h"
#include "base/testo_utf8.h"
#include "base/disco_memoria.h"
#include "embedded/dati_linea.h"
#include "embedded/dati_treno.h"

namespace gs::lsp {
namespace {

const std::string kLinea = "Brisca_Nolte_linea.txt";
const std::string kTreno = "Brisca_Nolte_52806-.txt";

std::string uri(const std::string& nome) { return "file:///s/" + nome; }

// The embedded pair open in the editor, one of its files with a mistake.
class Scena {
 public:
  // The folder is made before either writer is given it. Each file is then read back from the disk
  // and opened at version 1, so analysis works on the open buffers rather than the disk.
  Scena() {
    disco_.crea_cartella("/s");
    dati_linea(identita_incorporata(), Cartella(disco_, "/s"));
    dati_treno(identita_incorporata(), Cartella(disco_, "/s"));
    for (const std::string& nome : {kLinea, kTreno}) {
      documenti_.apri(uri(nome), testo_utf8(*disco_.byte("/s/" + nome)), 1);
    }
  }

  // `prima` replaced by `dopo` in file `nome`; false where `prima` is not there.
  bool sbaglia(const std::string& nome, const std::string& prima, const std::string& dopo) {
    // Works on the open buffer, not the disk, and replaces only the first occurrence of `prima`.
    // Reopening the URI with the new text replaces the document.
    std::string testo = documenti_.trova(uri(nome))->testo;
    const std::size_t dove = testo.find(prima);
    if (dove == std::string::npos) return false;
    testo.replace(dove, prima.size(), dopo);
    // The pre-increment gives each reopening a version above any earlier one. The counter is
    // shared with applica.
    documenti_.apri(uri(nome), testo, ++versione_);
    return true;
  }

  // Analysis always starts from the line file's URI and reaches the train file through it. The
  // optional is dereferenced, so every test expects a pair to come back.
  CoppiaAnalizzata coppia() { return *analizza_coppia(uri(kLinea), documenti_, disco_); }

  // Applies a WorkspaceEdit's changes as the editor does.
  void applica(const DocumentoJson& modifica) {
    // `changes` maps each URI to its TextEdits. Each edit becomes a content change, with newText
    // renamed to text, and all edits for one URI go in a single cambia call with UTF-16 columns
    // and a fresh version.
    for (const auto& [u, cambi] : modifica.at("changes").items()) {
      DocumentoJson cambiamenti = DocumentoJson::array();
      for (const DocumentoJson& c : cambi) cambiamenti.push_back({{"range", c["range"]}, {"text", c["newText"]}});
      ASSERT_TRUE(documenti_.cambia(u, cambiamenti, ++versione_, Codifica::utf16));
    }
  }

 private:
  DiscoMemoria disco_;
  Documenti documenti_;
  // Last version handed to any document. It starts at 1 to match the versions the constructor
  // opens with.
  std::int64_t versione_ = 1;
};

using Chiave = std::tuple<std::string, std::int64_t, std::string>;

// Reduces a pair's diagnostics to (file, line, code) in their order, so two analyses compare
// without columns or messages.
std::vector<Chiave> chiavi(const CoppiaAnalizzata& c) {
  std::vector<Chiave> k;
  for (const Diagnostica& d : c.analisi.diagnostiche) k.emplace_back(d.file, d.riga, d.codice);
  return k;
}

// Finds the first diagnostic with the code that also carries a correzione. Those with the code but
// no correction are passed over.
const Diagnostica* con_codice(const CoppiaAnalizzata& c, const std::string& codice) {
  for (const Diagnostica& d : c.analisi.diagnostiche) {
    if (d.codice == codice && d.correzione) return &d;
  }
  return nullptr;
}

// An empty LSP range at a 0-based line and character, which is how a bare cursor arrives.
DocumentoJson punto(std::int64_t riga, std::int64_t carattere) {
  return {{"start", {{"line", riga}, {"character", carattere}}}, {"end", {{"line", riga}, {"character", carattere}}}};
}

TEST(AzioniCodice, EachFixAppliedLeavesTheCheckedTextAsBeforeTheMistake) {
  struct Caso {
    const char* nome;
    std::string file, prima, dopo, codice, titolo;
  };
  // Each case gives the text to spoil, the code the mistake must raise and the title of its one
  // fix. For example, 4660 is off the multiple of 50, and its fix writes 4650 back.
  const std::vector<Caso> casi = {
      {"a misspelt keyword", kLinea, "pendenza  , 500 ", "pendenzza  , 500 ", "unknown-keyword", "write `pendenza`"},
      {"a misspelt header", kLinea, "[curve]", "[curv]", "unknown-section", "write `[curve]`"},
      {"a misspelt [generale]", kTreno, "[generale]", "[generali]", "missing-section", "write `[generale]`"},
      {"off the multiple of 50", kLinea, "4 codici,    4650", "4 codici,    4660", "not-multiple", "write `4650`"},
      {"a speed the compile rounds", kTreno, ",   500    ,  115", ",   500    ,  117", "value-changed",
       "write `115`"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // A fresh Scena for each case, so no mistake carries over to the next.
    Scena scena;
    // The keys of the unspoilt pair, which the fix must restore.
    const std::vector<Chiave> giuste = chiavi(scena.coppia());
    ASSERT_TRUE(scena.sbaglia(c.file, c.prima, c.dopo));
    const CoppiaAnalizzata sbagliata = scena.coppia();
    const Diagnostica* d = con_codice(sbagliata, c.codice);
    ASSERT_NE(d, nullptr);
    // Actions are asked for only in the file the mistake was made in.
    const FileVisto& file = *sbagliata.file_di_nome(c.file);
    // The cursor anywhere on the diagnostic's range: at its start.
    const DocumentoJson azioni = azioni_codice(sbagliata, file, punto(d->riga - 1, d->colonna - 1),
                                               DocumentoJson::object(), Codifica::utf16, "e.md");
    // Diagnostics count lines and columns from 1 and LSP positions from 0, hence the -1 above and
    // in the range check below. Exactly one action is expected.
    ASSERT_EQ(azioni.size(), 1u);
    const DocumentoJson& a = azioni[0];
    EXPECT_EQ(a["title"], c.titolo);
    EXPECT_EQ(a["kind"], "quickfix");
    EXPECT_EQ(a["isPreferred"], true);
    ASSERT_EQ(a["diagnostics"].size(), 1u);
    EXPECT_EQ(a["diagnostics"][0]["code"], c.codice);
    EXPECT_EQ(a["diagnostics"][0]["range"]["start"]["line"], d->riga - 1);
    // After the edit, the re-analysis must give back the original keys exactly: the fixed
    // diagnostic gone and nothing new.
    scena.applica(a["edit"]);
    EXPECT_EQ(chiavi(scena.coppia()), giuste);
  }
}

TEST(AzioniCodice, TheCompilesLoweredMarkerValueIsWrittenInItsField) {
  Scena scena;
  const std::vector<Chiave> giuste = chiavi(scena.coppia());
  // Markers on both cells before the signal at 6400 m, which stands within
  // the cells before the board of a slowdown at 8100 m: the compile caps the
  // nearer marker's value at 180.
  ASSERT_TRUE(scena.sbaglia(kTreno, "[rallentamenti]",
                            "[rallentamenti]\r\nrallentamento, 8100, 60, 1000, 1, 1, 0\r\n"
                            "abbattimento, 6350, 180\r\nabbattimento, 6400, 200"));
  const CoppiaAnalizzata sbagliata = scena.coppia();
  const Diagnostica* d = con_codice(sbagliata, "value-changed");
  ASSERT_NE(d, nullptr);
  // The cursor at the first character of the diagnostic's line is enough to bring its action here.
  const DocumentoJson azioni = azioni_codice(sbagliata, *sbagliata.file_di_nome(kTreno), punto(d->riga - 1, 0),
                                             DocumentoJson::object(), Codifica::utf16, "e.md");
  ASSERT_EQ(azioni.size(), 1u);
  EXPECT_EQ(azioni[0]["title"], "write 180, the value the compile gives it");
  // The first text edit the action makes in the train file.
  const DocumentoJson& modifica = azioni[0]["edit"]["changes"][uri(kTreno)][0];
  EXPECT_EQ(modifica["newText"], "180");
  scena.applica(azioni[0]["edit"]);
  const CoppiaAnalizzata corretta = scena.coppia();
  // Only what the slowdown and the markers add themselves remains.
  EXPECT_EQ(con_codice(corretta, "value-changed"), nullptr);
  EXPECT_EQ(chiavi(corretta), giuste);
}

TEST(AzioniCodice, OnlyTheFixesInTheRangeOrNamedByTheClientAndOnlyQuickfixes) {
  Scena scena;
  ASSERT_TRUE(scena.sbaglia(kLinea, "pendenza  , 500 ", "pendenzza  , 500 "));
  const CoppiaAnalizzata c = scena.coppia();
  const Diagnostica* d = con_codice(c, "unknown-keyword");
  ASSERT_NE(d, nullptr);
  const FileVisto& linea = *c.file_di_nome(kLinea);
  const DocumentoJson altrove = punto(0, 0);
  // A diagnostic as a client names it in context.diagnostics: its code, and a range over the first
  // nine characters of its line.
  const DocumentoJson citata = {{"code", "unknown-keyword"},
                                {"range", {{"start", {{"line", d->riga - 1}, {"character", 0}}},
                                           {"end", {{"line", d->riga - 1}, {"character", 9}}}}}};
  struct Caso {
    const char* nome;
    DocumentoJson intervallo, contesto;
    std::size_t azioni;
  };
  // One action is expected only where the cursor touches the range (its end at character 9
  // included) or where the context names the same code and range. A requested kind of refactor
  // alone gives nothing.
  const std::vector<Caso> casi = {
      {"a range elsewhere, nothing named", altrove, DocumentoJson::object(), 0},
      {"a range elsewhere, the diagnostic named by code and range", altrove,
       {{"diagnostics", DocumentoJson::array({citata})}}, 1},
      {"named with another code", altrove,
       {{"diagnostics", DocumentoJson::array({{{"code", "x"}, {"range", citata["range"]}}})}}, 0},
      {"the cursor at the end of the diagnostic's range", punto(d->riga - 1, 9), DocumentoJson::object(), 1},
      {"only refactorings asked for", punto(d->riga - 1, 2), {{"only", {"refactor"}}}, 0},
      {"quick fixes asked for", punto(d->riga - 1, 2), {{"only", {"quickfix"}}}, 1},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    // Every case asks the same analysed pair, so only the range and the context differ.
    EXPECT_EQ(azioni_codice(c, linea, k.intervallo, k.contesto, Codifica::utf16, "e.md").size(), k.azioni);
  }
  // The other file of the pair has none of the line file's fixes.
  EXPECT_TRUE(azioni_codice(c, *c.file_di_nome(kTreno), punto(d->riga - 1, 2), DocumentoJson::object(),
                            Codifica::utf16, "e.md").empty());
}

}  // namespace
}  // namespace gs::lsp
