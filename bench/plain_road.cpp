// Which documents the structured engine reads through the structure of their tags and
// which take the plain road (a text whose tags do not nest as markup does), over every
// file of the folders given (or single files):
//     plain_road FOLDER_OR_FILE...
// prints, per argument and in all, the files, the documents read each way, the files that
// hold no document and those whose reading failed, and names the first few documents of
// the plain road.
#include "nfe/TalloraNFe.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Contagem {
    std::size_t arquivos = 0, estruturados = 0, planos = 0, semDocumento = 0, falhas = 0;
    void Somar(const Contagem& c)
    {
        arquivos += c.arquivos;
        estruturados += c.estruturados;
        planos += c.planos;
        semDocumento += c.semDocumento;
        falhas += c.falhas;
    }
    void Escrever(const std::string& onde) const
    {
        const std::size_t documentos = estruturados + planos;
        std::printf("%-60s %7zu files %8zu documents %8zu structured %6zu plain (%.2f%%) %6zu without a document %5zu failed\n",
                    onde.c_str(), arquivos, documentos, estruturados, planos,
                    documentos ? 100.0 * double(planos) / double(documentos) : 0.0, semDocumento, falhas);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: plain_road FOLDER_OR_FILE...\n");
        return 2;
    }
    tallora::TTalloraNFe componente;
    tallora::TNotasFiscais& notas = componente.NotasFiscais();
    Contagem total;
    std::size_t nomeados = 0;
    for (int a = 1; a < argc; ++a) {
        std::vector<std::filesystem::path> arquivos;
        const std::filesystem::path onde(argv[a]);
        if (std::filesystem::is_directory(onde)) {
            for (const auto& e : std::filesystem::directory_iterator(onde))
                if (e.is_regular_file())
                    arquivos.push_back(e.path());
        } else {
            arquivos.push_back(onde);
        }
        std::sort(arquivos.begin(), arquivos.end());
        Contagem c;
        for (const auto& arquivo : arquivos) {
            ++c.arquivos;
            notas.Clear();
            bool algum = false;
            try {
                algum = notas.LoadFromFile(arquivo);
            } catch (const std::exception&) {
                ++c.falhas;
            }
            if (!algum && notas.Count() == 0)
                ++c.semDocumento;
            for (std::size_t i = 0; i < notas.Count(); ++i) {
                if (notas.Items(i).NFeR().Leitor().ArquivoEstruturado()) {
                    ++c.estruturados;
                } else {
                    ++c.planos;
                    if (nomeados++ < 10)
                        std::printf("plain road: %s, document %zu\n", arquivo.string().c_str(), i + 1);
                }
            }
        }
        c.Escrever(argv[a]);
        total.Somar(c);
    }
    if (argc > 2)
        total.Escrever("all");
    return 0;
}
