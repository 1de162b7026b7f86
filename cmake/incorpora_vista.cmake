# Writes a C++ source holding the viewer page's files as they are: the HTML,
# the CSS, and the scripts joined in the order listed (each ending a line, so
# that no file's last line runs into the next one's first), each as raw string
# literals of at most 16,000 bytes (cut after a line end where there is one): a
# longer literal is more than a compiler has to take. Called with -DHTML= -DCSS=
# -DJS= (a list of scripts, in order) -DDESTINAZIONE=; the build runs it when
# one of them changes.
set(delimitatore "gs_vista")
set(massimo 16000)

# The text of `file`, refused where it holds what would end the literal.
function(leggi_sorgente file uscita)
  file(READ "${file}" testo)
  string(FIND "${testo}" ")${delimitatore}\"" trovato)
  if(NOT trovato EQUAL -1)
    message(FATAL_ERROR "${file} holds the text )${delimitatore}\" that ends the literal")
  endif()
  set(${uscita} "${testo}" PARENT_SCOPE)
endfunction()

# `testo` as the array of literals `nome`Parti and the span `nome` over it,
# appended to the variable `sorgente`.
function(aggiungi_parti nome testo)
  set(uscita "${sorgente}namespace {\nconstexpr std::string_view ${nome}Parti[] = {\n")
  set(resto "${testo}")
  while(NOT resto STREQUAL "")
    string(LENGTH "${resto}" lunghezza)
    if(lunghezza LESS_EQUAL massimo)
      set(taglio ${lunghezza})
    else()
      string(SUBSTRING "${resto}" 0 ${massimo} testa)
      string(FIND "${testa}" "\n" a_capo REVERSE)
      if(a_capo EQUAL -1)
        set(taglio ${massimo})
      else()
        math(EXPR taglio "${a_capo} + 1")
      endif()
    endif()
    string(SUBSTRING "${resto}" 0 ${taglio} parte)
    string(SUBSTRING "${resto}" ${taglio} -1 resto)
    string(APPEND uscita "    R\"${delimitatore}(${parte})${delimitatore}\",\n")
  endwhile()
  string(APPEND uscita "};\n}  // namespace\n")
  string(APPEND uscita "const std::span<const std::string_view> ${nome}(${nome}Parti);\n\n")
  set(sorgente "${uscita}" PARENT_SCOPE)
endfunction()

set(sorgente "// Generated from src/viewer/pagina at build time: edit those files, not this one.\n")
string(APPEND sorgente "#include \"viewer/vista_risorse.h\"\n\nnamespace gs::risorse_vista {\n")
leggi_sorgente("${HTML}" html)
aggiungi_parti(kHtml "${html}")
leggi_sorgente("${CSS}" css)
aggiungi_parti(kCss "${css}")
if(JS STREQUAL "")
  message(FATAL_ERROR "no script listed for the viewer page")
endif()
set(script "")
foreach(file IN LISTS JS)
  leggi_sorgente("${file}" testo)
  string(APPEND script "${testo}")
  if(NOT testo MATCHES "\n$")
    string(APPEND script "\n")
  endif()
endforeach()
aggiungi_parti(kJs "${script}")
string(APPEND sorgente "}  // namespace gs::risorse_vista\n")
file(WRITE "${DESTINAZIONE}" "${sorgente}")
