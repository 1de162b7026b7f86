// scenario_tool lsp end to end: the built program driven over its standard
// input and output by a small client, as an editor drives it.
#ifndef _WIN32

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "aiuti_test.h"
#include "cliente_lsp.h"
#include "lsp/cornice.h"
#include "programmi.h"

namespace gs {
namespace {

using nlohmann::json;

// The embedded pair's names and lines, cambio and misspelt.
using namespace test;
using Sessione = test::SessioneLsp;

std::string cornice(const std::string& corpo) {
  return "Content-Length: " + std::to_string(corpo.size()) + "\r\n\r\n" + corpo;
}

bool ha_codice(const json& diagnostiche, const std::string& codice) {
  for (const json& d : diagnostiche) {
    if (d["code"] == codice) return true;
  }
  return false;
}

const json* con_codice(const json& diagnostiche, const std::string& codice) {
  for (const json& d : diagnostiche) {
    if (d["code"] == codice) return &d;
  }
  return nullptr;
}

TEST(Lsp, FindsAMisspeltKeywordAtItsLineAndClearsItAfterAnIncrementalFix) {
  Sessione s;
  const json risultato = s.inizializza();
  EXPECT_EQ(risultato["capabilities"]["positionEncoding"], "utf-16");
  // Both halves of the synchronisation: the buffers opened and closed, changed by increments.
  EXPECT_EQ(risultato["capabilities"]["textDocumentSync"], (json{{"openClose", true}, {"change", 2}}));
  s.apri(kTreno, s.testo(kTreno));
  s.apri(kLinea, misspelt(s.testo(kLinea)));

  const auto prima = s.cliente().diagnostiche(s.uri(kLinea), [](const json& d) { return ha_codice(d, "unknown-keyword"); });
  ASSERT_TRUE(prima.has_value());
  const json& errore = *con_codice(*prima, "unknown-keyword");
  EXPECT_EQ(errore["range"]["start"], (json{{"line", kRigaPendenza}, {"character", 0}}));
  EXPECT_EQ(errore["range"]["end"], (json{{"line", kRigaPendenza}, {"character", 9}}));
  EXPECT_EQ(errore["severity"], 1);
  EXPECT_EQ(errore["source"], "scenario_tool");
  EXPECT_EQ(errore["codeDescription"]["href"], "docs/errors.md#diagnostics");
  EXPECT_NE(errore["message"].get<std::string>().find("pendenza"), std::string::npos);
  // A curve that overlaps the one before names it as its related place.
  const json* curva = con_codice(*prima, "curves-overlap");
  ASSERT_NE(curva, nullptr);
  EXPECT_EQ((*curva)["severity"], 3);
  ASSERT_EQ((*curva)["relatedInformation"].size(), 1u);
  EXPECT_EQ((*curva)["relatedInformation"][0]["location"]["uri"], s.uri(kLinea));
  EXPECT_EQ((*curva)["relatedInformation"][0]["location"]["range"]["start"]["line"],
            (*curva)["range"]["start"]["line"].get<int>() - 1);

  s.cambia(kLinea, 2, json::array({cambio(kRigaPendenza, 0, 9, "pendenza")}));
  const auto dopo = s.cliente().diagnostiche(s.uri(kLinea), [](const json& d) { return !ha_codice(d, "unknown-keyword"); });
  ASSERT_TRUE(dopo.has_value());
  EXPECT_EQ(s.chiudi(), 0);
}

TEST(Lsp, AnEditOfTheLineFilePublishesTheTrainFilesDiagnosticsAgain) {
  Sessione s({"--errors-url", "file:///doc/errors.md", "--stdio"});
  s.inizializza();
  s.apri(kLinea, s.testo(kLinea));
  s.apri(kTreno, s.testo(kTreno));
  // A shorter route: a signal of the train file now stands past its end.
  s.cambia(kLinea, 2, json::array({cambio(kRigaLunghezza, 23, 28, "78000")}));
  const auto treno = s.cliente().diagnostiche(s.uri(kTreno), [](const json& d) { return ha_codice(d, "beyond-route"); });
  ASSERT_TRUE(treno.has_value());
  EXPECT_EQ(con_codice(*treno, "beyond-route")->at("severity"), 2);
  EXPECT_EQ(con_codice(*treno, "beyond-route")->at("codeDescription")["href"], "file:///doc/errors.md#diagnostics");
  EXPECT_EQ(s.chiudi(), 0);
}

TEST(Lsp, ACharacterWindows1252CannotHoldIsAnErrorAtItsColumnInTheAgreedUnits) {
  struct Caso {
    const char* nome;
    json offerte;
    std::string codifica;
    int emoji_fine, freccia_inizio, freccia_fine;
  };
  const std::vector<Caso> casi = {
      {"nothing offered: UTF-16", json::array(), "utf-16", 2, 3, 4},
      {"UTF-16 only", json::array({"utf-16"}), "utf-16", 2, 3, 4},
      {"UTF-8 offered", json::array({"utf-16", "utf-8"}), "utf-8", 4, 7, 10},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Sessione s;
    const json risultato = s.inizializza({{"general", {{"positionEncodings", c.offerte}}}});
    EXPECT_EQ(risultato["capabilities"]["positionEncoding"], c.codifica);
    s.apri(kLinea, s.testo(kLinea));
    s.apri(kTreno, s.testo(kTreno));
    // The title line gets "😀€→": the euro sign has a byte, the other two none.
    s.cambia(kTreno, 2, json::array({cambio(0, 0, 0, "\xF0\x9F\x98\x80\xE2\x82\xAC\xE2\x86\x92")}));
    const auto d = s.cliente().diagnostiche(s.uri(kTreno), [](const json& d) { return ha_codice(d, "not-windows-1252"); });
    ASSERT_TRUE(d.has_value());
    std::vector<json> intervalli;
    for (const json& voce : *d) {
      if (voce["code"] == "not-windows-1252") {
        EXPECT_EQ(voce["severity"], 1);
        intervalli.push_back(voce["range"]);
      }
    }
    const auto intervallo = [](int da, int a) {
      return json{{"start", {{"line", 0}, {"character", da}}}, {"end", {{"line", 0}, {"character", a}}}};
    };
    EXPECT_EQ(intervalli, (std::vector<json>{intervallo(0, c.emoji_fine),
                                             intervallo(c.freccia_inizio, c.freccia_fine)}));
    // The line file, not edited, is published again with its pair.
    EXPECT_TRUE(s.cliente().diagnostiche(s.uri(kLinea), [](const json&) { return true; }));
    EXPECT_EQ(s.chiudi(), 0);
  }
}

TEST(Lsp, HostileInputIsAnsweredAsTheProtocolSaysAndTheServerGoesOn) {
  const auto errore_nullo = [](int codice) {
    return [codice](const json& m) { return m.contains("error") && m["id"].is_null() && m["error"]["code"] == codice; };
  };
  struct Caso {
    const char* nome;
    bool inizializzato;
    std::string byte;
    std::function<bool(const json&)> risposta;
  };
  const std::vector<Caso> casi = {
      {"broken JSON", true, cornice("{\"jsonrpc\":\"2.0\",\"id\":"), errore_nullo(-32700)},
      {"a Content-Length too long", true, "Content-Length: 100\r\n\r\n{}", errore_nullo(-32700)},
      {"a Content-Length too short", true, "Content-Length: 1\r\n\r\n{}", errore_nullo(-32700)},
      {"a huge Content-Length", true, "Content-Length: 99999999999\r\n\r\n{}", errore_nullo(-32700)},
      {"a negative Content-Length", true, "Content-Length: -2\r\n\r\n{}", errore_nullo(-32700)},
      {"no Content-Length", true, "Content-Type: x\r\n\r\n{}", errore_nullo(-32700)},
      {"a batch", true, cornice("[{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"shutdown\"}]"), errore_nullo(-32600)},
      {"an id that is an object", true, cornice(R"({"jsonrpc":"2.0","id":{},"method":"shutdown"})"), errore_nullo(-32600)},
      {"a request before initialize", false, cornice(R"({"jsonrpc":"2.0","id":"x","method":"shutdown"})"),
       [](const json& m) { return m["id"] == "x" && m["error"]["code"] == -32002; }},
      {"an unknown method", true, cornice(R"({"jsonrpc":"2.0","id":7,"method":"textDocument/nothing"})"),
       [](const json& m) { return m["id"] == 7 && m["error"]["code"] == -32601; }},
      {"initialize again", true, cornice(R"({"jsonrpc":"2.0","id":8,"method":"initialize","params":{"capabilities":{}}})"),
       [](const json& m) { return m["id"] == 8 && m["error"]["code"] == -32600; }},
      {"a notification sent as a request", true,
       cornice(R"({"jsonrpc":"2.0","id":9,"method":"textDocument/didClose","params":{"textDocument":{"uri":"file:///x/A_linea.txt"}}})"),
       [](const json& m) { return m["id"] == 9 && m["error"]["code"] == -32601; }},
      {"a request sent as a notification", true, cornice(R"({"jsonrpc":"2.0","method":"shutdown"})"), nullptr},
      {"an unknown notification", true, cornice(R"({"jsonrpc":"2.0","method":"prova/nulla","params":{}})"), nullptr},
      {"a cancellation", true, cornice(R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":3}})"), nullptr},
      {"a didOpen without its text", true,
       cornice(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///x/A_linea.txt"}}})"),
       [](const json& m) { return m["method"] == "window/logMessage"; }},
      {"a change of a range of the wrong shape", true,
       cornice(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///x/A_linea.txt"},"contentChanges":[{"range":1,"text":"a"}]}})"),
       nullptr},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Sessione s;
    if (c.inizializzato) s.inizializza();
    s.cliente().invia_byte(c.byte);
    // A frame cut wrong may swallow what follows it: the last of a few probes is answered.
    const int primo = s.cliente().richiedi("prova/eco", json::object());
    for (int i = 0; i < 2; ++i) s.cliente().richiedi("prova/eco", json::object());
    const int ultimo = s.cliente().richiedi("prova/eco", json::object());
    const auto r = s.cliente().risposta(ultimo);
    ASSERT_TRUE(r.has_value());
    if (c.risposta) {
      EXPECT_TRUE(s.cliente().attendi(c.risposta).has_value());
    } else {
      // Nothing answers a message that wants no answer: the first response is the first probe's.
      const auto risposta = s.cliente().attendi([](const json& m) { return m.contains("id") && !m.contains("method"); });
      ASSERT_TRUE(risposta.has_value());
      EXPECT_EQ((*risposta)["id"], primo);
    }
    EXPECT_EQ((*r)["error"]["code"], c.inizializzato ? -32601 : -32002);
    if (!c.inizializzato) s.inizializza();
    EXPECT_TRUE(s.risponde());
    EXPECT_EQ(s.chiudi(), 0);
  }
}

std::string ripetuto(const std::string& pezzo, std::size_t volte) {
  std::string testo;
  testo.reserve(pezzo.size() * volte);
  for (std::size_t i = 0; i < volte; ++i) testo += pezzo;
  return testo;
}

TEST(Lsp, ANestingOrSizeBombIsOneParseErrorAndTheNextRequestIsAnswered) {
  struct Caso {
    const char* nome;
    std::string byte;
  };
  const std::vector<Caso> casi = {
      {"8 MiB of opening brackets", cornice(std::string(8u << 20, '['))},
      {"objects nested a million deep", cornice(ripetuto("{\"a\":", 1u << 20))},
      {"a list of two million values", cornice("[0" + ripetuto(",0", 2u << 20) + "]")},
      {"an object of a hundred thousand members", cornice("{\"k\":0" + ripetuto(",\"k\":0", 100000) + "}")},
      {"a Content-Length past the cap, a bomb after it",
       "Content-Length: " + std::to_string(lsp::kCorpoMassimo + 1) + "\r\n\r\n" + std::string(4u << 20, '[')},
  };
  const auto errore_sintassi = [](const json& m) {
    return m.contains("error") && m["id"].is_null() && m["error"]["code"] == -32700;
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Sessione s;
    s.inizializza();
    s.cliente().invia_byte(c.byte);
    const int id = s.cliente().richiedi("prova/eco", json::object());
    const auto r = s.cliente().risposta(id);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ((*r)["error"]["code"], -32601);
    const auto errore = s.cliente().attendi(errore_sintassi, std::chrono::seconds(0));
    ASSERT_TRUE(errore.has_value());
    EXPECT_LT((*errore)["error"]["message"].get<std::string>().size(), 240u);
    // One frame, one answer.
    EXPECT_FALSE(s.cliente().attendi(errore_sintassi, std::chrono::seconds(0)).has_value());
    EXPECT_TRUE(s.risponde());
    EXPECT_EQ(s.chiudi(), 0);
  }
}

TEST(Lsp, AnUnknownMethodIsQuotedWithoutControlBytesAndCutShort) {
  Sessione s;
  s.inizializza();
  const int id = s.cliente().richiedi("prova/\n\x1B[2J" + std::string(100000, 'x'), json::object());
  const auto r = s.cliente().risposta(id);
  ASSERT_TRUE(r.has_value());
  const std::string messaggio = (*r)["error"]["message"];
  EXPECT_EQ(messaggio.rfind("no method prova/\\n\\x1b[2Jxxx", 0), 0u) << messaggio;
  EXPECT_LT(messaggio.size(), 300u);
  EXPECT_EQ(s.chiudi(), 0);
}

TEST(Lsp, ABurstOfChangesEndsInTheDiagnosticsOfTheLastText) {
  Sessione s;
  s.inizializza();
  const std::string testo = s.testo(kLinea);
  s.apri(kTreno, s.testo(kTreno));
  s.apri(kLinea, testo);
  // 1000 changes, each typing the keyword wrong or right in turn; the last is right.
  int versione = 1;
  for (int i = 0; i < 1000; ++i) {
    const bool sbagliata = i % 2 == 0;
    s.cambia(kLinea, ++versione,
             json::array({cambio(kRigaPendenza, 0, sbagliata ? 8 : 9, sbagliata ? "pendenzza" : "pendenza")}));
  }
  const auto finali = s.cliente().attendi([&](const json& m) {
    return m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == s.uri(kLinea) &&
           m["params"].value("version", 0) == versione;
  });
  ASSERT_TRUE(finali.has_value());
  EXPECT_FALSE(ha_codice((*finali)["params"]["diagnostics"], "unknown-keyword"));
  EXPECT_TRUE(s.risponde());
  EXPECT_EQ(s.chiudi(), 0);
}

TEST(Lsp, ExitsWithZeroOnlyAfterShutdown) {
  {
    Sessione s;
    s.inizializza();
    const auto r = s.cliente().risposta(s.cliente().richiedi("shutdown", nullptr));
    ASSERT_TRUE(r.has_value());
    // After shutdown a request is refused, and the server waits for exit.
    const auto dopo = s.cliente().risposta(s.cliente().richiedi("prova/eco", json::object()));
    ASSERT_TRUE(dopo.has_value());
    EXPECT_EQ((*dopo)["error"]["code"], -32600);
    s.cliente().notifica("exit", nullptr);
    EXPECT_EQ(s.cliente().stato(), 0);
  }
  {
    Sessione s;
    s.inizializza();
    s.cliente().notifica("exit", nullptr);
    EXPECT_EQ(s.cliente().stato(), 1);
  }
  {
    Sessione s;
    s.cliente().notifica("exit", nullptr);
    EXPECT_EQ(s.cliente().stato(), 1);
  }
  {
    Sessione s;
    s.inizializza();
    s.cliente().chiudi_ingresso();
    EXPECT_EQ(s.cliente().stato(), 1);
  }
}

TEST(Lsp, AFileOfAnotherKindGetsNoDiagnostics) {
  Sessione s;
  s.inizializza();
  const std::string note = "Brisca_Nolte_52806_note.txt";
  s.apri(note, s.testo(note));
  s.cambia(note, 2, json::array({cambio(0, 0, 0, "\xE2\x86\x92")}));
  EXPECT_TRUE(s.risponde());
  EXPECT_EQ(s.chiudi(), 0);
  EXPECT_FALSE(s.cliente().attendi([&](const json& m) { return m.dump().find(s.uri(note)) != std::string::npos; },
                                   std::chrono::milliseconds(100)));
}

TEST(Lsp, AnOpenBufferTakesThePlaceOfItsFileOnDisk) {
  Sessione s;
  s.inizializza();
  // The line file on disk holds the mistake; the train file alone is open.
  const std::string giusto = s.testo(kLinea);
  test::scrivi_byte(s.percorso(kLinea), misspelt(test::leggi_byte(s.percorso(kLinea))));
  s.apri(kTreno, s.testo(kTreno));
  EXPECT_TRUE(s.cliente().diagnostiche(s.uri(kLinea), [](const json& d) { return ha_codice(d, "unknown-keyword"); }));
  // Opened with the right text, the buffer is what is analysed.
  s.apri(kLinea, giusto);
  EXPECT_TRUE(s.cliente().diagnostiche(s.uri(kLinea), [](const json& d) { return !ha_codice(d, "unknown-keyword"); }));
  EXPECT_EQ(s.chiudi(), 0);
}

// The blank line after "[curve]" in the embedded line file.
constexpr int kRigaCurve = 35;

TEST(Lsp, CompletesTheKeywordsOfTheLineFileAtALineStartInCurve) {
  Sessione s;
  const json capacita = s.inizializza(
      {{"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", true}}}}}}}})["capabilities"];
  EXPECT_TRUE(capacita["completionProvider"].is_object());
  EXPECT_EQ(capacita["codeActionProvider"]["codeActionKinds"], json::array({"quickfix"}));
  s.apri(kLinea, s.testo(kLinea));
  s.apri(kTreno, s.testo(kTreno));
  const auto r = s.cliente().risposta(s.cliente().richiedi(
      "textDocument/completion",
      {{"textDocument", {{"uri", s.uri(kLinea)}}}, {"position", {{"line", kRigaCurve}, {"character", 0}}}}));
  ASSERT_TRUE(r.has_value());
  const json& items = (*r)["result"];
  const json* curva = nullptr;
  bool lunghezza = false;
  for (const json& item : items) {
    if (item["label"] == "curvas1") curva = &item;
    lunghezza = lunghezza || item["label"] == "lunghezza percorso";
  }
  ASSERT_NE(curva, nullptr);
  EXPECT_EQ((*curva)["kind"], 14);
  EXPECT_EQ((*curva)["insertTextFormat"], 2);
  EXPECT_EQ((*curva)["textEdit"]["newText"], "curvas1, ${1:position}, ${2:length}");
  EXPECT_FALSE(lunghezza);  // given once, and a general-section entry
  EXPECT_EQ(s.chiudi(), 0);
}

