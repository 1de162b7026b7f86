#include "sidecar/stampa_accessorio.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>
#include <variant>

#include "base/file_system.h"
#include "sidecar/chiavi_accessorio.h"

namespace gs {
namespace {

// "one of "A", "B", "C"", "in t, 1 to 1000", ...: what a key takes.
std::string dominio(const ChiaveAccessorio& c) {
  switch (c.tipo) {
    case TipoChiave::numero: {
      std::string testo = c.unita.empty() ? "" : "in " + std::string(c.unita) + ", ";
      return testo + "from " + numero_breve(c.minimo) + " to " + numero_breve(c.massimo);
    }
    case TipoChiave::scelta: {
      std::string testo = "one of";
      for (std::size_t i = 0; i < c.scelte.size(); ++i) {
        testo += (i == 0 ? " \"" : ", \"") + std::string(c.scelte[i]) + "\"";
      }
      return testo;
    }
    case TipoChiave::orario: return "\"HH:MM:SS\", 00:00:00 to 23:59:59";
    case TipoChiave::testo:
    case TipoChiave::paragrafo:
      return c.massimo > 0 ? "text of at most " + numero_breve(c.massimo) + " characters" : "text";
    case TipoChiave::nomi:
    case TipoChiave::nomi_metri:
      return "each key " + std::string(c.nome) + ", each name of at most " +
             numero_breve(c.massimo) + " characters";
    case TipoChiave::curva:
      return "rows [" + std::string(kUnitaVelocitaCurva) + ", " + std::string(c.unita) +
             "], at least two: speeds in " + std::string(kUnitaVelocitaCurva) + ", from " +
             numero_breve(c.minimo_velocita) + " to " + numero_breve(c.massimo_velocita) +
             ", not falling; values in " + std::string(c.unita) + ", from " +
             numero_breve(c.minimo) + " to " + numero_breve(c.massimo);
    case TipoChiave::intero:
      return "a whole number from " + numero_breve(c.minimo) + " to " + numero_breve(c.massimo);
    case TipoChiave::veicoli: {
      std::string testo = "each [[" + nome_completo(c) + "]] gives";
      for (const ChiaveVeicolo& v : chiavi_veicolo()) {
        testo += " " + std::string(v.chiave.nome) + (v.richiesta ? "" : " (optional)") + ",";
      }
      testo.back() = ' ';
      return testo + "as docs/sidecar.md says";
    }
  }
  return {};
}

// One group of vehicles as a [[train.vehicles]] table: every key it gives,
// the Davis coefficients only where its resistance is its own.
std::string gruppo_toml(const ChiaveAccessorio& riga, const GruppoVeicoli& gruppo) {
  std::string testo = "\n[[" + nome_completo(riga) + "]]\n";
  for (const ChiaveVeicolo& c : chiavi_veicolo()) {
    if (c.solo_davis && gruppo.resistenza != ResistenzaVeicolo::davis) continue;
    const ValoreChiave valore = c.valore(gruppo);
    testo += std::string(c.chiave.nome) + " = " +
             (c.chiave.tipo == TipoChiave::intero ? numero_breve(std::get<double>(valore))
                                                  : valore_toml(valore)) +
             "\n";
  }
  return testo;
}

// `testo` as comment lines of at most kLarghezza bytes, parted at blanks.
constexpr std::size_t kLarghezza = 79;
std::string commento(std::string_view testo) {
  std::string righe;
  std::string riga = "#";
  std::size_t inizio = 0;
  while (inizio < testo.size()) {
    const std::size_t fine = std::min(testo.find(' ', inizio), testo.size());
    const std::string_view parola = testo.substr(inizio, fine - inizio);
    if (riga.size() > 1 && riga.size() + 1 + parola.size() > kLarghezza) {
      righe += riga + "\n";
      riga = "#";
    }
    riga += " ";
    riga += parola;
    inizio = fine + 1;
  }
  return righe + riga + "\n";
}

// The key given in `valori` that stands in place of `c`; none for none.
const ChiaveAccessorio* sostituta(const ChiaveAccessorio& c, const ValoriAccessorio& valori) {
  for (const ChiaveAccessorio& altra : chiavi_accessorio()) {
    if (altra.tabella != c.tabella ||
        std::find(altra.sostituite.begin(), altra.sostituite.end(), c.nome) ==
            altra.sostituite.end()) {
      continue;
    }
    if (!std::holds_alternative<std::monostate>(altra.valore(valori))) return &altra;
  }
  return nullptr;
}

}  // namespace

std::string testo_accessorio(const ValoriAccessorio& valori) {
  std::string testo =
      "# The scenario's sidecar: what its description files do not say. TOML, UTF-8.\n"
      "# A key left out takes its default; docs/sidecar.md lists every key.\n";
  std::string_view tabella;
  for (const ChiaveAccessorio& c : chiavi_accessorio()) {
    if (c.tabella != tabella) {
      tabella = c.tabella;
      testo += "\n[" + std::string(tabella) + "]\n";
    }
    std::string spiegazione = std::string(c.significato) + "; " + dominio(c);
    const ValoreChiave valore = c.valore(valori);
    if (const ChiaveAccessorio* al_posto = sostituta(c, valori)) {
      testo += commento(spiegazione + "; not used while " + std::string(al_posto->nome) +
                        " is given:");
      testo += "# " + std::string(c.nome) + " = " + valore_toml(valore) + "\n";
    } else if (const MappaNomi* nomi = std::get_if<MappaNomi>(&valore)) {
      testo += commento(spiegazione);
      std::vector<std::pair<std::string, std::string>> voci(nomi->begin(), nomi->end());
      if (c.tipo == TipoChiave::nomi_metri) {  // by position: 500 before 15000
        std::stable_sort(voci.begin(), voci.end(), [](const auto& a, const auto& b) {
          return a.first.size() < b.first.size();
        });
      }
      for (const auto& [chiave, nome] : voci) {
        testo += chiave_toml(chiave) + " = " + valore_toml(nome) + "\n";
      }
    } else if (const Convoglio* convoglio = std::get_if<Convoglio>(&valore)) {
      testo += commento(spiegazione);
      for (const GruppoVeicoli& g : *convoglio) testo += gruppo_toml(c, g);
    } else if (c.tipo == TipoChiave::paragrafo && std::holds_alternative<std::string>(valore) &&
               std::get<std::string>(valore).find('\n') != std::string::npos) {
      testo += commento(spiegazione);
      testo += std::string(c.nome) + " = " + righe_toml(std::get<std::string>(valore)) + "\n";
    } else if (const CurvaVelocita* curva = std::get_if<CurvaVelocita>(&valore)) {
      testo += commento(spiegazione);
      testo += std::string(c.nome) + " = [\n";
      for (const PuntoCurva& punto : *curva) {
        testo += "  " + valore_toml(CurvaVelocita{punto}).substr(1);
        testo.back() = ',';
        testo += "\n";
      }
      testo += "]\n";
    } else if (c.tipo == TipoChiave::veicoli && std::holds_alternative<std::monostate>(valore)) {
      // A list of vehicles is too wide for one comment line: one group of
      // the keys' own examples, as tables of the list are written.
      testo += commento(spiegazione + "; left out, " + std::string(c.senza) +
                        ". A group is written so:");
      testo += "# [[" + nome_completo(c) + "]]\n";
      for (const ChiaveVeicolo& v : chiavi_veicolo()) {
        if (v.solo_davis) continue;
        testo += "# " + std::string(v.chiave.nome) + " = " + std::string(v.chiave.esempio) + "\n";
      }
    } else if (std::holds_alternative<std::monostate>(valore)) {
      testo += commento(spiegazione + "; left out, " + std::string(c.senza) + ":");
      const bool di_nomi = c.tipo == TipoChiave::nomi || c.tipo == TipoChiave::nomi_metri;
      testo += "# " + (di_nomi ? "" : std::string(c.nome) + " = ") + std::string(c.esempio) + "\n";
    } else {
      testo += commento(spiegazione);
      testo += std::string(c.nome) + " = " + valore_toml(valore) + "\n";
    }
  }
  return testo;
}

void scrivi_accessorio(const ValoriAccessorio& valori, const Cartella& cartella,
                       const std::string& nome) {
  FileUscita file = sostituisci(cartella.disco(), cartella.file(nome));
  file.scrivi(testo_accessorio(valori));
  file.chiudi();
}

}  // namespace gs
