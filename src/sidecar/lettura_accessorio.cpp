#include "sidecar/lettura_accessorio.h"

#include <algorithm>
#include <map>
#include <tuple>

// toml++ checks invariants of its own with assert; a few hostile inputs (a
// header of "[[[") break one that its parser then turns into a parse error
// anyway. A sidecar is answered with diagnostics in every build, never an
// abort, so those checks stay out of debug builds too.
#define TOML_ASSERT(expr) static_assert(true)
#include <toml++/toml.h>

#include "base/disco.h"
#include "base/somiglianza.h"
#include "base/testo_utf8.h"
#include "sidecar/chiavi_accessorio.h"

namespace gs {
namespace {

// A place in the sidecar: line from 1, column from 1 in bytes.
struct Luogo {
  std::int64_t riga = 0;
  std::int64_t colonna = 0;
};

// toml++ counts a line's columns in characters; the diagnostics in bytes.
Luogo luogo(std::string_view testo, const toml::source_position& p) {
  if (p.line == 0) return {};
  std::size_t inizio = 0;
  for (std::uint32_t riga = 1; riga < p.line && inizio < testo.size(); ++riga) {
    const std::size_t a_capo = testo.find('\n', inizio);
    if (a_capo == std::string_view::npos) break;
    inizio = a_capo + 1;
  }
  std::size_t byte = inizio;
  for (std::uint32_t carattere = 1; carattere < p.column && byte < testo.size(); ++carattere) {
    byte += std::max<std::size_t>(1, sequenza_utf8_multibyte(testo.substr(byte)));
  }
  return {static_cast<std::int64_t>(p.line), static_cast<std::int64_t>(byte - inizio + 1)};
}

// The first byte that is no part of UTF-8 text; none for valid text.
std::optional<Luogo> primo_non_utf8(std::string_view testo) {
  std::int64_t riga = 1;
  std::size_t inizio_riga = 0;
  for (std::size_t i = 0; i < testo.size();) {
    const auto byte = static_cast<unsigned char>(testo[i]);
    if (byte < 0x80) {
      if (byte == '\n') {
        ++riga;
        inizio_riga = i + 1;
      }
      ++i;
      continue;
    }
    const std::size_t lunga = sequenza_utf8_multibyte(testo.substr(i));
    if (lunga == 0) return Luogo{riga, static_cast<std::int64_t>(i - inizio_riga + 1)};
    i += lunga;
  }
  return std::nullopt;
}

class Lettore {
 public:
  Lettore(std::string_view nome_file, std::string_view testo,
          std::span<const ChiaveAccessorio> chiavi)
      : nome_file_(nome_file), testo_(testo), chiavi_(chiavi) {}

  Accessorio leggi() {
    if (const auto non_utf8 = primo_non_utf8(testo_)) {
      dici(Gravita::errore, *non_utf8, "sidecar-not-utf-8",
           "byte " + esadecimale(*non_utf8) +
               " is not UTF-8 text: the sidecar is TOML, which is UTF-8 (the description files "
               "are Windows-1252); it is not read, every key takes its default");
      return std::move(risultato_);
    }
    toml::table radice;
    try {
      radice = toml::parse(testo_, std::string(nome_file_));
    } catch (const toml::parse_error& errore) {
      dici(Gravita::errore, luogo(testo_, errore.source().begin), "sidecar-syntax",
           "not TOML: " + testo_visibile(errore.description()) +
               "; the sidecar is not read, every key takes its default");
      return std::move(risultato_);
    }
    for (auto&& [nome, nodo] : radice) leggi_voce(nome, nodo);
    dici_sostituite();
    dici_mancanti();
    std::stable_sort(risultato_.diagnostiche.begin(), risultato_.diagnostiche.end(),
                     [](const Diagnostica& a, const Diagnostica& b) {
                       return std::tie(a.riga, a.colonna) < std::tie(b.riga, b.colonna);
                     });
    return std::move(risultato_);
  }

 private:
  void dici(Gravita gravita, Luogo dove, std::string codice, std::string messaggio) {
    risultato_.diagnostiche.push_back(diagnostica(gravita, std::string(nome_file_), dove.riga,
                                                  dove.colonna, std::move(codice),
                                                  std::move(messaggio)));
  }