TEST(Lsp, AppliesACodeActionsEditAndTheDiagnosticIsCleared) {
  Sessione s;
  s.inizializza();
  s.apri(kTreno, s.testo(kTreno));
  s.apri(kLinea, misspelt(s.testo(kLinea)));
  const auto prima = s.cliente().diagnostiche(s.uri(kLinea), [](const json& d) { return ha_codice(d, "unknown-keyword"); });
  ASSERT_TRUE(prima.has_value());
  const json diagnostica = *con_codice(*prima, "unknown-keyword");
  // The client names the diagnostic; the range asked for is the cursor's.
  const auto r = s.cliente().risposta(s.cliente().richiedi(
      "textDocument/codeAction",
      {{"textDocument", {{"uri", s.uri(kLinea)}}},
       {"range", {{"start", diagnostica["range"]["start"]}, {"end", diagnostica["range"]["start"]}}},
       {"context", {{"diagnostics", json::array({diagnostica})}}}}));
  ASSERT_TRUE(r.has_value());
  ASSERT_EQ((*r)["result"].size(), 1u);
  const json& azione = (*r)["result"][0];
  EXPECT_EQ(azione["title"], "write `pendenza`");
  EXPECT_EQ(azione["diagnostics"][0]["code"], "unknown-keyword");
  const json& modifica = azione["edit"]["changes"][s.uri(kLinea)][0];
  s.cambia(kLinea, 2, json::array({{{"range", modifica["range"]}, {"text", modifica["newText"]}}}));
  EXPECT_TRUE(s.cliente().diagnostiche(s.uri(kLinea), [](const json& d) { return !ha_codice(d, "unknown-keyword"); }));
  EXPECT_EQ(s.chiudi(), 0);
}

