// An author's driver documents: what the slowdown order and the timetable
// sheet show of a small scenario, what a column cannot hold, the embedded
// scenario written back, and stale documents in a folder.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "analysis/analisi.h"
#include "base/documento_testo.h"
#include "documents/dati_note.h"
#include "documents/dati_rallentamenti.h"
#include "documents/dati_scheda.h"
#include "documents/documenti_autore.h"
#include "embedded/accessorio_incorporato.h"
#include "embedded/dati_linea.h"
#include "embedded/dati_treno.h"
#include "embedded/scheletro.h"
#include "sidecar/stampa_accessorio.h"

namespace gs {
namespace {

const IdentitaScenario kId{"Prova", "7"};

// The document's lines, copied: the lists the tests read are temporaries.
std::vector<std::string> righe(const ListaRighe& lista) {
  const std::vector<std::string_view> viste = righe_documento(lista);
  return {viste.begin(), viste.end()};
}

// The skeleton with `aggiunte` written after the header `sezione` of its train file.
std::string treno_con(const std::string& sezione, const std::string& aggiunte) {
  std::string testo = testo_scheletro_treno(kId);
  const std::size_t dove = testo.find(sezione + "\r\n");
  EXPECT_NE(dove, std::string::npos) << sezione;
  if (!aggiunte.empty()) testo.insert(dove + sezione.size() + 2, aggiunte + "\r\n");
  return testo;
}

struct Scritti {
  Analisi analisi;
  DocumentiAutore documenti;
  const DocumentoAutore* documento(const std::string& fine) const {
    for (const DocumentoAutore& d : documenti.documenti) {
      if (d.nome.ends_with(fine)) return &d;
    }
    return nullptr;
  }
};

Scritti scrivi(const std::string& treno, const std::string& accessorio = testo_accessorio(valori_scheletro(kId))) {
  Scritti s{
      analizza({kId, testo_scheletro_linea(kId), treno, accessorio}, FlagProfilo::con_profilo), {}};
  s.documenti = documenti_autore(s.analisi);
  return s;
}

struct CasoDocumento {
  std::string nome;
  std::string sezione;   // of the train file
  std::string aggiunte;  // written under it
  MappaNomi riferimenti;     // the sidecar's [landmarks]
  MappaNomi nomi_stazioni;   // and [station_names]
  std::string documento;  // "_rallentamenti.txt" or "_scheda_treno.txt"
  std::vector<std::string> righe_attese;  // each somewhere in the document, whole
};

void PrintTo(const CasoDocumento& c, std::ostream* o) { *o << c.nome; }

class DocumentoDiUnAutore : public ::testing::TestWithParam<CasoDocumento> {};

TEST_P(DocumentoDiUnAutore, ShowsWhatTheFilesSay) {
  const CasoDocumento& caso = GetParam();
  ValoriAccessorio valori = valori_scheletro(kId);
  valori.documenti.riferimenti = caso.riferimenti;
  valori.documenti.nomi_stazioni = caso.nomi_stazioni;
  const Scritti s = scrivi(treno_con(caso.sezione, caso.aggiunte), testo_accessorio(valori));
  ASSERT_TRUE(s.documenti.diagnostiche.empty())
      << testo_diagnostica(s.documenti.diagnostiche.front());
  const DocumentoAutore* d = s.documento(caso.documento);
  ASSERT_NE(d, nullptr);
  const std::vector<std::string> scritte = righe(d->righe);
  std::string tutto;
  for (const std::string& r : scritte) tutto += r + "\n";
  for (const std::string& attesa : caso.righe_attese) {
    EXPECT_NE(std::find(scritte.begin(), scritte.end(), attesa), scritte.end())
        << "missing:\n" << attesa << "\nin:\n" << tutto;
  }
  const std::size_t testa = caso.documento == "_scheda_treno.txt" ? 13 : 8;
  for (std::size_t i = testa; i < scritte.size(); ++i) {
    const std::string& r = scritte[i];
    if (r.starts_with(" |")) {
      EXPECT_EQ(r.size(), caso.documento == "_scheda_treno.txt" ? 83u : 82u) << r;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, DocumentoDiUnAutore,
    ::testing::Values(
        CasoDocumento{"NoSlowdownOrdersNone", "[rallentamenti]", "", {}, {}, "_rallentamenti.txt",
                      {"  Linea  Origin Terminus",
                       "  Si ordina al macchinista del treno 7 di effettura i seguenti rallentamenti",
                       " |   |nessuna prescrizione        |            |          |         |   ---      |"}},
        CasoDocumento{"ASlowdownBetweenStations", "[rallentamenti]",
                      "rallentamento, 2000, 60, 500, 0, 0, 0", {}, {}, "_rallentamenti.txt",
                      {" |  1|ORIGIN                      |     2.000  |     60   |     500 |   ---      |",
                       " |   |TERMINUS                    |            |          |         |   ---      |"}},
        CasoDocumento{"WholeTrainContiguousAndInAStation", "[rallentamenti]",
                      "rallentamento, 2000, 60, 500, 1, 0, 0\r\n"
                      "rallentamento, 3500, 30, 300, 0, 0, 0\r\n"
                      "rallentamento, 4950, 30, 100, 0, 0, 0",
                      {}, {}, "_rallentamenti.txt",
                      {" |  1|ORIGIN                      |     2.000  |     60   |     500 |   A D      |",
                       " |  2|ORIGIN                      |     3.500  |     30   |     300 |   D        |",
                       " |  3|TERMINUS                    |     4.950  |     30   |     100 |   B D      |",
                       " |   |                            |            |          |         |   B D      |"}},
        CasoDocumento{"StationsAndALimitChange", "[vel_limite]", "", {}, {}, "_scheda_treno.txt",
                      {" | 100 |     |    0     |     | ORIGIN                     |           8.00 |     |",
                       " |     |     |    5.000 |     | TERMINUS                   |  8.07          |     |"}},
        // A computed time is the fastest run stretched to the 7 minutes from
        // 8.00 to the sidecar's arrival at 8.07: later than the fastest run's.
        CasoDocumento{"ALaterLimitIsARowWithItsPassingTime", "[stazioni]",
                      "velocita' limite, 3000, 60", {}, {}, "_scheda_treno.txt",
                      {" |  60 |     |    3.000 |     | Km 3.000                   |     8.03.30    |     |"}},
        CasoDocumento{"ALandmarkAndAStationsDisplayName", "[stazioni]", "",
                      {{"1000", "Segnale di partenza"}}, {{"TERMINUS", "Capolinea"}},
                      "_scheda_treno.txt",
                      {" |     |     |    1.000 |     | Segnale di partenza        |     8.01.30    |     |",
                       " |     |     |    5.000 |     | Capolinea                  |  8.07          |     |"}}));

struct CasoRifiutato {
  std::string nome;
  std::string vecchio;  // in the skeleton's train file
  std::string nuovo;    // what takes its place
  std::string entrata;  // a text on the line of the entry refused
  std::string codice;
  std::string nel_messaggio;
};

void PrintTo(const CasoRifiutato& c, std::ostream* o) { *o << c.nome; }

class DocumentoRifiutato : public ::testing::TestWithParam<CasoRifiutato> {};

TEST_P(DocumentoRifiutato, IsAnErrorAtItsLineAndNothingIsWritten) {
  const CasoRifiutato& caso = GetParam();
  std::string treno = testo_scheletro_treno(kId);
  const std::size_t dove = treno.find(caso.vecchio);
  ASSERT_NE(dove, std::string::npos) << caso.vecchio;
  treno.replace(dove, caso.vecchio.size(), caso.nuovo);
  // The title shows the first and last stations' own names.
  ValoriAccessorio valori = valori_scheletro(kId);
  valori.documenti.origine.clear();
  valori.documenti.destinazione.clear();
  const Scritti s = scrivi(treno, testo_accessorio(valori));
  ASSERT_FALSE(s.analisi.errori_nelle_descrizioni()) << testo_diagnostica(s.analisi.diagnostiche.front());
  EXPECT_TRUE(s.documenti.documenti.empty());
  ASSERT_EQ(s.documenti.diagnostiche.size(), 1u);
  const Diagnostica& d = s.documenti.diagnostiche.front();
  EXPECT_EQ(d.codice, caso.codice);
  EXPECT_EQ(d.gravita, Gravita::errore);
  EXPECT_EQ(d.file, nome_descrizione_treno(kId));
  const auto riga = std::count(treno.begin(), treno.begin() + static_cast<std::ptrdiff_t>(treno.find(caso.entrata)), '\n') + 1;
  EXPECT_EQ(d.riga, riga) << testo_diagnostica(d);
  EXPECT_NE(d.messaggio.find(caso.nel_messaggio), std::string::npos) << d.messaggio;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, DocumentoRifiutato,
    ::testing::Values(
        CasoRifiutato{"ANameLongerThanTheSheetsColumn", "8, 0, 0, ORIGIN",
                      "8, 0, 0, STAZIONE DAL NOME DAVVERO TROPPO LUNGO", "STAZIONE DAL",
                      "document-name-too-long", "38 characters long; the timetable sheet's column holds 27"},
        CasoRifiutato{"ANameThatFitsTheColumnButNotTheTitle", "8, 6, 0, TERMINUS",
                      "8, 6, 0, STAZIONE DI ARRIVO DEL TREN", "STAZIONE DI",
                      "document-name-too-long", "title holds a name of 26 characters"},
        CasoRifiutato{"ADepartureWithSeconds", "8, 0, 0, ORIGIN\r\n",
                      "8, 0, 0, ORIGIN\r\n"
                      "stazione, 2500, 2, 400, 0, 0, 0, 1, 1, 0, 4, 1, 1, 30, 8, 3, 10, MEZZO\r\n",
                      "MEZZO", "document-time-not-shown", "8.03.10 has seconds"}));

TEST(DocumentiAutore, AStationNamedInTheSidecarButNotInTheFileIsAWarningThere) {
  ValoriAccessorio valori = valori_scheletro(kId);
  valori.documenti.nomi_stazioni = {{"TERMINUSS", "Fine"}};
  const std::string accessorio = testo_accessorio(valori);
  const Scritti s = scrivi(testo_scheletro_treno(kId), accessorio);
  ASSERT_EQ(s.documenti.diagnostiche.size(), 1u);
  const Diagnostica& d = s.documenti.diagnostiche.front();
  EXPECT_EQ(d.codice, "document-unknown-station");
  EXPECT_EQ(d.gravita, Gravita::avviso);
  EXPECT_EQ(d.file, nome_accessorio(kId));
  const std::size_t riga = static_cast<std::size_t>(
      std::count(accessorio.begin(), accessorio.begin() + static_cast<std::ptrdiff_t>(accessorio.find("TERMINUSS")), '\n'));
  EXPECT_EQ(d.riga, static_cast<std::int64_t>(riga) + 1);
  EXPECT_NE(d.messaggio.find("did you mean \"TERMINUS\"?"), std::string::npos) << d.messaggio;
  EXPECT_EQ(s.documenti.documenti.size(), 3u);  // a warning writes them all the same
}

// A station's own name in other capitals, or with blanks around it, was
// plainly meant: its display name is lost, an error.
TEST(DocumentiAutore, AStationNamedInOtherCapitalsInTheSidecarIsAnError) {
  for (const char* scritto : {"Terminus", " TERMINUS "}) {
    ValoriAccessorio valori = valori_scheletro(kId);
    valori.documenti.nomi_stazioni = {{scritto, "Fine"}};
    const Scritti s = scrivi(testo_scheletro_treno(kId), testo_accessorio(valori));
    ASSERT_EQ(s.documenti.diagnostiche.size(), 1u) << scritto;
    const Diagnostica& d = s.documenti.diagnostiche.front();
    EXPECT_EQ(d.codice, "document-unknown-station");
    EXPECT_EQ(d.gravita, Gravita::errore) << scritto;
    EXPECT_NE(d.messaggio.find("write \"TERMINUS\""), std::string::npos) << d.messaggio;
  }
}

TEST(DocumentiAutore, DescriptionFilesWithAnErrorGiveNoDocumentsOfTheirOwn) {
  const Scritti s = scrivi(treno_con("[vel_limite]", "velocita' limite, 100, 97"));
  EXPECT_TRUE(s.analisi.errori_nelle_descrizioni());
  EXPECT_TRUE(s.documenti.documenti.empty());
  EXPECT_TRUE(s.documenti.diagnostiche.empty());
}

// ---- The embedded scenario written back ----

struct RigaStazione {
  std::string km;
  std::string orario;
};

// A sheet's table row by the name it shows: its Progr Km and Orario cells.
std::optional<RigaStazione> riga_di(const std::vector<std::string>& foglio, const std::string& nome) {
  for (const std::string& r : foglio) {
    if (r.size() < 83 || r[1] != '|') continue;
    std::string n = r.substr(32, 27);
    while (!n.empty() && n.back() == ' ') n.pop_back();
    if (n == nome) return RigaStazione{r.substr(14, 10), r.substr(60, 16)};
  }
  return std::nullopt;
}

TEST(DocumentiAutore, TheEmbeddedScenarioGivesBackItsOrderAndNotesByteForByte) {
  const Analisi a = analizza({identita_incorporata(), testo_documento(righe_linea()),
                              testo_documento(righe_treno()),
                              testo_accessorio(valori_accessorio_incorporati())},
                             FlagProfilo::con_profilo);
  const DocumentiAutore d = documenti_autore(a);
  ASSERT_TRUE(d.diagnostiche.empty()) << testo_diagnostica(d.diagnostiche.front());
  ASSERT_EQ(d.documenti.size(), 3u);
  // Named and ordered as the run writes them.
  EXPECT_EQ(d.documenti[0].nome, "Brisca_Nolte_52806_note.txt");
  EXPECT_EQ(d.documenti[1].nome, "Brisca_Nolte_52806_rallentamenti.txt");
  EXPECT_EQ(d.documenti[2].nome, "Brisca_Nolte_52806_scheda_treno.txt");
  EXPECT_EQ(testo_documento(d.documenti[0].righe),
            testo_documento(righe_note(kAutoreNote, kEmailAutoreNote)));
  EXPECT_EQ(testo_documento(d.documenti[1].righe), testo_documento(righe_rallentamenti()));

  // Every station row of the paper sheet agrees, to the metre and the second,
  // but where the train file itself says otherwise (docs/documents.md).
  struct Differenza {
    std::string nome;
    bool km;      // the file's position is not the sheet's
    bool orario;  // the file's times are not the sheet's
  };
  const std::vector<Differenza> differenze = {
      {"FIRENZE RIFREDI", true, false}, {"FIRENZE CASCINE", true, false},
      {"S. DONNINO", true, false},      {"SIGNA", true, false},
      {"MONTELUPO F.no", true, false},  {"EMPOLI", true, false},
      {"S.ROMANO", true, false},        {"La ROTTA", true, false},
      {"PONTEDERA", true, false},       {"NAVACCHIO", false, true},
      {"PISA", true, false},
  };
  const std::vector<std::string> carta = righe(righe_scheda());
  const std::vector<std::string> nostra = righe(d.documenti[2].righe);
  const std::vector<std::string> stazioni = {
      "FIRENZE S.M.N.", "FIRENZE RIFREDI", "FIRENZE CASCINE", "S. DONNINO", "SIGNA",
      "CARMIGNANO",     "MONTELUPO F.no",  "EMPOLI",          "S.MINIATO",  "S.ROMANO",
      "La ROTTA",       "PONTEDERA",       "CASCINA",         "S.FREDIANO", "NAVACCHIO",
      "PISA"};
  for (const std::string& nome : stazioni) {
    SCOPED_TRACE(nome);
    const std::optional<RigaStazione> c = riga_di(carta, nome);
    const std::optional<RigaStazione> n = riga_di(nostra, nome);
    ASSERT_TRUE(c && n);
    const auto diff = std::find_if(differenze.begin(), differenze.end(),
                                   [&](const Differenza& x) { return x.nome == nome; });
    const bool km_diverso = diff != differenze.end() && diff->km;
    const bool orario_diverso = diff != differenze.end() && diff->orario;
    EXPECT_EQ(c->km == n->km, !km_diverso) << "'" << c->km << "' '" << n->km << "'";
    EXPECT_EQ(c->orario == n->orario, !orario_diverso) << "'" << c->orario << "' '" << n->orario << "'";
  }
  // The title block is the paper's, line for line.
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(nostra[i], carta[i]) << "line " << i + 1;
}

// ---- Stale documents ----

TEST(DocumentiAutore, ADocumentThatDiffersIsStaleAtItsFirstDifferingLine) {
  test::CartellaTemporanea dir;
  const Scritti s = scrivi(testo_scheletro_treno(kId));
  ASSERT_EQ(s.documenti.documenti.size(), 3u);
  scrivi_documenti_autore(s.documenti, dir.cartella());
  EXPECT_TRUE(documenti_stantii(s.documenti, dir.cartella()).empty());

  // The embedded sheet left in the folder of another scenario.
  test::scrivi_byte(dir.file(nome_scheda_treno(kId)), testo_documento(righe_scheda()));
  std::vector<Diagnostica> stantii = documenti_stantii(s.documenti, dir.cartella());
  ASSERT_EQ(stantii.size(), 1u);
  EXPECT_EQ(stantii[0].codice, "document-stale");
  EXPECT_EQ(stantii[0].gravita, Gravita::avviso);
  EXPECT_EQ(stantii[0].file, nome_scheda_treno(kId));
  EXPECT_EQ(stantii[0].riga, 5);  // the train's box
  // Its title made the scenario's: the first differing row names a station
  // the scenario does not have.
  std::vector<std::string> foglio = righe(righe_scheda());
  const std::vector<std::string> nostro = righe(s.documento("_scheda_treno.txt")->righe);
  std::copy(nostro.begin(), nostro.begin() + 16, foglio.begin());
  std::vector<std::string_view> viste(foglio.begin(), foglio.end());
  test::scrivi_byte(dir.file(nome_scheda_treno(kId)), testo_documento(lista_righe(viste)));
  stantii = documenti_stantii(s.documenti, dir.cartella());
  ASSERT_EQ(stantii.size(), 1u);
  EXPECT_EQ(stantii[0].riga, 17);
  EXPECT_NE(stantii[0].messaggio.find("the sheet lists FIRENZE S.M.N., which is not a station"),
            std::string::npos)
      << stantii[0].messaggio;

  // A notes file cut short, and the same bytes with LF line ends.
  test::scrivi_byte(dir.file(nome_scheda_treno(kId)), testo_documento(s.documento("_scheda_treno.txt")->righe));
  std::string note = testo_documento(s.documento("_note.txt")->righe);
  test::scrivi_byte(dir.file(nome_note(kId)), note.substr(0, note.find("\r\n") + 2));
  stantii = documenti_stantii(s.documenti, dir.cartella());
  ASSERT_EQ(stantii.size(), 1u);
  EXPECT_EQ(stantii[0].riga, 2);
  EXPECT_NE(stantii[0].messaggio.find("it ends before"), std::string::npos) << stantii[0].messaggio;
  std::string lf = note;
  lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
  test::scrivi_byte(dir.file(nome_note(kId)), lf);
  stantii = documenti_stantii(s.documenti, dir.cartella());
  ASSERT_EQ(stantii.size(), 1u);
  EXPECT_NE(stantii[0].messaggio.find("line ends"), std::string::npos) << stantii[0].messaggio;
}

}  // namespace
}  // namespace gs
