#include "base/cartella_di_lavoro.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "base/errore_file.h"
#include "base/file_system.h"
#include "base/testo_utf8.h"

namespace gs {
namespace {

constexpr const char* kPrefisso = ".genera_scenario-";  // then characters of its own
// The switch under way: which working directory, which names go in, which go.
constexpr const char* kGiornale = ".genera_scenario.giornale";
// Where an earlier version wrote its journal before putting it in place.
constexpr const char* kGiornaleNuovo = ".genera_scenario.giornale.nuovo";
constexpr const char* kIntestazioneGiornale = "genera_scenario set 1";
constexpr std::string_view kInizioIntestazione = "genera_scenario set ";
constexpr std::uint64_t kMassimoGiornale = 1 << 20;

struct Giornale {
  std::string lavoro;  // the working directory's name in the destination
  std::vector<std::string> da_posare;
  std::vector<std::string> da_togliere;
};

std::string testo_giornale(const Giornale& g) {
  std::string testo = std::string(kIntestazioneGiornale) + "\nwork " + g.lavoro + "\n";
  for (const auto& nome : g.da_posare) testo += "place " + nome + "\n";
  for (const auto& nome : g.da_togliere) testo += "remove " + nome + "\n";
  return testo + "end\n";
}

// A name in the folder: a plain file name, nothing that leads elsewhere (no
// "..", no separator of either system, so nothing absolute).
bool nome_semplice(const std::string& nome) {
  return !nome.empty() && nome != "." && nome != ".." &&
         nome.find_first_of("/\\\n") == std::string::npos;
}

// A name a set may put in place or remove: a plain one, and none the sets
// keep for their journal and working directories.
bool nome_dell_insieme(const std::string& nome) {
  return nome_semplice(nome) && nome != kGiornale && nome != kGiornaleNuovo &&
         nome.rfind(kPrefisso, 0) != 0;
}

// A journal as read: the switch it records, or why it is none to follow.
struct LetturaGiornale {
  std::optional<Giornale> giornale;
  std::string difetto;
};

LetturaGiornale difettoso(std::string difetto) { return {std::nullopt, std::move(difetto)}; }

std::vector<std::string> righe_di(std::string_view testo) {
  std::vector<std::string> righe;
  for (std::size_t inizio = 0; inizio < testo.size();) {
    const std::size_t fine = std::min(testo.find('\n', inizio), testo.size());
    righe.emplace_back(testo.substr(inizio, fine - inizio));
    inizio = fine + 1;
  }
  return righe;
}

// The reader stops at the first thing that is not as this program writes it:
// a journal of another version, one cut short, a line it does not know, a
// name that is not a plain file name of the folder.
LetturaGiornale leggi_giornale(std::string_view testo) {
  const std::vector<std::string> righe = righe_di(testo);
  if (righe.empty() || righe.front() != kIntestazioneGiornale) {
    if (!righe.empty() && righe.front().rfind(kInizioIntestazione, 0) == 0) {
      return difettoso("it is of a version this program does not know ('" +
                       testo_visibile(righe.front()) + "')");
    }
    return difettoso(std::string("it does not begin with '") + kIntestazioneGiornale + "'");
  }
  if (testo.back() != '\n' || righe.back() != "end") {
    return difettoso("it is cut short (its last line is not 'end')");
  }
  Giornale g;
  for (std::size_t i = 1; i + 1 < righe.size(); ++i) {
    const std::string& riga = righe[i];
    const std::size_t spazio = std::min(riga.find(' '), riga.size());
    const std::string chiave = riga.substr(0, spazio);
    std::string nome = riga.substr(std::min(spazio + 1, riga.size()));
    const bool nota = (chiave == "work" && i == 1) || chiave == "place" || chiave == "remove";
    if (!nota) {
      return difettoso("its line " + std::to_string(i + 1) + " is none this program writes ('" +
                       testo_visibile(riga) + "')");
    }
    if (!nome_semplice(nome)) {
      return difettoso("it names '" + testo_visibile(nome) + "', which is no file in the folder");
    }
    if (chiave == "work") g.lavoro = std::move(nome);
    else if (chiave == "place") g.da_posare.push_back(std::move(nome));
    else g.da_togliere.push_back(std::move(nome));
  }
  if (g.lavoro.rfind(kPrefisso, 0) != 0) {
    return difettoso("it names no working directory of this program");
  }
  return {std::move(g), {}};
}

// Writes the journal into the working directory, beside the set; it is made
// durable with the set's files (see posa) and then moved into place in one
// rename: it stands whole or not at all.
void scrivi_giornale(const Cartella& lavoro, const Giornale& g) {
  auto file = lavoro.disco().crea(lavoro.file(kGiornale));
  file->scrivi(testo_giornale(g));
  file->chiudi();
}

std::string crea_lavoro(const Cartella& destinazione) {
  try {
    return destinazione.disco().crea_cartella_unica(destinazione.file(kPrefisso));
  } catch (const ErroreFile& guasto) {
    throw ErroreFile("create a working directory in", destinazione.percorso, guasto.motivo());
  }
}

bool presente(Disco& disco, const std::string& percorso) {
  return disco.stato(percorso, Disco::Collegamenti::non_seguire).presente();
}

// `cartella` and everything in it, links removed and never followed; each
// name that cannot be removed stays, and the rest goes all the same. True
// once `cartella` is gone.
bool rimuovi_tutto(const Cartella& cartella) {
  Disco& disco = cartella.disco();
  try {
    for (const VoceCartella& voce : disco.elenca(cartella.percorso)) {
      const std::string percorso = cartella.file(voce.nome);
      try {
        if (voce.proprio == GenereFile::cartella) {
          rimuovi_tutto(Cartella(disco, percorso, cartella.separatore));
        } else {
          disco.rimuovi(percorso);
        }
      } catch (const ErroreFile&) {
      }
    }
    disco.rimuovi(cartella.percorso);
    return true;
  } catch (const ErroreFile&) {
  }
  try {
    return !presente(disco, cartella.percorso);
  } catch (const ErroreFile&) {
    return false;
  }
}

// The switch the journal records, from wherever it was cut off: every name
// still in the working directory goes in, every name to go goes; then the
// journal goes. Each step may already have been done. The set is whole once
// it returns; the sentence says why the journal could not be removed, which
// the next start tries again.
std::optional<std::string> completa(const Cartella& destinazione, const Giornale& g) {
  Disco& disco = destinazione.disco();
  const Cartella lavoro(disco, destinazione.file(g.lavoro), destinazione.separatore);
  for (const auto& nome : g.da_posare) {
    if (presente(disco, lavoro.file(nome))) {
      disco.rinomina(lavoro.file(nome), destinazione.file(nome));
    }
  }
  for (const auto& nome : g.da_togliere) {
    if (presente(disco, destinazione.file(nome))) disco.rimuovi(destinazione.file(nome));
  }
  disco.sincronizza_cartella(destinazione.percorso);
  // The switch is durable: a journal that outlives a power cut only has the
  // next start do it again, which changes nothing.
  try {
    disco.rimuovi(destinazione.file(kGiornale));
  } catch (const ErroreFile& guasto) {
    return "could not remove " + destinazione.file(kGiornale) + " (" + guasto.motivo() +
           "); the set is whole, and the next run removes it";
  }
  return std::nullopt;
}

// What stopped runs left in the destination: a journal, a journal half
// written, working directories.
struct Resti {
  bool giornale = false;
  std::vector<VoceCartella> altri;
};

Resti resti(const Cartella& destinazione) {
  Resti r;
  for (VoceCartella& voce : destinazione.disco().elenca(destinazione.percorso)) {
    if (voce.nome == kGiornale) r.giornale = true;
    else if (voce.nome.rfind(kPrefisso, 0) == 0 || voce.nome == kGiornaleNuovo) {
      r.altri.push_back(std::move(voce));
    }
  }
  return r;
}

// With the lock held: finishes a recorded switch, then removes the rest.
std::vector<std::string> ripristina_sotto_blocco(const Cartella& destinazione) {
  Disco& disco = destinazione.disco();
  std::vector<std::string> fatto;
  Resti r = resti(destinazione);
  if (r.giornale) {
    const std::string percorso = destinazione.file(kGiornale);
    const LetturaGiornale letto = leggi_giornale(disco.leggi(percorso, kMassimoGiornale));
    const std::optional<Giornale>& g = letto.giornale;
    if (!g) {
      throw ErroreFile("read", percorso,
                       "not a journal this program can follow: " + letto.difetto +
                           "; it is left as it is: check the files beside it, then remove it");
    }
    const auto non_tolto = completa(destinazione, *g);
    const std::size_t quanti = g->da_posare.size();
    fatto.push_back("finished putting in place the " + std::to_string(quanti) +
                    (quanti == 1 ? " file" : " files") +
                    " of a set that a stopped run had begun to put in " + destinazione.percorso);
    if (non_tolto) fatto.push_back(*non_tolto);
    r = resti(destinazione);
  }
  for (const VoceCartella& voce : r.altri) {
    const std::string percorso = destinazione.file(voce.nome);
    bool tolto = true;
    if (voce.proprio == GenereFile::cartella) {
      tolto = rimuovi_tutto(Cartella(disco, percorso, destinazione.separatore));
    } else {
      disco.rimuovi(percorso);
    }
    if (!tolto) {
      fatto.push_back("could not remove " + percorso + ", which a stopped run left");
    } else {
      fatto.push_back("removed " + percorso + ", which a stopped run left");
    }
  }
  return fatto;
}

std::unique_ptr<BloccoCartella> blocca(const Cartella& destinazione) {
  return destinazione.disco().blocca(destinazione.percorso, kAttesaBlocco);
}

bool e_cartella(Disco& disco, const std::string& percorso) {
  return disco.stato(percorso, Disco::Collegamenti::non_seguire).genere == GenereFile::cartella;
}

}  // namespace

std::vector<std::string> ripristina(const Cartella& destinazione) {
  Resti r;
  try {
    r = resti(destinazione);
  } catch (const ErroreFile&) {
    return {};  // a folder that cannot be listed is the caller's to report
  }
  if (!r.giornale && r.altri.empty()) return {};
  const auto blocco = blocca(destinazione);
  return ripristina_sotto_blocco(destinazione);
}

CartellaDiLavoro::CartellaDiLavoro(Cartella destinazione)
    : destinazione_(std::move(destinazione)),
      blocco_(blocca(destinazione_)),
      ripristini_(ripristina_sotto_blocco(destinazione_)),
      lavoro_(destinazione_.disco(), crea_lavoro(destinazione_), destinazione_.separatore) {}

CartellaDiLavoro::~CartellaDiLavoro() {
  // A switch cut off needs the new files where the journal says they are;
  // a set put in place took its working directory away already.
  if (scambio_aperto_ || lavoro_rimosso_) return;
  try {
    rimuovi_tutto(lavoro_);
  } catch (const std::exception&) {
    // Out of memory while listing: the working directory stays behind.
  }
}

void CartellaDiLavoro::gia_durevoli(const std::vector<std::string>& nomi) {
  durevoli_.insert(nomi.begin(), nomi.end());
}

std::vector<std::string> CartellaDiLavoro::posa(const std::vector<std::string>& da_posare,
                                                const std::vector<std::string>& da_togliere) {
  Disco& disco = destinazione_.disco();
  for (const auto* nomi : {&da_posare, &da_togliere}) {
    for (const auto& nome : *nomi) {
      if (nome_dell_insieme(nome)) continue;
      throw ErroreFile("replace", destinazione_.file(nome),
                       "no plain file name, or one a set of files keeps for its journal");
    }
  }
  // A failing look at a file of the set names its destination path.
  return in_lavoro([&](const Cartella& lavoro) {
    for (const auto& nome : da_posare) {
      if (presente(disco, lavoro.file(nome)) && e_cartella(disco, destinazione_.file(nome))) {
        throw ErroreFile("replace", destinazione_.file(nome), std::strerror(EISDIR));
      }
    }
    for (const auto& nome : da_togliere) {
      if (!presente(disco, lavoro.file(nome)) && e_cartella(disco, destinazione_.file(nome))) {
        throw ErroreFile("delete", destinazione_.file(nome), std::strerror(EISDIR));
      }
    }
    // The set is made durable, and the switch recorded, before the first
    // rename: from here on a stopped run is finished by the next one.
    Giornale g;
    g.lavoro = lavoro.percorso.substr(destinazione_.percorso.size() + 1);
    for (const auto& nome : da_posare) {
      if (presente(disco, lavoro.file(nome))) g.da_posare.push_back(nome);
    }
    for (const auto& nome : da_togliere) {
      if (!presente(disco, lavoro.file(nome))) g.da_togliere.push_back(nome);
    }
    scrivi_giornale(lavoro, g);
    std::vector<std::string> durevoli{lavoro.file(kGiornale)};
    for (const auto& nome : g.da_posare) {
      if (!durevoli_.contains(nome)) durevoli.push_back(lavoro.file(nome));
    }
    disco.sincronizza_file(durevoli);
    disco.sincronizza_cartella(lavoro.percorso);
    disco.rinomina(lavoro.file(kGiornale), destinazione_.file(kGiornale));
    scambio_aperto_ = true;  // the journal stands: the files stay for whoever finishes
    disco.sincronizza_cartella(destinazione_.percorso);
    std::vector<std::string> non_tolti;
    if (auto non_tolto = completa(destinazione_, g)) non_tolti.push_back(std::move(*non_tolto));
    scambio_aperto_ = false;
    lavoro_rimosso_ = rimuovi_tutto(lavoro);
    if (!lavoro_rimosso_) {
      non_tolti.push_back("could not remove the working directory " + lavoro.percorso +
                          "; the set is whole, and the next run removes it");
    }
    return non_tolti;
  });
}

std::string CartellaDiLavoro::percorso_finale(const std::string& percorso) const {
  const std::string radice = lavoro_.percorso + lavoro_.separatore;
  if (percorso.rfind(radice, 0) != 0) return percorso;
  return destinazione_.file(percorso.substr(radice.size()));
}

std::vector<std::string> scrivi_al_posto(Disco& disco, const std::string& percorso,
                                         std::string_view byte) {
  const std::filesystem::path completo(percorso);
  const std::string nome = completo.filename().string();
  const std::filesystem::path cartella =
      completo.has_parent_path() ? completo.parent_path() : std::filesystem::path(".");
  CartellaDiLavoro lavoro(Cartella(disco, cartella.string(), '/'));
  lavoro.in_lavoro([&](const Cartella& dove) {
    FileUscita file = sostituisci(disco, dove.file(nome));
    file.scrivi(byte);
    file.chiudi();
  });
  return lavoro.posa({nome});
}

namespace {

namespace fs = std::filesystem;

fs::path cartella_di(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

StatoFile attraverso(Disco& disco, const fs::path& percorso) {
  return disco.stato(percorso.string(), Disco::Collegamenti::segui);
}

// The system's own names (/dev/stdout, /proc/self/fd/1): no place for a
// working directory, and a name there that leads to a regular file is the
// caller's redirection, to be written into.
bool nome_del_sistema(const std::string& percorso) {
  const std::string normale = fs::path(percorso).lexically_normal().generic_string();
  return normale.rfind("/dev/", 0) == 0 || normale.rfind("/proc/", 0) == 0;
}

}  // namespace

std::optional<FileRaggiunto> file_raggiunto(Disco& disco, const std::string& uscita,
                                            const std::vector<FileProtetto>& protetti) {
  const fs::path percorso(uscita);
  const std::string nome = percorso.filename().string();
  const StatoFile file = attraverso(disco, percorso);
  std::optional<StatoFile> cartella;  // the output's directory, looked at where a name matches
  for (const FileProtetto& protetto : protetti) {
    const fs::path altro(protetto.percorso);
    if (!nome.empty() && nome == altro.filename().string()) {
      if (percorso.lexically_normal() == altro.lexically_normal()) {
        return FileRaggiunto{&protetto, ComeRaggiunto::stesso_nome};
      }
      if (!cartella) cartella = attraverso(disco, cartella_di(percorso));
      if (stesso_file(*cartella, attraverso(disco, cartella_di(altro)))) {
        return FileRaggiunto{&protetto, ComeRaggiunto::stessa_cartella};
      }
    }
    if (file.presente() && stesso_file(file, attraverso(disco, altro))) {
      return FileRaggiunto{&protetto, ComeRaggiunto::stesso_file};
    }
  }
  return std::nullopt;
}

UscitaScritta scrivi_uscita(Disco& disco, const std::string& percorso, std::string_view byte) {
  const StatoFile stato = disco.stato(percorso, Disco::Collegamenti::segui);
  const GenereFile genere = stato.genere;
  const bool flusso = genere == GenereFile::fifo || genere == GenereFile::dispositivo ||
                      (genere == GenereFile::regolare && nome_del_sistema(percorso));
  if (flusso) {
    FileUscita file = sostituisci(disco, percorso);
    file.scrivi(byte);
    file.chiudi();
    return {true, {}};
  }
  if (genere == GenereFile::socket || genere == GenereFile::altro) {
    throw ErroreFile("write", percorso, motivo_non_regolare(genere));
  }
  return {false, scrivi_al_posto(disco, percorso, byte)};
}

}  // namespace gs
