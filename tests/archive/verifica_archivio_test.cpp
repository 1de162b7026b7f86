// verify's findings, case by case: a scenario packed from an init'ed folder,
// then its archive changed in one way, and each change found and named.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/archivio_zip.h"
#include "archive/formato_zip.h"
#include "archive/impacchetta.h"
#include "archive/manifesto.h"
#include "archive/verifica_archivio.h"
#include "base/codifica_le.h"
#include "base/disco_memoria.h"
#include "base/documento_json.h"
#include "programmi.h"

namespace gs {
namespace {

using Voci = std::vector<VoceArchivio>;

// The embedded scenario, as init writes it, packed.
const Impacchettamento& pacchetto() {
  // Built once on the first call and shared by every test after that; each test copies its entries
  // before changing them.
  static const Impacchettamento p = [] {
    DiscoMemoria disco;
    // A failing init here is reported in whichever test first calls pacchetto().
    EXPECT_EQ(test::esegui_strumento({"init", "/s"}, disco).stato, 0);
    return impacchetta(identita_incorporata(), Cartella(disco, "/s"));
  }();
  return p;
}

// Returns a reference into voci to the entry with that name, or throws if there is none; a change
// through it lands in the list itself.
VoceArchivio& voce(Voci& voci, const std::string& nome) {
  const auto it = std::find_if(voci.begin(), voci.end(),
                               [&nome](const VoceArchivio& v) { return v.nome == nome; });
  if (it == voci.end()) throw std::runtime_error("no entry " + nome);
  return *it;
}

// The manifest written again from the entries as they now stand.
void rifai_manifesto(Voci& voci) {
  // Every file the manifest lists gets a new size and digest from its current bytes, so a change
  // shows only in what decoding finds.
  Manifesto m = leggi_manifesto(voce(voci, "manifest.json").byte);
  // Throws if a listed file is no longer in the entries.
  for (FileManifesto& f : m.file) f = file_manifesto(f.nome, f.ruolo, voce(voci, f.nome).byte);
  voce(voci, "manifest.json").byte = testo_manifesto(m);
}

// The manifest with its member `chiave` made `valore`.
void cambia_manifesto(Voci& voci, const char* chiave, DocumentoJson valore) {
  // Parsing, setting one member and dumping again keeps every other member, so only the one limit
  // under test is crossed.
  DocumentoJson d = DocumentoJson::parse(voce(voci, "manifest.json").byte);
  d[chiave] = std::move(valore);
  voce(voci, "manifest.json").byte = d.dump();
}

TEST(VerificaArchivio, APackIsWhatItsManifestSays) {
  if (!archivio_disponibile()) GTEST_SKIP() << kSenzaArchivio;
  const Impacchettamento& p = pacchetto();
  ASSERT_FALSE(p.rifiutato);
  EXPECT_FALSE(con_errori(p.diagnostiche));
  // The descriptions, the sidecar, the documents, the compiled files.
  std::vector<std::string> nomi;
  for (const FileManifesto& f : p.manifesto.file) nomi.push_back(f.nome);
  EXPECT_EQ(nomi, (std::vector<std::string>{
                      "Brisca_Nolte_linea.txt", "Brisca_Nolte_52806-.txt",
                      "Brisca_Nolte_52806.toml", "Brisca_Nolte_52806_note.txt",
                      "Brisca_Nolte_52806_rallentamenti.txt", "Brisca_Nolte_52806_scheda_treno.txt",
                      "Brisca_Nolte_linea.dat", "Brisca_Nolte_52806.sim",
                      "Brisca_Nolte_52806.dat"}));
  EXPECT_EQ(p.manifesto.lunghezza_percorso, 82000);
  // The manifest is the first entry of the pack, before the nine files it lists.
  EXPECT_EQ(p.voci.front().nome, "manifest.json");
  const VerificaArchivio v = verifica_archivio(scrivi_zip(p.voci));
  EXPECT_EQ(v.problemi, std::vector<std::string>{});
  EXPECT_EQ(v.file, 9u);
}

TEST(VerificaArchivio, FindsEachChangeAndNamesIt) {
  if (!archivio_disponibile()) GTEST_SKIP() << kSenzaArchivio;
  const struct {
    const char* nome;
    std::function<void(Voci&)> cambio;
    std::vector<std::string> problemi;
  } casi[] = {
      {"a compiled file's byte changed",
       [](Voci& v) { voce(v, "Brisca_Nolte_52806.sim").byte[100] ^= 1; },
       {"Brisca_Nolte_52806.sim: SHA-256 differs from the manifest's"}},
      {"a document cut short",
       [](Voci& v) { voce(v, "Brisca_Nolte_52806_note.txt").byte.resize(10); },
       {"Brisca_Nolte_52806_note.txt: 10 bytes, the manifest says ",
        "Brisca_Nolte_52806_note.txt: SHA-256 differs from the manifest's"}},
      {"an entry missing",
       [](Voci& v) {
         // Assumes the entry is there: erasing end() is not allowed.
         v.erase(std::find_if(v.begin(), v.end(), [](const VoceArchivio& x) {
           return x.nome == "Brisca_Nolte_52806.dat";
         }));
       },
       {"Brisca_Nolte_52806.dat: listed in the manifest, missing from the archive"}},
      {"an entry added", [](Voci& v) { v.push_back({"extra.txt", "more"}); },
       {"extra.txt: in the archive, not listed in the manifest"}},
      {"a hostile name added", [](Voci& v) { v.push_back({"../../etc/\x1b[31mx", "x"}); },
       {"../../etc/\\x1b[31mx: a control byte in its name",
        "../../etc/\\x1b[31mx: in the archive, not listed in the manifest"}},
      {"an entry twice", [](Voci& v) { v.push_back(voce(v, "Brisca_Nolte_linea.txt")); },
       {"Brisca_Nolte_linea.txt: in the archive more than once"}},
      {"a track that does not decode, its digest mended",
       [](Voci& v) {
         voce(v, "Brisca_Nolte_52806.dat").byte = "seven b";
         rifai_manifesto(v);
       },
       {"Brisca_Nolte_52806.dat: does not decode: "}},
      {"a profile that does not decode, its digest mended",
       [](Voci& v) {
         voce(v, "Brisca_Nolte_linea.dat").byte.resize(3);
         rifai_manifesto(v);
       },
       {"Brisca_Nolte_linea.dat: does not decode: "}},
      {"no manifest", [](Voci& v) { v.erase(v.begin()); }, {"manifest.json: missing"}},
      {"a manifest that is no JSON", [](Voci& v) { voce(v, "manifest.json").byte = "{"; },
       {"manifest.json: not JSON: "}},
      {"another compiled format",
       [](Voci& v) {
         Manifesto m = leggi_manifesto(voce(v, "manifest.json").byte);
         m.versione_formato_compilati = 2;
         voce(v, "manifest.json").byte = testo_manifesto(m);
       },
       {"manifest.json: compiled format version 2, this tool reads version 1"}},
      // A manifest made to take memory or time, read no further than its limits.
      {"a manifest nested past its depth",
       [](Voci& v) { voce(v, "manifest.json").byte = std::string(1 << 20, '[') + "]"; },
       {"manifest.json: nested more than 64 deep"}},
      {"a manifest past its size",
       [](Voci& v) { voce(v, "manifest.json").byte = std::string(5 << 20, ' ') + "{}"; },
       {"manifest.json: more than 4194304 bytes"}},
      {"a manifest listing too many files",
       [](Voci& v) { cambia_manifesto(v, "files", DocumentoJson(std::vector<int>(5000, 0))); },
       {"manifest.json: the manifest lists more than 4096 files"}},
      {"a manifest of too many values",
       [](Voci& v) {
         // "files" holds one element, an array of 30000 zeros: under the file limit, but more
         // values than the limit allows.
         cambia_manifesto(v, "files", DocumentoJson::array({std::vector<int>(30000, 0)}));
       },
       {"manifest.json: more than 20544 values"}},
      {"a role with control bytes",
       [](Voci& v) {
         DocumentoJson d = DocumentoJson::parse(voce(v, "manifest.json").byte);
         // The first file's role gets an escape byte; the message shows it escaped as \x1b and
         // counts files from 1.
         d["files"][0]["role"] = "x\x1b[2J";
         voce(v, "manifest.json").byte = d.dump();
       },
       {"manifest.json: the manifest's file 1: no role \"x\\x1b[2J\""}},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // A copy, so the shared pack stays as it was for the next case.
    Voci voci = pacchetto().voci;
    caso.cambio(voci);
    const VerificaArchivio v = verifica_archivio(scrivi_zip(voci));
    // The counts are compared first, so the loop below only indexes lines that exist.
    ASSERT_EQ(v.problemi.size(), caso.problemi.size()) << testing::PrintToString(v.problemi);
    for (std::size_t i = 0; i < v.problemi.size(); ++i) {
      // A case's expectation is the whole line, or its start where the rest
      // is the decoder's or the parser's own words.
      EXPECT_EQ(v.problemi[i].substr(0, caso.problemi[i].size()), caso.problemi[i]);
    }
  }
}

// Codes of any bytes: UTF-8 ("Città") or Windows-1252 ("Citt\xe0"), which the
// manifest writes as UTF-8; verify matches the entries all the same.
TEST(VerificaArchivio, NamesNotInAscii) {
  if (!archivio_disponibile()) GTEST_SKIP() << kSenzaArchivio;
  // The same name in UTF-8 and in Windows-1252.
  for (const std::string codice : {"Citt\xc3\xa0", "Citt\xe0"}) {
    SCOPED_TRACE(codice);
    DiscoMemoria disco;
    ASSERT_EQ(test::esegui_strumento({"init", "/s", "--code", codice}, disco).stato, 0);
    const Impacchettamento p = impacchetta({codice, "52806"}, Cartella(disco, "/s"));
    ASSERT_FALSE(p.rifiutato);
    // voci[1], because voci[0] is the manifest.
    EXPECT_EQ(p.voci[1].nome, codice + "_linea.txt");
    EXPECT_EQ(p.manifesto.file[0].nome, codice + "_linea.txt");
    // Both spellings come out in UTF-8 in the manifest text.
    EXPECT_NE(testo_manifesto(p.manifesto).find("Citt\xc3\xa0_linea.txt"), std::string::npos);
    const VerificaArchivio v = verifica_archivio(scrivi_zip(p.voci));
    EXPECT_EQ(v.problemi, std::vector<std::string>{});
  }
}

// An entry named `segnaposto` in `zip` named `nome` instead (as long), in its
// local header and its central entry; where `modo`, that Unix mode.
void rinomina(std::string& zip, const std::string& segnaposto, const std::string& nome,
              std::uint32_t modo) {
  // The first match is the name in the local header, which comes before the entry's data.
  std::size_t dove = zip.find(segnaposto);
  ASSERT_NE(dove, std::string::npos);
  // The placeholder has the same length as the name, so replacing it moves no offset in the
  // archive.
  zip.replace(dove, nome.size(), nome);
  dove = zip.find(segnaposto);  // the central entry's, after the data
  ASSERT_NE(dove, std::string::npos);
  zip.replace(dove, nome.size(), nome);
  // The name follows the fixed part of the central entry, so the entry starts kByte bytes earlier;
  // checking the signature makes sure this match was a central entry's name.
  const std::size_t centrale = dove - zip::centrale::kByte;
  ASSERT_EQ(prendi_le<std::uint32_t>(zip.data() + centrale), zip::centrale::kFirma);
  // A nonzero modo replaces the external attributes, with the mode in their upper 16 bits.
  if (modo != 0) metti_le(zip.data() + centrale + zip::centrale::kAttributiEsterni, modo << 16);
}

// Entries no scenario needs, listed in the manifest all the same: each
// named in its own line, escaped, and nothing else found but a device's data
// that cannot be read.
TEST(VerificaArchivio, NamesEveryUnfitEntryEvenWhenListed) {
  if (!archivio_disponibile()) GTEST_SKIP() << kSenzaArchivio;
  const struct {
    std::string nome;
    std::uint32_t modo;  // 0: the writer's own, a plain file
    std::string riga;
  } casi[] = {
      {"../../x.txt", 0, "../../x.txt: \"..\" as a part of its name"},
      {"/abs.txt", 0, "/abs.txt: an absolute name"},
      {"a\\b.txt", 0, "a\\b.txt: a backslash in its name"},
      {"C:c.txt", 0, "C:c.txt: a drive letter in its name"},
      {std::string("nul\0.txt", 8), 0, "nul\\0.txt: a control byte in its name"},
      {"x\x1b]0;t\x07\x1b[2J.txt", 0,
       "x\\x1b]0;t\\x07\\x1b[2J.txt: a control byte in its name"},
      {"link.txt", 0120777, "link.txt: a symbolic link, not a plain file"},
      {"fifo.txt", 0010644, "fifo.txt: a FIFO, not a plain file"},
      {"char.txt", 0020644, "char.txt: a device, not a plain file"},
      {"suid.txt", 0104755, "suid.txt: mode 0104755 has a setuid, setgid or sticky bit"},
  };
  // Each case adds an entry holding "target.txt" under a placeholder name, and lists it in the
  // manifest under its real name with those same bytes, so after the renaming nothing is unlisted
  // or changed.
  Voci voci = pacchetto().voci;
  Manifesto m = leggi_manifesto(voce(voci, "manifest.json").byte);
  std::vector<std::string> attese;
  for (std::size_t i = 0; i < std::size(casi); ++i) {
    // "@", the case's index, then "@" padding, cut to the name's length: case 4, whose name is 8
    // bytes, gets "@4@@@@@@"; the single-digit indices keep each placeholder distinct.
    const std::string segnaposto = "@" + std::to_string(i) + std::string(casi[i].nome.size(), '@');
    voci.push_back({segnaposto.substr(0, casi[i].nome.size()), "target.txt"});
    m.file.push_back(file_manifesto(casi[i].nome, RuoloFile::accessorio, "target.txt"));
    attese.push_back(casi[i].riga);
  }
  // The reader gives a device's data as none: the end of the reading.
  attese.push_back("char.txt: no plain file, and its data are not read");
  // The manifest is written before the archive, so its record of each file covers the bytes
  // "target.txt".
  voce(voci, "manifest.json").byte = testo_manifesto(m);
  std::string zip = scrivi_zip(voci);
  for (std::size_t i = 0; i < std::size(casi); ++i) {
    const std::string segnaposto = "@" + std::to_string(i) + std::string(casi[i].nome.size(), '@');
    // Only the written bytes get the unfit names and modes; the entries and the manifest given to
    // the writer keep the placeholders and plain files.
    rinomina(zip, segnaposto.substr(0, casi[i].nome.size()), casi[i].nome, casi[i].modo);
  }
  const VerificaArchivio v = verifica_archivio(zip);
  // The order is each case's line in turn, then the device's unread data.
  EXPECT_EQ(v.problemi, attese);
}

// However many problems an archive holds, verify shows a bounded number.
TEST(VerificaArchivio, ShowsABoundedNumberOfProblems) {
  if (!archivio_disponibile()) GTEST_SKIP() << kSenzaArchivio;
  Voci voci = pacchetto().voci;
  // 150 entries added that the manifest does not list, one problem each.
  for (int i = 0; i < 150; ++i) voci.push_back({"extra" + std::to_string(i) + ".txt", "x"});
  const VerificaArchivio v = verifica_archivio(scrivi_zip(voci));
  EXPECT_EQ(v.problemi.size(), kProblemiMostrati);
  EXPECT_EQ(v.altri, 50u);
  EXPECT_EQ(v.totale(), 150u);
  // With 150 problems in all and 50 left out, the shown lines are the first 100, and extra99 is
  // the last of them.
  EXPECT_EQ(v.problemi.back(), "extra99.txt: in the archive, not listed in the manifest");
}

TEST(VerificaArchivio, SaysWhatIsNoArchive) {
  if (!archivio_disponibile()) GTEST_SKIP() << kSenzaArchivio;
  // An empty archive, one that begins like a zip and holds nothing after that, and a plain name:
  // each gives exactly one problem.
  for (const std::string& byte : {std::string(), std::string("PK\x03\x04 and nothing"),
                                 std::string("Brisca_Nolte_52806.sim")}) {
    const VerificaArchivio v = verifica_archivio(byte);
    ASSERT_EQ(v.problemi.size(), 1u);
    EXPECT_FALSE(v.buona());
  }
  const VerificaArchivio v = verifica_archivio("plain text\n");
  // The first 17 characters are exactly "not a zip archive".
  EXPECT_EQ(v.problemi.front().substr(0, 17), "not a zip archive");
}

}  // namespace
}  // namespace gs
