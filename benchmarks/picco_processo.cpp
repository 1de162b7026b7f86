// picco_processo: runs one command once as a whole process, its output thrown
// away, and prints its peak resident memory (wait4, ru_maxrss) and how it
// ended, whatever its exit status: the hostile inputs scripts/bench feeds the
// programs are meant to fail. POSIX only; Linux gives ru_maxrss in KiB.
//
//   picco_processo COMMAND...
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: picco_processo COMMAND...\n");
    return 2;
  }
  std::vector<char*> comando(argv + 1, argv + argc);
  comando.push_back(nullptr);
  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&azioni, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t figlio = 0;
  const int errore = posix_spawn(&figlio, comando[0], &azioni, nullptr, comando.data(), environ);
  posix_spawn_file_actions_destroy(&azioni);
  if (errore != 0) {
    std::fprintf(stderr, "picco_processo: cannot start %s: %s\n", comando[0], std::strerror(errore));
    return 2;
  }
  int stato = 0;
  rusage uso{};
  if (wait4(figlio, &stato, 0, &uso) < 0) {
    std::perror("picco_processo: wait4");
    return 2;
  }
  std::printf("peak_rss_bytes=%lld\n", static_cast<long long>(uso.ru_maxrss) * 1024);
  if (WIFEXITED(stato)) {
    std::printf("exit_status=%d\n", WEXITSTATUS(stato));
  } else {
    std::printf("signal=%d\n", WIFSIGNALED(stato) ? WTERMSIG(stato) : 0);
  }
  return 0;
}
