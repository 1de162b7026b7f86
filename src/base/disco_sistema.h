// The machine's disk: every operation of Disco done by the system's own
// calls. Its platform part lives in disco_posix.cpp or disco_windows.cpp (one
// is built), what both share in disco_sistema.cpp. It holds no state.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/disco.h"

namespace gs {

class DiscoSistema final : public Disco {
 public:
  std::string leggi(const std::string& percorso, std::uint64_t massimo) override;
  StatoFile stato(const std::string& percorso, Collegamenti collegamenti) override;
  std::vector<VoceCartella> elenca(const std::string& cartella) override;
  std::unique_ptr<ScritturaFile> crea(const std::string& percorso) override;
  std::unique_ptr<ScritturaFile> prosegui(const std::string& percorso,
                                          std::uint64_t posizione) override;
  void crea_cartella(const std::string& percorso) override;
  std::string crea_cartella_unica(const std::string& inizio) override;
  void rinomina(const std::string& da, const std::string& a) override;
  void rimuovi(const std::string& percorso) override;
  void sincronizza_cartella(const std::string& cartella) override;
  void sincronizza_file(const std::vector<std::string>& percorsi) override;
  std::unique_ptr<BloccoCartella> blocca(const std::string& cartella,
                                         std::chrono::milliseconds attesa) override;
};

namespace sistema {

// What the platform part gives the common one: a file's written bytes made
// durable (0, or the system's error number).
int sincronizza_file(std::FILE* file);

// The file's written bytes sent on their way to the disk, without waiting for
// them: a hint, so that the wait for durability finds most of them there.
void avvia_scrittura(std::FILE* file);

// What the common part gives the platform one: the kind of a file as the
// standard library names it.
GenereFile genere_di(std::filesystem::file_type tipo);

}  // namespace sistema

}  // namespace gs
