#include "documents/scheda_autore.h"

#include <string_view>
#include <vector>

#include "documents/colonne.h"
#include "sidecar/chiavi_accessorio.h"

namespace gs {
namespace {

constexpr std::string_view kRigaChiusura =
    " |_____|_____|__________|_____|____________________________|________________|_____|";

// The middle of the title: "da:" and "a:" with their colons one above the other.
std::string estremo(std::string_view etichetta, std::string_view nome) {
  const std::size_t rientro = 20 - etichetta.size();
  return a_sinistra(std::string(rientro, ' ') + std::string(etichetta) + std::string(nome), 46);
}

std::string riga_tabella(const RigaScheda& r) {
  const std::string limite = r.limite_kmh ? std::to_string(*r.limite_kmh) : "";
  const std::string km = r.posizione_m == 0 ? "    0     " : a_destra(chilometri(r.posizione_m), 9) + " ";
  const std::string prima = " |" + a_destra(limite, 4) + " |     |" + km + "|     | ";
  return prima + a_sinistra(r.nome, static_cast<std::size_t>(kLarghezzaNomeScheda)) + "|" +
         a_sinistra(r.orario, 16) + "|     |";
}

}  // namespace

std::string campo_partenza(const std::string& partenza) { return a_destra(partenza, 15) + " "; }

// An arrival without seconds stands one blank in, its hour right-aligned.
std::string campo_fermata(const std::string& arrivo, const std::string& partenza) {
  const std::string campo = arrivo.size() >= 8 ? arrivo : " " + a_sinistra(a_destra(arrivo, 5), 7);
  return campo + "  " + a_destra(partenza, 5) + " ";
}

std::string campo_passaggio(const std::string& orario) { return " " + al_centro(orario, 15); }

std::string campo_arrivo(const std::string& arrivo) {
  return a_sinistra(arrivo.size() >= 8 ? arrivo : " " + a_destra(arrivo, 5), 16);
}

ListaRighe righe_scheda_autore(const TitoloScheda& t, std::span<const RigaScheda> righe) {
  std::vector<std::string> testo = {
      "8",
      " ",
      "  ___________________                                                ______________",
      " |                   |                  SCHEDA                      |              |",
      " |" + al_centro(t.treno, 19) + "|" + estremo("da: ", t.origine) + "|" +
          al_centro(t.classe, 14) + "|",
      " |___________________|" + estremo("a: ", t.destinazione) + "|" +
          al_centro(t.percentuale, 14) + "|",
      "                                                                    |______________|",
      "  ___________________                ___________________ ",
      " |  CLASSIFICAZIONE  |              |  MASSA BLOCCATA   |       ",
      " |" + al_centro(t.classificazione, 19) + "|              |" +
          a_sinistra("      " + t.massa, 19) + "|",
      " |___________________|              |___________________|  ",
      "",
      "  ________________________________________________________________________________",
      " | Vel.| Vel.| Progr Km | No  |  Localita' di Servizio     |    Orario      | Rec |",
      " | Lim.|Marc.|          | Rs  |                            |                |     |",
      std::string(kRigaChiusura),
  };
  for (const RigaScheda& r : righe) testo.push_back(riga_tabella(r));
  testo.emplace_back(kRigaChiusura);
  const std::vector<std::string_view> viste(testo.begin(), testo.end());
  return lista_righe(viste);
}

}  // namespace gs
