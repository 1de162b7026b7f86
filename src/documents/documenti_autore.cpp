#include "documents/documenti_autore.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>

#include "base/arrotondamento.h"
#include "base/disco.h"
#include "base/somiglianza.h"
#include "base/testo_utf8.h"
#include "documents/colonne.h"
#include "documents/dati_note.h"
#include "documents/dati_rallentamenti.h"
#include "documents/scheda_autore.h"
#include "language/grammatica.h"
#include "model/elenco_file.h"
#include "running/marcia.h"
#include "running/percorso_marcia.h"
#include "sidecar/chiavi_accessorio.h"

namespace gs {
namespace {

// The train file's points the documents show, as the file writes them.
struct StazioneDocumento {
  std::string nome;      // as the train file writes it
  std::string mostrato;  // as the documents show it
  std::int64_t posizione_m = 0;
  std::int64_t sosta_s = 0;
  std::int64_t partenza_s = 0;
  const VoceLetta* voce = nullptr;
};

// The step of the times the sheet computes: half a minute.
constexpr double kPassoOrarioScheda = 30;

// The train's box: category, " n. " and number.
constexpr std::size_t kLarghezzaBoxTreno = 19;

struct Rallentamento {
  std::int64_t x = 0, v = 0, l = 0, f_tt = 0;
};

class Compositore {
 public:
  explicit Compositore(const Analisi& analisi)
      : analisi_(analisi), testi_(analisi.accessorio.documenti) {}

  DocumentiAutore componi() {
    raccogli();
    DocumentiAutore risultato;
    std::vector<DocumentoAutore> documenti;
    for (const FileElencato& file : elenco_file()) {
      if (file.ruolo != RuoloFile::documento) continue;
      if (std::optional<ListaRighe> righe = documento(file.quale)) {
        documenti.push_back({file.nome(analisi_.id), std::move(*righe)});
      }
    }
    risultato.diagnostiche = std::move(diagnostiche_);
    if (!con_errori(risultato.diagnostiche)) risultato.documenti = std::move(documenti);
    return risultato;
  }

 private:
  // At `voce`'s field `campo` where given and written, else at the entry.
  void dici(Gravita gravita, const VoceLetta* voce, std::string codice, std::string messaggio,
            std::string_view campo = {}) {
    std::int64_t riga = voce ? voce->riga : 0;
    std::int64_t colonna = voce ? voce->colonna : 0;
    if (voce != nullptr && !campo.empty()) {
      const auto campi = voce_grammatica(voce->tipo).campi;
      for (std::size_t i = 0; i < campi.size() && i < voce->righe.size() && i < voce->colonne.size(); ++i) {
        if (campi[i].nome != campo) continue;
        riga = voce->righe[i];
        colonna = voce->colonne[i];
      }
    }
    diagnostiche_.push_back(diagnostica(gravita, voce ? voce->file : nome_descrizione_treno(analisi_.id),
                                        riga, colonna, std::move(codice), std::move(messaggio)));
  }

  void dici_accessorio(Gravita gravita, const std::string& chiave, std::string codice,
                       std::string messaggio) {
    const auto riga = analisi_.accessorio.righe.find(chiave);
    diagnostiche_.push_back(diagnostica(gravita, nome_accessorio(analisi_.id),
                                        riga == analisi_.accessorio.righe.end() ? 0 : riga->second,
                                        0, std::move(codice), std::move(messaggio)));
  }

  const VoceLetta* voce_treno_prima() const {
    for (const VoceLetta& v : analisi_.registro->voci) {
      if (v.tipo == TipoVoce::stazione) return &v;
    }
    return nullptr;
  }

  // The lines of one document; none where they cannot be written (the error
  // says why) or `quale` is no document.
  std::optional<ListaRighe> documento(QualeFile quale) {
    switch (quale) {
      case QualeFile::note: return righe_note(testi_);
      case QualeFile::rallentamenti: return ordine();
      case QualeFile::scheda_treno: return scheda();
      default: return std::nullopt;
    }
  }

  std::optional<ListaRighe> scheda() {
    std::vector<RigaScheda> righe = righe_scheda();
    try {
      return righe_scheda_autore(titolo(), righe);
    } catch (const std::length_error&) {
      dici(Gravita::errore, voce_treno_prima(), "document-too-long",
           "the timetable sheet would have " + std::to_string(righe.size() + kPrimaRigaTabellaScheda) +
               " lines, more than the 1000 a document holds: name fewer landmarks");
      return std::nullopt;
    }
  }

