#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "lsp/ingresso_standard.h"

namespace gs::lsp {
namespace {

class IngressoWindows : public FonteByte {
 public:
  std::size_t leggi(char* dove, std::size_t quanti) override {
    DWORD letti = 0;
    const DWORD massimo = quanti > 0x10000000 ? 0x10000000 : static_cast<DWORD>(quanti);
    if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), dove, massimo, &letti, nullptr)) return 0;
    return letti;
  }

  bool in_attesa() override {
    DWORD disponibili = 0;
    return PeekNamedPipe(GetStdHandle(STD_INPUT_HANDLE), nullptr, 0, nullptr, &disponibili,
                         nullptr) != 0 &&
           disponibili > 0;
  }
};

}  // namespace

std::unique_ptr<FonteByte> ingresso_standard() { return std::make_unique<IngressoWindows>(); }

void flussi_binari() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace gs::lsp
