// The fourth fuzz target: arbitrary bytes as a scenario archive, read by the
// zip reader and held against its manifest by verify's checks: the path an
// author takes on an archive they did not make.
//
// The layout's checks must either give entries that lie within the bytes or
// throw ErroreArchivio; the reader must either give entries back or throw
// ErroreArchivio, within its caps; the checks must give a bounded list of
// problems and let nothing escape.
// Both read under caps smaller than verify's own (16 entries, 1 MB an entry,
// 4 MB in all), so that a small input that inflates a thousandfold stays
// within the run's memory limit; the caps themselves are the same code.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "archive/archivio_zip.h"
#include "archive/struttura_zip.h"
#include "archive/verifica_archivio.h"
#include "base/testo_utf8.h"
#include "banco.h"

namespace gs {
namespace {

using fuzz::controlla;
using fuzz::scoperta;

void prova(std::string_view byte) {
  const LimitiArchivio limiti{16, 1u << 20, 4u << 20};
  try {
    const auto centrale = struttura_zip(byte, limiti);
    controlla(centrale.size() <= limiti.voci, "more central entries than the cap");
    for (const VoceCentrale& voce : centrale) {
      controlla(voce.inizio < voce.fine && voce.fine <= byte.size(),
                testo_visibile(voce.nome) + ": an entry outside the bytes");
    }
  } catch (const ErroreArchivio&) {
  } catch (const std::exception& guasto) {
    scoperta(std::string("the layout's checks let out: ") + guasto.what());
  }
  try {
    const auto voci = leggi_zip(byte, limiti);
    controlla(voci.size() <= limiti.voci, "more entries than the cap");
    std::uint64_t totali = 0;
    for (const VoceArchivio& voce : voci) {
      controlla(voce.byte.size() <= limiti.byte_voce, voce.nome + ": more bytes than the cap");
      totali += voce.byte.size();
    }
    controlla(totali <= limiti.byte_totali, "more bytes in all than the cap");
  } catch (const ErroreArchivio&) {
  } catch (const std::exception& guasto) {
    scoperta(std::string("the zip reader let out: ") + guasto.what());
  }
  try {
    const VerificaArchivio v = verifica_archivio(byte, limiti);
    controlla(v.buona() == v.problemi.empty(), "a verdict that disagrees with its problems");
    controlla(v.buona() || !v.problemi.front().empty(), "an empty problem");
    controlla(v.problemi.size() <= kProblemiMostrati, "more problem lines than the cap");
  } catch (const std::exception& guasto) {
    scoperta(std::string("verify's checks let out: ") + guasto.what());
  }
}

}  // namespace
}  // namespace gs

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
  gs::prova(std::string_view(reinterpret_cast<const char*>(dati), dimensione));
  return 0;
}
