#include "nfe/NotasFiscais.h"

#include "nfe/TalloraNFe.h"
#include "util/CodigoAnsi.h"
#include "util/Excecoes.h"
#include "util/TextoXml.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace tallora {

namespace {

TTalloraNFe& ComponenteDono(TComponent* AOwner)
{
    auto* componente = dynamic_cast<TTalloraNFe*>(AOwner);
    if (componente == nullptr)
        throw Exception("AOwner deve ser do tipo TTalloraNFe");
    return *componente;
}

[[noreturn]] void FalhaAoAbrir(const std::filesystem::path& caminho, int erro)
{
    throw EFOpenError("Cannot open file \"" + caminho.string() + "\". " + std::strerror(erro));
}

// The whole file, opened for reading only.
std::string LerArquivo(const std::filesystem::path& caminho)
{
    int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        FalhaAoAbrir(caminho, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        int erro = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        FalhaAoAbrir(caminho, erro);
    }
    // One byte more than the reported size, so that the end of the file is seen
    // without growing the buffer; a file that grows meanwhile is read to its end.
    std::string bytes(info.st_size > 0 ? std::size_t(info.st_size) + 1 : 4096, '\0');
    std::size_t lidos = 0;
    for (;;) {
        if (lidos == bytes.size())
            bytes.resize(bytes.size() * 2);
        ssize_t n = ::read(fd, bytes.data() + lidos, bytes.size() - lidos);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int erro = errno;
            ::close(fd);
            FalhaAoAbrir(caminho, erro);
        }
        if (n == 0)
            break;
        lidos += std::size_t(n);
    }
    ::close(fd);
    bytes.resize(lidos);
    return bytes;
}

std::string_view ApararBytes(std::string_view s)
{
    std::size_t i = 0, j = s.size();
    while (i < j && static_cast<unsigned char>(s[i]) <= 32)
        ++i;
    while (j > i && static_cast<unsigned char>(s[j - 1]) <= 32)
        --j;
    return s.substr(i, j - i);
}

// Position (from 0) of the first `tag` at or after `desde`, remembered between calls:
// the text only loses characters at its front, so an earlier answer stays right until
// the front passes it.
class BuscaMemorizada {
public:
    BuscaMemorizada(std::string_view texto, std::string_view tag) : texto_(texto), tag_(tag) {}
    std::size_t Primeira(std::size_t desde)
    {
        if (!valida_ || (posicao_ != std::string_view::npos && posicao_ < desde)) {
            posicao_ = texto_.find(tag_, desde);
            valida_ = true;
        }
        return posicao_;
    }

private:
    std::string_view texto_, tag_;
    std::size_t posicao_ = std::string_view::npos;
    bool valida_ = false;
};

} // namespace

NotaFiscal::NotaFiscal(TNotasFiscais& colecao)
    : FNFe(std::make_unique<TNFe>()), FNFeR(std::make_unique<TNFeR>(*FNFe)), FConfiguracoes(colecao.Configuracoes())
{
    TNFe& nfe = *FNFe;
    nfe.Ide.modelo = StrToInt(ParaCodigo(FConfiguracoes.Geral.ModeloDF()));
    nfe.infNFe.Versao(VersaoDFParaNumero(FConfiguracoes.Geral.VersaoDF));
    nfe.Ide.tpNF = tnSaida;
    nfe.Ide.indPag = ipVista;
    nfe.Ide.verProc = u"TalloraNFe";
    nfe.Ide.tpAmb = FConfiguracoes.WebServices.Ambiente;
    nfe.Ide.tpEmis = FConfiguracoes.Geral.FormaEmissao;
    // tpImp would come from an attached print component; none is attached.
    nfe.Emit.EnderEmit.xPais = u"BRASIL";
    nfe.Emit.EnderEmit.cPais = 1058;
    nfe.Emit.EnderEmit.nro = u"SEM NUMERO";
    nfe.Dest.EnderDest.xPais = u"BRASIL";
    nfe.Dest.EnderDest.cPais = 1058;
}

void NotaFiscal::XMLOriginal(TextoView AXML)
{
    FXMLOriginal = GarantirDeclaracaoUTF8(AXML);
    if (PossuiAssinatura(FXMLOriginal))
        FXMLAssinado = FXMLOriginal;
    else
        FXMLAssinado.clear();
}

bool NotaFiscal::LerXML(TextoView AXML) { return LerXML(AXML, CodificarAnsiBytes(AXML)); }

