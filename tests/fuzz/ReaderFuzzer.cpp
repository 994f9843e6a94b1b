// Fuzz target of the tag reader's sameness: any bytes, read as a document's UTF-8 text,
// are searched by the reader, by each of its engines (the structured one, whose searches go
// through the structure of the text's tags resolved in the model's dictionary when the
// text is regular, and the plain one), and by the plain scans of the characters
// (tests/util/LeitorReferencia.h) side by side: every group extracted, every walk of a
// repeated element and every content must be the same text, or the target aborts.
#include "../util/LeitorReferencia.h"

#include "model/DicionarioModelo.h"
#include "util/Leitor.h"
#include "util/TextoXml.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace tallora;

namespace {

void Igual(TextoView obtido, TextoView esperado, const char* o_que, TextoView nome)
{
    if (obtido == esperado)
        return;
    std::fprintf(stderr, "%s of '%s' differs:\nreader:  %s\nplain:   %s\n", o_que, ParaUtf8(nome).c_str(),
                 ParaUtf8(obtido).c_str(), ParaUtf8(esperado).c_str());
    std::abort();
}

// Every group, walk and content of the reader given `dicionario` against the plain scans.
void Comparar(const TDicionarioTags& dicionario, const Texto& documento, const Texto& isolado,
              const std::vector<Texto>& nomes)
{
    TLeitor leitor;
    leitor.Dicionario(dicionario);
    leitor.Arquivo(isolado);
    referencia::TLeitorReferencia ref;
    ref.ArquivoDoDocumento(documento);
    Igual(leitor.Arquivo(), ref.Arquivo(), "the text", {});

    for (const Texto& nome : nomes) {
        const TNomeTag tag = dicionario.Nome(nome);
        // Level 1, then each name inside it at level 2.
        Igual(leitor.rExtrai(1, tag), ref.rExtrai(1, nome), "group", nome);
        for (const Texto& dentro : nomes) {
            const TNomeTag tagDentro = dicionario.Nome(dentro);
            Igual(leitor.Conteudo(tagDentro), ref.Conteudo(dentro), "content", dentro);
        }
        for (std::size_t d = 0; d < nomes.size() && d < 6; ++d) {
            leitor.rExtrai(1, tag);
            ref.rExtrai(1, nome);
            const TNomeTag tagDentro = dicionario.Nome(nomes[d]);
            Igual(leitor.rExtrai(2, tagDentro), ref.rExtrai(2, nomes[d]), "inner group", nomes[d]);
            for (const Texto& campo : nomes)
                Igual(leitor.Conteudo(dicionario.Nome(campo)), ref.Conteudo(campo), "inner content", campo);
        }
        // The walk of the name as a repeated element against the k-th look-up.
        leitor.Grupo(leitor.Arquivo());
        ref.Grupo(ref.Arquivo());
        TLeitor::TPercurso percurso;
        for (int k = 1; k <= 12; ++k) {
            const Texto esperado = ref.rExtrai(1, nome, {}, k);
            Igual(leitor.rExtraiSeguinte(1, tag, percurso), esperado, "walk", nome);
            if (esperado.empty())
                break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Texto documento = DeUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    // The names the text writes after a '<' (up to 24), each as written and in upper case.
    std::vector<Texto> nomes;
    std::set<Texto> vistos;
    for (std::size_t i = 0; i < documento.size() && nomes.size() < 24; ++i) {
        if (documento[i] != u'<')
            continue;
        std::size_t j = i + 1 + (i + 1 < documento.size() && documento[i + 1] == u'/');
        std::size_t k = j;
        while (k < documento.size() && simd::EhCaractereDeNome(documento[k]) && k - j < 40)
            ++k;
        Texto nome = documento.substr(j, k - j);
        if (!nome.empty() && vistos.insert(nome).second) {
            nomes.push_back(nome);
            if (vistos.insert(MaiusculasAscii(nome)).second)
                nomes.push_back(MaiusculasAscii(nome));
        }
    }
    nomes.resize(std::min<std::size_t>(nomes.size(), 24));

    Texto isolado = documento;
    IsolarMarcacao(isolado);
    // Both engines: the structured one (the model's dictionary) and the plain one (the
    // dictionary of no name).
    for (const TDicionarioTags* motor : {&DicionarioDoModelo(), &TDicionarioTags::Vazio()})
        Comparar(*motor, documento, isolado, nomes);
    return 0;
}
