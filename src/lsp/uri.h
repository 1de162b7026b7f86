// The editor's names of files: "file:" URIs and the paths they stand for,
// and the URI of another file in the same folder as one the editor named.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gs::lsp {

// The path of a "file:" URI ("file:///dir/a%20b.txt" is "/dir/a b.txt",
// "file:///C:/dir/x.txt" is "C:/dir/x.txt"); none for another scheme, a
// remote host or a broken escape.
std::optional<std::string> percorso_da_uri(std::string_view uri);

// The URI of the file `nome` in the folder of the file `uri` names, the
// folder kept as the editor wrote it.
std::string uri_accanto(std::string_view uri, std::string_view nome);

}  // namespace gs::lsp
