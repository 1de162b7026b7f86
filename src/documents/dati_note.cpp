#include "documents/dati_note.h"

#include <string>
#include <vector>

namespace gs {

TestiDocumenti testi_documenti_incorporati() {
  TestiDocumenti t;
  t.linea = "Firenze Pisa";
  t.origine = "FIRENZE S.M.N.";
  t.destinazione = "PISA C.le";
  t.categoria = "TRENO";
  t.numero = "117";
  t.classe = "V160 B";
  t.classificazione = "REGIONALE";
  t.massa_frenata = "300T";
  t.autore = std::string(kAutoreNote);
  t.email = std::string(kEmailAutoreNote);
  t.fonte = "Treno ricavato dall'orario ufficiale del 1995.";
  t.osservazioni =
      "La caratteristica principale \xE8"
      " dovuta dal fatto che il treno ferma in tutte le stazioni, quindi\n"
      "impegnativo (ma sicuramente molto divertente) dal punto di vista di guida.";
  t.nomi_stazioni = {{"MONTELUPO", "MONTELUPO F.no"},
                     {"S.DONNINO", "S. DONNINO"},
                     {"LA ROTTA", "La ROTTA"},
                     {"PISA C.le", "PISA"}};
  t.riferimenti = {{"500", "Deviatoio di uscita"},
                   {"15000", "Cippo chilometro 15.000"},
                   {"17000", "Cippo chilometro 17.000"},
                   {"22150", "P.te fiume Arno Km 22.15"},
                   {"30000", "Cippo chilometro 30.000"},
                   {"32600", "Seg. protezione Empoli"},
                   {"34700", "Km. 34.700"},
                   {"42150", "Seg. protezione S.Miniato"},
                   {"47960", "Seg. protezione S.Romano"},
                   {"50740", "Km. 50.740"},
                   {"60550", "Seg. protezione Pontedera"},
                   {"62600", "Km. 62.600"},
                   {"67100", "Km. 67.100"}};
  return t;
}

ListaRighe righe_note(const TestiDocumenti& testi) {
  std::vector<std::string> righe = {"Autore " + testi.autore + ".", "e-mail " + testi.email, ""};
  if (!testi.fonte.empty()) {
    righe.push_back(testi.fonte);
    righe.emplace_back();
  }
  std::size_t inizio = 0;
  while (!testi.osservazioni.empty() && inizio <= testi.osservazioni.size()) {
    const std::size_t fine = std::min(testi.osservazioni.find('\n', inizio), testi.osservazioni.size());
    righe.push_back(testi.osservazioni.substr(inizio, fine - inizio));
    inizio = fine + 1;
  }
  righe.push_back(testi.autore + ". ");
  const std::vector<std::string_view> viste(righe.begin(), righe.end());
  return lista_righe(viste);
}

ListaRighe righe_note(std::string_view autore, std::string_view email) {
  TestiDocumenti testi = testi_documenti_incorporati();
  testi.autore = std::string(autore);
  testi.email = std::string(email);
  return righe_note(testi);
}

void dati_note(const IdentitaScenario& id, const Cartella& cartella) {
  scrivi_documento(righe_note(kAutoreNote, kEmailAutoreNote), cartella, nome_note(id));
}

}  // namespace gs