  std::string esadecimale(Luogo dove) const {
    std::size_t inizio = 0;
    for (std::int64_t r = 1; r < dove.riga; ++r) inizio = testo_.find('\n', inizio) + 1;
    const std::size_t dove_byte = inizio + static_cast<std::size_t>(dove.colonna) - 1;
    const auto byte = static_cast<unsigned char>(testo_[dove_byte]);
    static constexpr char kCifre[] = "0123456789ABCDEF";
    return std::string("0x") + kCifre[byte >> 4] + kCifre[byte & 15];
  }

  // A key or table of the root.
  void leggi_voce(const toml::key& nome, const toml::node& nodo) {
    const std::string scritto(nome.str());
    const auto riga = std::find_if(chiavi_.begin(), chiavi_.end(),
                                   [&](const ChiaveAccessorio& c) { return c.tabella == scritto; });
    if (riga != chiavi_.end()) {
      if (const toml::table* tabella = nodo.as_table()) {
        if (di_nomi(*riga)) {
          leggi_nomi(*riga, *tabella);
          return;
        }
        for (auto&& [chiave, valore] : *tabella) leggi_chiave(scritto, chiave, valore);
      } else {
        dici(Gravita::errore, luogo(testo_, nome.source().begin), "sidecar-bad-value",
             "`" + scritto + "` is a table of keys, written [" + scritto + "]; it is not read");
      }
      return;
    }
    dici_sconosciuta(nome, nodo.is_table() ? std::nullopt : std::optional<std::string>(""));
  }

  static bool di_nomi(const ChiaveAccessorio& chiave) {
    return chiave.tipo == TipoChiave::nomi || chiave.tipo == TipoChiave::nomi_metri;
  }

  // A table of names: each key a station's name or a position in metres,
  // each value a name. A bad key or value is an error and is passed over.
  void leggi_nomi(const ChiaveAccessorio& riga, const toml::table& tabella) {
    date_.push_back(&riga);
    MappaNomi nomi;
    for (auto&& [chiave, nodo] : tabella) {
      const Luogo dove_chiave = luogo(testo_, chiave.source().begin);
      std::string impossibile;
      const std::optional<std::string> scritta = testo_windows1252(chiave.str(), impossibile);
      const std::string mostrata = testo_visibile(std::string(chiave.str()));
      if (!scritta) {
        dici(Gravita::errore, dove_chiave, "sidecar-bad-value",
             "[" + std::string(riga.tabella) + "] `" + mostrata + "` holds \"" +
                 testo_visibile(impossibile) +
                 "\", which Windows-1252 documents cannot hold; it is passed over");
        continue;
      }
      if (riga.tipo == TipoChiave::nomi_metri && !metri_interi(*scritta)) {
        dici(Gravita::errore, dove_chiave, "sidecar-bad-value",
             "[" + std::string(riga.tabella) + "] `" + mostrata +
                 "` is no position: its keys are whole metres from the line's origin, such as "
                 "22150; it is passed over");
        continue;
      }
      std::string perche;
      const std::optional<ValoreChiave> valore = valore_testo(riga, nodo, false, perche);
      if (!valore) {
        dici(Gravita::errore, luogo(testo_, nodo.source().begin), "sidecar-bad-value",
             "[" + std::string(riga.tabella) + "] `" + mostrata + "` " + perche +
                 "; it is passed over");
        continue;
      }
      nomi[*scritta] = std::get<std::string>(*valore);
      risultato_.valori.righe[std::string(riga.tabella) + "." + *scritta] = dove_chiave.riga;
    }
    riga.assegna(risultato_.valori, nomi);
  }