bool NotaFiscal::LerXML(TextoView AXML, std::string_view bytesAnsi)
{
    XMLOriginal(AXML);
    const bool utf8 = DeclaracaoIndicaUTF8(AXML);
    FNFeR->Leitor().Arquivo(ConverterEntidades(bytesAnsi, true, utf8));
    FNFeR->LerXml();
    return true;
}

TNotasFiscais::TNotasFiscais(TComponent* AOwner)
    : FTalloraNFe(ComponenteDono(AOwner)), FConfiguracoes(FTalloraNFe.Configuracoes())
{
}

NotaFiscal& TNotasFiscais::Add()
{
    FItens.push_back(std::make_unique<NotaFiscal>(*this));
    return *FItens.back();
}

NotaFiscal& TNotasFiscais::Items(std::size_t Index)
{
    if (Index >= FItens.size())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return *FItens[Index];
}

bool TNotasFiscais::CarregarBytesAnsi(std::string_view R, bool AGerarNFe)
{
    static constexpr std::string_view kNFe = "</NFe>";
    static constexpr std::string_view kNfeProc = "</nfeProc>";
    static constexpr std::string_view kProcNFe = "</procNFe>";
    BuscaMemorizada buscaNFe(R, kNFe), buscaNfeProc(R, kNfeProc), buscaProcNFe(R, kProcNFe);

    // R is the remaining text from `inicio`; trimming moves `inicio` and cuts `fim`.
    std::size_t inicio = 0;
    std::size_t fim = R.size();
    for (;;) {
        std::size_t p = buscaNFe.Primeira(inicio);
        if (p == std::string_view::npos || p + kNFe.size() > fim)
            break;
        std::size_t e = buscaNfeProc.Primeira(inicio);
        if (e == std::string_view::npos || e + kNfeProc.size() > fim)
            e = buscaProcNFe.Primeira(inicio);
        if (e != std::string_view::npos && e + kProcNFe.size() > fim)
            e = std::string_view::npos;

        // The piece runs through the closing tag and the one character after it.
        std::size_t fimDoTag = e != std::string_view::npos ? e + kNfeProc.size() : p + kNFe.size();
        std::size_t fimDaPeca = std::min(fimDoTag + 1, fim);
        std::string_view peca = R.substr(inicio, fimDaPeca - inicio);
        std::string_view resto = ApararBytes(R.substr(fimDoTag, fim - fimDoTag));
        inicio = resto.empty() ? fim : std::size_t(resto.data() - R.data());
        fim = inicio + resto.size();

        NotaFiscal& nota = Add();
        nota.LerXML(DecodificarAnsiBytes(peca), peca);
        if (AGerarNFe)
            throw Exception("A gera\xC3\xA7\xC3\xA3o do XML dos documentos n\xC3\xA3o est\xC3\xA1 dispon\xC3\xADvel.");
    }
    return Count() > 0;
}

bool TNotasFiscais::LoadFromString(TextoView AXMLString, bool AGerarNFe)
{
    const Texto T = NormalizarTextoCarregado(AXMLString);
    return CarregarBytesAnsi(CodificarAnsiBytes(T), AGerarNFe);
}

bool TNotasFiscais::LoadFromStream(std::istream& AStream, bool AGerarNFe)
{
    AStream.clear();
    AStream.seekg(0);
    std::string bytes((std::istreambuf_iterator<char>(AStream)), std::istreambuf_iterator<char>());
    return LoadFromString(DecodificarAnsiBytes(bytes), AGerarNFe);
}

bool TNotasFiscais::LoadFromFile(const std::filesystem::path& CaminhoArquivo, bool AGerarNFe)
{
    const std::string bytes = LerArquivo(CaminhoArquivo);
    const std::size_t primeiroNovo = Count();

    // Every byte read by the ANSI code page comes back as the same byte, so a text that
    // does not declare UTF-8 splits on the file's own bytes.
    bool resultado;
    if (DeclaracaoIndicaUTF8(DecodificarAnsiBytes(std::string_view(bytes).substr(0, 50))))
        resultado = LoadFromString(DecodificarAnsiBytes(bytes), AGerarNFe);
    else
        resultado = CarregarBytesAnsi(bytes, AGerarNFe);

    if (resultado) {
        const Texto nome = DeUtf8(CaminhoArquivo.string());
        for (std::size_t i = primeiroNovo; i < Count(); ++i)
            FItens[i]->NomeArq(nome);
    }
    return resultado;
}

} // namespace tallora
