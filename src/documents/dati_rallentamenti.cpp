#include "documents/dati_rallentamenti.h"

#include <string_view>
#include <vector>

#include "documents/colonne.h"

namespace gs {
namespace {

constexpr std::string_view kRigaVuotaTabella =
    " |   |                            |            |          |         |            |";

// "   ---      ", or the letters where the dashes stand.
std::string prescrizioni(std::string_view lettere) {
  return "   " + a_sinistra(lettere.empty() ? "---" : lettere, kLarghezzaPrescrizioni);
}

std::string riga_tabella(std::string_view numero, std::string_view stazioni, std::string_view km,
                         std::string_view velocita, std::string_view lunghezza,
                         std::string_view lettere) {
  return " |" + a_destra(numero, 3) + "|" + a_sinistra(stazioni, kLarghezzaStazioniOrdine) + "|" +
         a_destra(km, 10) + "  |" + a_destra(velocita, 7) + "   |" + a_destra(lunghezza, 8) +
         " |" + prescrizioni(lettere) + "|";
}

// The two rows of one slowdown.
void righe_voce(const VoceOrdine& v, std::size_t numero, std::vector<std::string>& righe) {
  righe.push_back(riga_tabella(std::to_string(numero), v.fra, chilometri(v.inizio_m),
                               std::to_string(v.kmh), std::to_string(v.lunghezza_m),
                               v.prescrizioni));
  righe.push_back(riga_tabella("", v.e, "", "", "", v.prescrizioni));
}

}  // namespace

ListaRighe righe_ordine(std::string_view linea, std::string_view treno,
                        std::span<const VoceOrdine> voci) {
  std::vector<std::string> righe = {
      "",
      "                               Modulo M. 3",
      "                           ORDINE DI RALLENTAMENTO",
      " ________________________________________________________________________________",
      "  Linea  " + std::string(linea),
      "",
      "  Si ordina al macchinista del treno " + std::string(treno) +
          " di effettura i seguenti rallentamenti",
      "  _______________________________________________________________________________",
      " |   |                            |Inizio dopo |          |         |            |",
      " | N.|      FRA LE STAZIONI       | il cippo   | Velocita'|Lunghezza|Prescrizioni|",
      " |   |   (o nelle Stazioni di)    |chilometrico|          |   metri | specifiche |",
      " |___|____________________________|____________|__________|_________|____________|",
  };
  const std::size_t inizio_tabella = righe.size();
  if (voci.empty()) {
    righe.push_back(" |   |nessuna prescrizione        |            |          |         |   ---      |");
    righe.push_back(" |   |                            |            |          |         |   ---      |");
  }
  for (std::size_t i = 0; i < voci.size(); ++i) righe_voce(voci[i], i + 1, righe);
  while (righe.size() - inizio_tabella < kRigheTabellaOrdine) righe.emplace_back(kRigaVuotaTabella);
  righe.insert(righe.end(), {
      " |___|____________________________|____________|__________|_________|____________|",
      "",
      "              Prescrizioni specifiche",
      " A - Da rispettare con tutto il treno (per i treni viaggiatori)",
      " B - Interessa anche la stazione di.......",
      " D - Rallentamneto N. ... e N. ...  sono contigui",
      " C - Da rispettare dalle ore ....  alle ore ..... di tutti",
      "     i giorni esclusi i seguenti:.........",
  });
  const std::vector<std::string_view> viste(righe.begin(), righe.end());
  return lista_righe(viste);
}

ListaRighe righe_rallentamenti() { return righe_ordine("Firenze Pisa", "52806", {}); }

void dati_rallentamenti(const IdentitaScenario& id, const Cartella& cartella) {
  scrivi_documento(righe_rallentamenti(), cartella, nome_rallentamenti(id));
}

}  // namespace gs
