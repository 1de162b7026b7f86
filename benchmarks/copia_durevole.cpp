// copia_durevole: the least a durable copy costs, as a yardstick for the
// programs, which make every file they write durable. Copies each FILE into
// DIR (created or truncated), makes each copy durable (fsync) as it is closed,
// then makes DIR durable. Stops at the first failure, naming it (status 1).
// POSIX only.
//
//   copia_durevole FILE... DIR
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool fallisce(const char* operazione, const std::string& percorso) {
  std::fprintf(stderr, "copia_durevole: %s %s: %s\n", operazione, percorso.c_str(),
               std::strerror(errno));
  return false;
}

bool scrivi_tutto(int fd, const char* byte, ssize_t quanti, const std::string& percorso) {
  while (quanti > 0) {
    const ssize_t scritti = ::write(fd, byte, static_cast<std::size_t>(quanti));
    if (scritti < 0 && errno == EINTR) continue;
    if (scritti < 0) return fallisce("write", percorso);
    byte += scritti;
    quanti -= scritti;
  }
  return true;
}

bool copia(const std::string& da, const std::string& a) {
  const int sorgente = ::open(da.c_str(), O_RDONLY | O_CLOEXEC);
  if (sorgente < 0) return fallisce("open", da);
  const int destinazione = ::open(a.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (destinazione < 0) {
    ::close(sorgente);
    return fallisce("create", a);
  }
  std::vector<char> blocco(1 << 17);
  bool riuscita = true;
  for (;;) {
    const ssize_t letti = ::read(sorgente, blocco.data(), blocco.size());
    if (letti < 0 && errno == EINTR) continue;
    if (letti < 0) {
      riuscita = fallisce("read", da);
      break;
    }
    if (letti == 0) break;
    if (!scrivi_tutto(destinazione, blocco.data(), letti, a)) {
      riuscita = false;
      break;
    }
  }
  if (riuscita && ::fsync(destinazione) != 0) riuscita = fallisce("fsync", a);
  if (::close(destinazione) != 0 && riuscita) riuscita = fallisce("close", a);
  ::close(sorgente);
  return riuscita;
}

bool sincronizza_cartella(const std::string& cartella) {
  const int fd = ::open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fallisce("open", cartella);
  const bool riuscita = ::fsync(fd) == 0 || fallisce("fsync", cartella);
  ::close(fd);
  return riuscita;
}

std::string nome_base(const std::string& percorso) {
  const std::size_t barra = percorso.find_last_of('/');
  return barra == std::string::npos ? percorso : percorso.substr(barra + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: copia_durevole FILE... DIR\n");
    return 2;
  }
  const std::string cartella = argv[argc - 1];
  for (int i = 1; i < argc - 1; ++i) {
    const std::string da = argv[i];
    if (!copia(da, cartella + "/" + nome_base(da))) return 1;
  }
  return sincronizza_cartella(cartella) ? 0 : 1;
}