  static std::int64_t campo(const VoceLetta& v, std::string_view nome) {
    return valore_campo(v, nome).value_or(0);
  }

  void raccogli() {
    std::optional<std::int64_t> limite_prima;
    for (const VoceLetta& v : analisi_.registro->voci) {
      switch (v.tipo) {
        case TipoVoce::stazione: raccogli_stazione(v); break;
        case TipoVoce::velocita: {
          const std::int64_t kmh = campo(v, "speed");
          if (limite_prima != kmh) limiti_[campo(v, "position")] = kmh;
          limite_prima = kmh;
          limite_massimo_ = std::max(limite_massimo_, kmh);
          break;
        }
        case TipoVoce::rallentamento:
          rallentamenti_.push_back({campo(v, "position"), campo(v, "v"), campo(v, "l"), campo(v, "f_tt")});
          break;
        case TipoVoce::massa_frenata: percentuale_ = campo(v, "braked mass"); break;
        case TipoVoce::vetture: vetture_ = campo(v, "coaches"); break;
        default: break;
      }
    }
    std::sort(rallentamenti_.begin(), rallentamenti_.end(),
              [](const Rallentamento& a, const Rallentamento& b) { return a.x < b.x; });
    controlla_nomi_stazioni();
    // The analysis ran it already, with the same route, train and arrival.
    if (analisi_.marcia) {
      marcia_ = &*analisi_.marcia;
    } else if ((propria_ = marcia())) {
      marcia_ = &*propria_;
    }
  }

  void raccogli_stazione(const VoceLetta& v) {
    StazioneDocumento s;
    s.nome = v.nome;
    const auto mostrato = testi_.nomi_stazioni.find(v.nome);
    s.mostrato = mostrato == testi_.nomi_stazioni.end() ? v.nome : mostrato->second;
    s.posizione_m = campo(v, "position");
    s.sosta_s = campo(v, "ac");
    s.partenza_s = (campo(v, "hours") * 60 + campo(v, "minutes")) * 60 + campo(v, "seconds");
    s.voce = &v;
    if (s.mostrato.size() > static_cast<std::size_t>(kLarghezzaNomeScheda)) {
      dici(Gravita::errore, &v, "document-name-too-long",
           "the station's name \"" + testo_utf8(v.nome) + "\" is " + std::to_string(v.nome.size()) +
               " characters long; the timetable sheet's column holds " +
               numero_breve(kLarghezzaNomeScheda) + ": give it a shorter name under "
               "[station_names] in the sidecar");
    }
    stazioni_.push_back(std::move(s));
  }

