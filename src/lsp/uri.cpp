#include "lsp/uri.h"

#include <cctype>

#include "base/testo_utf8.h"

namespace gs::lsp {
namespace {

bool libero(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::optional<std::string> percorso_da_uri(std::string_view uri) {
  constexpr std::string_view schema = "file://";
  if (uri.size() < schema.size()) return std::nullopt;
  for (std::size_t i = 0; i < schema.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(uri[i])) != schema[i]) return std::nullopt;
  }
  uri.remove_prefix(schema.size());
  if (uri.starts_with("localhost/")) uri.remove_prefix(9);
  if (!uri.starts_with('/')) return std::nullopt;  // file://host/...
  std::string percorso;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '?' || uri[i] == '#') break;
    if (uri[i] != '%') {
      percorso.push_back(uri[i]);
      continue;
    }
    if (i + 2 >= uri.size()) return std::nullopt;
    const int alta = cifra_esadecimale(uri[i + 1]);
    const int bassa = cifra_esadecimale(uri[i + 2]);
    if (alta < 0 || bassa < 0) return std::nullopt;
    percorso.push_back(static_cast<char>(alta * 16 + bassa));
    i += 2;
  }
  // "/C:/dir" is the Windows path "C:/dir".
  if (percorso.size() >= 3 && std::isalpha(static_cast<unsigned char>(percorso[1])) &&
      percorso[2] == ':') {
    percorso.erase(0, 1);
  }
  return percorso;
}

std::string uri_accanto(std::string_view uri, std::string_view nome) {
  const std::size_t barra = uri.rfind('/');
  std::string accanto(uri.substr(0, barra == std::string_view::npos ? 0 : barra + 1));
  static constexpr char kCifre[] = "0123456789ABCDEF";
  for (const char c : nome) {
    const auto u = static_cast<unsigned char>(c);
    if (libero(u)) {
      accanto.push_back(c);
    } else {
      accanto.push_back('%');
      accanto.push_back(kCifre[u >> 4]);
      accanto.push_back(kCifre[u & 15]);
    }
  }
  return accanto;
}

}  // namespace gs::lsp