  // A list of vehicles: each group's keys read as the key table says. Any
  // mistake in it is an error where it stands, and then no consist is used at
  // all (a train short of a vehicle would run lighter than the author's).
  void leggi_convoglio(const ChiaveAccessorio& riga, const toml::key& nome,
                       const toml::node& nodo) {
    const std::string quale = nome_completo(riga);
    const std::string senza = ": no consist is used, " + std::string(riga.senza);
    const toml::array* lista = nodo.as_array();
    if (lista == nullptr || lista->empty() || !lista->is_array_of_tables()) {
      const std::string perche =
          lista == nullptr ? "must be a list of vehicles, each written [[" + quale + "]], not " +
                                 tipo_in_parole(nodo)
          : lista->empty() ? "holds no vehicle"
                           : "must hold tables of vehicle keys only";
      dici(Gravita::errore, luogo(testo_, nodo.source().begin), "sidecar-bad-value",
           quale + " " + perche + senza);
      return;
    }
    Convoglio convoglio;
    bool buono = true;
    for (std::size_t i = 0; i < lista->size(); ++i) {
      std::optional<GruppoVeicoli> gruppo =
          leggi_gruppo(*lista->get(i)->as_table(), quale + "[" + std::to_string(i + 1) + "]",
                       senza);
      if (gruppo) convoglio.push_back(*gruppo);
      buono = buono && gruppo.has_value();
    }
    if (!buono) return;
    riga.assegna(risultato_.valori, convoglio);
    const Luogo primo = luogo(testo_, lista->source().begin);
    const Luogo dove = primo.riga > 0 ? primo : luogo(testo_, nome.source().begin);
    risultato_.valori.righe[quale] = dove.riga;
    luoghi_[&riga] = dove;
  }

  // One group of vehicles, `quale` ("train.vehicles[2]") in the messages;
  // none where a key is wrong, missing or out of place.
  std::optional<GruppoVeicoli> leggi_gruppo(const toml::table& tabella, const std::string& quale,
                                            const std::string& senza) {
    const std::span<const ChiaveVeicolo> chiavi = chiavi_veicolo();
    GruppoVeicoli gruppo;
    bool buono = true;
    std::vector<const ChiaveVeicolo*> date;  // the keys given, good or bad
    for (auto&& [chiave, nodo] : tabella) {
      const std::string_view nome = chiave.str();
      const auto trovata = std::find_if(chiavi.begin(), chiavi.end(), [nome](const ChiaveVeicolo& c) {
        return c.chiave.nome == nome;
      });
      if (trovata == chiavi.end()) {
        if (dici_sconosciuta_veicolo(chiave, quale, senza)) buono = false;
        continue;
      }
      date.push_back(&*trovata);
      std::string perche;
      const std::optional<ValoreChiave> valore = valore_di(trovata->chiave, nodo, perche);
      if (!valore) {
        dici(Gravita::errore, luogo(testo_, nodo.source().begin), "sidecar-bad-value",
             quale + "." + std::string(trovata->chiave.nome) + " " + perche + senza);
        buono = false;
        continue;
      }
      trovata->assegna(gruppo, *valore);
    }
    const Luogo dove = luogo(testo_, tabella.source().begin);
    std::string mancanti;
    for (const ChiaveVeicolo& c : chiavi) {
      if (c.richiesta && std::find(date.begin(), date.end(), &c) == date.end()) {
        mancanti += (mancanti.empty() ? "" : ", ") + std::string(c.chiave.nome);
      }
    }
    if (!mancanti.empty()) {
      dici(Gravita::errore, dove, "sidecar-bad-value",
           quale + " does not give " + mancanti + ", which every vehicle gives" + senza);
      return std::nullopt;
    }
    if (buono && gruppo.resistenza != ResistenzaVeicolo::davis) {
      for (const ChiaveVeicolo* c : date) {
        if (!c->solo_davis) continue;
        const auto nodo = tabella.get(c->chiave.nome);
        dici(Gravita::errore, luogo(testo_, nodo->source().begin), "sidecar-bad-value",
             quale + "." + std::string(c->chiave.nome) + " is a coefficient of resistance = "
             "\"davis\", and this vehicle's resistance is \"" +
                 std::string(nome_resistenza(gruppo.resistenza)) + "\"" + senza);
        buono = false;
      }
    }
    if (!buono) return std::nullopt;
    return gruppo;
  }

  // A key that no group of vehicles has, passed over with the key it may
  // stand for, as a table's unknown key is: an error where a key was plainly
  // meant (its name in other capitals), and then no consist is used; a
  // warning otherwise. Whether it was an error.
  bool dici_sconosciuta_veicolo(const toml::key& nome, const std::string& quale,
                                const std::string& senza) {
    const std::string scritto(nome.str());
    std::vector<std::string> vicine;
    std::string altro_caso;
    for (const ChiaveVeicolo& c : chiavi_veicolo()) {
      vicine.emplace_back(c.chiave.nome);
      if (in_minuscolo(c.chiave.nome) == in_minuscolo(scritto)) altro_caso = c.chiave.nome;
    }
    std::string messaggio = quale + " has no key `" + testo_visibile(scritto) + "`";
    if (!altro_caso.empty()) {
      messaggio += ": names are compared with their case; write `" + altro_caso + "`";
    } else if (const auto simile = somigliante(scritto, vicine)) {
      messaggio += ": did you mean `" + *simile + "`?";
    }
    const bool inteso = !altro_caso.empty();
    dici(inteso ? Gravita::errore : Gravita::avviso, luogo(testo_, nome.source().begin),
         "sidecar-unknown-key", messaggio + (inteso ? senza : "; it is passed over"));
    return inteso;
  }

