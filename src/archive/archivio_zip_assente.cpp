// A build without an archive library (the Windows cross build has none): the
// archive's calls say so, and pack and verify pass it on.
#include <string>

#include "archive/archivio_zip.h"

namespace gs {

bool archivio_disponibile() { return false; }

std::string scrivi_zip(const std::vector<VoceArchivio>&) {
  throw ErroreArchivio(std::string(kSenzaArchivio));
}

std::vector<VoceArchivio> leggi_zip(std::string_view, const LimitiArchivio&) {
  throw ErroreArchivio(std::string(kSenzaArchivio));
}

std::vector<VoceArchivio> leggi_voci_zip(std::string_view, const std::vector<VoceCentrale>&) {
  throw ErroreArchivio(std::string(kSenzaArchivio));
}

}  // namespace gs
