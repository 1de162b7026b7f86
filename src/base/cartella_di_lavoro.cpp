#include "base/cartella_di_lavoro.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <utility>

#include "base/errore_file.h"
#include "base/file_system.h"

namespace gs {
namespace {

constexpr const char* kPrefisso = ".genera_scenario-";  // then characters of its own

std::string crea_lavoro(const Cartella& destinazione) {
  try {
    return destinazione.disco().crea_cartella_unica(destinazione.file(kPrefisso));
  } catch (const ErroreFile& guasto) {
    throw ErroreFile("create a working directory in", destinazione.percorso, guasto.motivo());
  }
}

// `cartella` and everything in it, links removed and never followed; each
// name that cannot be removed stays, and the rest goes all the same.
void rimuovi_tutto(const Cartella& cartella) {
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
  } catch (const ErroreFile&) {
  }
}

bool presente(Disco& disco, const std::string& percorso) {
  return disco.stato(percorso, Disco::Collegamenti::non_seguire).presente();
}

bool e_cartella(Disco& disco, const std::string& percorso) {
  return disco.stato(percorso, Disco::Collegamenti::non_seguire).genere == GenereFile::cartella;
}

}  // namespace

CartellaDiLavoro::CartellaDiLavoro(Cartella destinazione)
    : destinazione_(std::move(destinazione)),
      lavoro_(destinazione_.disco(), crea_lavoro(destinazione_), destinazione_.separatore) {}

CartellaDiLavoro::~CartellaDiLavoro() {
  try {
    rimuovi_tutto(lavoro_);
  } catch (const std::exception&) {
    // Out of memory while listing: the working directory stays behind.
  }
}

void CartellaDiLavoro::posa(const std::vector<std::string>& da_posare,
                            const std::vector<std::string>& da_togliere) {
  Disco& disco = destinazione_.disco();
  // A failing look at a file of the set names its destination path.
  in_lavoro([&](const Cartella& lavoro) {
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
    for (const auto& nome : da_posare) {
      if (presente(disco, lavoro.file(nome))) {
        disco.rinomina(lavoro.file(nome), destinazione_.file(nome));
      }
    }
    for (const auto& nome : da_togliere) {
      const std::string posato = destinazione_.file(nome);
      if (presente(disco, lavoro.file(nome)) || !presente(disco, posato)) continue;
      disco.rimuovi(posato);
    }
  });
}

std::string CartellaDiLavoro::percorso_finale(const std::string& percorso) const {
  const std::string radice = lavoro_.percorso + lavoro_.separatore;
  if (percorso.rfind(radice, 0) != 0) return percorso;
  return destinazione_.file(percorso.substr(radice.size()));
}

void scrivi_al_posto(Disco& disco, const std::string& percorso, std::string_view byte) {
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
  lavoro.posa({nome});
}

}  // namespace gs
