// The sidecars of two scenarios compared key by key: a key one side gives and
// the other does not is added or removed, a key both give with other values
// changed; a table of names (station names, landmarks) key by key within it.
// A key neither gives is no difference, whatever its default.
#include <map>
#include <string>

#include "inspect/confronto_autore.h"
#include "inspect/confronto_testo.h"
#include "sidecar/chiavi_accessorio.h"

namespace gs {
namespace {

// A value as the line shows it; none for no value.
std::optional<std::string> testo_valore(const ValoreChiave& valore) {
  if (const double* numero = std::get_if<double>(&valore)) return numero_breve(*numero);
  if (const std::string* testo = std::get_if<std::string>(&valore)) return tra_virgolette(*testo);
  if (const OraDelGiorno* ora = std::get_if<OraDelGiorno>(&valore)) return testo_ora(*ora);
  if (std::holds_alternative<CurvaVelocita>(valore)) return valore_toml(valore);
  if (const Convoglio* convoglio = std::get_if<Convoglio>(&valore)) {
    // "1 x 84 t 18.9 m 1.15 locomotive, 5 x 48 t 26.4 m 1.04 davis 1.2 0.01 0.0015":
    // every value of every group, so that any change shows.
    std::string testo;
    for (const GruppoVeicoli& g : *convoglio) {
      testo += (testo.empty() ? "" : ", ") + std::to_string(g.numero) + " x " +
               numero_breve(g.massa_t) + " t " + numero_breve(g.lunghezza_m) + " m " +
               numero_breve(g.fattore_masse_rotanti) + " " +
               std::string(nome_resistenza(g.resistenza));
      if (g.resistenza == ResistenzaVeicolo::davis) {
        testo += " " + numero_breve(g.davis_a_kn) + " " + numero_breve(g.davis_b_kn_per_ms) + " " +
                 numero_breve(g.davis_c_kn_per_ms2);
      }
    }
    return testo;
  }
  return std::nullopt;
}

std::optional<LuogoAutore> riga_chiave(const LatoAutore& lato, const std::string& chiave) {
  const auto riga = lato.accessorio->righe.find(chiave);
  if (riga == lato.accessorio->righe.end()) return std::nullopt;
  LuogoAutore luogo;
  luogo.file = lato.cartella != nullptr ? lato.cartella->file(lato.nome_accessorio)
                                        : lato.nome_accessorio;
  luogo.riga = riga->second;
  return luogo;
}

// One key, `nome` ("sheet.origin", "station_names.SIGNA"), with the value
// each side gives it (none where that side does not give it).
void confronta_chiave(const LatoAutore& a, const LatoAutore& b, const std::string& nome,
                      std::optional<std::string> prima, std::optional<std::string> dopo,
                      const std::string& unita, std::vector<DifferenzaAutore>& differenze) {
  const auto luogo_a = riga_chiave(a, nome);
  const auto luogo_b = riga_chiave(b, nome);
  if (!luogo_a) prima.reset();
  if (!luogo_b) dopo.reset();
  if (prima == dopo) return;
  DifferenzaAutore d;
  d.caratteristica = "sidecar_key";
  d.nome = "sidecar " + nome;
  d.cambio = !prima ? CambioAutore::aggiunto : !dopo ? CambioAutore::rimosso
                                                     : CambioAutore::cambiato;
  d.campi.push_back({"", std::move(prima), std::move(dopo), unita});
  d.luogo_a = luogo_a;
  d.luogo_b = luogo_b;
  componi_autore(d);
  differenze.push_back(std::move(d));
}

}  // namespace

void confronta_accessori(const LatoAutore& a, const LatoAutore& b,
                         std::vector<DifferenzaAutore>& differenze) {
  if (a.accessorio == nullptr || b.accessorio == nullptr) return;
  for (const ChiaveAccessorio& chiave : chiavi_accessorio()) {
    const ValoreChiave va = chiave.valore(*a.accessorio);
    const ValoreChiave vb = chiave.valore(*b.accessorio);
    const bool tabella = chiave.tipo == TipoChiave::nomi || chiave.tipo == TipoChiave::nomi_metri;
    if (!tabella) {
      confronta_chiave(a, b, nome_completo(chiave), testo_valore(va), testo_valore(vb),
                       std::string(chiave.unita), differenze);
      continue;
    }
    // Every name either side gives, in order of its key.
    std::map<std::string, std::pair<std::optional<std::string>, std::optional<std::string>>> nomi;
    if (const MappaNomi* m = std::get_if<MappaNomi>(&va)) {
      for (const auto& [k, v] : *m) nomi[k].first = tra_virgolette(v);
    }
    if (const MappaNomi* m = std::get_if<MappaNomi>(&vb)) {
      for (const auto& [k, v] : *m) nomi[k].second = tra_virgolette(v);
    }
    for (auto& [k, valori] : nomi) {
      confronta_chiave(a, b, std::string(chiave.tabella) + "." + k, std::move(valori.first),
                       std::move(valori.second), "", differenze);
    }
  }
}

}  // namespace gs
