// The zip archives in memory: what is written reads back the same, the same
// entries always give the same bytes, and what is no archive, or too much of
// one, is refused with a reason.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/archivio_zip.h"

namespace gs {
namespace {

const std::vector<VoceArchivio> kVoci = {
    {"manifest.json", "{}\n"},
    {"vuoto.txt", ""},
    {"binario.dat", std::string("\0\1\2\xff\xfe", 5)},
    {"lungo.txt", std::string(200000, 'x')},
};

TEST(ArchivioZip, WhatIsWrittenReadsBackTheSame) {
  if (!archivio_disponibile()) GTEST_SKIP() << kSenzaArchivio;
  const std::string zip = scrivi_zip(kVoci);
  EXPECT_EQ(zip.substr(0, 4), "PK\x03\x04");
  EXPECT_LT(zip.size(), 10000u);  // deflated
  EXPECT_EQ(leggi_zip(zip), kVoci);
  EXPECT_EQ(leggi_zip(scrivi_zip({})), std::vector<VoceArchivio>{});
}

TEST(ArchivioZip, TheSameEntriesGiveTheSameBytes) {
  if (!archivio_disponibile()) GTEST_SKIP() << kSenzaArchivio;
  EXPECT_EQ(scrivi_zip(kVoci), scrivi_zip(kVoci));
}

// The archive with its first entry's method, in its local header and in the
// central directory, said to be `metodo` (12 bzip2, 14 LZMA, 93 zstd).
std::string con_metodo(std::string zip, char metodo) {
  zip[8] = metodo;
  zip[9] = 0;
  const std::size_t centrale = zip.find("PK\x01\x02");
  zip[centrale + 10] = metodo;
  zip[centrale + 11] = 0;
  return zip;
}

TEST(ArchivioZip, RefusesWhatIsNoArchiveOrTooMuch) {
  if (!archivio_disponibile()) GTEST_SKIP() << kSenzaArchivio;
  const std::string zip = scrivi_zip(kVoci);
  const struct {
    const char* nome;
    std::string byte;
    LimitiArchivio limiti;
    const char* parola;
  } casi[] = {
      {"empty", "", {}, "not a zip archive"},
      {"text", "hello, this is no archive\n", {}, "not a zip archive"},
      {"cut short", zip.substr(0, zip.size() / 2), {}, ""},
      {"bzip2", con_metodo(zip, 12), {}, "manifest.json: compressed by bzip; only stored and"},
      {"LZMA", con_metodo(zip, 14), {}, "manifest.json: compressed by lzma; only stored and"},
      {"too many entries", zip, {3, 64u << 20, 256u << 20}, "more than 3 entries"},
      {"an entry too large", zip, {256, 100000, 256u << 20}, "lungo.txt: more than 100000 bytes"},
      {"too large in all", zip, {256, 64u << 20, 150000},
       "the entries hold more than 150000 bytes"},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    try {
      leggi_zip(caso.byte, caso.limiti);
      ADD_FAILURE() << "read";
    } catch (const ErroreArchivio& errore) {
      EXPECT_NE(std::string(errore.what()).find(caso.parola), std::string::npos) << errore.what();
    }
  }
}

}  // namespace
}  // namespace gs