TEST(Lsp, CompletionAndCodeActionsOfADocumentNotOpenOrOfAnotherKindAreEmpty) {
  Sessione s;
  s.inizializza();
  const std::string note = "Brisca_Nolte_52806_note.txt";
  s.apri(note, s.testo(note));
  const json posizione = {{"line", 0}, {"character", 0}};
  for (const std::string& nome : {kLinea, note}) {
    SCOPED_TRACE(nome);
    const auto c = s.cliente().risposta(s.cliente().richiedi(
        "textDocument/completion", {{"textDocument", {{"uri", s.uri(nome)}}}, {"position", posizione}}));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ((*c)["result"], json::array());
    const auto a = s.cliente().risposta(s.cliente().richiedi(
        "textDocument/codeAction", {{"textDocument", {{"uri", s.uri(nome)}}},
                                    {"range", {{"start", posizione}, {"end", posizione}}},
                                    {"context", {{"diagnostics", json::array()}}}}));
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ((*a)["result"], json::array());
  }
  EXPECT_EQ(s.chiudi(), 0);
}

// The request `metodo` at `posizione` of `nome`, answered.
json alla_posizione(Sessione& s, const std::string& metodo, const std::string& nome, const json& posizione) {
  const auto r = s.cliente().risposta(
      s.cliente().richiedi(metodo, {{"textDocument", {{"uri", s.uri(nome)}}}, {"position", posizione}}));
  EXPECT_TRUE(r && r->contains("result"));
  return r ? r->value("result", json()) : json();
}