  static bool metri_interi(std::string_view chiave) {
    return !chiave.empty() && chiave.size() <= 9 &&
           std::all_of(chiave.begin(), chiave.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           (chiave.size() == 1 || chiave.front() != '0');
  }

  void leggi_chiave(const std::string& tabella, const toml::key& nome, const toml::node& nodo) {
    const auto trovata = std::find_if(chiavi_.begin(), chiavi_.end(), [&](const ChiaveAccessorio& c) {
      return c.tabella == tabella && c.nome == nome.str();
    });
    const ChiaveAccessorio* chiave = trovata == chiavi_.end() ? nullptr : &*trovata;
    if (chiave == nullptr) {
      dici_sconosciuta(nome, tabella);
      return;
    }
    date_.push_back(chiave);
    if (chiave->tipo == TipoChiave::veicoli) {
      leggi_convoglio(*chiave, nome, nodo);
      return;
    }
    std::string perche;
    const toml::node* colpevole = &nodo;
    const std::optional<ValoreChiave> valore = chiave->tipo == TipoChiave::curva
                                                   ? valore_curva(*chiave, nodo, perche, colpevole)
                                                   : valore_di(*chiave, nodo, perche);
    if (!valore) {
      dici(Gravita::errore, luogo(testo_, colpevole->source().begin), "sidecar-bad-value",
           nome_completo(*chiave) + " " + perche + ": " + default_in_parole(*chiave));
      return;
    }
    chiave->assegna(risultato_.valori, *valore);
    const Luogo dove = luogo(testo_, nome.source().begin);
    risultato_.valori.righe[nome_completo(*chiave)] = dove.riga;
    luoghi_[chiave] = dove;
  }

  // A curve by speed: its rows, or none with the reason in `perche` and the
  // node at fault in `colpevole`.
  static std::optional<ValoreChiave> valore_curva(const ChiaveAccessorio& chiave,
                                                  const toml::node& nodo, std::string& perche,
                                                  const toml::node*& colpevole) {
    const std::string forma = "[" + std::string(kUnitaVelocitaCurva) + ", " +
                              std::string(chiave.unita) + "]";
    const auto* righe = nodo.as_array();
    if (righe == nullptr) {
      perche = "must be an array of " + forma + " rows, not " + tipo_in_parole(nodo);
      return std::nullopt;
    }
    if (righe->size() < 2) {
      perche = "has " + std::to_string(righe->size()) + (righe->size() == 1 ? " row" : " rows") +
               ": a curve needs at least two";
      return std::nullopt;
    }
    CurvaVelocita curva;
    for (const toml::node& riga : *righe) {
      colpevole = &riga;
      const auto* coppia = riga.as_array();
      if (coppia == nullptr || coppia->size() != 2) {
        perche = "has a row that is no pair of numbers " + forma;
        return std::nullopt;
      }
      const char* quale[] = {"speed", "value"};
      const double minimi[] = {chiave.minimo_velocita, chiave.minimo};
      const double massimi[] = {chiave.massimo_velocita, chiave.massimo};
      double numeri[2] = {0, 0};
      for (std::size_t i = 0; i < 2; ++i) {
        colpevole = coppia->get(i);
        const std::optional<double> numero = numero_di(*colpevole);
        if (!numero) {
          perche = "has a " + std::string(quale[i]) + " that is " + tipo_in_parole(*colpevole) +
                   ", not a number";
          return std::nullopt;
        }
        if (!(*numero >= minimi[i] && *numero <= massimi[i])) {  // NaN too
          perche = "has a " + std::string(quale[i]) + " of " + numero_breve(*numero) +
                   ", out of its range " + numero_breve(minimi[i]) + " to " +
                   numero_breve(massimi[i]);
          return std::nullopt;
        }
        numeri[i] = *numero;
      }
      if (!curva.empty() && numeri[0] < curva.back().velocita_kmh) {
        colpevole = coppia->get(0);
        perche = "has a speed of " + numero_breve(numeri[0]) + " after one of " +
                 numero_breve(curva.back().velocita_kmh) + ": speeds must not fall";
        return std::nullopt;
      }
      curva.push_back({numeri[0], numeri[1]});
    }
    return curva;
  }

  static std::optional<double> numero_di(const toml::node& nodo) {
    if (const auto* intero = nodo.as_integer()) return static_cast<double>(intero->get());
    if (const auto* decimale = nodo.as_floating_point()) return decimale->get();
    return std::nullopt;
  }

  // A key given with the key that stands in its place: a warning at it.
  void dici_sostituite() {
    for (const auto& [chiave, dove_chiave] : luoghi_) {
      const std::string_view tabella = chiave->tabella;
      for (const std::string_view sostituita : chiave->sostituite) {
        const auto data = std::find_if(luoghi_.begin(), luoghi_.end(), [&](const auto& voce) {
          return voce.first->tabella == tabella && voce.first->nome == sostituita;
        });
        if (data == luoghi_.end()) continue;
        dici(Gravita::avviso, data->second, "sidecar-unused-key",
             nome_completo(*data->first) + " is not used: " + nome_completo(*chiave) +
                 ", given at line " + std::to_string(dove_chiave.riga) + ", stands in its place");
      }
    }
  }

  // The value `nodo` gives the key, or none with the reason in `perche`.
  static std::optional<ValoreChiave> valore_di(const ChiaveAccessorio& chiave,
                                               const toml::node& nodo, std::string& perche) {
    switch (chiave.tipo) {
      case TipoChiave::numero: {
        double numero = 0;
        if (const auto* intero = nodo.as_integer()) {
          numero = static_cast<double>(intero->get());
        } else if (const auto* decimale = nodo.as_floating_point()) {
          numero = decimale->get();
        } else {
          perche = "must be a number, not " + tipo_in_parole(nodo);
          return std::nullopt;
        }
        if (!(numero >= chiave.minimo && numero <= chiave.massimo)) {  // NaN too
          perche = "is " + numero_breve(numero) + ", out of its range " +
                   numero_breve(chiave.minimo) + " to " + numero_breve(chiave.massimo);
          return std::nullopt;
        }
        return numero;
      }
      case TipoChiave::scelta: {
        const auto* testo = nodo.as_string();
        const auto ammessa = [&](std::string_view s) {
          return testo != nullptr && testo->get() == s;
        };
        if (std::any_of(chiave.scelte.begin(), chiave.scelte.end(), ammessa)) {
          return testo->get();
        }
        perche = "must be one of";
        for (const std::string_view s : chiave.scelte) perche += " \"" + std::string(s) + "\"";
        if (testo == nullptr) perche += ", not " + tipo_in_parole(nodo);
        return std::nullopt;
      }
      case TipoChiave::testo:
      case TipoChiave::paragrafo:
        return valore_testo(chiave, nodo, chiave.tipo == TipoChiave::paragrafo, perche);
      case TipoChiave::intero: {
        const auto* intero = nodo.as_integer();
        if (intero == nullptr) {
          perche = "must be a whole number, not " + tipo_in_parole(nodo);
          return std::nullopt;
        }
        const auto numero = static_cast<double>(intero->get());
        if (!(numero >= chiave.minimo && numero <= chiave.massimo)) {
          perche = "is " + std::to_string(intero->get()) + ", out of its range " +
                   numero_breve(chiave.minimo) + " to " + numero_breve(chiave.massimo);
          return std::nullopt;
        }
        return numero;
      }
      case TipoChiave::nomi:
      case TipoChiave::nomi_metri:
        break;  // read as a table, by leggi_nomi
      case TipoChiave::curva:
        break;  // read by valore_curva
      case TipoChiave::veicoli:
        break;  // read as a list, by leggi_convoglio
      case TipoChiave::orario: {
        if (const auto* ora = nodo.as_time()) {
          const toml::time t = ora->get();
          if (t.nanosecond == 0) return OraDelGiorno{t.hour * 3600 + t.minute * 60 + t.second};
        } else if (const auto* testo = nodo.as_string()) {
          if (const auto letta = ora_da_testo(testo->get())) return *letta;
        }
        perche = "must be a time of day \"HH:MM:SS\" from 00:00:00 to 23:59:59, in whole seconds";
        return std::nullopt;
      }
    }
    return std::nullopt;
  }

  // A TOML string as Windows-1252 text, with no control character but the
  // line breaks of a paragraph, of at most `chiave.massimo` characters.
  static std::optional<ValoreChiave> valore_testo(const ChiaveAccessorio& chiave,
                                                  const toml::node& nodo, bool a_capo,
                                                  std::string& perche) {
    const auto* testo = nodo.as_string();
    if (testo == nullptr) {
      perche = "must be a string, not " + tipo_in_parole(nodo);
      return std::nullopt;
    }
    std::string impossibile;
    const std::optional<std::string> t = testo_windows1252(testo->get(), impossibile);
    if (!t) {
      perche = "holds \"" + testo_visibile(impossibile) +
               "\", which Windows-1252 documents cannot hold";
      return std::nullopt;
    }
    if (std::any_of(t->begin(), t->end(), [a_capo](char c) {
          return (static_cast<unsigned char>(c) < 0x20 && !(a_capo && c == '\n')) || c == 0x7F;
        })) {
      perche = a_capo ? "holds a control character (a tab, a carriage return)"
                      : "holds a control character (a line break, a tab)";
      return std::nullopt;
    }
    if (chiave.massimo > 0 && static_cast<double>(t->size()) > chiave.massimo) {
      perche = "is " + std::to_string(t->size()) + " characters long, more than the " +
               numero_breve(chiave.massimo) + " its place in the documents holds";
      return std::nullopt;
    }
    return *t;
  }

  static std::optional<OraDelGiorno> ora_da_testo(std::string_view t) {
    const auto cifre = [&t](std::size_t i) {
      return t[i] >= '0' && t[i] <= '9' && t[i + 1] >= '0' && t[i + 1] <= '9';
    };
    if (t.size() != 8 || t[2] != ':' || t[5] != ':' || !cifre(0) || !cifre(3) || !cifre(6)) {
      return std::nullopt;
    }
    const auto due = [&t](std::size_t i) { return (t[i] - '0') * 10 + (t[i + 1] - '0'); };
    const int ore = due(0), minuti = due(3), secondi = due(6);
    if (ore > 23 || minuti > 59 || secondi > 59) return std::nullopt;
    return OraDelGiorno{ore * 3600 + minuti * 60 + secondi};
  }

  static std::string tipo_in_parole(const toml::node& nodo) {
    switch (nodo.type()) {
      case toml::node_type::string: return "a string";
      case toml::node_type::integer: return "an integer";
      case toml::node_type::floating_point: return "a float";
      case toml::node_type::boolean: return "a boolean";
      case toml::node_type::table: return "a table";
      case toml::node_type::array: return "an array";
      case toml::node_type::date: return "a date";
      case toml::node_type::time: return "a time";
      case toml::node_type::date_time: return "a date and time";
      case toml::node_type::none: break;
    }
    return "nothing";
  }

  static std::string default_in_parole(const ChiaveAccessorio& chiave) {
    const ValoreChiave predefinito = chiave.valore(ValoriAccessorio{});
    if (std::holds_alternative<std::monostate>(predefinito)) {
      return "it is not used: " + std::string(chiave.senza);
    }
    return "the default " + valore_toml(predefinito) + " is used";
  }

  static std::string in_minuscolo(std::string_view t) {
    std::string s(t);
    for (char& c : s) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
  }

  // A key or table the sidecar does not have, with what it may stand for: a
  // table of the root (`tabella` none), a key of the root (`tabella` empty)
  // or a key of a known table. Where a known key or table was plainly meant
  // (the same name in another case, or the key in another table) the
  // author's value is lost: an error; otherwise a warning.
  void dici_sconosciuta(const toml::key& nome, const std::optional<std::string>& tabella) {
    const std::string scritto(nome.str());
    const std::string minuscolo = in_minuscolo(scritto);
    std::vector<std::string> vicine;
    std::string altrove;  // another table that has a key of this very name
    std::string altro_caso;  // a known name written with other capitals
    for (const ChiaveAccessorio& c : chiavi_) {
      if (!tabella) {
        if (std::find(vicine.begin(), vicine.end(), c.tabella) == vicine.end()) {
          vicine.emplace_back(c.tabella);
        }
        if (in_minuscolo(c.tabella) == minuscolo) altro_caso = c.tabella;
      } else if (c.tabella == *tabella) {
        vicine.emplace_back(c.nome);
        if (in_minuscolo(c.nome) == minuscolo) altro_caso = c.nome;
      } else if (in_minuscolo(c.nome) == minuscolo && altrove.empty()) {
        altrove = c.tabella;
      }
    }
    const bool inteso = !altrove.empty() || !altro_caso.empty();
    const std::string visibile = testo_visibile(scritto);
    std::string messaggio = !tabella          ? "the sidecar has no table [" + visibile + "]"
                            : tabella->empty() ? "the sidecar has no key `" + visibile +
                                                     "` outside a table"
                                               : "[" + *tabella + "] has no key `" + visibile + "`";
    if (!altro_caso.empty()) {
      messaggio += !tabella ? ": names are compared with their case; write [" + altro_caso + "]"
                            : ": names are compared with their case; write `" + altro_caso + "`";
    } else if (!altrove.empty()) {
      messaggio += ": it belongs in [" + altrove + "]";
    } else if (const auto simile = somigliante(scritto, vicine)) {
      messaggio += !tabella ? ": did you mean [" + *simile + "]?" : ": did you mean `" + *simile + "`?";
    }
    dici(inteso ? Gravita::errore : Gravita::avviso, luogo(testo_, nome.source().begin),
         "sidecar-unknown-key",
         messaggio + (inteso ? "; it is passed over, and the value written is lost"
                             : "; it is passed over"));
  }

  // Whether a key given well stands in place of `c`: then `c` is not used,
  // so it is no default either.
  bool sostituita(const ChiaveAccessorio& c) const {
    return std::any_of(luoghi_.begin(), luoghi_.end(), [&c](const auto& voce) {
      const ChiaveAccessorio& data = *voce.first;
      return data.tabella == c.tabella &&
             std::find(data.sostituite.begin(), data.sostituite.end(), c.nome) != data.sostituite.end();
    });
  }

  void dici_mancanti() {
    std::string elenco;
    int quante = 0;
    for (const ChiaveAccessorio& c : chiavi_) {
      // A table of names, a curve that stands in place of other keys or a
      // consist is no key missing: left out, the train or the documents do
      // without it.
      if (std::find(date_.begin(), date_.end(), &c) != date_.end() || di_nomi(c) ||
          !c.sostituite.empty() || c.tipo == TipoChiave::veicoli || sostituita(c)) {
        continue;
      }
      elenco += (elenco.empty() ? "" : ", ") + nome_completo(c);
      ++quante;
    }
    if (quante == 0) return;
    dici(Gravita::informazione, {}, "sidecar-missing-keys",
         std::to_string(quante) + (quante == 1 ? " key" : " keys") +
             " not given, each at its default: " + elenco);
  }

  std::string_view nome_file_;
  std::string_view testo_;
  std::span<const ChiaveAccessorio> chiavi_;
  Accessorio risultato_;
  std::vector<const ChiaveAccessorio*> date_;  // the keys given, good or bad
  std::map<const ChiaveAccessorio*, Luogo> luoghi_;  // the keys given well, at their names
};

}  // namespace

Accessorio leggi_accessorio(std::string_view nome_file, std::string_view testo) {
  return leggi_accessorio(nome_file, testo, chiavi_accessorio());
}

Accessorio leggi_accessorio(std::string_view nome_file, std::string_view testo,
                            std::span<const ChiaveAccessorio> chiavi) {
  return Lettore(nome_file, testo, chiavi).leggi();
}

std::optional<std::string> testo_accessorio_cartella(const IdentitaScenario& id,
                                                     const Cartella& cartella) {
  const std::string percorso = cartella.file(nome_accessorio(id));
  if (!cartella.disco().stato(percorso, Disco::Collegamenti::non_seguire).presente()) {
    return std::nullopt;
  }
  return cartella.disco().leggi(percorso, kByteMassimiAccessorio);
}

Accessorio leggi_accessorio_cartella(const IdentitaScenario& id, const Cartella& cartella) {
  const std::optional<std::string> testo = testo_accessorio_cartella(id, cartella);
  if (!testo) return {};
  return leggi_accessorio(nome_accessorio(id), *testo);
}

}  // namespace gs