  // A name under [station_names] that no station of the train file has.
  void controlla_nomi_stazioni() {
    std::vector<std::string> nomi;
    for (const StazioneDocumento& s : stazioni_) nomi.push_back(s.nome);
    for (const auto& [nome, mostrato] : testi_.nomi_stazioni) {
      if (std::find(nomi.begin(), nomi.end(), nome) != nomi.end()) continue;
      std::string messaggio = "[station_names] names \"" + testo_utf8(nome) +
                              "\", which is no station of the train file";
      // Compared in lower case, as "did you mean" compares.
      std::vector<std::string> minuscoli = nomi;
      for (std::string& m : minuscoli) {
        std::transform(m.begin(), m.end(), m.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
      }
      // The same name in other capitals, or with blanks around it: that
      // station was plainly meant, and its display name is lost.
      std::string pulito = nome;
      std::transform(pulito.begin(), pulito.end(), pulito.begin(),
                     [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
      pulito.erase(0, pulito.find_first_not_of(' '));
      pulito.erase(pulito.find_last_not_of(' ') + 1);
      const auto uguale = std::find(minuscoli.begin(), minuscoli.end(), pulito);
      const bool intesa = uguale != minuscoli.end();
      if (intesa) {
        messaggio += ": names are compared as written; write \"" +
                     testo_utf8(nomi[static_cast<std::size_t>(uguale - minuscoli.begin())]) + "\"";
      } else if (const auto simile = somigliante(nome, minuscoli)) {
        const auto i = std::find(minuscoli.begin(), minuscoli.end(), *simile) - minuscoli.begin();
        messaggio += ": did you mean \"" + testo_utf8(nomi[static_cast<std::size_t>(i)]) + "\"?";
      }
      dici_accessorio(intesa ? Gravita::errore : Gravita::avviso, "station_names." + nome,
                      "document-unknown-station",
                      messaggio + (intesa ? "; it is passed over, and its display name is lost"
                                          : "; it is passed over"));
    }
  }

  std::optional<MarciaCalcolata> marcia() const {
    if (!analisi_.esito.percorso_presente || !analisi_.tabelle || !analisi_.registro) {
      return std::nullopt;
    }
    const std::optional<std::int64_t> arrivo =
        analisi_.accessorio.arrivo ? std::optional<std::int64_t>(analisi_.accessorio.arrivo->secondi)
                                   : std::nullopt;
    return calcola_marcia(percorso_da_tabelle(*analisi_.tabelle, *analisi_.registro),
                          analisi_.accessorio.treno, arrivo);
  }

  // ---- The notes and the slowdown order ----

  std::string nome_linea() const {
    if (!testi_.linea.empty() || stazioni_.empty()) return testi_.linea;
    return stazioni_.front().mostrato + " " + stazioni_.back().mostrato;
  }

  ListaRighe ordine() const {
    std::vector<VoceOrdine> voci;
    for (std::size_t i = 0; i < rallentamenti_.size(); ++i) voci.push_back(voce_ordine(i));
    return righe_ordine(nome_linea(), analisi_.id.numero_treno, voci);
  }

  VoceOrdine voce_ordine(std::size_t i) const {
    const Rallentamento& r = rallentamenti_[i];
    VoceOrdine v{{}, {}, r.x, r.v, r.l, {}};
    const StazioneDocumento* dentro = nullptr;
    const StazioneDocumento* prima = nullptr;
    const StazioneDocumento* dopo = nullptr;
    for (const StazioneDocumento& s : stazioni_) {
      if (s.posizione_m >= r.x && s.posizione_m <= r.x + r.l && dentro == nullptr) dentro = &s;
      if (s.posizione_m < r.x) prima = &s;
      if (s.posizione_m > r.x + r.l && dopo == nullptr) dopo = &s;
    }
    if (dentro != nullptr) {
      v.fra = dentro->mostrato;
    } else {
      v.fra = prima ? prima->mostrato : "";
      v.e = dopo ? dopo->mostrato : "";
    }
    std::string lettere;
    const auto aggiungi = [&lettere](char c) {
      lettere += lettere.empty() ? "" : " ";
      lettere += c;
    };
    if (r.f_tt != 0) aggiungi('A');
    if (dentro != nullptr) aggiungi('B');
    // Contiguous: the second's warning board stands within the first or right at its end.
    const auto contigui = [](const Rallentamento& primo, const Rallentamento& secondo) {
      return secondo.x - kAnticipoAvviso <= primo.x + primo.l;
    };
    const bool contiguo_prima = i > 0 && contigui(rallentamenti_[i - 1], r);
    const bool contiguo_dopo = i + 1 < rallentamenti_.size() && contigui(r, rallentamenti_[i + 1]);
    if (contiguo_prima || contiguo_dopo) aggiungi('D');
    v.prescrizioni = lettere;
    return v;
  }

  // ---- The timetable sheet ----

  TitoloScheda titolo() {
    TitoloScheda t;
    const std::string numero = testi_.numero.empty() ? analisi_.id.numero_treno : testi_.numero;
    t.treno = testi_.categoria.empty() ? numero : testi_.categoria + " n. " + numero;
    if (t.treno.size() > kLarghezzaBoxTreno) {
      dici(Gravita::errore, nullptr, "document-name-too-long",
           "the train's box on the timetable sheet holds " + std::to_string(kLarghezzaBoxTreno) +
               " characters, and \"" + testo_utf8(t.treno) + "\" has " +
               std::to_string(t.treno.size()) + ": give the number the sheet shows as [sheet] "
               "number in the sidecar");
    }
    t.origine = estremo(testi_.origine, true);
    t.destinazione = estremo(testi_.destinazione, false);
    t.classe = testi_.classe;
    if (t.classe.empty() && limite_massimo_ > 0) {
      // The rank's letter as the sidecar writes it.
      const ValoreChiave rango = chiave_accessorio("train", "rank")->valore(analisi_.accessorio);
      t.classe = "V" + std::to_string(limite_massimo_) + " " + std::get<std::string>(rango);
    }
    t.percentuale = std::to_string(percentuale_) + "%";
    t.classificazione = testi_.classificazione;
    t.massa = testi_.massa_frenata;
    if (t.massa.empty()) {
      const double tonnellate = massa_treno(analisi_.accessorio.treno, static_cast<std::int32_t>(vetture_)) *
                                static_cast<double>(percentuale_) / 100.0;
      t.massa = std::to_string(static_cast<std::int64_t>(arrotonda_pari(tonnellate))) + "T";
    }
    return t;
  }

  // The origin or destination the title shows: the sidecar's, else the first
  // or last station's, which must fit the title's narrower room.
  std::string estremo(const std::string& dato, bool origine) {
    if (!dato.empty() || stazioni_.empty()) return dato;
    const StazioneDocumento& s = origine ? stazioni_.front() : stazioni_.back();
    // A name too long for the table's column too is said once, there.
    if (s.mostrato.size() > static_cast<std::size_t>(kLarghezzaEstremoScheda) &&
        s.mostrato.size() <= static_cast<std::size_t>(kLarghezzaNomeScheda)) {
      dici(Gravita::errore, s.voce, "document-name-too-long",
           "the timetable sheet's title holds a name of " + numero_breve(kLarghezzaEstremoScheda) +
               " characters, and \"" + testo_utf8(s.mostrato) + "\" has " +
               std::to_string(s.mostrato.size()) + ": give the title's name as [sheet] " +
               (origine ? "origin" : "destination") + " in the sidecar");
    }
    return s.mostrato;
  }

  std::vector<RigaScheda> righe_scheda() {
    std::map<std::int64_t, RigaScheda> per_posizione;
    for (const auto& [posizione, kmh] : limiti_) {
      RigaScheda& r = per_posizione[posizione];
      r.posizione_m = posizione;
      r.limite_kmh = kmh;
    }
    for (const auto& [chiave, nome] : testi_.riferimenti) {
      const std::int64_t posizione = std::stoll(chiave);
      RigaScheda& r = per_posizione[posizione];
      r.posizione_m = posizione;
      r.nome = nome;
    }
    for (auto& [posizione, r] : per_posizione) {
      if (r.nome.empty()) r.nome = "Km " + chilometri(posizione);
      r.orario = campo_passaggio(passaggio(posizione));
    }
    for (std::size_t i = 0; i < stazioni_.size(); ++i) {
      const StazioneDocumento& s = stazioni_[i];
      RigaScheda& r = per_posizione[s.posizione_m];
      r.posizione_m = s.posizione_m;
      r.nome = s.mostrato;
      r.orario = orario_stazione(i);
    }
    std::vector<RigaScheda> righe;
    for (auto& [posizione, r] : per_posizione) righe.push_back(std::move(r));
    return righe;
  }

  // When a train that keeps the timetable passes a point: the fastest run
  // stretched to the timetabled times either side, to the nearest half
  // minute but never past them.
  std::string passaggio(std::int64_t posizione_m) const {
    if (!marcia_) return "";
    const std::optional<double> orario =
        orario_disteso(*marcia_, static_cast<std::int32_t>(posizione_m), kPassoOrarioScheda);
    if (!orario) return "";
    return orario_scheda(static_cast<std::int64_t>(arrotonda_pari(*orario)));
  }

  std::string orario_stazione(std::size_t i) {
    const StazioneDocumento& s = stazioni_[i];
    if (i == 0) return campo_partenza(orario_scheda(s.partenza_s));
    if (i + 1 == stazioni_.size()) {
      if (analisi_.accessorio.arrivo) return campo_arrivo(orario_scheda(analisi_.accessorio.arrivo->secondi));
      return campo_arrivo(passaggio(s.posizione_m));
    }
    if (s.sosta_s == 0) return campo_passaggio(orario_scheda(s.partenza_s));
    if (s.partenza_s % 60 != 0) {
      dici(Gravita::errore, s.voce, "document-time-not-shown",
           "the departure from " + testo_utf8(s.nome) + " at " + orario_scheda(s.partenza_s) +
               " has seconds, and the timetable sheet shows a stop's departure in whole "
               "minutes: the sheet would tell the driver another time",
           "seconds");
    }
    return campo_fermata(orario_scheda(s.partenza_s - s.sosta_s), orario_scheda(s.partenza_s));
  }

  const Analisi& analisi_;
  const TestiDocumenti& testi_;
  std::vector<StazioneDocumento> stazioni_;
  std::map<std::int64_t, std::int64_t> limiti_;  // the train's limit changes, by position
  std::vector<Rallentamento> rallentamenti_;
  std::int64_t limite_massimo_ = 0;
  std::int64_t percentuale_ = 0;
  std::int64_t vetture_ = 0;
  std::optional<MarciaCalcolata> propria_;  // where the analysis has none
  const MarciaCalcolata* marcia_ = nullptr;
  std::vector<Diagnostica> diagnostiche_;
};

}  // namespace

DocumentiAutore documenti_autore(const Analisi& analisi) {
  if (analisi.errori_nelle_descrizioni() || !analisi.registro) return {};
  return Compositore(analisi).componi();
}

namespace {

std::vector<std::string> righe_di(std::string_view byte) {
  std::vector<std::string> righe;
  std::size_t inizio = 0;
  while (inizio < byte.size()) {
    std::size_t fine = byte.find('\n', inizio);
    if (fine == std::string_view::npos) fine = byte.size();
    std::string riga(byte.substr(inizio, fine - inizio));
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    righe.push_back(std::move(riga));
    inizio = fine + 1;
  }
  return righe;
}

// The name a sheet's table row shows, without its padding; none for a line
// that is no such row.
std::optional<std::string> nome_riga_scheda(const std::string& riga) {
  const std::size_t fine = kColonnaNomeScheda + static_cast<std::size_t>(kLarghezzaNomeScheda);
  if (riga.size() <= fine || riga[kColonnaNomeScheda - 2] != '|' || riga[fine] != '|') {
    return std::nullopt;
  }
  std::string nome = riga.substr(kColonnaNomeScheda, static_cast<std::size_t>(kLarghezzaNomeScheda));
  while (!nome.empty() && nome.back() == ' ') nome.pop_back();
  if (nome.empty() || nome.find_first_not_of('_') == std::string::npos) return std::nullopt;
  return nome;
}

std::string citata(const std::string& riga) {
  std::string t = riga;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  return "\"" + testo_visibile(testo_utf8(t)) + "\"";
}

// What differs first, in words, at line `n` (from 0).
std::string differenza(const std::vector<std::string>& vecchie, const std::vector<std::string>& nuove,
                       std::size_t n, bool scheda) {
  if (n >= vecchie.size()) return "it ends before " + citata(nuove[n]) + ", which it now holds";
  if (n >= nuove.size()) return "it goes on with " + citata(vecchie[n]) + ", which it no longer holds";
  if (scheda && n + 1 >= kPrimaRigaTabellaScheda) {
    if (const std::optional<std::string> nome = nome_riga_scheda(vecchie[n])) {
      bool presente = false;
      for (const std::string& r : nuove) presente = presente || nome_riga_scheda(r) == nome;
      if (!presente) {
        return "the sheet lists " + testo_utf8(*nome) + ", which is not a station or point of this "
               "scenario";
      }
    }
  }
  return "it reads " + citata(vecchie[n]) + " where it now reads " + citata(nuove[n]);
}

}  // namespace

std::vector<Diagnostica> documenti_stantii(const DocumentiAutore& documenti,
                                           const Cartella& cartella) {
  constexpr std::uint64_t kByteMassimi = 1u << 20;
  std::vector<Diagnostica> stantii;
  for (const DocumentoAutore& d : documenti.documenti) {
    const std::string percorso = cartella.file(d.nome);
    if (!cartella.disco().stato(percorso, Disco::Collegamenti::segui).presente()) continue;
    const std::string vecchio = cartella.disco().leggi(percorso, kByteMassimi);
    const std::string nuovo = testo_documento(d.righe);
    if (vecchio == nuovo) continue;
    const std::vector<std::string> vecchie = righe_di(vecchio);
    const std::vector<std::string> nuove = righe_di(nuovo);
    std::size_t n = 0;
    while (n < vecchie.size() && n < nuove.size() && vecchie[n] == nuove[n]) ++n;
    const bool scheda = d.nome.ends_with("_scheda_treno.txt");
    std::string perche = n < vecchie.size() || n < nuove.size()
                             ? differenza(vecchie, nuove, n, scheda)
                             : "its line ends differ (CR LF)";
    stantii.push_back(diagnostica(
        Gravita::avviso, d.nome, static_cast<std::int64_t>(std::min(n, vecchie.size())) + 1, 0,
        "document-stale",
        "this driver document is not the one the scenario gives now: " + perche +
            "; `scenario_tool documents` writes it anew"));
  }
  return stantii;
}

void scrivi_documenti_autore(const DocumentiAutore& documenti, const Cartella& cartella) {
  for (const DocumentoAutore& d : documenti.documenti) scrivi_documento(d.righe, cartella, d.nome);
}

}  // namespace gs
