#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "lsp/ingresso_standard.h"

namespace gs::lsp {
namespace {

class IngressoPosix : public FonteByte {
 public:
  std::size_t leggi(char* dove, std::size_t quanti) override {
    for (;;) {
      const ssize_t letti = ::read(STDIN_FILENO, dove, quanti);
      if (letti >= 0) return static_cast<std::size_t>(letti);
      if (errno != EINTR) return 0;  // a failed read ends the stream as its end does
    }
  }

  bool in_attesa() override {
    pollfd attesa{STDIN_FILENO, POLLIN, 0};
    return ::poll(&attesa, 1, 0) > 0 && (attesa.revents & POLLIN) != 0;
  }
};

}  // namespace

std::unique_ptr<FonteByte> ingresso_standard() { return std::make_unique<IngressoPosix>(); }

void flussi_binari() {}

}  // namespace gs::lsp