TEST(Lsp, HoversOutlinesColoursAndGoesFromADiagnosticToItsRelatedPlace) {
  Sessione s;
  const json capacita = s.inizializza()["capabilities"];
  EXPECT_EQ(capacita["hoverProvider"], true);
  EXPECT_EQ(capacita["documentSymbolProvider"], true);
  EXPECT_EQ(capacita["definitionProvider"], true);
  s.apri(kLinea, s.testo(kLinea));
  s.apri(kTreno, s.testo(kTreno));
  const auto diagnostiche = s.cliente().diagnostiche(s.uri(kLinea), [](const json& d) { return ha_codice(d, "curves-overlap"); });
  ASSERT_TRUE(diagnostiche.has_value());

  // The route length: its field, its value in metres and kilometres, its range on the line.
  const json sorvolo = alla_posizione(s, "textDocument/hover", kLinea, {{"line", kRigaLunghezza}, {"character", 25}});
  ASSERT_TRUE(sorvolo.is_object());
  EXPECT_EQ(sorvolo["contents"]["kind"], "markdown");
  EXPECT_NE(sorvolo["contents"]["value"].get<std::string>().find("82,000 m (82.000 km)"), std::string::npos);
  EXPECT_EQ(sorvolo["range"]["start"], (json{{"line", kRigaLunghezza}, {"character", 23}}));

  // The train file's outline: its stations by name.
  const auto simboli = s.cliente().risposta(
      s.cliente().richiedi("textDocument/documentSymbol", {{"textDocument", {{"uri", s.uri(kTreno)}}}}));
  ASSERT_TRUE(simboli && (*simboli)["result"].is_array());
  const json* stazioni = nullptr;
  for (const json& sezione : (*simboli)["result"]) {
    if (sezione["name"] == "[stazioni]") stazioni = &sezione;
  }
  ASSERT_NE(stazioni, nullptr);
  std::size_t righe_stazione = 0;
  for (std::size_t i = s.testo(kTreno).find("\nstazione,"); i != std::string::npos;
       i = s.testo(kTreno).find("\nstazione,", i + 1)) {
    ++righe_stazione;
  }
  EXPECT_EQ((*stazioni)["children"].size(), righe_stazione);
  EXPECT_EQ((*stazioni)["children"][0]["name"], "FIRENZE S.M.N.");

  // From the overlapping curve to the curve it overlaps.
  const json& curva = *con_codice(*diagnostiche, "curves-overlap");
  const json luoghi = alla_posizione(s, "textDocument/definition", kLinea, curva["range"]["start"]);
  ASSERT_TRUE(luoghi.is_array());
  ASSERT_EQ(luoghi.size(), 1u);
  EXPECT_EQ(luoghi[0]["uri"], curva["relatedInformation"][0]["location"]["uri"]);
  EXPECT_EQ(luoghi[0]["range"], curva["relatedInformation"][0]["location"]["range"]);

  // The colours: the line file's first token is its first header, "[generale]" on its line.
  EXPECT_EQ(capacita["semanticTokensProvider"]["legend"]["tokenTypes"][0], "namespace");
  const auto gettoni = s.cliente().risposta(
      s.cliente().richiedi("textDocument/semanticTokens/full", {{"textDocument", {{"uri", s.uri(kLinea)}}}}));
  ASSERT_TRUE(gettoni && (*gettoni)["result"]["data"].size() >= 5);
  EXPECT_EQ((*gettoni)["result"]["data"][0], kRigaLunghezza - 1);
  EXPECT_EQ((*gettoni)["result"]["data"][2], 10);
  EXPECT_EQ((*gettoni)["result"]["data"][3], 0);

  // A document that is not open: null. Params of the wrong shape: InvalidParams.
  const auto chiuso = s.cliente().risposta(s.cliente().richiedi(
      "textDocument/hover", {{"textDocument", {{"uri", s.uri("Altro_linea.txt")}}}, {"position", {{"line", 0}, {"character", 0}}}}));
  ASSERT_TRUE(chiuso.has_value());
  EXPECT_TRUE(chiuso->contains("result") && (*chiuso)["result"].is_null());
  const auto storto = s.cliente().risposta(
      s.cliente().richiedi("textDocument/definition", {{"textDocument", {{"uri", s.uri(kLinea)}}}, {"position", "top"}}));
  ASSERT_TRUE(storto.has_value());
  EXPECT_EQ((*storto)["error"]["code"], -32602);
  EXPECT_EQ(s.chiudi(), 0);
}

// A session read from a file, where more input always waits: the diagnostics
// of the last state are published before shutdown is answered.
TEST(Lsp, ASessionFromAFileIsPublishedBeforeShutdown) {
  Sessione s;
  const json apri = {{"jsonrpc", "2.0"},
                     {"method", "textDocument/didOpen"},
                     {"params", {{"textDocument", {{"uri", s.uri(kLinea)}, {"languageId", "plaintext"},
                                                   {"version", 1}, {"text", misspelt(s.testo(kLinea))}}}}}};
  const std::string sessione =
      cornice(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})") +
      cornice(R"({"jsonrpc":"2.0","method":"initialized","params":{}})") + cornice(apri.dump()) +
      cornice(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})") + cornice(R"({"jsonrpc":"2.0","method":"exit"})");
  test::CartellaTemporanea registro;
  const std::string file = (registro.percorso() / "sessione").string();
  test::scrivi_byte(file, sessione);
  const test::EsitoProgramma esito =
      test::esegui_comando(test::tra_apici(SCENARIO_TOOL_EXE) + " lsp < " + test::tra_apici(file), registro);
  EXPECT_EQ(esito.stato, 0);
  const std::size_t diagnostiche = esito.uscita.find("textDocument/publishDiagnostics");
  const std::size_t risposta = esito.uscita.find("\"id\":2");
  ASSERT_NE(diagnostiche, std::string::npos) << esito.uscita;
  EXPECT_LT(diagnostiche, risposta);
  EXPECT_NE(esito.uscita.find("unknown-keyword"), std::string::npos);
}

}  // namespace
}  // namespace gs

#endif
